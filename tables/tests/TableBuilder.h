#pragma once
// Fills the analysis tables for tests: projects, files, physical modules, procedures,
// identifiers, structures and controls through the tables' own adders, then the logical modules.
// A builder fills the empty tables of the fresh context each test has (each case of a table of
// cases gets one from CaseContext).
//
//     TableBuilder tb;
//     int32_t proj = tb.Project(u"App", u"/src/App.vbp");
//     int32_t file = tb.File(u"/src/Class1.cls", FileKind::Class, proj);
//     int32_t mod = tb.Module(u"Class1", file);
//     int32_t proc = tb.Proc(mod, u"Run", {.modifiers = u"B", .declText = u"(ByVal n As Long)"});
//     tb.BuildLogModules();
//     int32_t log = tb.LogOf(mod);
#include <cstdint>
#include <string>
#include <vector>

#include "tables/CtrlMod.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/LocalIdentMod.h"
#include "tables/ProjModule.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/Types.h"
#include "tables/modLogModule.h"
#include "tables/modPhysModule.h"
#include "tables/tests/CaseContext.h"
#include "vbruntime/TextView.h"

namespace codrovan::testing {

struct ProjSpec {
    DazavazType type = DazavazType::WindowsExe;
    VBVersionCode version = VBVersionCode::VB6;
    std::u16string rootNamespace;
    bool withFileEntry = true;  // a File entry for the project file itself
};

struct ModuleSpec {
    ModuleKind kind = ModuleKind::SourceFile;
    int32_t parent = 0;
    ScopeLevel declaredScope = ScopeLevel::None;
    ScopeLevel defaultScope = ScopeLevel::Public;
    std::u16string modifiers;  // ModifierLetters
    std::u16string inherits;
    std::u16string typeParams;
};

struct ProcSpec {
    std::u16string modifiers;  // ModifierLetters ("B" Public, "P" Private, "H" Shared ...)
    std::u16string declText;   // from the parameter list on: "(a As Long) As String"
    bool isFunction = false;
    ScopeLevel defaultScope = ScopeLevel::Public;
    int32_t line = 0;      // declaration line
    int32_t lastLine = 0;  // the End line: body lines are those between the two
    bool isEvent = false, isDeclare = false, isDllImport = false;
};

class TableBuilder {
  public:
    TableBuilder() { RequireEmptyTables("TableBuilder"); }
    TableBuilder(const TableBuilder&) = delete;
    TableBuilder& operator=(const TableBuilder&) = delete;

    // A project read from the project file (or folder) at the path.
    int32_t Project(std::u16string_view name, std::u16string_view path, const ProjSpec& spec = {}) {
        ProjRecord rec;
        rec.Name = std::u16string(name);
        rec.ProjFilename = std::u16string(path);
        rec.Type = spec.type;
        rec.VBVersion = spec.version;
        rec.RootNamespace = spec.rootNamespace;
        const int32_t nr = Projs().Append(std::move(rec));
        if (spec.withFileEntry) {
            const int32_t fileNr = FileModule::AddFile(path, FileKind::DazavazFile);
            Projs()[nr].ProjFileNr = fileNr;
            ProjModule::AddFileToDazavaz(fileNr, nr);
        }
        return nr;
    }

    // A source file of the project (0: of no project) with parsed code of the version.
    int32_t File(std::u16string_view path, FileKind kind, int32_t projNr,
                 VBVersionCode version = VBVersionCode::VB6) {
        const int32_t nr = FileModule::AddFile(path, kind);
        if (projNr > 0) ProjModule::AddFileToDazavaz(nr, projNr);
        FileRecord& rec = Files()[nr];
        rec.VBVersion = version;
        rec.HasCode = rec.CodeParsed = true;
        rec.Missing = false;
        return nr;
    }

    // A physical module declared in the file.
    int32_t Module(std::u16string_view name, int32_t fileNr, const ModuleSpec& spec = {}) {
        const int32_t nr = modPhysModule::AddVBModule(name, fileNr, spec.parent, spec.kind,
                                                      spec.declaredScope, spec.defaultScope, u"", u"");
        VBModuleRecord& rec = VBModules()[nr];
        rec.ModifierLetters = spec.modifiers;
        rec.InheritsText = spec.inherits;
        rec.TypeParams = spec.typeParams;
        return nr;
    }

    // The declarations section of a classic module: the first procedure entry of its file.
    int32_t Declarations(int32_t vbModuleNr) {
        const int32_t nr = Procs().Append();
        ProcRecord& rec = Procs()[nr];
        rec.IsDeclarations = true;
        rec.VBModuleNr = vbModuleNr;
        rec.FileNr = VBModules()[vbModuleNr].File;
        ++VBModules()[vbModuleNr].ProcEntryCount;
        FileRecord& file = Files()[rec.FileNr];
        if (file.FirstProcNr == 0) file.FirstProcNr = nr;
        return nr;
    }

    // A procedure of the physical module, filled as phase 1 fills a procedure entry: the name without
    // brackets or type character, the scope of the modifiers, the parameters of a list right after
    // the name, and the text after "As" as the return type; the module counts the entry, and a
    // VB.NET Default member becomes the module's default member.
    static int32_t Proc(int32_t vbModuleNr, std::u16string_view name, const ProcSpec& spec = {}) {
        const int32_t nr = Procs().Append();
        const int32_t fileNr = VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].File : 0;
        const bool net = IsNetVersion(FileModule::GetVBVersion(fileNr));
        {
            ProcRecord& rec = Procs()[nr];
            std::u16string trimmed(TextView::Trim(name));
            if (net && trimmed.size() >= 2 && trimmed.front() == u'[' && trimmed.back() == u']')
                trimmed = trimmed.substr(1, trimmed.size() - 2);
            if (trimmed.size() > 1 &&
                Types::IsTypeChar(std::u16string_view(trimmed).substr(trimmed.size() - 1))) {
                rec.SetTypeChar(trimmed.substr(trimmed.size() - 1));
                trimmed.pop_back();
            }
            rec.Name = std::move(trimmed);
            rec.Scope = Types::GetScope(spec.modifiers, spec.defaultScope);
            rec.IsEvent = spec.isEvent;
            rec.IsFunction = spec.isFunction;
            rec.IsDeclare = spec.isDeclare;
            rec.IsDllImport = spec.isDllImport;
            rec.VBModuleNr = vbModuleNr;
            rec.FileNr = fileNr;
            rec.Modifiers = spec.modifiers;
        }
        if (VBModules().IsValid(vbModuleNr)) {
            VBModuleRecord& module = VBModules()[vbModuleNr];
            ++module.ProcEntryCount;
            if (net && spec.modifiers.find(ModifierLetters::Default) != std::u16string::npos) {
                module.DefaultMemberName = Procs()[nr].Name;
                module.DefaultMemberProc = nr;
                module.DefaultMemberIdent = 0;
            }
        }
        std::u16string_view text = TextView::LTrim(spec.declText);
        if (!text.empty() && text.front() == u'(') {
            LocalIdentMod::ParseParameterList(text, nr, spec.line, false);
            size_t end = 0;
            for (int depth = 0; end < text.size(); ++end) {
                if (text[end] == u'(') ++depth;
                if (text[end] == u')' && --depth == 0) break;
            }
            text = TextView::LTrim(end < text.size() ? text.substr(end + 1) : std::u16string_view());
        }
        if (TextView::StartsWithNoCase(text, u"as "))
            Procs()[nr].ReturnType = TextView::LTrim(text.substr(3));
        ProcRecord& rec = Procs()[nr];
        rec.DeclLine = rec.FirstLine = spec.line;
        rec.LastLine = spec.lastLine > 0 ? spec.lastLine : spec.line;
        return nr;
    }

    // A module-level variable (or constant) of the physical module.
    int32_t Ident(int32_t vbModuleNr, std::u16string_view name, std::u16string_view modifiers = u"D",
                  std::u16string_view type = u"Long", bool isConst = false, std::u16string_view value = u"") {
        return IdentMod::AddIdent(vbModuleNr, modifiers, name, u"", u"", type, isConst, 0, true, value);
    }

    // A Type, Enum or Alias with entries named Entry1 ... of the file and physical module.
    int32_t Struct(std::u16string_view name, StructKind kind, int32_t entryCount, int32_t fileNr = 0,
                   int32_t vbModuleNr = 0) {
        StructRecord rec;
        rec.Name = std::u16string(name);
        rec.Kind = kind;
        rec.FileNr = fileNr;
        rec.VBModuleNr = vbModuleNr;
        const int32_t nr = StructMod::AddStruct(std::move(rec));
        for (int32_t i = 1; i <= entryCount; ++i) {
            StructEntry entry;
            entry.Name = u"Entry" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
            StructMod::AddEntry(std::move(entry));
        }
        return nr;
    }

    // A control of the file; the first control of a designer file is the designer itself.
    int32_t Ctrl(int32_t fileNr, std::u16string_view className, std::u16string_view name) {
        return CtrlMod::AddCtrl(fileNr, className, name, className);
    }

    // Builds the logical modules from the physical modules, as the end of phase 1 does.
    // Direct inheritance after the logical modules are built: the base link and the base's
    // descendant list, as the resolution steps store them.
    void Inherit(int32_t logNr, int32_t baseLogNr) {
        LogModules()[logNr].BaseModule = baseLogNr;
        LogModuleRecord& base = LogModules()[baseLogNr];
        base.Descendants.push_back(logNr);
        base.DescendantCount = static_cast<int32_t>(base.Descendants.size());
    }

    void BuildLogModules() { modLogModule::BuildLogModules(); }
    // The logical module of a physical module (after BuildLogModules).
    int32_t LogOf(int32_t vbModuleNr) const { return VBModules()[vbModuleNr].LogModule; }
};

}  // namespace codrovan::testing
