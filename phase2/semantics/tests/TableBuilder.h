/*
 * Fills the global analysis tables by hand so that a test can start from ready records without
 * parsing source. The functions return the number of the record they appended, and later calls
 * take that number: a project comes before its files, a file before its modules, a module before
 * its members. A module is a pair of records, physical and logical, that point to each other, and
 * members are stored in their own table and also listed in the logical module. The records live in
 * the tables, so the builder holds no data itself.
 */
#pragma once
// Builds analysis tables for tests the way phase 1 leaves them: projects with their files,
// physical modules with their logical modules and member lists, procedures, variables and records.
#include <string>
#include <string_view>

#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/Tables.h"
#include "tables/modPhysModule.h"
#include "tables/tests/CaseContext.h"

namespace codrovan::testing {

class TableBuilder {
  public:
    // The static functions don't run this check, so a test creates an instance before it adds its
    // first record.
    TableBuilder() { RequireEmptyTables("TableBuilder"); }

    static int32_t Project(std::u16string_view name, VBVersionCode version,
                           DazavazType type = DazavazType::ActiveXDll) {
        ProjRecord rec;
        rec.Name = std::u16string(name);
        rec.VBVersion = version;
        rec.Type = type;
        return Projs().Append(std::move(rec));
    }

    // A file of the first project, also a member of the further ones.
    static int32_t File(std::u16string_view path, FileKind kind, std::initializer_list<int32_t> projects) {
        // Callers give a bare name: Types.vb is stored as /nowhere/Types.vb.
        const int32_t file = FileModule::AddFile(std::u16string(u"/nowhere/") + std::u16string(path), kind);
        for (const int32_t p : projects) ProjModule::AddFileToDazavaz(file, p);
        // No text is read here, so the flag is set by hand to make the file count as parsed.
        Files()[file].CodeParsed = true;
        return file;
    }

    // A physical module with a logical module of its own; parentVB nests both.
    static int32_t Module(std::u16string_view name, int32_t file, ModuleKind kind, ScopeLevel scope,
                          int32_t parentVB = 0) {
        const int32_t vb = modPhysModule::AddVBModule(name, file, parentVB, kind, scope, scope, u"", u"");
        LogModuleRecord log;
        log.Name = std::u16string(name);
        log.MainVBModule = vb;
        log.PartCount = 1;
        log.Kind = kind;
        log.Scope = scope;
        // The version is copied from the file record, so the file has to be in its project before
        // the module is added.
        log.VBVersion = Files()[file].VBVersion;
        log.IsNet = IsNetVersion(log.VBVersion);
        log.SourceState = 2;
        // The parent needs its logical module already, so outer modules are built before nested
        // ones.
        if (parentVB != 0) log.Parent = VBModules()[parentVB].LogModule;
        const int32_t l = LogModules().Append(std::move(log));
        VBModules()[vb].LogModule = l;
        // The parent number is read back from the table because log was moved into it.
        if (parentVB != 0) LogModules()[LogModules()[l].Parent].NestedList.push_back(l);
        return vb;
    }
    static int32_t Log(int32_t vb) { return VBModules()[vb].LogModule; }
    // Takes physical module numbers but links the logical modules. It sets both the resolved base
    // and the written name; a test for an unresolved base sets InheritsText alone.
    static void Inherits(int32_t derivedVB, int32_t baseVB) {
        LogModules()[Log(derivedVB)].BaseModule = Log(baseVB);
        LogModules()[Log(derivedVB)].InheritsText = VBModules()[baseVB].Name;
    }

    static int32_t Proc(std::u16string_view name, int32_t vb, ScopeLevel scope,
                        std::u16string_view modifiers = u"") {
        ProcRecord rec;
        rec.Name = std::u16string(name);
        rec.VBModuleNr = vb;
        rec.FileNr = VBModules()[vb].File;
        rec.LogModuleNr = Log(vb);
        rec.Scope = scope;
        rec.Modifiers = std::u16string(modifiers);
        // Derived from the modifier letters, so the flag and the text can't disagree.
        rec.IsOverloaded = rec.Modifiers.find(ModifierLetters::Overloads) != std::u16string::npos;
        const int32_t p = Procs().Append(std::move(rec));
        LogModules()[Log(vb)].ProcList.push_back(p);
        return p;
    }
    // A parameter of the newest procedure.
    static void Param(int32_t proc, std::u16string_view type) {
        IdentRecord rec;
        // The name comes from the type: Long gives pLong, and two parameters of one type share a
        // name.
        rec.Name = u"p" + std::u16string(type);
        rec.TypeName = std::u16string(type);
        rec.ProcNr = proc;
        rec.FileNr = Procs()[proc].FileNr;
        const int32_t nr = LocalIdents().Append(std::move(rec));
        // Parameters are kept as a range of numbers in the table of locals. With numbers 5 and 6
        // the procedure has first 5, last 6 and count 2; a record of another procedure added
        // between them would fall inside the range.
        ProcRecord& p = Procs()[proc];
        if (p.ParamCount == 0) p.FirstParamNr = nr;
        p.LastParamNr = nr;
        ++p.ParamCount;
    }

    static int32_t Ident(std::u16string_view name, int32_t vb, ScopeLevel scope,
                         std::u16string_view type = u"", std::u16string_view bounds = u"") {
        IdentRecord rec;
        rec.Name = std::u16string(name);
        rec.VBModuleNr = vb;
        rec.FileNr = VBModules()[vb].File;
        rec.Scope = scope;
        rec.TypeName = std::u16string(type);
        rec.Bounds = std::u16string(bounds);
        // Only bounds make an array here: a type written as Long() with empty bounds leaves the
        // flag false.
        rec.IsArray = !rec.Bounds.empty();
        const int32_t i = Idents().Append(std::move(rec));
        LogModules()[Log(vb)].IdentList.push_back(i);
        return i;
    }
    // The value is stored as text and not evaluated, so it may name constants that are added
    // later.
    static int32_t Const(std::u16string_view name, int32_t vb, ScopeLevel scope, std::u16string_view value) {
        const int32_t i = Ident(name, vb, scope);
        Idents()[i].IsConst = true;
        Idents()[i].ValueText = std::u16string(value);
        return i;
    }

    static int32_t Struct(
        std::u16string_view name, int32_t vb, StructKind kind, ScopeLevel scope,
        std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> entries) {
        StructRecord rec;
        rec.Name = std::u16string(name);
        rec.Kind = kind;
        rec.VBModuleNr = vb;
        rec.FileNr = VBModules()[vb].File;
        rec.Scope = scope;
        // EntryBase is the number of entries in the structs before this one: after a struct with
        // base 2 and 3 entries the next base is 5. It is worked out before Append, while Last() is
        // still the previous struct.
        if (Structs().Count() > 0)
            rec.EntryBase =
                Structs().Last().EntryBase + static_cast<int32_t>(Structs().Last().Entries.size());
        for (const auto& [entry, text] : entries) {
            StructEntry e;
            e.Name = std::u16string(entry);
            e.Text = std::u16string(text);
            rec.Entries.push_back(std::move(e));
        }
        const int32_t s = Structs().Append(std::move(rec));
        LogModules()[Log(vb)].StructList.push_back(s);
        return s;
    }
};

}  // namespace codrovan::testing
