#pragma once
// In-memory module and procedure tables for the phase-1 reader tests.
#include <string>
#include <vector>

#include "analysis/Phase1Services.h"
#include "database/Types.h"

namespace codrovan::testing {

class FakePhase1Tables : public Phase1Tables {
  public:
    struct Module {
        std::u16string Name;
        int32_t FileNr = 0;
        int32_t ParentNr = 0;
        ModuleKind Kind = ModuleKind::SourceFile;
        ScopeLevel DeclaredScope = ScopeLevel::None;
        ScopeLevel DefaultScope = ScopeLevel::None;
        bool GlobalNameSpace = false;
        int32_t ProcEntryCount = 0;
        ModuleLines Lines;
    };
    struct Proc {
        std::u16string Name;
        std::u16string TypeChar;
        std::u16string DeclText;
        std::u16string Modifiers;
        ScopeLevel Scope = ScopeLevel::None;
        int32_t FileNr = 0;
        int32_t VBModuleNr = 0;
        bool IsFunction = false, IsEvent = false, IsDeclare = false, IsDeclarations = false;
        int32_t PropertyKind = 0;
        ProcLines Lines;
        DeclareFields Declare;
    };

    FakePhase1Tables() : modules(1), procs(1) {}

    int32_t AddVBModule(std::u16string_view name, int32_t fileNr, int32_t parentNr, ModuleKind kind,
                        ScopeLevel declaredScope, ScopeLevel defaultScope) override {
        Module m;
        m.Name = name;
        m.FileNr = fileNr;
        m.ParentNr = parentNr;
        m.Kind = kind;
        m.DeclaredScope = declaredScope;
        m.DefaultScope = defaultScope;
        modules.push_back(m);
        return VBModuleCount();
    }
    void SetModuleName(int32_t nr, std::u16string_view name) override { modules.at(nr).Name = name; }
    void SetModuleDeclaredScope(int32_t nr, ScopeLevel scope) override {
        modules.at(nr).DeclaredScope = scope;
    }
    void SetModuleGlobalNameSpace(int32_t nr, bool value) override { modules.at(nr).GlobalNameSpace = value; }
    ModuleLines GetModuleLines(int32_t nr) const override { return modules.at(nr).Lines; }
    void SetModuleLines(int32_t nr, const ModuleLines& lines) override { modules.at(nr).Lines = lines; }
    int32_t VBModuleCount() const override { return static_cast<int32_t>(modules.size()) - 1; }

    int32_t ProcCount() const override { return static_cast<int32_t>(procs.size()) - 1; }
    int32_t AddProc() override {
        procs.emplace_back();
        return ProcCount();
    }
    int32_t AddProcedure(std::u16string_view declText, std::u16string_view name, ScopeLevel defaultScope,
                         bool isFunction, int32_t vbModuleNr, std::u16string_view modifiers, int32_t,
                         bool isEvent, bool isDeclare, bool) override {
        const int32_t nr = AddProc();
        Proc& p = procs[nr];
        std::u16string n(name);
        if (!n.empty() && std::u16string_view(u"!#$%&@^").find(n.back()) != std::u16string_view::npos) {
            p.TypeChar = n.substr(n.size() - 1);
            n.pop_back();
        }
        p.Name = n;
        p.DeclText = declText;
        p.Modifiers = modifiers;
        p.Scope = Types::GetScope(modifiers, defaultScope);
        p.IsFunction = isFunction;
        p.IsEvent = isEvent;
        p.IsDeclare = isDeclare;
        p.VBModuleNr = vbModuleNr;
        p.FileNr = modules.at(vbModuleNr).FileNr;
        ++modules.at(vbModuleNr).ProcEntryCount;
        return nr;
    }
    void SetDeclarationsSection(int32_t nr, std::u16string_view name, int32_t fileNr,
                                int32_t vbModuleNr) override {
        Proc& p = procs.at(nr);
        p.Name = name;
        p.FileNr = fileNr;
        p.VBModuleNr = vbModuleNr;
        p.IsDeclarations = true;
        ++modules.at(vbModuleNr).ProcEntryCount;
    }
    bool IsDeclare(int32_t nr) const override { return procs.at(nr).IsDeclare; }
    bool IsEvent(int32_t nr) const override { return procs.at(nr).IsEvent; }
    ProcLines GetProcLines(int32_t nr) const override { return procs.at(nr).Lines; }
    void SetProcLines(int32_t nr, const ProcLines& lines) override { procs.at(nr).Lines = lines; }
    void SetPropertyKind(int32_t nr, int32_t kind) override { procs.at(nr).PropertyKind = kind; }
    void SetDeclareFields(int32_t nr, const DeclareFields& fields) override { procs.at(nr).Declare = fields; }

    // The first entry of the given name; nullptr when none.
    const Proc* Find(std::u16string_view name) const {
        for (size_t i = 1; i < procs.size(); ++i)
            if (procs[i].Name == name) return &procs[i];
        return nullptr;
    }

    std::vector<Module> modules;  // entry 0 unused
    std::vector<Proc> procs;      // entry 0 unused
};

}  // namespace codrovan::testing
