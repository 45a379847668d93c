#pragma once
// Test double of the problem store: records every added problem and answers the rule queries
// from a small rule table that tests fill with the rules they need. Unfilled slots behave like
// unused rule slots (type 0, severity 0); no language-feature name is known.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tables/rules/ProblemStore.h"
#include "vbruntime/TextView.h"

namespace codrovan {

class RecordingProblemStore : public ProblemStore {
  public:
    struct Record {
        int32_t kind = 0;
        int32_t fileNr = 0;
        int32_t procNr = 0;
        int32_t lineNr = 0;
        int32_t reference = 0;
        ProblemRefType refType = ProblemRefType::None;
        int32_t value = 0;
        std::u16string text;
        int32_t vbModuleNr = 0;
        int32_t lastLineNr = 0;
        int32_t phase = 1;
    };

    RecordingProblemStore() {
        for (int32_t kind = 1; kind <= kMaxProblemKind; ++kind) BuildKeys(kind);
    }

    // Defines one rule as the rule table holds it: type, severity and the comma-separated lower-case
    // keywords and aliases ("" for none).
    void SetRule(int32_t kind, int32_t type, int32_t severity, std::string_view keywords,
                 std::string_view aliases = {}) {
        Rule& rule = rules_.at(kind);
        rule.type = type;
        rule.severity = severity;
        rule.keywords = keywords;
        rule.aliases = aliases;
        BuildKeys(kind);
    }

    void Add(int32_t kind, int32_t fileNr, int32_t procNr, int32_t lineNr, int32_t reference,
             ProblemRefType refType, int32_t value, std::u16string_view text, int32_t vbModuleNr,
             int32_t lastLineNr) override {
        records.push_back({kind, fileNr, procNr, lineNr, reference, refType, value, std::u16string(text),
                           vbModuleNr, lastLineNr, currentPhase});
    }

    void phase(int32_t vNewValue) override { currentPhase = vNewValue; }

    bool DirectiveApplies(std::u16string_view directive, int32_t kind) const override {
        std::string word = ",";
        for (char16_t c : directive) {
            if (c > 127) return false;  // keywords are ASCII
            word += static_cast<char>(TextView::LowerAscii(c));
        }
        word += ',';
        return rules_.at(kind).directiveKeys.find(word) != std::string::npos;
    }

    int32_t GetSeverity(int32_t kind) const override { return rules_.at(kind).severity; }
    int32_t GetType(int32_t kind) const override { return rules_.at(kind).type; }
    int32_t GetProblemRefTextNum(std::u16string_view) const override { return -1; }
    bool HoldsProblem(int32_t kind, int32_t reference, ProblemRefType refType,
                      int32_t fileNr) const override {
        for (const Record& r : records)
            if (r.kind == kind && r.reference == reference && r.refType == refType && r.fileNr == fileNr)
                return true;
        return false;
    }

    std::vector<Record> OfKind(int32_t kind) const {
        std::vector<Record> result;
        for (const Record& record : records)
            if (record.kind == kind) result.push_back(record);
        return result;
    }

    std::vector<Record> records;
    int32_t currentPhase = 1;

  private:
    struct Rule {
        int32_t type = 0;
        int32_t severity = 0;
        std::string keywords;
        std::string aliases;
        std::string directiveKeys;
    };

    // Keywords plus the type words, aliases plus the severity words, all lower case between commas.
    void BuildKeys(int32_t kind) {
        static constexpr std::array<std::string_view, 8> typeWords = {
            "optimization,opt", "style", "functionality,func",    "logic",
            "vb.net",           "",      "dead,optimization,opt", "metrics,style"};
        static constexpr std::array<std::string_view, 4> severityWords = {
            "all,information,info", "all,warning,warn", "all,critical,severe", "limitation,internal"};
        Rule& rule = rules_.at(kind);
        std::string keys;
        auto append = [&keys](std::string_view part) {
            if (part.empty()) return;
            keys += part;
            keys += ',';
        };
        append(rule.keywords);
        append(typeWords.at(rule.type));
        append(rule.aliases);
        append(severityWords.at(rule.severity));
        rule.directiveKeys = "," + keys;
    }

    std::array<Rule, kMaxProblemKind + 1> rules_{};
};

}  // namespace codrovan
