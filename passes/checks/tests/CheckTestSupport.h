#pragma once
// What the check-family tests share: a fresh store in a chosen phase over tables a TableBuilder
// fills, and the problems of one rule as plain records.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "passes/problems/Problems.h"
#include "tables/AnalysisContext.h"
#include "tables/XRefTable.h"
#include "tables/tests/TableBuilder.h"
#include "tables/tests/TestTableServices.h"

namespace codrovan::testing {

struct Raised {
    int32_t file = 0, proc = 0, line = 0, reference = 0, value = 0;
    ProblemRefType refType = ProblemRefType::None;
    std::u16string text;
    bool operator==(const Raised&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Raised& r) {
    return out << "{file " << r.file << ", proc " << r.proc << ", line " << r.line << ", ref " << r.reference
               << ", value " << r.value << ", type " << static_cast<int>(r.refType) << ", \""
               << std::string(r.text.begin(), r.text.end()) << "\"}";
}

class CheckFamilyTest : public ::testing::Test {
  protected:
    // The views answer as their interface does: nothing above the tables is assembled here.
    PlainViewServices plainViews_;
    // Nor the namespace table and the member lookup of the semantic rules.
    TestTableServices tableServices_;
    void SetUp() override {
        Problems::CreateNew();
        Problems::Current().phase(3);
        XRefs().Reset();
    }
    void TearDown() override { XRefs().Reset(); }

    std::vector<Raised> Of(int32_t kind) const {
        std::vector<Raised> found;
        const Problems& problems = Problems::Current();
        for (int32_t n = 1; n <= problems.CountStored(); ++n) {
            const ProblemRecord& r = problems.Record(n);
            if (r.Kind == kind)
                found.push_back(
                    {r.FileNr, r.ProcNr, r.LineNr, r.Reference, r.Value, r.RefType, std::u16string(r.Text)});
        }
        return found;
    }
    std::vector<std::u16string> TextsOf(int32_t kind) const {
        std::vector<std::u16string> texts;
        for (const Raised& r : Of(kind)) texts.push_back(r.text);
        return texts;
    }
    size_t CountOf(int32_t kind) const { return Of(kind).size(); }
    static void Reference(int32_t kind, int32_t fromProc, int32_t targetKind, int32_t targetNr,
                          int32_t line = 5) {
        const ProcRecord& from = Procs()[fromProc];
        XRefs().Append({static_cast<int8_t>(kind), static_cast<int8_t>(targetKind),
                        static_cast<int16_t>(from.FileNr), from.VBModuleNr, fromProc, line, targetNr, 0});
    }
    static void Call(int32_t caller, int32_t callee) { Procs()[caller].Callees.push_back(callee); }
    // The next case of a table of cases: an analysis context of its own, wired as the test's and
    // set up again.
    void NextCase() {
        case_.reset();
        case_.emplace();
        SetUp();
    }

    TableBuilder tables;

  private:
    struct Case {
        FreshAnalysisContext context;
        PlainViewServices plainViews;
        TestTableServices tableServices;
    };
    std::optional<Case> case_;
};

}  // namespace codrovan::testing
