/*
 * Turns the user's clicks and keys into calls on SuperCv and shows the results through SuperView.
 * Commands that load or save hold a Running object for their span, and the longer ones install a
 * yield hook that lets window events in while they work. Such an event may set StopNow or ask for
 * a close, which QueryClose puts off until the outermost Running ends. The list shown is a copy
 * from SuperCv that is sorted here, so a column click needs no new query.
 */
#include "windows/superproject/SuperWindow.h"

#include <algorithm>

#include "platform/CaseFold.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan {

namespace {

// Pads for the date column: 7 becomes "07", 12 stays "12". Longer numbers are not cut.
std::u16string TwoDigits(int32_t value) {
    std::u16string text = FromUtf8(std::to_string(value));
    return text.size() < 2 ? u"0" + text : text;
}

std::u16string BoxCaption() {
    return std::u16string(SudFile::kCaption);
}

}  // namespace

// The depth is a count and not a flag because an event let in by one command may start another
// inside it.
SuperWindow::Running::Running(SuperWindow& window) : window_(window) {
    ++window_.depth_;
}

SuperWindow::Running::~Running() {
    if (--window_.depth_ > 0 || !window_.closePending_) return;
    // The load has returned: the close that came during it goes ahead now.
    window_.closePending_ = false;
    // The pending flag is cleared first so that this close is not carried out twice. It is the
    // last statement, as the window may not be touched once it has been closed.
    window_.view_.CloseWindow();
}

// SuperCv receives this object as its SuperCvWindow. Its callbacks use view_, which is declared
// before cv_ and therefore set first.
SuperWindow::SuperWindow(SuperView& view) : view_(view), cv_(*this) {}

SuperWindow::~SuperWindow() {
    Unload();
}

void SuperWindow::Load() {
    About();
    view_.Gauge().ForeColor(kLoadingColour);
    recent_.Init(8, kRecentSection);
    recent_.RegisterForm(view_.FileListMenu());
    // Tells Unload that there is a registration to undo.
    recentRegistered_ = true;
    view_.DeadOnlyVisible(DeadOnlyVisible());
}

void SuperWindow::Start(bool wasVisible) {
    if (!wasVisible) cv_.ShowDazavazs();
}

// May be called more than once: the flag makes a later call, such as the destructor's after an
// explicit unload, do nothing.
void SuperWindow::Unload() {
    if (!recentRegistered_) return;
    recentRegistered_ = false;
    recent_.Hide();
    recent_.UnregisterForm(view_.FileListMenu());
}

// ---- SuperCvWindow

void SuperWindow::StopButton(bool shown) {
    // Kept in step with the button, because StopClicked and CtrlBreak go by this flag and not by
    // the view.
    stopEnabled_ = shown;
    view_.StopButton(shown);
}

void SuperWindow::RefreshProjectList() {
    std::vector<std::u16string> lines;
    for (int32_t p = 1; p <= cv_.DazavazCount(); ++p) {
        const SuperCv::Dazavaz& dazavaz = cv_.DazavazAt(p);
        lines.push_back(dazavaz.title + u"\t" + FromUtf8(std::to_string(dazavaz.saved.Year)) + u"-" +
                        TwoDigits(dazavaz.saved.Month) + u"-" + TwoDigits(dazavaz.saved.Day));
    }
    view_.ProjectList(lines);
}

void SuperWindow::ShowDazavazs() {
    RefreshProjectList();
    ShowList();
}

// ---- Lists

void SuperWindow::ShowList() {
    const auto type = option_ == 0   ? SuperListType::Files
                      : option_ == 1 ? SuperListType::Procedures
                                     : SuperListType::Variables;
    list_ = cv_.ShowSuperList(type, deadOnly_, sharedOnly_);
    // A rebuilt list starts again in ascending order of its first column, so changing an option or
    // filter drops the sort the user had chosen.
    sortColumn_ = 1;
    descending_ = false;
    Sort();
    view_.ShowList(list_);
}

void SuperWindow::Sort() {
    // A sort column of 0 would wrap round to a huge index here, which the range test below also
    // catches.
    const auto column = static_cast<size_t>(sortColumn_ - 1);
    if (column >= 3) return;
    // The texts shown, compared as the list view does: without regard to case, equal rows in the
    // order they stood.
    std::stable_sort(list_.rows.begin(), list_.rows.end(),
                     [&](const SuperList::Row& a, const SuperList::Row& b) {
                         const int order = CaseFold::CompareNoCase(a.cells[column], b.cells[column]);
                         // Descending swaps the comparison and does not reverse the rows, so equal
                         // ones keep their order: "b", "B", "a" becomes "a", "b", "B" ascending
                         // and "b", "B", "a" descending. Both tests must stay strict, as
                         // stable_sort requires.
                         return descending_ ? order > 0 : order < 0;
                     });
}

void SuperWindow::OptionClicked(int32_t option) {
    option_ = std::clamp(option, 0, 2);
    view_.DeadOnlyVisible(DeadOnlyVisible());
    ShowList();
}

void SuperWindow::DeadOnlyClicked(bool checked) {
    deadOnly_ = checked;
    ShowList();
}

void SuperWindow::SharedOnlyClicked(bool checked) {
    sharedOnly_ = checked;
    ShowList();
}

void SuperWindow::ColumnClicked(int32_t column) {
    if (column < 1 || column > 3) return;
    if (column == sortColumn_) {
        descending_ = !descending_;
    } else {
        sortColumn_ = static_cast<int16_t>(column);
        descending_ = false;
    }
    // Works on the rows as they stand, so rows equal in the new column keep the order of the
    // previous sort.
    Sort();
    view_.ShowList(list_);
}

SuperWindow::MenuState SuperWindow::Menus() const {
    const bool idle = !cv_.SuperCvProcessing;
    const bool hasData = cv_.SuperDazavazHasData();
    MenuState state;
    state.fileNew = state.fileOpen = state.fileClose = idle;
    state.fileSave = state.fileSaveAs = hasData && idle;
    state.recentFiles = idle;
    state.addProject = state.removeProject = idle;
    // Reports need data but not an idle SuperCv, unlike saving, which needs both.
    state.reports = hasData;
    return state;
}

// ---- Commands. Those that load refuse to start while a load runs: the menus are disabled then,
// but a shortcut key may still arrive.

void SuperWindow::FileNew() {
    if (cv_.SuperCvProcessing) return;
    Running running(*this);
    cv_.FileNew();
}

void SuperWindow::FileOpen() {
    if (cv_.SuperCvProcessing) return;
    Running running(*this);
    // Declared after `running`, so it is destroyed first: the hook is gone by the time a postponed
    // close is carried out. The stop button reaches the load through events processed here, which
    // set StopNow.
    ScopedYieldHook yield([this] {
        view_.ProcessMessages();
        return false;
    });
    cv_.FileOpen();
}

void SuperWindow::FileSave() {
    if (cv_.SuperCvProcessing || !cv_.SuperDazavazHasData()) return;
    Running running(*this);
    cv_.FileSave();
}

void SuperWindow::FileSaveAs() {
    if (cv_.SuperCvProcessing || !cv_.SuperDazavazHasData()) return;
    Running running(*this);
    cv_.FileSaveAs();
}

void SuperWindow::FileRecent(int32_t index) {
    if (cv_.SuperCvProcessing) return;
    const std::u16string path = recent_.GetFilename(index);
    // An index without a file name is ignored before any command starts.
    if (path.empty()) return;
    Running running(*this);
    ScopedYieldHook yield([this] {
        view_.ProcessMessages();
        return false;
    });
    cv_.FileRecent(path);
}

void SuperWindow::AddProject() {
    if (cv_.SuperCvProcessing) return;
    Running running(*this);
    ScopedYieldHook yield([this] {
        view_.ProcessMessages();
        return false;
    });
    view_.BusyPointer(true);
    cv_.AddDazavaz();
    cv_.ShowDazavazs();
    view_.BusyPointer(false);
}

void SuperWindow::RemoveProject(int32_t selected) {
    if (cv_.SuperCvProcessing) return;
    // With three projects, 0 to 2 are accepted; -1, meaning no selection, ends in the message.
    if (selected < 0 || selected >= cv_.DazavazCount()) {
        TheHost().Prompts().MsgBox(u"Select a project first!", MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbExclamation, BoxCaption());
        view_.FocusProjectList();
        return;
    }
    Running running(*this);
    ScopedYieldHook yield([this] {
        view_.ProcessMessages();
        return false;
    });
    cv_.RefreshSuperDazavaz(selected + 1);
    cv_.ShowDazavazs();
}

void SuperWindow::ReportWhatYouSee() {
    if (!cv_.SuperDazavazHasData()) return;
    // The dead filter is kept while its box is hidden for the file list, so it is passed on only
    // when the box is visible.
    cv_.DoReport(list_, DeadOnlyVisible() && deadOnly_, sharedOnly_);
}

void SuperWindow::ReuseReport() {
    if (cv_.SuperDazavazHasData()) cv_.ReportReuse();
}

void SuperWindow::SuperReport() {
    if (cv_.SuperDazavazHasData()) cv_.SuperReport2();
}

void SuperWindow::Help() {
    view_.ShowHelp(std::u16string(kHelpTopic));
}

void SuperWindow::Terminology() {
    TheHost().Prompts().MsgBox(
        u"Shared = Included in 2 or more projects\r\n"
        u"Included = Appears in project\r\n"
        u"Used = Actually used by project\r\n"
        u"Dead = Not used in any project\r\n"
        u"Live = Used in at least 1 project",
        MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation, BoxCaption());
}

void SuperWindow::About() {
    view_.ShowAbout();
}

void SuperWindow::LoadSUP(const std::u16string& path) {
    if (cv_.SuperCvProcessing) return;
    Running running(*this);
    ScopedYieldHook yield([this] {
        view_.ProcessMessages();
        return false;
    });
    cv_.LoadSUP(path);
}

void SuperWindow::LoadSUD(const std::u16string& path) {
    if (cv_.SuperCvProcessing) return;
    Running running(*this);
    ScopedYieldHook yield([this] {
        view_.ProcessMessages();
        return false;
    });
    cv_.LoadSUD(path);
}

// ---- Stopping and closing

void SuperWindow::StopClicked() {
    if (!stopEnabled_) return;
    // This only asks for the stop; the command returns in its own time. Disabling the button makes
    // further clicks do nothing.
    cv_.StopNow = true;
    view_.Gauge().ForeColor(kStoppedColour);
    stopEnabled_ = false;
    view_.StopButtonEnabled(false);
}

void SuperWindow::CtrlBreak() {
    if (!stopEnabled_) return;
    cv_.StopNow = true;
    stopEnabled_ = false;
    view_.StopButtonEnabled(false);
}

void SuperWindow::Escape() {
    if (!cv_.SuperCvProcessing) view_.CloseWindow();
}

bool SuperWindow::QueryClose(bool fromUser) {
    if (cv_.SuperCvProcessing) {
        if (fromUser) {
            TheHost().Prompts().MsgBox(u"Super project analysis in progress...", MsgBoxButtons::vbOKOnly,
                                       MsgBoxIcon::None, std::u16string(ProgramInfo::kTitle));
            return false;
        }
        // Closing now would take the window and its SuperCv away under the load: the load stops,
        // and the close follows when its command has returned.
        cv_.StopNow = true;
        // Running's destructor acts on this flag, so any new command that loads must hold a
        // Running object, or the close would never follow.
        closePending_ = true;
        return false;
    }
    // With nothing running, SuperCv's check for unsaved data decides whether the window may close.
    return cv_.CheckSuperDazavazSaved();
}

}  // namespace codrovan
