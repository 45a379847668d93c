#pragma once
// What the phase-1 readers of source files need around them: the module and procedure tables
// they append to, the problem store, conditional compilation, the comment handler of the
// driver, the search for declared libraries and the program-wide analysis flags. The driver
// fills one Phase1Services for an analysis; tests fill it with doubles.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "analysis/VBParse.h"
#include "database/Tables.h"

namespace codrovan {

class ProblemStore;

// Lines and text positions of a procedure entry's block.
struct ProcLines {
    int32_t DeclLine = 0;   // line of the header
    int32_t DeclPos = 0;    // text position where the header line starts
    int32_t FirstLine = 0;  // first line of the block
    int32_t LastLine = 0;   // last line of the block
    int32_t LineCount = 0;  // lines of the block
    int32_t StartPos = 0;   // text position where the block starts
    int32_t EndPos = 0;     // text position where the block ends (start of the next block)
};

// What a Declare statement adds to its procedure entry.
struct DeclareFields {
    bool IsPtrSafe = false;
    std::u16string DeclareText;  // the line without its comment
    int32_t DllFileNr = 0;       // the library's File entry
    std::u16string Alias;        // empty when none
    int32_t CharSet = 0;         // 0 Ansi or none, 1 Unicode, 2 Auto
};

// Lines and positions of a physical module.
struct ModuleLines {
    int32_t FirstLine = 0;
    int32_t DeclarationLine = 0;
    int32_t StartPos = 0;
    int32_t LastLine = 0;
    int32_t EndPos = 0;
};

// The physical-module and procedure tables as phase 1 writes them (modPhysModule and the
// procedure adders of ANALYSIS2).
class Phase1Tables {
  public:
    virtual ~Phase1Tables() = default;

    // Physical modules.
    virtual int32_t AddVBModule(std::u16string_view name, int32_t fileNr, int32_t parentNr, ModuleKind kind,
                                ScopeLevel declaredScope, ScopeLevel defaultScope) = 0;
    virtual void SetModuleName(int32_t vbModuleNr, std::u16string_view name) = 0;
    virtual void SetModuleDeclaredScope(int32_t vbModuleNr, ScopeLevel scope) = 0;
    virtual void SetModuleGlobalNameSpace(int32_t vbModuleNr, bool value) = 0;
    virtual ModuleLines GetModuleLines(int32_t vbModuleNr) const = 0;
    virtual void SetModuleLines(int32_t vbModuleNr, const ModuleLines& lines) = 0;
    // The newest physical module; 0 when none.
    virtual int32_t VBModuleCount() const = 0;

    // Procedures.
    virtual int32_t ProcCount() const = 0;
    // Appends one empty entry and returns its number.
    virtual int32_t AddProc() = 0;
    // Appends a procedure from its header (the name may end in a type character; declText runs
    // from the opening parenthesis of the parameter list) and returns its number.
    virtual int32_t AddProcedure(std::u16string_view declText, std::u16string_view name,
                                 ScopeLevel defaultScope, bool isFunction, int32_t vbModuleNr,
                                 std::u16string_view modifiers, int32_t lineNr, bool isEvent, bool isDeclare,
                                 bool isDllImport) = 0;
    // Makes entry procNr the declarations section of the module (name, file, module, the
    // module's procedure count goes up by one).
    virtual void SetDeclarationsSection(int32_t procNr, std::u16string_view name, int32_t fileNr,
                                        int32_t vbModuleNr) = 0;
    virtual bool IsDeclare(int32_t procNr) const = 0;
    virtual bool IsEvent(int32_t procNr) const = 0;
    virtual ProcLines GetProcLines(int32_t procNr) const = 0;
    virtual void SetProcLines(int32_t procNr, const ProcLines& lines) = 0;
    virtual void SetPropertyKind(int32_t procNr, int32_t propertyKind) = 0;
    virtual void SetDeclareFields(int32_t procNr, const DeclareFields& fields) = 0;
};

// The search for a declared library: the full path of the DLL, empty when not found.
class LibraryLocator {
  public:
    virtual ~LibraryLocator() = default;
    virtual std::u16string FindDLL(std::u16string_view dllName, std::u16string_view startFolder,
                                   std::u16string_view programFile, bool flag) = 0;
};

struct Phase1Services {
    Phase1Tables* Tables = nullptr;
    ProblemStore* Problems = nullptr;         // nullptr: problems are not recorded
    LibraryLocator* Libraries = nullptr;      // nullptr: no library is found, the name is used as written
    LineLabelCounters* LineLabels = nullptr;  // nullptr: labels are removed but not counted

    // Handles a line that begins with "#" for the current file of the conditional-compilation
    // state: line text, phase, line number, no-comment flag; True when the following lines are
    // live. Empty: every line is live.
    std::function<bool(std::u16string_view, int32_t, int32_t, bool)> HandleCompilerDirective;
    // Handles one comment: text from the comment start, file, procedure, line, whole-line flag.
    std::function<void(std::u16string_view, int32_t, int32_t, int32_t, bool)> HandleComment;
    // The project tree shows a file that was added to the File table.
    std::function<void(int32_t)> OnFileAdded;
    // The stop button was pressed.
    std::function<bool()> StopAnalysis;

    bool AnalyzeDeclaredDLLs = false;  // the declared-library switch of the file selection
};

}  // namespace codrovan
