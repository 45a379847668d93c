#pragma once
// Conditional compilation of one analysis: the compiler constants that are known (the analysis
// constant, built-in constants per project, project settings, #Const lines and names used without
// a definition) and the stack of open #If and #Region blocks of the file being read. Every line
// that begins with "#" passes through HandleCompilerDirective, which says whether the lines after
// it are compiled.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/CaseFold.h"
#include "tables/language/IConstant.h"
#include "tables/language/Variant.h"
#include "tables/rules/ProblemStore.h"
#include "vbruntime/ReportSink.h"
#include "vbruntime/StringList.h"

namespace codrovan {

class CommentDirectives;

enum class CompilerConstantKind : int32_t {
    AnalysisConstant = 0,
    BuiltIn = 1,
    DazavazSetting = 2,  // classic "CondComp" setting or VB.NET DefineConstants
    ConstDirective = 3,  // #Const in a file
    Undefined = 4,       // name found in code without any definition
};

struct CompilerConstantRecord {
    std::u16string Name;
    Variant Value;
    std::u16string ValueText;
    int32_t LineNr = 0;
    int32_t FileNr = 0;
    int16_t ProjNr = 0;
    bool IsUndefined = false;
    int32_t UseCount = 0;
    bool IsBuiltIn = false;
    CompilerConstantKind Kind = CompilerConstantKind::AnalysisConstant;
};

struct ConditionBlock {
    int32_t FileNr = 0;  // 0: the base entry of a file
    bool BranchTaken = false;
    bool Active = false;
    bool ParentInactive = false;
    bool IsRegion = false;
    bool IsDesignerRegion = false;
    int32_t StartLine = 0;
    std::u16string DirectiveWord;
    std::u16string ConditionText;
};

// Counters of the directive report; they start at zero with every analysis.
struct DirectiveStatistics {
    int32_t DirectiveLineCount = 0;
    int32_t IfDirectiveCount = 0;
    int32_t ElseIfDirectiveCount = 0;
    int32_t ElseDirectiveCount = 0;
    int32_t LinesExcludedByIf = 0;
    int32_t LinesInsideIf = 0;
};

// What conditional compilation reads and writes of the analysis tables.
class CompCondTables {
  public:
    virtual ~CompCondTables() = default;

    virtual int16_t FileDazavaz(int32_t fileNr) const = 0;
    virtual int32_t FileVBVersion(int32_t fileNr) const = 0;
    virtual std::u16string FileDisplayName(int32_t fileNr) const = 0;

    virtual int16_t DazavazCount() const = 0;
    virtual int32_t DazavazVBVersion(int16_t projNr) const = 0;
    virtual std::u16string DazavazName(int16_t projNr) const = 0;
    virtual int32_t DazavazFileNr(int16_t projNr) const = 0;
    virtual bool IsVBADazavaz(int16_t projNr) const = 0;
    virtual double VBAVersion(int16_t projNr) const = 0;
    // True when the project is a VBA project without a VBA version of 7 or a folder of loose
    // files, and its code is VBA 7 code: a line declares with PtrSafe or uses LongPtr.
    virtual bool HoldsVBA7Code(int16_t projNr) const = 0;
    virtual int32_t Bitness(int16_t projNr) const = 0;
    virtual void SetBitness(int16_t projNr, int32_t bitness) = 0;
};

// The value written as a VB literal: True/False, numbers, strings in quotes with doubled quotes,
// Empty, Null, dates between "#".
std::u16string VariantToVBLiteral(const Variant& value);
// True when the value of a condition selects its branch: the value equals True, or the numeric
// value of its text is not 0.
bool IsTrueCondition(const Variant& value);

class CompCond : public IConstant {
  public:
    static constexpr int32_t kMaxConstants = 32767;

    // `directives` receives the implicit directives of designer regions; it may be null.
    CompCond(CompCondTables& tables, ProblemStore& problems, CommentDirectives* directives);

    void AddBuiltinConstant(std::u16string_view name, const Variant& value, int16_t projNr);
    int32_t Count(CompilerConstantKind kind) const;
    // Name and file of every constant defined by a #Const (its file) or a project setting (the
    // project file); built-in, analysis and undefined constants are left out.
    StringList<int32_t> GetConstants() const;
    std::u16string GetCurrentCondition() const;
    std::u16string GetName(int32_t compilerConstNr) const;
    void GenerateProblems();
    int16_t CurrentFile() const { return currentFile_; }
    void SetCurrentFile(int16_t fileNr) { currentFile_ = fileNr; }
    // Handles one directive line; True when the lines after it are live.
    bool HandleCompilerDirective(std::u16string_view code, int32_t phase, int32_t lineNr, bool noComment);
    void InitFile(int32_t fileNr);
    void Restore();
    void AddDazavazConstants(std::u16string_view code, int16_t projNr);
    void Report(ReportSink& out) const;
    void AddBuiltInConstants(int16_t projNr);
    // True when the project's code compiles as VBA 7 (its built-in Vba7 is True): a VBA 7 project,
    // or loose code that declares with PtrSafe or uses LongPtr, whose files keep the version of
    // their folder.
    bool CompilesAsVBA7(int16_t projNr) const;
    int16_t CurrentProj() const { return currentProj_; }
    void SetCurrentProj(int16_t projNr) { currentProj_ = projNr; }

    // The value the constant lookup gives for a name; also answers the evaluator's Substitute.
    Variant ResolveValue(std::u16string_view constantName) override;

    // Constant number N is Constants()[N]; entry 0 is never used.
    const std::vector<CompilerConstantRecord>& Constants() const { return constants_; }
    const std::vector<ConditionBlock>& Blocks() const { return blocks_; }
    const DirectiveStatistics& Statistics() const { return statistics_; }

  private:
    int32_t AddConstant(std::u16string_view name, const Variant& value, std::u16string_view valueText,
                        int32_t fileNr, int16_t projNr, CompilerConstantKind kind, int32_t lineNr);
    // The name in any letter case: the index compares as EqualsNoCase does, so no lowered copy is
    // made for a look-up.
    int32_t FindConstant(std::u16string_view name) const;
    int32_t GetValue(std::u16string_view name);
    // A use of the constant while a directive of phase 1 is handled; an undefined one is a problem.
    void CountUse(int32_t number);
    Variant Evaluate(std::u16string_view expression);
    // The truth of an #If or #ElseIf condition; none when it cannot be evaluated.
    std::optional<bool> ConditionTruth(std::u16string_view expression);
    // Most conditions are names joined by Not, And and Or whose values are True, False or none:
    // their truth without the evaluator's round trip through literal texts, with the same uses
    // counted. None when the condition is of another form and the evaluator must answer it.
    std::optional<bool> EvaluateNameCondition(std::u16string_view expression);
    bool TopIsBlockOfCurrentFile() const;
    void CountClosingBranch(int32_t lineNr);
    void PushBlock(bool active, int32_t lineNr);
    void PrintConstant(ReportSink& out, const CompilerConstantRecord& constant) const;
    void PrintByDazavaz(ReportSink& out, CompilerConstantKind kind) const;

    CompCondTables& tables_;
    ProblemStore& problems_;
    CommentDirectives* directives_;

    std::vector<CompilerConstantRecord> constants_;
    // Keyed by the lower-cased name; looked up in any case.
    std::unordered_map<std::u16string, std::vector<int32_t>, CaseFold::HashLowerKey,
                       CaseFold::EqualsNoCaseKey>
        byName_;
    std::vector<ConditionBlock> blocks_;
    DirectiveStatistics statistics_;
    int16_t currentFile_ = 0;
    int16_t currentProj_ = 0;
    int32_t phase_ = 0;
    int32_t directiveLine_ = 0;
    bool inDirective_ = false;
};

}  // namespace codrovan
