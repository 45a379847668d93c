#pragma once
// Comment directives: comments in the analysed code whose text begins with "$" hide or show
// problems of chosen rules, or declare code as used, for one line, a block, the file, the
// project, everywhere, or every line that contains a text. Collected while phase 1 reads the
// files, distributed into one list per file by Prepare, then queried for every problem and every
// declaration that dead-code detection judges.
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/rules/ProblemStore.h"

namespace codrovan {

enum class DirectiveAction : int32_t { None = 0, Hide = 4, Show = 5 };

enum class DirectiveScope : int32_t {
    Trailing = 0,  // its own line
    OwnLine = 1,   // its own line and the next
    Block = 2,     // StartLine to the matching "end" (0: from the start / to the end of the file)
    Dazavaz = 3,   // every line of every file of the directive's project
    Anywhere = 4,  // every line of the analysis
    Where = 5,     // every logical line that contains a text; expanded by Prepare
};

struct CommentDirectiveRecord {
    DirectiveAction Action = DirectiveAction::None;
    DirectiveScope Scope = DirectiveScope::Trailing;
    int32_t UsedTarget = 0;  // while a "used" directive is parsed: 0 any, 1 "param", 2 "proc"
    bool OpenBlock = false;
    bool Active = false;
    int32_t FileNr = 0;
    int32_t StartLine = 0;
    int32_t EndLine = 0;  // 0: open end
    std::bitset<kMaxProblemKind + 1> Kinds;
    std::u16string WhereText;
};

// One directive as a file's prepared list keeps it.
struct PreparedDirective {
    DirectiveAction Action = DirectiveAction::None;
    DirectiveScope Scope = DirectiveScope::Trailing;
    int32_t StartLine = 0;
    int32_t EndLine = 0;
    std::bitset<kMaxProblemKind + 1> Kinds;
};

// What the directives read and write of the analysis tables.
class CommentDirectiveTables {
  public:
    virtual ~CommentDirectiveTables() = default;

    virtual int32_t FileCount() const = 0;
    // True when the file is visible from the other file's project (always with one project).
    virtual bool IsInSameDazavaz(int32_t fileNr, int32_t otherFileNr) const = 0;
    // The file's code was parsed in phase 1 and it is no binary file.
    virtual bool HoldsParsedSource(int32_t fileNr) const = 0;
    // The loaded text (CR LF line breaks) and the 1-based position where its code begins.
    virtual std::u16string_view Contents(int32_t fileNr) const = 0;
    virtual int32_t CodeStart(int32_t fileNr) const = 0;
    virtual int32_t VBVersion(int32_t fileNr) const = 0;
    virtual int32_t LineCount(int32_t fileNr) const = 0;

    // Generated lines: a region's lines add to the file's count; a generated file's count is set
    // to 0 and its lines add to the program-wide total.
    virtual void AddGeneratedLines(int32_t fileNr, int32_t lines) = 0;
    virtual void SetGeneratedLines(int32_t fileNr, int32_t lines) = 0;
    virtual void AddTotalGeneratedLines(int32_t lines) = 0;

    // Highest language version code of the analysed projects.
    virtual int32_t MaxVBVersion() const = 0;

    struct NetModule {
        int32_t logModuleNr = 0;
        std::u16string name;
        std::u16string baseClassName;
    };
    struct Procedure {
        int32_t procNr = 0;
        std::u16string name;
        int32_t fileNr = 0;
        int32_t firstLine = 0;
        int32_t lastLine = 0;
    };
    // Logical modules of VB.NET source, and the procedures of one logical module.
    virtual std::vector<NetModule> NetLogModules() const = 0;
    virtual std::vector<Procedure> ProceduresOf(int32_t logModuleNr) const = 0;
    virtual void SetProcLiveness(int32_t procNr, int32_t state) = 0;

    virtual int32_t DazavazCount() const = 0;
    virtual bool IsVBAHostDazavaz(int32_t projNr) const = 0;
    virtual std::vector<int32_t> FilesOfDazavaz(int32_t projNr) const = 0;
};

class CommentDirectives {
  public:
    // `directivesEnabled` is False when "/NOCDIRECTIVES" was given: written directives are then
    // ignored, the implicit ones still apply.
    CommentDirectives(CommentDirectiveTables& tables, ProblemStore& problems, bool directivesEnabled = true);

    void AddGlobalAsaxCommentDirectives();
    bool IsProblemHiddenByDirective(int32_t kind, int32_t fileNr, int32_t lineNr) const;
    void Prepare();
    // FullComment is the whole comment including its apostrophe; IsFullCommentLine is True when the
    // comment stands on a line of its own.
    void Parse(std::u16string_view fullComment, int32_t fileNr, int32_t lineNr, bool isFullCommentLine);
    void AddGeneratedRegionCommentDirective(int32_t fileNr, int32_t startLineNr, int32_t endLineNr,
                                            bool isRegion);
    void AddVBACommentDirectives();

    // The directives waiting for Prepare, in order of appearance (empty after Prepare).
    const std::vector<CommentDirectiveRecord>& Pending() const { return pending_; }
    // The prepared list of one file.
    const std::vector<PreparedDirective>& FileDirectives(int32_t fileNr) const;

  private:
    void AddDirective(const CommentDirectiveRecord& record, bool voided);
    void CloseBlock(int32_t fileNr, int32_t lineNr);
    void ExpandWhere(const CommentDirectiveRecord& where);
    void ParseDirective(std::u16string_view text, int32_t fileNr, int32_t lineNr, bool isFullCommentLine);
    // Returns False when a syntax error ended the directive.
    bool ParseDirectiveWords(std::u16string_view text, CommentDirectiveRecord& record, bool value,
                             bool& voided);
    void Reset();
    void SyntaxError(int32_t fileNr, int32_t lineNr, std::u16string_view text);

    CommentDirectiveTables& tables_;
    ProblemStore& problems_;
    bool directivesEnabled_;
    bool prepared_ = false;
    std::vector<CommentDirectiveRecord> pending_;
    std::vector<std::vector<PreparedDirective>> files_;  // index = file number
};

}  // namespace codrovan
