#pragma once
// Auto-fix: a corrected copy of the analysed system in an empty folder. The source files the user
// selected are rewritten (the visible problems fixed, commented or marked; removable dead
// procedures removed or commented out), the project, group and solution files are rewritten to
// name the new places, and every other file of the system is copied unchanged. The analysed files
// are never touched. The output mirrors the folders below the deepest folder all files share.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "passes/autofix/ProblemsAutoFix.h"
#include "phase1/input/ChooseFiles.h"
#include "platform/QuilGauge.h"
#include "readers/projects/VBProjRewriter.h"
#include "toolkit/logic/GaugeFormLogic.h"
#include "vbruntime/FilenameManipulator.h"

namespace codrovan {

// The choices of one run, as the options dialog hands them over.
struct AutoFixSettings {
    std::u16string Destination;   // ends in a separator
    int32_t AutoFixOption = 0;    // 0 fix and comment, 1 fix quietly, 2 treat as manual fix
    int32_t ManualFixOption = 1;  // 0 alert, 1 comment, 2 ignore
    std::u16string AutoPrefix, DeadPrefix, ManualPrefix;
};

// What the command needs of windows: the options dialog and the modal progress window.
class AutoFixCommandHost {
  public:
    virtual ~AutoFixCommandHost() = default;
    // Shows the options dialog modally; false when it was cancelled (it is unloaded then). On true
    // the dialog stays loaded and Chooser() is its file chooser until UnloadOptions.
    virtual bool DisplayOptions(AutoFixSettings& settings) = 0;
    virtual ChooseFiles& Chooser() = 0;
    virtual void UnloadOptions() = 0;
    // Shows the progress window modally with start kind 6; its activation calls run.RunAutoFix().
    // Returns when the window has closed.
    virtual void ShowProgress(int32_t maximum, AutoFixRun& run) = 0;
    // The bar of the progress window while it is shown (null: none).
    virtual QuilGauge* Gauge() = 0;
    virtual void CloseProgress() = 0;
};

class EnterpriseAutoFix final : public AutoFixRun, public AutoFixOutputNames {
  public:
    // The menu command: refusals, options dialog, run, closing message.
    void AutoFix(AutoFixCommandHost& host);
    // The run inside the progress window.
    void RunAutoFix() override;

    // The run over all files; true when it was not cancelled and the last file handled
    // succeeded. The user stops it through the host's stop request, asked before each file.
    bool ProcessAutoFixFiles(const AutoFixSettings& settings, ChooseFiles& chooser, QuilGauge* gauge);

    // The refusal box for an analysis auto-fix cannot handle (VBA, VB 3.0); false after it.
    static bool CanAutoFix();

    // Output names; valid during and after a run until the next.
    bool MakeAutoFixFilenames(const std::u16string& destination);
    std::u16string GetAutoFixFilename(int32_t fileNr) const override;
    bool IsAutoFixOutputFile(int32_t fileNr) const override;
    std::u16string ProjectOutputPath(int32_t projNr) const;

    // The per-file actions; true on success.
    bool CopyAutoFixFile(int32_t fileNr);
    bool RewriteVBProj(int32_t projNr);
    bool RewriteGroupFile(int32_t fileNr);
    bool AutoFixSourceFile(int32_t fileNr, int32_t autoFixOption, int32_t manualFixOption);
    bool RewriteVBP(int32_t fileNr);

    void SetGeneratedFile(const std::u16string& path);
    const std::u16string& GeneratedFile() const { return generatedFile_; }
    bool SeveralGenerated() const { return severalGenerated_; }

    // Each physical line of text after the first CR LF gets the prefix too.
    static std::u16string CommentOutLines(std::u16string_view text, std::u16string_view prefix);
    // The procedure area of procNr and where the file's next procedure begins.
    void GetProcArea(int32_t fileNr, int32_t procNr, int32_t& nextProcNr, int32_t& areaEnd,
                     int32_t& nextAreaStart);
    // After a procedure header of classic code: its "Attribute" lines.
    static void CopyAttributeLines(std::u16string& output, std::u16string_view contents, int32_t& position,
                                   int32_t& lineCounter, int32_t vbVersion);
    // The first line of a fixed file's code part.
    std::u16string HeaderLine() const;
    // Steps the run took through the problem store, for the check that it only moves forward.
    int32_t ProblemIndex() const { return problemIndex_; }

    // Called with each line of a .vbp before it is rewritten; what it throws stands for a failing
    // step (tests use it).
    std::function<void(const std::u16string& line)> OnVBPLine;

    const AutoFixSettings& Settings() const { return settings_; }
    void SetSettings(const AutoFixSettings& settings) { settings_ = settings; }

  private:
    void IndexProcedures();
    bool HandleFile(int32_t fileNr, const ChooseFiles& chooser, bool status);

    AutoFixSettings settings_;
    ChooseFiles* chooser_ = nullptr;
    AutoFixCommandHost* host_ = nullptr;
    bool lastRunCompleted_ = false;
    ProblemsAutoFix fixer_;
    int32_t problemIndex_ = 1;
    FilenameManipulator names_;
    std::vector<std::u16string> fileOutput_, projOutput_;
    std::u16string generatedFile_;
    bool severalGenerated_ = false;
    bool generatedSet_ = false;
    // The next procedure of the same file, and each file's first, built once per run.
    std::vector<int32_t> nextProcOfFile_, firstProcOfFile_;
};

}  // namespace codrovan
