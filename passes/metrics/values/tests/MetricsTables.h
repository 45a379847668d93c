#pragma once
// Fills the analysis tables with what the classic metrics read (parameters, references, callee
// lists, line and decision counts) until phase 2 records them, and generates the large tables of
// the clamp and of many procedures.
#include <cstdint>
#include <string>
#include <vector>

#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/tests/TableBuilder.h"

namespace codrovan::testing {

class MetricsTables : public TableBuilder {
  public:
    static std::u16string Digits(int32_t value) {
        const std::string text = std::to_string(value);
        return std::u16string(text.begin(), text.end());
    }

    // A parameter of the procedure with its phase-2 counts and guessed direction.
    int32_t Param(int32_t procNr, std::u16string_view name, int32_t reads, int32_t writes,
                  int32_t direction = 0) {
        IdentRecord rec;
        rec.Name = std::u16string(name);
        rec.ProcNr = procNr;
        rec.Passing = PassingMode::ByRef;
        rec.ReadCount = reads;
        rec.WriteCount = writes;
        rec.Direction = direction;
        const int32_t nr = LocalIdents().Append(std::move(rec));
        ProcRecord& proc = Procs()[procNr];
        if (proc.FirstParamNr <= 0) proc.FirstParamNr = nr;
        proc.LastParamNr = nr;
        ++proc.ParamCount;
        return nr;
    }
    // A local variable (no parameter) of the procedure.
    int32_t Local(int32_t procNr, std::u16string_view name) {
        IdentRecord rec;
        rec.Name = std::u16string(name);
        rec.ProcNr = procNr;
        return LocalIdents().Append(std::move(rec));
    }
    // References of the procedure, appended as phase 2 does: grouped by procedure, in order.
    void Ref(int32_t procNr, ReferenceKind kind, TargetKind targetKind, int32_t target, int32_t times = 1) {
        for (int32_t i = 0; i < times; ++i) {
            XRefRecord ref;
            ref.Kind = static_cast<int32_t>(kind);
            ref.ProcNr = procNr;
            ref.FileNr = Procs()[procNr].FileNr;
            ref.VBModuleNr = Procs()[procNr].VBModuleNr;
            ref.TargetKind = static_cast<int32_t>(targetKind);
            ref.TargetNr = target;
            const int32_t nr = XRefs().Append(ref);
            ProcRecord& proc = Procs()[procNr];
            if (proc.FirstXRefNr == 0) proc.FirstXRefNr = nr;
            proc.LastXRefNr = nr;
        }
    }
    // The callee lists, then the caller counts built from them.
    void Calls(int32_t caller, std::vector<int32_t> callees) {
        Procs()[caller].Callees = std::move(callees);
        ProcModule::BuildCallerLists();
    }
    // Line and decision counts as phase 2 leaves them.
    void Counts(int32_t procNr, int32_t lloc, int32_t decisions = 0, uint8_t dloop = 0, uint8_t dcond = 0) {
        ProcRecord& proc = Procs()[procNr];
        proc.LLOC = lloc;
        proc.CC = decisions;
        proc.DLOOP = dloop;
        proc.DCOND = dcond;
    }

    // A standard module whose one procedure of 30,000 logical lines reads and writes each of 300
    // module variables: IFIN 300, IFOUT 300 and IFIN x IFOUT x LLOC beyond 32 bits. Returns the
    // procedure.
    int32_t GenerateClamp() {
        const int32_t proj = Project(u"Clamp", u"/src/Clamp.vbp");
        const int32_t file = File(u"/src/Wide.bas", FileKind::Module, proj);
        const int32_t mod = Module(u"Wide", file);
        Declarations(mod);
        const int32_t proc = Proc(mod, u"Churn");
        Counts(proc, 30000);
        for (int32_t v = 1; v <= 300; ++v) {
            const int32_t var = Ident(mod, u"g" + Digits(v));
            Ref(proc, ReferenceKind::ReadWrite, TargetKind::Ident, var);
        }
        return proc;
    }
    // Procedures P1, P2 ... of the module, one for each value, with that value in a metric field.
    std::vector<int32_t> ProceduresWith(int32_t moduleNr, const std::vector<int32_t>& values,
                                        int32_t ProcRecord::*field) {
        std::vector<int32_t> nrs;
        for (int32_t value : values) {
            const int32_t nr = Proc(moduleNr, u"P" + Digits(static_cast<int32_t>(nrs.size()) + 1));
            Procs()[nr].*field = value;
            nrs.push_back(nr);
        }
        return nrs;
    }
    // A standard module with `count` procedures P1, P2, ...; procedure i has LLOC i. Returns the
    // number of the first.
    int32_t GenerateProcedures(int32_t count) {
        const int32_t proj = Project(u"Many", u"/src/Many.vbp");
        const int32_t file = File(u"/src/Many.bas", FileKind::Module, proj);
        const int32_t mod = Module(u"Many", file);
        Declarations(mod);
        int32_t first = 0;
        for (int32_t i = 1; i <= count; ++i) {
            const int32_t proc = Proc(mod, u"P" + Digits(i));
            Counts(proc, i);
            if (first == 0) first = proc;
        }
        return first;
    }
};

}  // namespace codrovan::testing
