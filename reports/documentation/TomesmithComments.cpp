// The comment manuals: the comment blocks of the documented files, .NET modules and procedures in
// source order, through the comment reader and writers.
#include <string>

#include "analysis/driver/AnalysisSetup.h"
#include "database/PhysModInfo.h"
#include "database/ProcModule.h"
#include "database/Tables.h"
#include "output/StdOutModule.h"
#include "reports/documentation/CommentManual.h"
#include "reports/documentation/Tomesmith.h"
#include "resolution/Phase2.h"

namespace codrovan {
namespace {

class CommentEvents final : public Phase2Events {
  public:
    explicit CommentEvents(Tomesmith& doc) : doc_(doc) {}
    void TraverseVBModule(int32_t nr, int32_t, int32_t, bool isStart) override {
        // A classic module is its file, whose comments came first.
        if (!isStart || !VBModules().IsValid(nr) || !doc_.IsModuleSelected(nr)) return;
        const int32_t file = VBModules()[nr].File;
        if (!Files().IsValid(file) || !IsNetVersion(Files()[file].VBVersion)) return;
        const std::u16string title = PhysModInfo(nr).DisplayName(3);
        // A web site gives each .NET module a page of its own, as the contents and indexes link it.
        if (StdOutModule::IsMultiFileOutput()) {
            StdOutModule::EndTopic();
            StdOutModule::TopicStart(doc_.TopicName(nr, 4), title, VBModules()[nr].Name, 1);
            StdOutModule::Style(0);
        }
        StdOutModule::Heading(2, title);
        Comments(2, nr);
    }
    void TraverseProc(int32_t nr, int32_t, int32_t, bool isStart) override {
        if (!isStart || !doc_.IsProcSelected(nr)) return;
        const std::u16string title = ProcModule::GetDisplayName(nr, true, false);
        if (StdOutModule::IsSingleFileOutput()) {
            // One flow per file: the procedure's topic is an anchor of the file's page.
            StdOutModule::TopicStart(doc_.TopicName(nr, 1), title, u"", 2);
        } else if (!Procs()[nr].IsDeclarations) {
            // A web site: a page per procedure, as the contents and indexes link it.
            StdOutModule::EndTopic();
            StdOutModule::TopicStart(doc_.TopicName(nr, 1), title, u"", 2);
            StdOutModule::Style(0);
            StdOutModule::Heading(2, title);
        }
        if (doc_.Options().DocumentKind == 2 && Procs()[nr].IsDeclarations) return;
        Comments(3, nr);
    }

  private:
    void Comments(int32_t kind, int32_t nr) {
        if (doc_.Options().DocumentKind == 2) {
            doc_.WriteFormattedComments(kind, nr);
        } else {
            StdOutModule::Style(0);
            doc_.WritePlainComments(kind, nr);
            StdOutModule::Style(0);
        }
    }
    Tomesmith& doc_;
};

}  // namespace

void Tomesmith::WriteFormattedComments(int32_t kind, int32_t nr) {
    CommentManual manual(options_.AllowHTMLInComments);
    manual.ProcedureHeading = ProcedureHeading;
    manual.WriteFormattedComments(kind, nr);
}

void Tomesmith::WritePlainComments(int32_t kind, int32_t nr) {
    CommentManual manual(options_.AllowHTMLInComments);
    manual.ProcedureHeading = ProcedureHeading;
    manual.WritePlainComments(kind, nr);
}

void Tomesmith::WriteCommentManualFile(int32_t fileNr) {
    StdOutModule::Style(0);
    if (options_.DocumentKind == 2)
        WriteFormattedComments(1, fileNr);
    else
        WritePlainComments(1, fileNr);
    CommentEvents events(*this);
    Phase2 walk(CurrentPhase2Services(), &events);
    walk.TraverseCode(fileNr);
    StdOutModule::Style(0);
}

}  // namespace codrovan
