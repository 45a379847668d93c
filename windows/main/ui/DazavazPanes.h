#pragma once
// The panes and windows that the main window's current view drives, as the program has them.
// Included by the window's sources only.
#include <QObject>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>

#include "passes/metrics/ui/Metrics.h"
#include "platform/Host.h"
#include "tables/CodeAtLine.h"
#include "tables/Tables.h"
#include "vbruntime/Shell3.h"
#include "windows/codeview/ui/CodeViewWidget.h"
#include "windows/diagrams/PictureViewerModel.h"
#include "windows/main/ui/Dazavaz.h"
#include "windows/main/ui/DazavazCallTree.h"
#include "windows/problemlist/ProbView.h"
#include "windows/tools/ui/FRXFormWindow.h"
#include "windows/tools/ui/ProgramMetricsImages.h"
#include "windows/trees/ui/DazavazTreePane.h"

namespace codrovan {

namespace dazavaz_panes {

// A declaration at its file line, shown in the view of its file or procedure with the line selected.
inline void ShowDeclarationLine(CodeViewWidget& browser, int32_t nr, int32_t viewType, int32_t lineNr) {
    const int32_t line = DazavazMainModule::RelativeLineNr(lineNr, viewType, nr);
    browser.SetCurrentView(nr, viewType, u"", std::max(0, line - 1), 1, true);
}

}  // namespace dazavaz_panes

class Dazavaz::ViewPanes final : public DazavazViewPanes {
  public:
    explicit ViewPanes(Dazavaz& main) : main_(main) {}
    void TreeSelectItem(int32_t value, int32_t viewType) override {
        if (main_.tree_) main_.tree_->SelectItem(value, viewType);
    }
    void BrowserSetCurrentView(int32_t value, int32_t viewType, std::u16string_view highlight, int32_t lineNr,
                               int32_t numLinesToSelect, bool highlightMargin) override {
        if (!main_.browser_) return;
        main_.browser_->SetCurrentView(value, viewType, highlight, lineNr, numLinesToSelect, highlightMargin);
    }
    void BrowserShowAtTopLine(int32_t value, int32_t viewType, int32_t topLine) override {
        if (!main_.browser_) return;
        main_.browser_->SetCurrentView(value, viewType, u"", 0, 0, false);
        // The scroll bar repaints the code at its new value, which the history then keeps.
        main_.browser_->VScroll().setValue(topLine);
    }
    // The code view's own Goto commands come with its commands; until then the declaration line
    // is shown in the file or procedure view.
    void BrowserGotoIdent(int32_t identNr) override {
        if (!Idents().IsValid(identNr) || !main_.browser_) return;
        dazavaz_panes::ShowDeclarationLine(*main_.browser_, Idents()[identNr].FileNr, 1,
                                           Idents()[identNr].LineNr);
    }
    void BrowserGotoLocalIdent(int32_t localIdentNr, bool) override {
        if (!LocalIdents().IsValid(localIdentNr) || !main_.browser_) return;
        const IdentRecord& local = LocalIdents()[localIdentNr];
        dazavaz_panes::ShowDeclarationLine(*main_.browser_, local.ProcNr, 3, local.LineNr);
    }
    void BrowserGotoStruct(int32_t structNr, int32_t entryNr) override {
        if (!Structs().IsValid(structNr) || !main_.browser_) return;
        const StructRecord& type = Structs()[structNr];
        int32_t line = type.DeclarationLine;
        if (entryNr >= 1 && static_cast<size_t>(entryNr) <= type.Entries.size())
            line = type.Entries[static_cast<size_t>(entryNr - 1)].LineNr;
        dazavaz_panes::ShowDeclarationLine(*main_.browser_, type.FileNr, 1, line);
    }
    void PanelUpdateCurrentView(int32_t fileNr, int32_t moduleNr, int32_t procNr) override {
        if (main_.probView_) main_.probView_->UpdateCurrentView(fileNr, moduleNr, procNr);
    }
    void PanelGotoIdent(int32_t identNr) override {
        if (main_.probView_) main_.probView_->GotoIdent(identNr);
    }
    void PanelGotoStructEntry(int32_t structNr, int16_t entryNr) override {
        if (main_.probView_) main_.probView_->GotoStructEntry(structNr, entryNr);
    }
    void PanelGotoControl(int32_t ctrlNr) override {
        if (main_.probView_) main_.probView_->GotoControl(ctrlNr);
    }
    void EnableBackForward(bool back, bool forward) override {
        main_.toolbar_.Enable(DazavazState::Button::hbBack, back);
        main_.toolbar_.Enable(DazavazState::Button::hbForward, forward);
        main_.ApplyToolbar();
    }

  private:
    Dazavaz& main_;
};

// The program's windows that the view opens.
class Dazavaz::ViewWindows final : public DazavazViewWindows {
  public:
    explicit ViewWindows(Dazavaz& main) : main_(main) {}
    DazavazViewWindows* Override = nullptr;

    void ShowFRX(int32_t fileNr) override {
        if (Override) return Override->ShowFRX(fileNr);
        if (FRXFormWindow* window =
                OpenBinaryPropertyFile(fileNr, TheHost().PictureViewers(), main_.Widget()))
            window->show();
    }
    void DisplayPicture(const std::u16string& path, const std::u16string& caption) override {
        if (Override) return Override->DisplayPicture(path, caption);
        try {
            TheHost().PictureViewers().DisplayFilename(path, caption, true, true, u"");
        } catch (const std::exception&) {
            // A picture that cannot be shown shows nothing.
        }
    }
    void ShellOpen(const std::u16string& path) override {
        if (Override) return Override->ShellOpen(path);
        Shell3::ShellOpen(path);
    }
    bool CallTreeLoaded() override { return Override ? Override->CallTreeLoaded() : CallTreeWindowLoaded(); }
    void CallTreeLoad() override {
        if (Override) return Override->CallTreeLoad();
        LoadCallTreeWindow(main_);
    }
    void CallTreeBuild(int32_t kind, int32_t nr) override {
        if (Override) return Override->CallTreeBuild(kind, nr);
        BuildCallTree(kind, nr);
    }
    void CallTreeSelectProcedure(int32_t procNr) override {
        if (Override) return Override->CallTreeSelectProcedure(procNr);
        SelectCallTreeProcedure(procNr);
    }
    void CallTreeSelectFile(int32_t fileNr) override {
        if (Override) return Override->CallTreeSelectFile(fileNr);
        SelectCallTreeFile(fileNr);
    }
    void CallTreeShow() override {
        if (Override) return Override->CallTreeShow();
        ShowCallTreeWindow();
    }
    void ShowMetrics() override {
        if (Override) return Override->ShowMetrics();
        if (!metrics_) {
            metrics_ = new Metrics(metricLimits_, main_.Widget());
            QObject::connect(metrics_, &Metrics::ShowProc, main_.Widget(),
                             [this](int32_t nr) { main_.view_->SetCurrentView(nr, 3); });
            QObject::connect(metrics_, &Metrics::ShowFile, main_.Widget(), [this](int32_t nr) {
                main_.view_->SetCurrentView(static_cast<int16_t>(nr), 1);
            });
        }
        metrics_->Display(&images_);
    }

  private:
    Dazavaz& main_;
    // The metrics window's minima of the run: they outlive the window, which may be closed.
    MetricLimits metricLimits_;
    QPointer<Metrics> metrics_;
    // Each row's own icon: the file's or the procedure's slot of the program's icon list.
    Images::ProgramMetricsImages images_;
};

}  // namespace codrovan
