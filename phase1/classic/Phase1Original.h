#pragma once
// Phase 1 of classic VB (3 to 6) and VBA source files: recognises the file's kind and format from
// its first line or bytes, reads the form or class description and the leading Attribute lines,
// creates the file's physical module and its declarations section, then reads the code part
// logical line by logical line: comments, conditional compilation, statements, and the block of
// lines that belongs to every procedure.
//
// Line numbers count the physical lines of the code part only: line 1 is the first line after
// the description and the leading Attribute lines, as a VB code window shows it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "phase1/ErrorMessage.h"
#include "phase1/Phase1.h"
#include "phase1/Phase1Services.h"
#include "phase1/text/LineFacts.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "tables/rules/ProblemStore.h"

namespace codrovan {

class Phase1Original final : public Phase1 {
  public:
    explicit Phase1Original(Phase1Services& services) : services_(services) {}

    void Analyze(int32_t fileNr) override;

    // The logical lines of a text as the line loop reads them from any of their starts (the lines
    // ReadLogicalLine gives, with the comment start and colon SplitComment's search finds in each
    // line's code), for a worker to cut beside the prepared text; the loop takes them from the
    // line its code part begins at. Touches nothing but its argument, so any thread may call it;
    // nothing when the cut fails (the loop then reads the text itself).
    static std::optional<FileModule::PreparedLines> CutLines(std::u16string_view text);
    // The same, growing in the room a worker keeps (which the result's lines and units are then
    // copied from at their size).
    static std::optional<FileModule::PreparedLines> CutLines(std::u16string_view text,
                                                             FileModule::PrepareRoom& room);
    // The version a cut carries: the comment search of every classic version is one.
    static constexpr int32_t kCutVersion = 7;

  private:
    // File level.
    void AnalyzeFile();
    void ReadFileHeader();
    int32_t AddFileModule();
    void ReadLeadingAttributes();
    // The logical line from ReadPos as written and as code (trimmed, continuations joined); both
    // view the file's text or the buffers below, until the next line is read.
    int32_t ReadLogicalLine(std::u16string_view& rawText, std::u16string_view& code);
    // The same from pos of text, continued lines joined in raw and joined.
    static int32_t ReadLogicalLineOf(std::u16string_view text, int32_t& pos, std::u16string& raw,
                                     std::u16string& joined, std::u16string_view& rawText,
                                     std::u16string_view& code);
    // The line from ReadPos taken from the lines a worker cut, when they hold one that begins
    // there; false when the loop must read it itself.
    bool TakeCutLine(std::u16string_view& rawText, std::u16string_view& code, int32_t& physical);
    std::optional<FileModule::PreparedLines> cutLines_;
    size_t nextCut_ = 0;  // the cut line that begins at cutPos_
    int32_t cutPos_ = 0;
    // The packed answers of the comment search for the line taken from the cut (0: none, the
    // line's search is made by SplitComment).
    uint64_t cutFacts_ = 0;
    int32_t cutComment_ = 0;
    int32_t SplitComment(std::u16string_view& code, int32_t lineNr);
    // Where the comment of the line SplitComment was last given begins (0 none), -1 when it was
    // not sought (a directive).
    int32_t lineComment_ = -1;
    // What the loop learnt of each line it read (LineFacts), kept for the file's phase-2 walk,
    // which reads the same lines again.
    std::vector<LineFacts::PlacedFact> lineFacts_;
    void ProcessLine(std::u16string_view rawText, std::u16string_view code);
    void StartProcedureBlock(int32_t newProcNr);
    void TrackComments(int32_t kind);
    void AfterStatement(bool procAddedByStatement);
    void FinishFile();
    bool ReportPendingError(std::u16string_view rawText);
    void CatchLineError();

    // Descriptions at the top of form-like and class files.
    std::u16string ReadFormDescription(float headerVersion);
    void ReadClassHeader();
    std::u16string ReadDesignerBlock();
    std::u16string ReadVB3FormBlock();
    // The level of a control opened at `depth` Begin blocks, at most kMaxControlLevel; the first
    // control of a form deeper than that is told (`told`).
    uint8_t ControlLevel(int32_t depth, std::u16string_view ctrlName, int32_t linePos, bool& told);
    void ReadDesignerProperty(std::u16string_view line, std::u16string_view value, int32_t depth,
                              int32_t ctrl);
    void ReadVB3Property(std::u16string_view line, std::u16string_view value, int32_t depth, int32_t ctrl);
    int32_t AddBinaryReference(std::u16string_view entryName, std::u16string_view fileName, uint32_t offset,
                               FRXEntryKind kind, int32_t linePos);
    void ReportIncompleteDescription(std::u16string_view what, int32_t openedAt);
    // The line of the text position as the file counts it from its first line (descriptions lie
    // before line 1 of the code part, so their messages name lines of the file).
    int32_t FileLineAt(int32_t pos) const;

  public:
    // The property name (text before the first "=", trimmed) and the value (the rest, trimmed):
    // views into the line, or copies of them.
    static void SplitPropertyLine(std::u16string_view line, std::u16string_view& name,
                                  std::u16string_view& value);
    static void SplitPropertyLine(std::u16string_view line, std::u16string& name, std::u16string& value);

  private:
    // Statements of the code part.
    void ProcessStatement(std::u16string_view statement);
    // The same with the statement's words (StatementWords) found already.
    void ProcessStatement(std::u16string_view statement, unsigned words);
    // Which of the keywords ProcessStatement dispatches on stand in a statement as words, and
    // whether it holds a quote, as bits.
    static unsigned StatementWords(std::u16string_view text);
    // The statement ProcessStatement reads, lowered; its room is kept from one statement to the next.
    std::u16string statementLower_;
    // The texts of a continued logical line and the statements of the current line.
    std::u16string rawBuffer_;
    std::u16string codeBuffer_;
    std::vector<std::u16string_view> lineStatements_;
    void ParseProcedureHeader(std::u16string_view statement, int32_t lineNr);
    void ParsePropertyHeader(std::u16string_view statement, int32_t lineNr);
    void ParseEventDeclaration(std::u16string_view statement, int32_t lineNr, int32_t pos);
    void ParseImplements(std::u16string_view statement);
    void ParseModuleDeclaration(std::u16string_view statement, int32_t lineNr);
    void ParseOptionStatement(std::u16string_view statement);
    void ParseDefTypeStatement(std::u16string_view statement);
    int32_t ParseBlockHeader(std::u16string_view statement, int32_t lineNr, int32_t pos);
    int32_t ParseTypeLine(std::u16string_view text, int32_t lineNr);
    int32_t ParseEnumLines(std::u16string_view text, int32_t lineNr);
    void ParseAttributeLine(std::u16string_view statement, int32_t procNr);
    void ProcessProcedureStatement(std::u16string_view statement);
    void CheckEmptyStrings(std::u16string_view statement);
    void AddVariableList(std::u16string_view letters, std::u16string_view text, int32_t lineNr, bool first);
    void AddVariable(std::u16string_view letters, std::u16string_view declarator, int32_t lineNr, bool first);
    std::u16string FixedStringType(std::u16string_view text);
    int32_t ParseTypeMember(std::u16string_view statement, int32_t lineNr);
    static size_t FindStatementColon(std::u16string_view text);
    static bool IsMacroShortcut(std::u16string_view value);
    void AddProblem(int32_t kind, std::u16string_view text, int32_t reference, ProblemRefType refType);

    std::u16string_view Text() const { return Files()[FileNr].Contents; }
    bool IsFormFile() const;

    Phase1Services& services_;

    int32_t ModuleNr = 0;
    int32_t Version = 0;
    int32_t FileNr = 0;
    int32_t LineNr = 0;
    int32_t LinesRead = 0;
    int32_t ReadPos = 0;
    int32_t LinePos = 0;
    int32_t PrevBlockStart = 0;
    int32_t ProcNr = 0;
    int32_t BlankRunStart = 0;
    int32_t AfterCodeLine = 0;
    int32_t BlockStart = 0;
    int32_t BlockStartPos = 0;
    bool CondActive = true;
    int32_t BlockMode = 0;
    bool EndSeen = false;
    bool ProcAdded = false;
    uint8_t HeaderState = 0;

    // The counters of the analysis, fetched once per file: every line of code is asked for labels.
    LineLabelCounters* lineLabels_ = nullptr;
    // False when SplitComment's search saw no colon in the code it left (the code then holds none).
    bool codeColon_ = true;
    // The text the line loop reads, viewed once per file: every line is read from it.
    std::u16string_view loopText_;
    PendingAnalysisError pendingError_;
    std::vector<std::u16string> missingBinaryFiles_;  // reported once each
    // The binary property file that the current file's description named last, and its file:
    // every picture and list of a form names the same one.
    std::u16string lastBinaryName_;
    int32_t lastBinaryFile_ = 0;
};

}  // namespace codrovan
