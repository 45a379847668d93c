#pragma once
// The string literals of the analysed source files, each with the line it stands in, and the two
// reports made of them: the "String literal analysis" (what the literals cost in a compiled
// program, their duplicates, other string data and unused literals; a complete analysis of VB4 or
// later) and the "String literal report" (every distinct literal with its lines, the non-ASCII
// ones and the characters used; phase 1 is enough). One object serves one collection.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tables/metricdata/CStats.h"
#include "tables/reporthelpers/ReportHelpers.h"

namespace codrovan {

// Where a literal was found.
struct LiteralContext {
    int16_t DuplicateCount = 0;  // on the first member of a group of equal literals: further copies
    std::u16string LineText;     // the logical line, pieces trimmed and joined
    int32_t FileNr = 0;
    int32_t LineNr = 0;  // last physical line of the logical line, from 1 at the code start
};

class StringAnalyzer {
  public:
    // Collects the literals once phase 1 is done; else the message "String literal report works
    // after phase 1/2 is complete." and false.
    bool InitializeList();
    // Writes the "String literal report" of the collection.
    void ReportList();
    // Collects and analyses once the analysis is complete and some project is VB4 or later; else
    // a message (none when silent) and false.
    bool Analyze(bool silent);
    // Writes the "String literal analysis" after a successful Analyze.
    void Report();

    int32_t Count() const { return static_cast<int32_t>(literals_.size()); }
    const std::u16string& Literal(int32_t i) const { return literals_[static_cast<size_t>(i) - 1]; }
    const LiteralContext& Context(int32_t i) const { return contexts_[static_cast<size_t>(i) - 1]; }
    int32_t DuplicateCases() const { return duplicateCases_; }
    const CStats* DuplicateStats() const { return duplicateStats_.get(); }
    int32_t AttributeBytes() const { return attributeBytes_; }
    int32_t DeclareBytes() const { return declareBytes_; }
    int32_t DeadConstantBytes() const { return deadConstantBytes_; }
    int32_t DeadProcedureBytes() const { return deadProcedureBytes_; }
    bool Analysed() const { return analysed_; }

    // The contents of a literal: the text between its first and last character, doubled quotes
    // made one.
    static std::u16string UnquoteLiteral(std::u16string_view literal);
    // The literal as written: quotes around, inner quotes doubled.
    static std::u16string QuoteLiteral(std::u16string_view text);

  private:
    void CollectLiterals();
    void ScanFile(std::u16string_view text, int32_t startPosition, int32_t fileNr);
    void AddLiteral(std::u16string_view literal, const std::u16string& lineText, int32_t fileNr,
                    int32_t lineNr, int32_t firstProc);
    void AddAttributeString(std::u16string_view literal, bool isNet);
    void AddDeclareString(std::u16string_view literal);
    void FindDuplicateLiterals();
    int32_t ReportLengthTable(const CStats& stats, bool forDuplicates);
    int32_t UnusedConstantBytes() const;
    void PrintContext(int32_t index);
    void MarkCharacters(std::u16string_view text);
    // Reorders literals and contexts by a permutation of positions.
    void Permute(const std::vector<int32_t>& order);

    std::vector<std::u16string> literals_;
    std::vector<LiteralContext> contexts_;
    std::unique_ptr<CStats> lengthStats_;
    std::unique_ptr<CStats> duplicateStats_;
    int32_t duplicateCases_ = 0;
    int32_t attributeBytes_ = 0, declareBytes_ = 0, deadConstantBytes_ = 0, deadProcedureBytes_ = 0;
    int16_t stringOverhead_ = 6, declareOverhead_ = 6;
    bool analysed_ = false;
    bool everCollected_ = false;
    std::unique_ptr<Report::CharacterFlags> characterUsed_ = std::make_unique<Report::CharacterFlags>();
};

namespace StringLiterals {
// Adds "StringLiteralAnalysis" and "StringLiteralList" to the report table: the analysis and the
// list from one analyzer when the analysis succeeds, else the list alone when the literals can be
// collected.
void RegisterPages();
}  // namespace StringLiterals

}  // namespace codrovan
