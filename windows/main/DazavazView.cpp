/*
 * Keeps one current file, module and procedure, and turns requests from the panes and other
 * windows into calls on the pane that answers. Most changes go through SetCurrentView, which
 * checks the number, adds a history entry, updates the shared numbers and then tells the panes.
 * Jumps to a line go straight to the code view instead, which reports what it shows through the
 * Browser events. Because panes may report back while they are being told, the numbers are set
 * before the panes are called, and a repeated report ends at the comparison with the current view.
 */
#include "windows/main/DazavazView.h"

#include "phase1/AnalysisState.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "readers/projects/FRX.h"
#include "tables/CodeAtLine.h"
#include "tables/CtrlMod.h"
#include "tables/FileModule.h"
#include "tables/ReferencesOpener.h"
#include "tables/Tables.h"
#include "tables/modPhysModule.h"
#include "tables/modVBModule.h"
#include "vbruntime/Filename.h"
#include "windows/codeview/History.h"

namespace codrovan {

// Gives 0 both for an invalid file and for a file whose first entry is not in the procedure table,
// so callers need a single test.
int32_t FirstProcOfFile(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return 0;
    const int32_t first = Files()[fileNr].FirstProcNr;
    return Procs().IsValid(first) ? first : 0;
}

namespace {

bool IsDeclarations(int32_t procNr) {
    return Procs().IsValid(procNr) && Procs()[procNr].IsDeclarations;
}

}  // namespace

// The three references are stored, not copied, so the objects behind them must outlive this view.
DazavazView::DazavazView(DazavazViewPanes& panes, DazavazViewWindows& windows, History& history)
    : panes_(panes), windows_(windows), history_(history) {}

// The file follows the module. When the module is unchanged the method returns early and leaves
// curFile_ as it was.
void DazavazView::SetCurModule(int32_t n) {
    if (n == curModule_) return;
    curModule_ = n;
    curFile_ = n < 1 || !VBModules().IsValid(n) ? 0 : VBModules()[n].File;
}

// Derives file and module from the procedure, so the three numbers agree. A number outside the
// table clears the other two.
void DazavazView::SetCurProc(int32_t n) {
    if (n == curProc_) return;
    curProc_ = n;
    if (n <= 0 || !Procs().IsValid(n)) {
        curModule_ = curFile_ = 0;
        return;
    }
    curFile_ = Procs()[n].FileNr;
    curModule_ = Procs()[n].VBModuleNr;
}

void DazavazView::SetCurrentView(int32_t value, int32_t viewType) {
    // A number outside its table would point the panes at nothing; the callers pass numbers of the
    // present analysis, so this only guards a request left over from a closed one.
    if (viewType == 1 && Files().IsValid(value)) {
        // A file that has procedure entries is shown through its first one: if file 4 starts at
        // procedure 12, the request (4, 1) continues as (12, 3). View type 1 survives below just
        // for files without such an entry.
        if (const int32_t first = FirstProcOfFile(value)) value = first, viewType = 3;
    } else if (viewType == 2 && VBModules().IsValid(value)) {
        if (const int32_t first = FirstProcOfFile(VBModules()[value].File)) value = first, viewType = 3;
    }
    const bool valid = viewType == 1   ? Files().IsValid(value)
                       : viewType == 2 ? VBModules().IsValid(value)
                       : viewType == 3 ? Procs().IsValid(value)
                                       : false;
    if (!valid) return;
    const int32_t current = viewType == 1 ? curFile_ : viewType == 2 ? curModule_ : curProc_;
    // Stops the echo when a pane reports the item it was just told to show; without this the calls
    // could circle and fill the history. After Clear the numbers are 0, so the same item can be
    // shown again although viewType_ was kept.
    if (viewType == viewType_ && value == current) return;
    viewType_ = viewType;
    AddHistoryEntry(value, viewType);
    if (viewType == 1) {
        // Sets the fields directly because SetCurModule would overwrite curFile_ with the file of
        // the module found, or with 0 when there is none.
        curModule_ = modPhysModule::FindVBModuleOfFile(value);
        curFile_ = value;
        curProc_ = 0;
    } else if (viewType == 2) {
        SetCurModule(value);
        curProc_ = 0;
    } else {
        SetCurProc(value);
    }
    panes_.TreeSelectItem(value, viewType);
    panes_.BrowserSetCurrentView(value, viewType, u"", 0, 0, false);
    panes_.PanelUpdateCurrentView(curFile_, curModule_, curProc_);
}

void DazavazView::Clear() {
    curFile_ = curModule_ = curProc_ = 0;
}

void DazavazView::AddHistoryEntry(int32_t number, int32_t viewType) {
    history_.Add(number, viewType, 0);
    panes_.EnableBackForward(history_.BackEnabled(), history_.ForwardEnabled());
}

template <class Jump>
void DazavazView::JumpInCodeView(Jump&& jump) {
    const int32_t position = history_.Current();
    // Copied before the jump, since a paint during the jump can store the new top row in this very
    // entry through BrowserTopLine.
    const HistoryEntry left = position > 0 ? history_.Entry(position) : HistoryEntry{};
    jump();
    // A view that changed has added its entry; the same view kept gets one for the new line, and
    // the entry left keeps the line it showed.
    if (position == 0 || history_.Current() != position) return;
    // If the entry was left at row 40 and the jump scrolled to row 200, this puts 40 back before
    // the next entry is added, so Back returns to row 40.
    history_.UpdateHistory(left.LineNr);
    AddHistoryEntry(left.Number, left.ViewType);
}

void DazavazView::TreeProcedureSelected(int32_t procNr) {
    // The tree reports the declarations section it selected for a file the code view shows whole;
    // answering it would shrink the view to that section.
    if (Procs().IsValid(procNr) && FirstProcOfFile(Procs()[procNr].FileNr) == procNr &&
        Procs()[procNr].FileNr == curFile_ && viewType_ == 1)
        return;
    SetCurrentView(procNr, 3);
}

// Moves the current procedure without touching viewType_, the history, the tree or the code view;
// only the panel is told. Clicks outside the current file are ignored.
void DazavazView::CodeProcedureClicked(int32_t procNr) {
    if (!Procs().IsValid(procNr) || procNr == curProc_ || Procs()[procNr].FileNr != curFile_) return;
    SetCurProc(procNr);
    panes_.PanelUpdateCurrentView(curFile_, curModule_, curProc_);
}

void DazavazView::BrowserFileSelected(int32_t fileNr) {
    const int32_t first = Files().IsValid(fileNr) ? FirstProcOfFile(fileNr) : 0;
    if (first == 0) {
        SetCurrentView(fileNr, 1);
        return;
    }
    if (viewType_ == 1 && curFile_ == fileNr) return;
    // The view follows the file as its first entry (the tree and the panel show its declarations),
    // but the history keeps what the code view shows: the whole file. The code view raised this
    // while it shows the file, so it is not asked again.
    viewType_ = 1;
    AddHistoryEntry(fileNr, 1);
    SetCurProc(first);
    panes_.TreeSelectItem(first, 3);
    panes_.PanelUpdateCurrentView(curFile_, curModule_, curProc_);
}

// Changes none of the current numbers itself; they follow when the code view reports its new item.
void DazavazView::ShowInCodeView(int32_t value, int32_t viewType, int32_t lineNr, int32_t numLinesToSelect) {
    panes_.BrowserSetCurrentView(value, viewType, u"", lineNr, numLinesToSelect, false);
}

void DazavazView::ShowHypertextLocation(int32_t type, int32_t nr, std::u16string_view text, int32_t lineNr,
                                        bool selectLines, bool highlightMargin, int32_t lineCount) {
    const int32_t toSelect = selectLines ? lineCount : 0;
    // A place of at most one line in a file opens the file's first entry, a longer block the whole
    // file. With first entry 12 in file 3, a lineCount of 1 shows (12, 3) and a lineCount of 5
    // shows (3, 1), whether or not the lines are selected.
    const int32_t first = type == 1 ? FirstProcOfFile(nr) : 0;
    JumpInCodeView([&] {
        if (type == 1 && lineCount <= 1 && first != 0)
            panes_.BrowserSetCurrentView(first, 3, text, lineNr, toSelect, highlightMargin);
        else
            panes_.BrowserSetCurrentView(nr, type, text, lineNr, toSelect, highlightMargin);
    });
}

void DazavazView::PanelShowVBModule(int32_t moduleNr) {
    // SetCurrentView would lead to the first entry of the module's file, so without this test
    // choosing the module already current would throw the user out of the procedure being read.
    if (moduleNr != curModule_) SetCurrentView(moduleNr, 2);
}

void DazavazView::BrowserTopLine(int32_t topLine) {
    history_.UpdateHistory(topLine);
}

void DazavazView::HistoryMoved(int32_t number, int32_t viewType, int32_t lineNr) {
    // The entry keeps the first visible row; shown as a row to bring into sight it would land
    // a few rows (or half a page) lower, and each move would drift further from the place left.
    panes_.BrowserShowAtTopLine(number, viewType, lineNr);
}

void DazavazView::GoBack() {
    history_.Backwards();
    panes_.EnableBackForward(history_.BackEnabled(), history_.ForwardEnabled());
}

void DazavazView::GoForward() {
    history_.Forwards();
    panes_.EnableBackForward(history_.BackEnabled(), history_.ForwardEnabled());
}

bool DazavazView::RestorePlaces() {
    if (!keptPlaces_) return false;
    // history_ is a reference, so this overwrites the shared History object itself. The optional
    // still counts as filled after the move, hence the reset; a second call then answers false.
    history_ = std::move(*keptPlaces_);
    keptPlaces_.reset();
    const bool shown = history_.Current() > 0;
    // Moving to the position already current makes the history present that place again.
    if (shown) history_.Move(history_.Current());
    panes_.EnableBackForward(history_.BackEnabled(), history_.ForwardEnabled());
    return shown;
}

void DazavazView::ShowIdent(int32_t identNr) {
    if (identNr < 1 || !Idents().IsValid(identNr)) return;
    if (Idents()[identNr].LineNr != 0)
        JumpInCodeView([&] { panes_.BrowserGotoIdent(identNr); });
    else
        panes_.PanelGotoIdent(identNr);
}

void DazavazView::ShowLocalIdent(int32_t localIdentNr) {
    if (localIdentNr < 1 || !LocalIdents().IsValid(localIdentNr)) return;
    const IdentRecord& local = LocalIdents()[localIdentNr];
    // Unlike ShowIdent, the fallback here is the owning procedure's view rather than the panel.
    if (local.LineNr != 0)
        JumpInCodeView([&] { panes_.BrowserGotoLocalIdent(localIdentNr, true); });
    else
        SetCurrentView(local.ProcNr, 3);
}

void DazavazView::ShowStruct(int32_t structNr) {
    if (!Structs().IsValid(structNr)) return;
    if (Structs()[structNr].DeclarationLine != 0)
        JumpInCodeView([&] { panes_.BrowserGotoStruct(structNr, 0); });
    else
        panes_.PanelGotoStructEntry(structNr, 0);
}

void DazavazView::ShowEnumEntry(int32_t structNr, int32_t entryNr) {
    if (!Structs().IsValid(structNr)) return;
    const auto& entries = Structs()[structNr].Entries;
    // Entry numbers are one-based: with three entries, 3 reads element 2, while 0 and 4 go to the
    // panel. The test below relies on this being checked first, before it indexes the vector.
    const bool inTable = entryNr >= 1 && static_cast<size_t>(entryNr) <= entries.size();
    if (!inTable || entries[static_cast<size_t>(entryNr - 1)].LineNr == 0)
        panes_.PanelGotoStructEntry(structNr, static_cast<int16_t>(entryNr));
    else
        JumpInCodeView([&] { panes_.BrowserGotoStruct(structNr, entryNr); });
}

void DazavazView::ShowDuplicateCode(int32_t fileNr, int32_t startLineNr, int32_t numLines) {
    int32_t firstKind = 0, firstNr = 0, lastKind = 0, lastNr = 0;
    DazavazMainModule::FindCodeAtLine(fileNr, startLineNr, firstKind, firstNr, 1);
    DazavazMainModule::FindCodeAtLine(fileNr, startLineNr + numLines - 1, lastKind, lastNr, 1);
    const auto rows = static_cast<int16_t>(numLines);
    if (firstKind == 3 && lastKind == 3 && firstNr == lastNr)
        ShowInCodeView(firstNr, 3, startLineNr - Procs()[firstNr].FirstLine, rows);
    else
        ShowInCodeView(fileNr, 1, startLineNr - 1, rows);
}

void DazavazView::ShowFindResult(int32_t number, int32_t viewType, int32_t localLineNr, bool selectLine) {
    if (localLineNr != 0)
        ShowInCodeView(number, viewType, localLineNr - 1, selectLine ? 1 : 0);
    else
        SetCurrentView(number, viewType);
}

void DazavazView::JumpToControl(int32_t ctrlNr) {
    const int32_t fileNr = CtrlMod::GetFileNr(ctrlNr);
    // The view must change first, since SetCurrentView ends by updating the panel and would
    // displace the control shown. If the file is already current, the procedure in view stays.
    if (fileNr != curFile_) SetCurrentView(fileNr, 1);
    panes_.PanelGotoControl(ctrlNr);
}

std::optional<DazavazView::XRefTarget> DazavazView::ViewXRefsTarget() const {
    // A declarations section does not count as a procedure and falls through to its module.
    if (curProc_ > 0 && !IsDeclarations(curProc_)) return XRefTarget{curProc_, 5};
    const int32_t module = curModule_ > 0 ? curModule_ : modPhysModule::FindVBModuleOfFile(curFile_);
    if (module < 1 || !VBModules().IsValid(module)) return std::nullopt;
    // The target carries the module's LogModule number, not its index in the module table.
    return XRefTarget{VBModules()[module].LogModule, 6};
}

void DazavazView::ViewXRefs_DazavazTree() const {
    if (const auto target = ViewXRefsTarget()) XRefModule::ShowReferences(target->Number, target->TargetKind);
}

// The tree is built just when the window is first loaded; later calls move the selection in the
// tree that is there. A declarations section is treated like its file in both cases.
void DazavazView::ShowCallTree() {
    if (!windows_.CallTreeLoaded()) {
        windows_.CallTreeLoad();
        if (curFile_ == 0)
            windows_.CallTreeBuild(0, 0);
        else if (curProc_ == 0 || IsDeclarations(curProc_))
            windows_.CallTreeBuild(0, curFile_);
        else
            windows_.CallTreeBuild(1, curProc_);
    } else if (curProc_ == 0 || IsDeclarations(curProc_)) {
        windows_.CallTreeSelectFile(curFile_);
    } else {
        windows_.CallTreeSelectProcedure(curProc_);
    }
    windows_.CallTreeShow();
}

FileItemAction DazavazView::OpenFileItem(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return FileItemAction::None;
    const FileRecord& file = Files()[fileNr];
    FileKind kind = file.Kind;
    // The extension decides only when the record has no kind of its own.
    if (kind == FileKind::None)
        kind = FileModule::GetFileKindByExtension(file.Path, FileModule::GetVBVersion(fileNr));
    if (kind == FileKind::BinaryPropertyFile) {
        if (FRX::IsOwnerAnalysed(fileNr)) {
            windows_.ShowFRX(fileNr);
            return FileItemAction::FRXViewer;
        }
        // The owner is the entry before the binary file, as the project lists a form and its .frx.
        const int32_t owner = FRX::OwnerFile(fileNr) != 0 ? FRX::OwnerFile(fileNr) : fileNr - 1;
        TheHost().Prompts().MsgBox(FileModule::GetDisplayName(owner) + u" has not been analyzed.",
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                   u"Cannot show " + FileModule::GetDisplayName(fileNr));
        return FileItemAction::NotAnalyzedWarning;
    }
    // Reached after the binary property files have returned, so those never open as pictures.
    if (FileModule::IsPictureFile(fileNr)) {
        windows_.DisplayPicture(file.Path, Filename::GetName(file.Path));
        return FileItemAction::Picture;
    }
    if (FileModule::IsHTMLFile(fileNr)) {
        windows_.ShellOpen(file.Path);
        return FileItemAction::HTML;
    }
    return FileItemAction::None;
}

// Describes the menu without showing it. Returning before Opens is set means that no menu appears,
// as for a procedure or file node while the phase is below 1. In phase 1 the menu opens, but the
// optional captions stay empty and the analysis items disabled.
TreePopupState DazavazView::TreePopup(int32_t nodeType, bool treeHasSelection) const {
    TreePopupState state;
    const int32_t phase = AnalysisState().AnalysisPhase;
    state.FullFileVisible = curFile_ >= 1 && FirstProcOfFile(curFile_) != 0;
    state.ModuleMembersCaption = curModule_ < 1 ? std::u16string(u"Module members")
                                                : u"&Module members\t" + VBModules()[curModule_].Name;
    if (nodeType > 3) return state;
    const std::u16string fileName = Files().IsValid(curFile_) ? FileModule::GetDisplayName(curFile_) : u"";
    if (nodeType == 0) {
        if (phase < 1) return state;
        if (phase == 2) {
            state.ReferencesCaption = u"References";
            state.GraphCaption = u"Graphavel";
            state.InfoCaption = u"Proc info";
            state.CallTreesCaption = u"Call trees";
            state.ProblemReportCaption = u"Problem report\t" + fileName;
            state.ReferencesVisible = true;
        }
    } else if (nodeType == 2) {
        state.Opens = true;
        state.SecondMenu = true;
        state.ExpandEnabled = treeHasSelection;
        return state;
    } else {
        if (phase < 1) return state;
        if (phase == 2) {
            state.GraphCaption = u"Graphavel";
            // A file without a module has nothing for the references window to target, so that
            // item is hidden.
            if (curModule_ < 1) {
                state.InfoCaption = u"File info";
                state.ReferencesVisible = false;
            } else {
                state.ReferencesCaption = u"References";
                state.ReferencesVisible = true;
                state.InfoCaption = modVBModule::VBModuleKindName(curModule_) + u" info";
            }
            state.CallTreesCaption = u"File use trees";
            state.ProblemReportCaption = u"Problem report\t" + fileName;
        }
    }
    state.AnalysisItemsEnabled = phase == 2;
    state.Opens = true;
    return state;
}

}  // namespace codrovan
