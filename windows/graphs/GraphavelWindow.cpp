/*
 * Runs the graph window: it keeps the tabs, lists and menu items as plain state, turns clicks,
 * keys and commands into a current item in graphs_, and has the graph built for it. Selections
 * update the current item and the list highlights and then end in Rebuild, which does nothing
 * while filling_ is set or before Load has run. Code that changes several lists therefore raises
 * filling_, and one last selection after it is lowered builds the graph. The main window supplies
 * the item to open on and receives the browse requests, while view_ does the showing.
 */
#include "windows/graphs/GraphavelWindow.h"

#include <cstring>
#include <exception>
#include <memory>

#include "phase1/AnalysisState.h"
#include "phase1/input/ProjFile.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "toolkit/dialogs/ProjectDialogs.h"
#include "toolkit/drawing/PrintContext.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/printing/PrintDialog.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ProgramVersions.h"
#include "windows/graphs/GraphOptions.h"

namespace codrovan {
namespace {

// The tab text doubles as a key: SwitchToTab finds the kind by comparing it, so the texts must
// differ. Projects has to stay last, because PrepareWindow drops the last tab when there is at
// most one project. Row numbers are not enum values: Dazavazs is 3 in the enum but tab 9.
struct KindRow {
    GraphKind kind;
    const char16_t* tab;
    const char16_t* menu;
};
// In tab order; the tab number is the row number.
constexpr KindRow kKinds[] = {
    {GraphKind::Files, u"Files", u"&Files"},
    {GraphKind::Procedures, u"Procedures", u"&Procedures"},
    {GraphKind::InheritsImplements, u"Inherits+Implements", u"&Inherits and Implements"},
    {GraphKind::ControlFlow, u"Control flow", u"&Control flow"},
    {GraphKind::DataFlow, u"Data flow", u"&Data flow"},
    {GraphKind::Instantiate, u"Instantiate", u"I&nstantiate"},
    {GraphKind::DataDeclarations, u"Data declarations", u"D&ata declarations"},
    {GraphKind::FormShow, u"Form show", u"Form &show"},
    {GraphKind::Dazavazs, u"Projects", u"P&rojects"},
};

// True for the kinds whose nodes carry logical module numbers as tags: inheritance (2) and
// everything from ControlFlow (4) up. Files, Procedures and Dazavazs (3) are out.
bool IsModuleKind(GraphKind kind) {
    return kind == GraphKind::InheritsImplements || int(kind) >= 4;
}

// Gives "mViewStyle(3)" for 3. A single character is made from the number, so it works for 0 to 9
// only.
std::u16string StyleItem(int i) {
    return u"mViewStyle(" + std::u16string(1, char16_t(u'0' + i)) + u")";
}
// The number in the name is the LinkDirection value itself: 0 backward, 1 both, 2 forward.
std::u16string DirectionItem(int i) {
    return u"mOptionsDirection(" + std::u16string(1, char16_t(u'0' + i)) + u")";
}

}  // namespace

// The window passes itself to graphs_ as its host, so selections and font updates asked for by the
// reshaping come back to the methods below. Nothing is loaded yet; PrepareWindow does that on
// first use.
GraphavelWindow::GraphavelWindow(LinkGraph& graph, GraphavelView& view, GraphavelMainWindow& main)
    : graph_(graph), view_(view), main_(main), graphs_(graph, *this) {}

// A function static, so the flag is shared by all windows and survives Close: the about box opens
// by itself once per program run.
bool& GraphavelWindow::AboutShown() {
    static bool shown = false;
    return shown;
}

// Kept for the whole program run, so a later save starts from the last filter index. It is 0 until
// one has been set.
int32_t& GraphavelWindow::SaveFilterIndex() {
    static int32_t index = 0;
    return index;
}

// Looks an item up without adding it. An unknown name yields a shared item with all flags off and
// no caption, so a command that tests Enabled on it does nothing.
const GraphavelItemState& GraphavelWindow::Item(const std::u16string& name) const {
    static const GraphavelItemState none{false, false, false, {}};
    auto it = items_.find(name);
    return it == items_.end() ? none : it->second;
}

// Turns a kind into its tab number counted from 1, or 0 when the table has no such kind.
int GraphavelWindow::KindTab(GraphKind kind) {
    for (int i = 0; i < 9; ++i)
        if (kKinds[i].kind == kind) return i + 1;
    return 0;
}

void GraphavelWindow::Warn(const std::u16string& text) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               std::u16string(ProgramInfo::kTitle));
}

// ---- Load, opening and closing -----------------------------------------------------------------

void GraphavelWindow::Load() {
    // A fresh load starts from the design state; the graph state and the options carry over.
    const GraphOptions& options = GraphOptions::Current();
    items_.clear();
    tabs_.clear();
    for (const KindRow& row : kKinds) tabs_.push_back(row.tab);
    // Set directly rather than through SelectTab, which would switch the kind and build in the
    // middle of loading.
    selectedTab_ = 1;
    for (auto& list : lists_) list = GraphavelListState{};
    // Entry i - 1 carries level count i, so list index 1 stands for 2 levels.
    for (int i = 1; i <= 6; ++i)
        L(GraphavelList::Levels)
            .Items.push_back({std::u16string(1, char16_t(u'0' + i)) + (i == 1 ? u" level" : u" levels"), i});
    L(GraphavelList::Levels).Visible = true;
    L(GraphavelList::File).Visible = true;
    procListVisible_ = false;
    for (int i = 1; i <= 9; ++i)
        I(StyleItem(i)).Caption =
            std::u16string(kKinds[i - 1].menu) + u"\tAlt+" + std::u16string(1, char16_t(u'0' + i));
    static const char16_t* directions[] = {u"&Backward links only (\"called-by\")\tCtrl+1",
                                           u"Both &directions (\"calls\" and \"called by\")\tCtrl+2",
                                           u"&Forward links only (\"calls\")\tCtrl+3"};
    for (int i = 0; i < 3; ++i) {
        I(DirectionItem(i)).Caption = directions[i];
        I(DirectionItem(i)).Checked = options.LinkDirection == i;
    }
    I(u"mOptionsHidePrivate").Checked = options.HidePrivateProcs;
    I(u"mOptionsHideProperties").Checked = options.HidePropertyProcs;
    I(u"mOptionsHideBinaries").Checked = options.HideBinaries;
    for (const char16_t* name :
         {u"mPopupCenter", u"mPopupExpand", u"mPopupDelete", u"mPopupHide", u"mPopupHypertext", u"mPopupFile",
          u"mViewStartUp", u"mHelpAbout", u"mOptionsCompress", u"hbCompress"})
        I(name);
    I(u"mPopupFile").Caption = u"&Switch to file";
    // Has to come before UpdateFonts, whose Rebuild returns at once while the window counts as not
    // loaded.
    loaded_ = true;
    UpdateFonts();
    // Clears both compress check marks and comes back to UpdateFonts through the host interface.
    graphs_.SetCompressed(false);
    UpdateCommands();
}

// Can be run repeatedly, and is: ShowGraphavel calls it and so do the two view methods after it.
// Loading happens only when needed and the about box only once.
void GraphavelWindow::PrepareWindow() {
    if (!loaded_) Load();
    if (Projs().Count() <= 1) {
        // The size test keeps a second call from removing another tab: after the first one 8 are
        // left.
        if (tabs_.size() == 9) tabs_.pop_back();
        I(StyleItem(9)).Visible = false;
    }
    if (!AboutShown()) {
        // Set before the box opens, so a call that arrives while it is showing does not open it
        // again.
        AboutShown() = true;
        view_.ShowAbout();
    }
    view_.Refresh();
}

// Opens the window on what is current in the main window. A real procedure gives its procedure
// graph; a declarations section or a plain file gives the file graph. Nothing is opened before the
// analysis has reached phase 2.
void GraphavelWindow::ShowGraphavel() {
    // Each step runs even when one before it failed; the first failure is reported once.
    std::u16string error;
    // Runs one piece of the opening and keeps its failure from stopping the rest. A VBError is
    // reported with its own number and text; any other standard exception is logged and translated
    // first. Only the first message is kept.
    auto step = [&](auto&& body) {
        try {
            body();
        } catch (const VBError& e) {
            if (error.empty())
                error = u"Error #" + FromUtf8(std::to_string(e.Number())) + u" opening Graphavel: " +
                        FromUtf8(e.Description());
        } catch (const std::exception&) {
            const InternalError::Caught caught =
                InternalError::TranslateAndLog("GraphavelWindow.ShowGraphavel");
            if (error.empty())
                error = u"Error #" + FromUtf8(std::to_string(caught.Number)) + u" opening Graphavel: " +
                        FromUtf8(caught.Description);
        }
    };
    bool stop = false;
    step([&] { PrepareWindow(); });
    step([&] {
        if (AnalysisState().AnalysisPhase < 2) {
            TheHost().Prompts().MsgBox(
                u"Analyze a project and let the analysis to complete before starting Graphavel.",
                MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation, std::u16string(ProgramInfo::kTitle));
            stop = true;
        }
    });
    if (!stop) {
        // Declared outside the steps and starting at 0, so if reading the main window fails, the
        // opening falls back to the start-up file.
        int32_t proc = 0, file = 0;
        step([&] {
            proc = main_.CurProc();
            file = main_.CurFile();
            const int32_t module = main_.CurModule();
            // The table is counted from 1. A module number outside it leaves the current logical
            // module as it was.
            if (module > 0 && module <= VBModules().Count())
                graphs_.CurrentLogModule = VBModules()[module].LogModule;
        });
        step([&] {
            if (!view_.IsVisible()) view_.RestorePlacement();
        });
        step([&] {
            // No procedure is current. Without a file either, the start-up file of the start-up
            // project is taken, or file 1 when there is no such project or it names no file:
            // project 2 with start-up file 14 gives 14, project 0 gives 1.
            if (proc <= 0) {
                if (file <= 0) {
                    const int32_t project = AnalysisState().StartupDazavazNr;
                    file = project > 0 && project <= Projs().Count() && Projs()[project].StartUpFileNr > 0
                               ? Projs()[project].StartUpFileNr
                               : 1;
                }
                // A file that the graph does not show is replaced by the first one that it does.
                // If none is shown, the last file number is used, and ViewModuleGraph then takes
                // whatever its list offers.
                if (!graphs_.IsFileShown(file)) {
                    int32_t accepted = 0;
                    for (int32_t f = 1; f <= Files().Count() && !accepted; ++f)
                        if (graphs_.IsFileShown(f)) accepted = f;
                    file = accepted ? accepted : Files().Count();
                }
                ViewModuleGraph(file);
            } else if (Procs()[proc].IsDeclarations) {
                ViewModuleGraph(file);
            } else {
                ViewProcedureGraph(proc);
            }
        });
    }
    if (!error.empty())
        TheHost().Prompts().MsgBox(error, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, u"Graphavel");
}

// Opens the file graph on one file. SetGraphKind lowers filling_ when it ends, so the flag is
// raised after that call, not before.
void GraphavelWindow::ViewModuleGraph(int32_t fileNr) {
    PrepareWindow();
    SetGraphKind(GraphKind::Files, false);
    filling_ = true;
    if (L(GraphavelList::Levels).Selected < 0) SetListIndex(GraphavelList::Levels, 1);
    FillFileList();
    filling_ = false;
    // With filling_ down again, either branch builds: SelectFile directly, or the first entry
    // through a simulated click when the file is not listed.
    if (IndexOf(GraphavelList::File, fileNr) >= 0)
        SelectFile(fileNr);
    else if (!L(GraphavelList::File).Items.empty())
        SetListIndex(GraphavelList::File, 0);
    view_.Refresh();
    view_.ShowModeless();
}

// Opens the procedure graph on one procedure, whose number must be valid because its record is
// read without a check. The file and procedure lists are filled under filling_, so only the
// closing SelectProc builds.
void GraphavelWindow::ViewProcedureGraph(int32_t procNr) {
    PrepareWindow();
    SetGraphKind(GraphKind::Procedures, false);
    filling_ = true;
    if (L(GraphavelList::Levels).Selected < 0) SetListIndex(GraphavelList::Levels, 1);
    FillFileList();
    SelectFile(Procs()[procNr].FileNr);
    FillProcList();
    filling_ = false;
    SelectProc(procNr);
    view_.Refresh();
    view_.ShowModeless();
}

// Clearing loaded_ makes the next PrepareWindow run Load again, and until then Rebuild does
// nothing. The current logical module, kind and level count stay for the next opening.
void GraphavelWindow::Close() {
    graph_.Clear();
    view_.SavePlacement();
    graphs_.CurrentProc = 0;
    graphs_.CurrentFile = 0;
    loaded_ = false;
    view_.HideWindow();
}

void GraphavelWindow::UpdateFonts() {
    view_.ApplyFonts(graphs_.Compressed);
    try {
        // Comes after ApplyFonts so that the 7 point size is not overwritten by it, and before the
        // rebuild, which then lays out with the final size.
        if (graphs_.Compressed) graph_.SetFontSize(Graphavel::kCompressedFontSize);
        Rebuild();
    } catch (...) {
        // The font roles are applied; a failing size or rebuild leaves the graph as it is.
        InternalError::PassOverInHandler("GraphavelWindow.UpdateFonts");
    }
}

// Both items are kept equal, which lets Command read the state from hbCompress whichever of the
// two was chosen.
void GraphavelWindow::SetCompressChecked(bool checked) {
    I(u"mOptionsCompress").Checked = checked;
    I(u"hbCompress").Checked = checked;
}

// ---- Building and kinds ------------------------------------------------------------------------

void GraphavelWindow::Rebuild() {
    // This guard is what lets the selection methods call Rebuild freely: inside a batch of list
    // changes the call costs nothing, and the last one outside it builds.
    if (filling_ || !loaded_) return;
    view_.ShowHourglass();
    graphs_.Rebuild();
    UpdateCommands();
    view_.RestoreMousePointer();
    view_.Refresh();
}

// Save, print, copy and browse need at least one node. Call this after anything that can empty or
// fill the graph.
void GraphavelWindow::UpdateCommands() {
    const bool any = graph_.Nodes().Count() > 0;
    for (const char16_t* name : {u"hbSave", u"hbPrint", u"hbCopy", u"hbBrowse", u"mGraphSaveAs",
                                 u"mGraphPrint", u"mGraphCopy", u"mViewHypertext"})
        I(name).Enabled = any;
}

// Ignoring the tab that is already selected ends the round trip between tabs and kinds:
// SetGraphKind selects a tab, whose click calls SetGraphKind again.
void GraphavelWindow::SelectTab(int tab) {
    if (tab == selectedTab_) return;
    selectedTab_ = tab;
    TabClicked(tab);
}

void GraphavelWindow::TabClicked(int tab) {
    // Must precede SwitchToTab. The nested SetGraphKind then finds its tab already selected and
    // does not come back here.
    selectedTab_ = tab;
    SwitchToTab(tab);
}

// Makes a kind current: caption, visible lists and their contents. With build false the caller
// selects the item itself afterwards, though a change of tab still builds the default view on the
// way.
void GraphavelWindow::SetGraphKind(GraphKind kind, bool build) {
    filling_ = true;
    if (selectedTab_ != KindTab(kind)) {
        // The tab change sets up and builds the kind's default view first.
        filling_ = false;
        SelectTab(KindTab(kind));
        // The nested call ended with filling_ lowered, so it is raised again for the list changes
        // below.
        filling_ = true;
    }
    // Has to be set before the title is made and the module list is filled, as both depend on the
    // current kind.
    graphs_.CurrentKind = kind;
    view_.SetCaption(u"Graphavel - " + graphs_.KindTitle());
    GraphavelListState& files = L(GraphavelList::File);
    GraphavelListState& procs = L(GraphavelList::Proc);
    GraphavelListState& modules = L(GraphavelList::LogModule);
    switch (kind) {
        case GraphKind::Files:
            procListVisible_ = false;
            procs.Visible = false;
            files.Visible = true;
            modules.Visible = false;
            break;
        case GraphKind::Procedures:
            procListVisible_ = true;
            FillProcList();
            procs.Visible = files.Visible = true;
            modules.Visible = false;
            break;
        case GraphKind::Dazavazs:
            procs.Visible = files.Visible = modules.Visible = false;
            break;
        default:
            procs.Visible = files.Visible = false;
            FillLogModuleList();
            modules.Visible = true;
            if (kind == GraphKind::InheritsImplements) {
                if (graphs_.LevelCount < 2) SetListIndex(GraphavelList::Levels, 1);
                // Drawn here because DrawLegend returns without drawing for this kind.
                graphs_.DrawInheritanceLegend();
            }
            break;
    }
    L(GraphavelList::Levels).Visible = kind != GraphKind::Dazavazs;
    I(u"mViewStartUp").Enabled = kind != GraphKind::Dazavazs;
    filling_ = false;
    if (build) {
        switch (kind) {
            case GraphKind::Files:
                SelectFile(graphs_.CurrentFile);
                break;
            case GraphKind::Procedures: {
                int32_t& proc = graphs_.CurrentProc;
                if (proc == 0 && graphs_.CurrentFile > 0) {
                    // The first procedure after the declarations section, only when it is this
                    // file's: a file without procedures would otherwise show the next file's.
                    const int32_t p = Files()[graphs_.CurrentFile].FirstProcNr;
                    // FirstProcNr is the declarations entry, so with 40 there the candidate is 41,
                    // taken only if it exists and belongs to this file.
                    if (p != 0 && p + 1 <= Procs().Count() && Procs()[p + 1].FileNr == graphs_.CurrentFile)
                        proc = p + 1;
                }
                if (proc <= 0) {
                    if (procs.Items.empty()) break;
                    proc = procs.Items.front().Nr;
                    // Number 0 is the entry of an empty list: there is nothing to build, so the
                    // old graph is cleared and the commands are disabled.
                    if (proc == 0) {
                        graph_.Clear();
                        UpdateCommands();
                        break;
                    }
                }
                SelectProc(proc);
                break;
            }
            case GraphKind::Dazavazs:
                Rebuild();
                break;
            default:
                if (graphs_.CurrentLogModule <= 0) {
                    if (modules.Items.empty()) break;
                    // The highlighted entry is used if there is one, otherwise the first.
                    SelectLogModule(modules.Items[modules.Selected >= 0 ? modules.Selected : 0].Nr);
                } else {
                    SelectLogModule(graphs_.CurrentLogModule);
                    // The remembered module is not in this kind's list. Outside inheritance graphs
                    // the top form-show module is tried first; if that gives no highlight either,
                    // the first entry is taken.
                    if (!modules.Items.empty() && modules.Selected < 0) {
                        if (kind != GraphKind::InheritsImplements) {
                            const int index =
                                IndexOf(GraphavelList::LogModule, graphs_.FindTopFormShowModule());
                            if (index >= 0) SetListIndex(GraphavelList::LogModule, index);
                        }
                        if (modules.Selected < 0) SelectLogModule(modules.Items.front().Nr);
                    }
                }
                break;
        }
    }
    // The nine style items act as one radio group, and only the current kind's is checked.
    for (int i = 1; i <= 9; ++i) I(StyleItem(i)).Checked = i == KindTab(kind);
    view_.Refresh();
}

// Tabs count from 1 and are matched to a kind by their text. Once the Projects tab has been
// dropped, 9 lies beyond the list and is ignored.
void GraphavelWindow::SwitchToTab(int tab) {
    if (tab < 1 || tab > int(tabs_.size())) return;
    for (const KindRow& row : kKinds)
        if (tabs_[tab - 1] == row.tab) {
            if (Item(StyleItem(tab)).Visible) SetGraphKind(row.kind, true);
            return;
        }
}

// ---- Lists and selections ----------------------------------------------------------------------

int GraphavelWindow::IndexOf(GraphavelList list, int32_t data) const {
    // Returns the first entry with that number, or -1, which callers store directly as "nothing
    // highlighted".
    const auto& items = lists_[int(list)].Items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Nr == data) return int(i);
    return -1;
}

// Behaves like a click by the user, except while filling_ is set, when it only moves the
// highlight. An index of -1 takes the highlight away and triggers nothing.
void GraphavelWindow::SetListIndex(GraphavelList list, int index) {
    L(list).Selected = index;
    if (!filling_ && index >= 0) ListClicked(list, index);
}

void GraphavelWindow::ListClicked(GraphavelList list, int index) {
    // Set before the guard, so the highlight follows even when the click itself is to have no
    // effect.
    L(list).Selected = index;
    if (filling_ || index < 0 || index >= int(L(list).Items.size())) return;
    const int32_t data = L(list).Items[index].Nr;
    switch (list) {
        case GraphavelList::File:
            // ProcList lists the procedures of CurrentFile, so this must be set before
            // FillProcList below.
            graphs_.CurrentFile = data;
            // Without the procedure list the file is the root of the graph. With it, the file only
            // chooses the list, and its first procedure becomes the root.
            if (!procListVisible_) {
                SelectFile(data);
            } else {
                FillProcList();
                if (L(GraphavelList::Proc).Items.empty())
                    graph_.Clear();
                else
                    SetListIndex(GraphavelList::Proc, 0);
            }
            break;
        case GraphavelList::Proc:
            SelectProc(data);
            break;
        case GraphavelList::LogModule:
            SelectLogModule(data);
            break;
        case GraphavelList::Levels:
            graphs_.LevelCount = uint8_t(data);
            Rebuild();
            break;
    }
}

// Gives 0 for a number outside the table, including the 0 of a name-only node.
int32_t GraphavelWindow::MainModuleOf(int32_t logModuleNr) const {
    return logModuleNr > 0 && logModuleNr <= LogModules().Count() ? LogModules()[logModuleNr].MainVBModule
                                                                  : 0;
}

// Goes from logical module to its main module to that module's file, giving 0 when a step is
// missing. Logical module 5 with main module 12 in file 7 gives 7.
int32_t GraphavelWindow::FileOfLogModule(int32_t logModuleNr) const {
    const int32_t module = MainModuleOf(logModuleNr);
    return module > 0 && module <= VBModules().Count() ? VBModules()[module].File : 0;
}

// Inside a batch it only records the file and moves the highlight. A file that is not listed still
// becomes current, with nothing highlighted.
void GraphavelWindow::SelectFile(int32_t fileNr) {
    graphs_.CurrentFile = fileNr;
    if (filling_) {
        L(GraphavelList::File).Selected = IndexOf(GraphavelList::File, fileNr);
        return;
    }
    // Without the flag, FillProcList could select a procedure and build, and the Rebuild below
    // would then build a second time.
    filling_ = true;
    L(GraphavelList::File).Selected = IndexOf(GraphavelList::File, fileNr);
    FillProcList();
    filling_ = false;
    Rebuild();
}

// Makes a procedure current and brings file, module and list highlights in line with it before one
// Rebuild.
void GraphavelWindow::SelectProc(int32_t procNr) {
    graphs_.CurrentProc = procNr;
    // The caller's flag is saved and put back, so inside a batch the final Rebuild still does
    // nothing.
    const bool outer = filling_;
    filling_ = true;
    GraphavelListState& procs = L(GraphavelList::Proc);
    if (procNr <= 0) {
        if (!procs.Items.empty() && procs.Selected < 0) {
            procs.Selected = 0;
            graphs_.CurrentProc = procs.Items[0].Nr;
        }
    } else {
        const int32_t file = Procs()[procNr].FileNr;
        L(GraphavelList::File).Selected = IndexOf(GraphavelList::File, file);
        // The list belongs to one file. It must be refilled for the new file before the procedure
        // is looked up in it.
        if (file != graphs_.CurrentFile) {
            graphs_.CurrentFile = file;
            FillProcList();
        }
        // Kept in step so that switching to a module kind opens on the module of this procedure.
        graphs_.CurrentLogModule = Procs()[procNr].LogModuleNr;
        procs.Selected = IndexOf(GraphavelList::Proc, procNr);
        // The procedure is not listed. The first listed one becomes current instead, or 0 when the
        // list is empty.
        if (procs.Selected < 0) {
            if (procs.Items.empty()) {
                graphs_.CurrentProc = 0;
            } else {
                procs.Selected = 0;
                graphs_.CurrentProc = procs.Items[0].Nr;
            }
        }
    }
    filling_ = outer;
    Rebuild();
}

// The file follows the module, so a later switch to the file graph starts from it; it becomes 0
// when the module has no file. As in SelectProc, the caller's filling_ decides whether the closing
// Rebuild acts.
void GraphavelWindow::SelectLogModule(int32_t logModuleNr) {
    const bool outer = filling_;
    filling_ = true;
    graphs_.CurrentLogModule = logModuleNr;
    graphs_.CurrentFile = FileOfLogModule(logModuleNr);
    L(GraphavelList::LogModule).Selected = IndexOf(GraphavelList::LogModule, logModuleNr);
    filling_ = outer;
    Rebuild();
}

// Refills the list and restores the selection. A remembered file that is no longer listed leaves
// no highlight, and then the first entry is selected. Outside a batch each SelectFile also builds.
void GraphavelWindow::FillFileList() {
    const int32_t remembered = graphs_.CurrentFile;
    GraphavelListState& files = L(GraphavelList::File);
    files.Items = graphs_.FileList();
    files.Selected = -1;
    if (remembered != 0) SelectFile(remembered);
    if (files.Selected < 0 && !files.Items.empty()) SelectFile(files.Items.front().Nr);
}

// Does nothing while the procedure list is hidden. If the current procedure is not in the new
// list, a batch only highlights the first entry, while outside one that entry is selected and
// built.
void GraphavelWindow::FillProcList() {
    if (!procListVisible_) return;
    const int32_t remembered = graphs_.CurrentProc;
    GraphavelListState& procs = L(GraphavelList::Proc);
    procs.Items = graphs_.ProcList();
    procs.Selected = remembered != 0 ? IndexOf(GraphavelList::Proc, remembered) : -1;
    if (procs.Selected < 0 && !procs.Items.empty()) {
        if (filling_)
            procs.Selected = 0;
        else
            SelectProc(procs.Items.front().Nr);
    }
}

// Highlights the remembered module if it is listed; failing that, in inheritance graphs a root
// module, and otherwise the first entry.
void GraphavelWindow::FillLogModuleList() {
    const int32_t remembered = graphs_.CurrentLogModule;
    GraphavelListState& modules = L(GraphavelList::LogModule);
    modules.Items = graphs_.LogModuleList();
    modules.Selected = -1;
    int lastRoot = -1;
    if (graphs_.CurrentKind == GraphKind::InheritsImplements) {
        // The last module added with the root mark, in module order.
        int32_t best = 0;
        // The entries are sorted by text, so the highest module number has to be searched for:
        // roots numbered 3, 12 and 8 give 12.
        for (size_t i = 0; i < modules.Items.size(); ++i) {
            const std::u16string& text = modules.Items[i].Text;
            if (text.size() >= 7 && text.ends_with(u" (root)") && modules.Items[i].Nr > best) {
                best = modules.Items[i].Nr;
                lastRoot = int(i);
            }
        }
    }
    if (remembered != 0) modules.Selected = IndexOf(GraphavelList::LogModule, remembered);
    if (modules.Selected < 0 && !modules.Items.empty()) {
        if (filling_)
            modules.Selected = lastRoot >= 0 ? lastRoot : 0;
        else
            SetListIndex(GraphavelList::LogModule, lastRoot >= 0 ? lastRoot : 0);
    }
}

// ---- Commands ----------------------------------------------------------------------------------

void GraphavelWindow::SetDirection(uint8_t direction) {
    for (int i = 0; i < 3; ++i) I(DirectionItem(i)).Checked = i == direction;
    // Written to the shared options, from which Load sets the check marks again when the window is
    // reopened.
    GraphOptions::Current().LinkDirection = direction;
    Rebuild();
}

// The flag is a reference into the shared options and is flipped before the lists are refilled, so
// that they are made under the new setting.
void GraphavelWindow::HideOptionChanged(const std::u16string& item, bool& flag) {
    flag = !flag;
    I(item).Checked = flag;
    // The lists of the kind are filled again; a selection that changes rebuilds through its click.
    switch (graphs_.CurrentKind) {
        case GraphKind::Files:
        case GraphKind::Procedures:
            FillFileList();
            FillProcList();
            break;
        case GraphKind::Dazavazs:
            break;
        default:
            FillLogModuleList();
            break;
    }
    // Needed even when the selection stayed the same, since the option can change which nodes
    // surround it.
    Rebuild();
}

// Runs a menu, toolbar or popup command by its item name. A toolbar button shares the branch and
// the Enabled state of its menu item. An unknown name changes nothing.
void GraphavelWindow::Command(const std::u16string& item) {
    GraphOptions& options = GraphOptions::Current();
    const LinkGraphNodePtr selected = graph_.SelectedNode();
    if (item == u"mGraphCopy" || item == u"hbCopy") {
        if (Item(u"mGraphCopy").Enabled) CopyGraph();
    } else if (item == u"mGraphSaveAs" || item == u"hbSave") {
        if (Item(u"mGraphSaveAs").Enabled) SaveGraph();
    } else if (item == u"mGraphPrint" || item == u"hbPrint") {
        if (Item(u"mGraphPrint").Enabled) PrintGraph();
    } else if (item == u"mGraphClose") {
        Close();
    } else if (item == u"mViewHypertext" || item == u"hbBrowse" || item == u"mPopupHypertext") {
        BrowseSelected();
    } else if (item == u"mViewStartUp") {
        if (Item(u"mViewStartUp").Enabled) GoToStartUpNode();
    } else if (item.starts_with(u"mViewStyle(")) {
        // The prefix is 11 characters long, so index 11 is the digit: "mViewStyle(3)" switches to
        // tab 3.
        SwitchToTab(item[11] - u'0');
    } else if (item == u"mOptionsCompress") {
        graphs_.SetCompressed(!Item(u"hbCompress").Checked);
    } else if (item == u"hbCompress") {
        graphs_.SetCompressed(!Item(u"hbCompress").Checked);
    } else if (item == u"mOptionsHidePrivate") {
        HideOptionChanged(item, options.HidePrivateProcs);
    } else if (item == u"mOptionsHideProperties") {
        HideOptionChanged(item, options.HidePropertyProcs);
    } else if (item == u"mOptionsHideBinaries") {
        HideOptionChanged(item, options.HideBinaries);
    } else if (item.starts_with(u"mOptionsDirection(")) {
        // The digit follows an 18 character prefix: "mOptionsDirection(2)" gives 2, forward links
        // only.
        SetDirection(uint8_t(item[18] - u'0'));
    } else if (item == u"mHelpShow") {
        view_.ShowHelp(u"graphavel.html");
    } else if (item == u"mHelpAbout") {
        view_.ShowAbout();
    } else if (item == u"mPopupCenter") {
        graphs_.CenterOnSelected();
    } else if (item == u"mPopupExpand") {
        graphs_.ExpandNode(selected);
    } else if (item == u"mPopupDelete") {
        graphs_.CollapseBranch(selected);
    } else if (item == u"mPopupHide") {
        graphs_.HideNode(selected);
    } else if (item == u"mPopupFile") {
        SwitchToFile();
    }
    // Done after every command, because several of them can change the graph.
    UpdateCommands();
    view_.Refresh();
}

// Shows the selected node's item in the main window. The second argument of SetCurrentView goes
// with the sort of number passed: 1 with a file, 2 with a module, 3 with a procedure.
void GraphavelWindow::BrowseSelected() {
    const LinkGraphNodePtr node = graph_.SelectedNode();
    if (!node) {
        Warn(u"Select a node first.");
        return;
    }
    const int32_t tag = Graphavel::TagOf(*node);
    switch (graphs_.CurrentKind) {
        case GraphKind::Files:
            main_.Focus();
            main_.SetCurrentView(tag, 1);
            break;
        case GraphKind::Procedures:
            main_.Focus();
            main_.SetCurrentView(tag, 3);
            break;
        case GraphKind::Dazavazs:
            break;
        default:
            // A name-only node has tag 0 and nothing to show. Otherwise the number passed on is
            // that of the main module, not of the logical module.
            if (tag > 0) {
                main_.Focus();
                main_.SetCurrentView(MainModuleOf(tag), 2);
            }
            break;
    }
}

// Works for procedure and module graphs only. PreparePopup offers the command just when the
// selected node leads to something with a file.
void GraphavelWindow::SwitchToFile() {
    const LinkGraphNodePtr node = graph_.SelectedNode();
    if (!node) return;
    const int32_t tag = Graphavel::TagOf(*node);
    int32_t file = 0;
    if (graphs_.CurrentKind == GraphKind::Procedures && tag > 0)
        file = Procs()[tag].FileNr;
    else if (IsModuleKind(graphs_.CurrentKind))
        file = FileOfLogModule(tag);
    else
        return;
    // The file was worked out above because this call can rebuild and so replace the selected node
    // and the kind it was read under.
    SetGraphKind(GraphKind::Files, false);
    SelectFile(file);
}

void GraphavelWindow::GoToStartUpNode() {
    const int32_t project = AnalysisState().StartupDazavazNr;
    // Project numbers start at 1, so 0 or a number outside the table means there is no single
    // start-up project. In the record read below, 0 likewise stands for no start-up item.
    if (project < 1 || project > Projs().Count()) {
        Warn(u"Single start-up project not detected.");
        return;
    }
    const ProjRecord& proj = Projs()[project];
    switch (graphs_.CurrentKind) {
        case GraphKind::Files:
            if (proj.StartUpFileNr)
                SelectFile(proj.StartUpFileNr);
            else
                Warn(u"No start-up file detected.");
            break;
        case GraphKind::Procedures:
            if (proj.StartUpProcNr)
                SelectProc(proj.StartUpProcNr);
            else
                Warn(u"No start-up procedure detected.");
            break;
        case GraphKind::Dazavazs:
            break;
        default:
            if (proj.StartUpLogModNr)
                SelectLogModule(proj.StartUpLogModNr);
            else
                Warn(u"No start-up node detected.");
            break;
    }
}

// Sets the popup's items for the selected node and returns false when no popup is to appear: no
// node, nothing selected, or the centre of a project graph.
bool GraphavelWindow::PreparePopup(const LinkGraphNodePtr& node) {
    const LinkGraphNodePtr selected = graph_.SelectedNode();
    if (!selected || !node) return false;
    const GraphKind kind = graphs_.CurrentKind;
    const bool isCenter = node == graph_.CenterNode();
    const bool isRoot = selected == graphs_.RootNode;
    // A node without an item number has no text to jump to.
    I(u"mPopupHypertext").Enabled = selected->Tag().has_value() && Graphavel::TagOf(*selected) != 0;
    if (kind == GraphKind::Dazavazs) {
        if (isCenter) return false;
        I(u"mPopupCenter").Visible = I(u"mPopupHypertext").Visible = false;
    } else {
        I(u"mPopupCenter").Visible = !isCenter;
        I(u"mPopupHypertext").Visible = true;
    }
    GraphavelItemState& file = I(u"mPopupFile");
    const int32_t tag = Graphavel::TagOf(*selected);
    if (kind == GraphKind::Procedures && tag > 0) {
        file.Visible = true;
        file.Caption = u"Switch to " + FileModule::GetDisplayName(Procs()[tag].FileNr);
    } else if (IsModuleKind(kind) && FileOfLogModule(tag) > 0) {
        file.Visible = true;
        file.Caption = u"Switch to " + FileModule::GetDisplayName(FileOfLogModule(tag));
    } else {
        file.Visible = false;
    }
    I(u"mPopupDelete").Visible = false;
    I(u"mPopupHide").Visible = !isRoot;
    // Expanding is offered while links are withheld on either side. Otherwise collapsing is, if
    // links are drawn on the side away from the root: incoming ones left of it, outgoing ones
    // right of it, the same sides that CollapseBranch removes.
    if (selected->SuppressedLinks() < 1 && selected->SuppressedComingLinks() < 1) {
        I(u"mPopupExpand").Visible = false;
        const LinkGraphNodePtr& root = graphs_.RootNode;
        const auto count = [](const LinkCollection* links) { return links ? links->Count() : 0; };
        I(u"mPopupDelete").Visible =
            root && ((selected->x() < root->x() && count(selected->GetComingLinks()) > 0) ||
                     (selected->x() > root->x() && count(selected->GetLinks()) > 0));
    } else {
        I(u"mPopupExpand").Visible = true;
    }
    return true;
}

void GraphavelWindow::ShowNodePopup(const LinkGraphNodePtr& node, bool byKeyboard) {
    if (PreparePopup(node)) view_.ShowPopup(byKeyboard);
}

// ---- Keys and mouse ----------------------------------------------------------------------------

void GraphavelWindow::KeyDown(int16_t& keyCode, int16_t shift) {
    // The shift argument is a bit mask. The branches test Ctrl before Alt before Shift, so
    // Ctrl+Alt+2 changes the direction and not the tab.
    const bool ctrl = shift & kCtrl, alt = shift & kAlt, shifted = shift & kShift;
    if (keyCode == kKeyInsert && ctrl) {
        if (Item(u"mGraphCopy").Enabled) CopyGraph();
    } else if (keyCode >= u'1' && keyCode <= u'9' && ctrl) {
        // Ctrl+1 to Ctrl+3 give directions 0 to 2. The code is zeroed so that the graph does not
        // act on the key as well; Ctrl+4 to Ctrl+9 pass through unchanged.
        if (keyCode <= u'3') {
            SetDirection(uint8_t(keyCode - u'1'));
            keyCode = 0;
        }
    } else if (keyCode >= u'1' && keyCode <= u'9' && alt) {
        SwitchToTab(keyCode - u'0');
    } else if (keyCode >= u'1' && keyCode <= u'6' && shifted) {
        // Shift+1 selects index 0, which is one level, and Shift+6 index 5, six levels.
        SetListIndex(GraphavelList::Levels, keyCode - u'1');
    } else if (keyCode == kKeyTab && shift == kCtrl) {
        // Stops at the last tab without wrapping round, as the branch below stops at the first.
        if (selectedTab_ < int(tabs_.size())) SelectTab(selectedTab_ + 1);
        keyCode = 0;
    } else if (keyCode == kKeyTab && shift == (kCtrl | kShift)) {
        if (selectedTab_ > 1) SelectTab(selectedTab_ - 1);
        keyCode = 0;
    }
    int16_t s = shift;
    graph_.KeyDownNotify(keyCode, s);
    view_.Refresh();
}

void GraphavelWindow::KeyUp(int16_t& keyCode, int16_t shift) {
    int16_t s = shift;
    graph_.KeyUpNotify(keyCode, s);
}

void GraphavelWindow::KeyPress(char16_t key) {
    if (key == char16_t(kKeyEscape)) Close();
}

void GraphavelWindow::GraphKeyDown(int16_t keyCode, int16_t shift) {
    // The menu key and Shift+F10 are the usual Windows keys for a context menu; both open it for
    // the selected node.
    if (keyCode == kKeyMenu || (keyCode == kKeyF10 && (shift & kShift)))
        ShowNodePopup(graph_.SelectedNode(), true);
}

void GraphavelWindow::GraphKeyPress(char16_t key) {
    const LinkGraphNodePtr node = graph_.SelectedNode();
    if (key == char16_t(kKeyEnter)) {
        graphs_.CenterOnSelected();
    } else if (key == u'x' || key == u'X' || key == u'+') {
        // Without a selected node only the expand keys beep; the collapse and hide keys are
        // ignored.
        if (node)
            graphs_.ExpandNode(node);
        else
            view_.Beep();
    } else if ((key == u'c' || key == u'C' || key == u'-') && node) {
        graphs_.CollapseBranch(node);
    } else if ((key == u'h' || key == u'H') && node) {
        graphs_.HideNode(node);
    }
    UpdateCommands();
}

void GraphavelWindow::GraphDoubleClick() {
    graphs_.CenterOnSelected();
}

// The node given here tells only whether the click hit one. BrowseSelected works from the graph's
// own selection.
void GraphavelWindow::GraphMouseDown(const LinkGraphNodePtr& node, bool right, bool shift) {
    if (right)
        ShowNodePopup(node, false);
    else if (shift && node)
        BrowseSelected();
}

void GraphavelWindow::GraphMouseMove(const LinkGraphNodePtr& node) {
    // The full procedure name appears as a tip only in a compressed procedure graph. In all other
    // cases the empty text removes the tip of the node passed before.
    if (graphs_.Compressed && graphs_.CurrentKind == GraphKind::Procedures && node &&
        Graphavel::TagOf(*node) > 0)
        view_.SetToolTip(ProcModule::GetDisplayName(Graphavel::TagOf(*node), false, true));
    else
        view_.SetToolTip({});
}

// ---- Print, copy, save -------------------------------------------------------------------------

std::u16string GraphavelWindow::Footer() const {
    // Collects the program version and the project's name and version, then fills them into the
    // footer template from the options. Printing, copying and saving all use the result.
    DazavazMainModule::TitleFacts facts;
    facts.ProgramVersion = std::u16string(ProgramInfo::kVersion);
    bool titleUsed = false;
    ProjFile::GetDazavazTitle(facts.ProjectName, titleUsed, facts.ProjectVersion);
    return DazavazMainModule::ExpandTitleTemplate(OptionsModule::Options().Footer, 3, false, facts);
}

void GraphavelWindow::PrintGraph() {
    view_.ShowHourglass();
    int32_t minPage = 0, maxPage = 0;
    // A cancelled dialog skips the printing but still reaches the line that takes the hourglass
    // down.
    if (PrintDialog::Instance().ShowPrintDialog(minPage, maxPage)) {
        const std::u16string header = graphs_.GraphTitle(u"\r\n");
        // The printer chosen in the dialog, else the default one; the control reports its own
        // failures.
        if (std::unique_ptr<PrintContext> dc = PrintContext::CurrentPrinter())
            graph_.PrintOutHDC(dc.get(), header, Footer());
        else
            Warn(u"No printer available.");
    }
    view_.RestoreMousePointer();
}

void GraphavelWindow::CopyGraph() {
    graph_.CopyToClipboard(graphs_.GraphTitle(u"\r\n"), Footer());
}

void GraphavelWindow::SaveGraph() {
    view_.ShowHourglass();
    const std::u16string file =
        DazavazMainModule::AskSaveFilename(u"",
                                           u"Windows Metafile (*.wmf)|*.wmf|Enhanced Metafile "
                                           u"(*.emf)|*.emf|Bitmap (*.bmp)|*.bmp|GIF file (*.gif)|*.gif",
                                           SaveFilterIndex(), u"Save graph as picture");
    // An empty name means that no file was chosen, so nothing is saved.
    if (!file.empty()) {
        static constexpr int32_t types[] = {0, 1, 2, 4, 5};
        // Read after the dialog has run. The index counts the filters from 1 and is turned into
        // the type number that Save expects: 3, the bitmap filter, gives 4, and 4, the GIF filter,
        // gives 5. An index outside 1 to 4 gives type 0.
        const int32_t index = SaveFilterIndex();
        const int32_t type = index >= 1 && index <= 4 ? types[index] : 0;
        if (!graph_.Save(file, type, graphs_.GraphTitle(u"\r\n"), Footer()))
            Warn(u"Cannot save graph to " + file);
    }
    view_.RestoreMousePointer();
}

}  // namespace codrovan
