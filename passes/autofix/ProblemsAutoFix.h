#pragma once
// The rewriting half of auto-fix: for each logical statement of a file the run reads, the visible
// problems on its lines are fixed in the statement text where a rule allows it, reported by comment
// lines, or left to the developer with a manual-fix line. Nothing is written here: the run copies
// the returned statement and lines into the corrected file, and appends the end code of each file.
//
// It works on the live problem store. The run walks the visible problems once, in the store's file and line
// order, with a position it keeps from call to call; the store must not be filtered again during a run.
#include <cstdint>
#include <string>

#include "phase1/input/ChooseFiles.h"
#include "tables/Tables.h"
#include "vbruntime/CString.h"

namespace codrovan {

class Problems;

class ProblemsAutoFix {
  public:
    // Prefixes of comments of automatic fixes, of removed dead declarations and of manual-fix
    // lines; set once before the first file.
    void AutoFix_Init(std::u16string_view autoPrefix, std::u16string_view deadPrefix,
                      std::u16string_view manualPrefix);
    void AutoFix_InitFile(int32_t fileNr);
    // afo: 0 fix and comment, 1 fix quietly, 2 treat as manual fix. mfo: 0 alert, 1 comment,
    // 2 ignore. code is one logical statement covering lines lineNr1 to lineNr2; problemNr is the
    // caller's position in the store (1 before the first file). Returns the lines to insert, each
    // ending with CR LF.
    std::u16string AutoFix_InLine(std::u16string& code, int32_t fileNr, int32_t lineNr1, int32_t lineNr2,
                                  int32_t afo, int32_t mfo, int32_t& problemNr);
    // CR LF and the code collected for the end of the current file; empty when none.
    std::u16string AutoFix_EndCode();
    void AutoFix_ApproxStats(ChooseFiles& chooseFiles, int32_t& autoCount, int32_t& manuCount) const;

    bool CanEncapsulateVariable(int32_t identNr) const;
    bool CanRemoveDeadVariable(int32_t problemNr) const;
    bool AllStructureFieldsDead(int32_t logModuleNr) const;
    bool CanSplitLine(int32_t fileNr, int32_t lineNr) const;

    // The statement rewrites: true when the rewrite applied.
    bool FixSplitStatements(std::u16string& code, bool keepLabel) const;
    bool FixSingleLineIf(std::u16string& code) const;
    bool FixRemoveCall(std::u16string& code, VBVersionCode version) const;
    bool FixAddScope(std::u16string& code, std::u16string& comment, int32_t problemNr) const;
    bool FixAddDollar(std::u16string& code, std::u16string& comment, int32_t problemNr) const;
    bool FixTypeDeclaration(std::u16string& code, std::u16string& comment, int32_t problemNr) const;
    bool FixReDimWithoutDim(std::u16string& code, std::u16string& comment, int32_t problemNr) const;
    bool FixRemoveDeadVariable(std::u16string& code, std::u16string& comment, int32_t problemNr,
                               int32_t afo) const;
    bool FixTrailingComment(std::u16string& code, VBVersionCode version) const;
    bool FixLongLine(int32_t problemNr, std::u16string& code) const;
    bool FixEncapsulateVariable(std::u16string& code, std::u16string& comment, int32_t problemNr,
                                int32_t afo);

    const std::u16string& AutoPrefix() const { return autoPrefix_; }
    VBVersionCode AutoFixVBVersion() const { return version_; }

  private:
    std::u16string AutoFixProblem(std::u16string& code, int32_t afo, int32_t mfo, int32_t problemNr);
    bool IsMoot(int32_t problemNr) const;
    std::u16string ManualLine(int32_t problemNr) const;
    void AppendEventStub(int32_t problemNr);
    const IdentRecord* IdentOf(int32_t problemNr) const;

    // The live problem store.
    static Problems& Store();
    std::u16string autoPrefix_, deadPrefix_, manualPrefix_;
    VBVersionCode version_ = VBVersionCode::None;
    CString endCode_;
};

}  // namespace codrovan
