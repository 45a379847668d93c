#pragma once
// Phase 1 of a VB.NET source file: reads the text one logical line at a time and records the
// file's namespaces and types (physical modules), Imports, Inherits and Implements lists and
// attributes, with the lines and text positions where each declaration begins and ends.
// Procedure bodies are not analysed here. One object reads one file.
//
// The line loop hands every code line to AnalyzeLine, which decides which handler it goes to.
// The handlers of procedures, properties, events, fields, constants, enums and local
// declarations, and the line checks, are the protected members below (in
// Phase1NetDeclarations.cpp); each one is called where its statement is recognised.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "phase1/Phase1.h"
#include "phase1/Phase1Services.h"
#include "phase1/text/LineFacts.h"
#include "phase1/text/VBParseShared.h"
#include "phase1/vbnet/NetLineFacts.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"

namespace codrovan {

class Phase1Net : public Phase1 {
  public:
    // Where the reader is: outside any block, inside a namespace or type, inside a procedure.
    enum ContextKind : int32_t { kFileLevel = 1, kTypeLevel = 2, kProcedureBody = 3 };

    explicit Phase1Net(Phase1Services& services);

    void Analyze(int32_t fileNr) override;

    // ---- The block stack and the reading position, for the handlers ----

    // Adds the module of a namespace or type block, pushes it and returns its number.
    int32_t PushModule(std::u16string_view name, std::u16string_view letters, ModuleKind kind, int32_t pos,
                       int32_t line);
    void PopModule();
    void SetContext();
    int32_t TopModule() const;
    // The next logical line that is neither empty nor a comment, trimmed, without moving the
    // reading position; empty at the end of the text.
    std::u16string PeekNextCodeLine();
    // Reads one logical line from pos (0 afterwards at the end of the text) and returns the
    // number of physical lines it spans.
    int32_t ReadNextLine(int32_t& pos, std::u16string& raw, std::u16string& trimmed);
    // The same with the trimmed line a view of raw, as the line loop reads it: no copy of the line.
    int32_t ReadNextLine(int32_t& pos, std::u16string& raw, std::u16string_view& trimmed);
    // The logical lines of a text as the line loop reads them with version vbVersion (the lines
    // ReadNextLine gives, the comment start ClassifyLine seeks in each and the answers about its
    // code that AnalyzeLine asks for), for a worker to cut beside the prepared text. Touches
    // nothing but its arguments, so any thread may call it;
    // nothing when the cut fails (the loop then reads the text itself and meets the failure).
    static std::optional<FileModule::PreparedLines> CutLines(std::u16string_view text, int32_t vbVersion);
    // The same, growing in the room a worker keeps (which the result's lines and units are then
    // copied from at their size).
    static std::optional<FileModule::PreparedLines> CutLines(std::u16string_view text, int32_t vbVersion,
                                                             FileModule::PrepareRoom& room);

    // ---- Type and namespace declarations ----

    void ParseClassLine(std::u16string_view line);
    void ParseStructureLine(std::u16string_view line);
    void ParseInterfaceLine(std::u16string_view line);
    void ParseModuleLine(std::u16string_view line);
    void ParseNamespaceLine(std::u16string_view line);
    void ParseTypeRest(std::u16string_view rest, int32_t module, bool allowInherits, bool allowImplements);

    // ---- Imports, Inherits, Implements and attributes ----

    void ParseImportsLine(std::u16string_view line);
    void ParseInheritsLine(int32_t module, std::u16string_view text);
    void ParseImplementsLine(int32_t module, std::u16string_view text);
    void ApplyTypeAttributes(std::u16string_view attributeText, int32_t module);
    // The COM visibility that the attributes in front of a variable statement give each field it
    // declares: 0 not given, 1 ComVisible(True), 2 ComVisible(False).
    int32_t ApplyFieldAttributes(std::u16string_view attributeText) const;
    void ParseAssemblyAttributes(std::u16string_view line);
    // Splits an attribute's argument text into (name, value) pairs; a positional argument has an
    // empty name. Returns the count.
    int32_t SplitArguments(std::u16string_view text, std::vector<std::u16string>& argNames,
                           std::vector<std::u16string>& argValues) const;
    // The value of an attribute whose only argument is a string literal, else empty.
    std::u16string AttributeString(std::u16string_view text) const;
    // The value of an attribute whose only argument is a Boolean literal: 1 True, 0 False,
    // -1 anything else.
    int32_t AttributeBoolean(std::u16string_view text) const;

    // Appends an interface name to a module's comma-separated Implements list.
    static void AddImplementsName(int32_t moduleNr, std::u16string_view name);

    // ---- State (read by the handlers and by tests) ----

    std::vector<int32_t> ModuleStack;  // entries 1 to Depth; entry 0 unused
    int32_t Depth = 0;
    int32_t Context = 0;
    int32_t Container = 0;
    int32_t DazavazNr = 0;
    int32_t FileNr = 0;
    int32_t VBVersion = 0;
    int32_t ReadPos = 0;
    int32_t LinePos = 0;
    int32_t LineNr = 0;
    int32_t LinesRead = 0;
    int32_t CommentBlockLine = 0, CommentBlockPos = 0;
    int32_t ProcsBefore = 0, ModulesBefore = 0;
    int32_t EnumState = 0;
    int32_t OpenProc = 0;
    bool ExpectAccessor = false;
    bool InCustomEvent = false;
    uint8_t AccessorCount = 0;
    int32_t OpenLambdas = 0;

  protected:
    // ---- Dispatch points of the declaration handlers and line checks ----
    // Procedures: a Sub, Function, Operator or Property line outside a body; True when it
    // added a procedure.
    virtual bool ParseProcedureLine(std::u16string_view line);
    // After a Property line that added a procedure: the property has Get or Set accessor blocks
    // (not auto-implemented, MustOverride or an interface member).
    virtual bool PropertyHasAccessors();
    // A Declare statement; True when it added one (it is closed on its own line).
    bool ParseDeclareLine(std::u16string_view line);
    // A Custom Event line; True while its block is read.
    virtual bool ParseCustomEventLine(std::u16string_view line);
    virtual void ParseEventLine(std::u16string_view line);
    // A RaiseEvent, AddHandler or RemoveHandler part of a custom event; True when handled.
    virtual bool ParseCustomEventAccessor(std::u16string_view line);
    // A Get (kind 1) or Set (kind 3) accessor of the property just declared; True when handled.
    virtual bool ParseAccessorLine(std::u16string_view line, int32_t kind);
    // Fields, constants and locals.
    virtual void ParseConstLine(std::u16string_view line);
    virtual void ParseVariableLine(std::u16string_view line);
    virtual void ParseForVariable(std::u16string_view line);
    virtual void ParseCatchVariable(std::u16string_view line);
    virtual void ParseUsingVariable(std::u16string_view line);
    virtual void FindMultiLineLambdas(std::u16string_view line);
    // An Enum statement; answers the new EnumState (2 while its member lines follow).
    virtual int32_t ParseEnumStatement(std::u16string_view line);
    // Line checks: an Option statement (True when the line is one), statements inside a body,
    // hard-coded paths and #ExternalChecksum lines.
    virtual bool ParseOptionStatement(std::u16string_view line);
    // CheckStatement is given the answers about the line that the dispatch has already asked for.
    virtual void CheckStatement(std::u16string_view line, const NetLineFacts::Answers& facts);
    virtual void CheckHardCodedPath(std::u16string_view line);
    virtual void CheckExternalChecksum(std::u16string_view line);

    // ---- Helpers of the handlers ----
    // Adds a procedure of the module on top of the block stack from the text after its name
    // (parameters, return type, Handles or Implements clause); returns its number.
    int32_t AddProcedureRecord(std::u16string_view rest, std::u16string_view name, ScopeLevel defaultScope,
                               bool isFunction, std::u16string_view letters, PropertyKind propertyKind,
                               bool isEvent, bool isDeclare, bool isDllImport);
    // A leading scope word of an accessor: 1 Private, 2 Protected, 3 Friend, 4 Protected Friend,
    // 5 Public; 0 (and text unchanged) for any other word.
    int32_t ParseAccessorScope(std::u16string_view& text) const;
    // The comma-separated declarators of a variable statement.
    void AddDeclaratorList(std::u16string_view letters, std::u16string_view text, bool prevUntyped,
                           bool first);
    // One declarator: the new entry's number, 0 when nothing was added, -1 when a Using
    // declarator named an existing variable.
    int32_t AddDeclarator(std::u16string_view letters, std::u16string_view text, bool& hasType, bool first,
                          bool requireAs);
    bool IsDeclaredName(std::u16string_view name) const;
    void ScanLambdas(std::u16string_view line);
    void AddProblem(int32_t kind, int32_t procNr, int32_t reference = 0,
                    ProblemRefType refType = ProblemRefType::None, std::u16string_view text = {});

    Phase1Services& services_;

  private:
    void ReadFile();
    void LineLoop();
    // Classifies the line (0 empty, 1 code, 2 comment only, 3 directive) and cuts off its comment;
    // commentStart is where it begins when already known (CutLines), else -1, and afterwards where
    // it began (-1 for a directive, whose comment is not sought); prepared the answers a worker
    // packed for the line (NetLineFacts), 0 when none.
    int32_t ClassifyLine(std::u16string_view& line, int32_t& commentStart, uint64_t prepared = 0);
    // The code of a trimmed line whose comment begins at commentStart (0 none), as ClassifyLine
    // leaves it.
    static std::u16string_view CodeOfLine(std::u16string_view trimmed, int32_t commentStart);
    // prepared: the answers a worker packed for the line (NetLineFacts), 0 when none.
    void AnalyzeLine(std::u16string_view line, uint64_t prepared = 0);
    // facts: the answers about the line.
    void AfterDispatch(std::u16string_view line, const NetLineFacts::Answers& facts, int32_t procsBeforeLine,
                       bool close);
    void CloseBlocks();
    void CloseOpenProc();
    void CloseUnfinishedProc(int32_t procNr, int32_t lastLine, int32_t endPos);
    // Closes OpenProc, whose End line never came, before the current line and reports the missing
    // End as an error of this line.
    void CloseProcWithoutEnd();
    void CloseRangesLeftOpen();
    void SetConstructorRoles();
    void MarkGeneratedFile();
    // The file's text.
    std::u16string_view Text() const;
    int32_t TextEndPos() const;
    int32_t EndPosOfRead() const { return ReadPos == 0 ? TextEndPos() : ReadPos; }
    // Takes the modifier words of a type declaration off the front of rest up to the keyword;
    // False when a word does not belong there. kindColumn: 0 Class, 1 Structure, 2 Interface.
    bool ParseTypeModifiers(std::u16string_view& rest, std::u16string_view keyword, int kindColumn,
                            std::u16string& letters) const;

    bool live_ = true;             // lines are compiled (conditional compilation)
    bool skipRestOfFile_ = false;  // the answer to an error reported while a line was dispatched
    std::u16string currentRaw_;
    // The lines of the file being read that a worker cut beside its text, when it did.
    std::optional<FileModule::PreparedLines> cutLines_;
    LineLabelCounters* lineLabels_ = nullptr;  // the analysis's, once a line has asked for them
    // What the loop learnt of each line it read (LineFacts) and where a line of one physical line
    // stands, kept for the file's phase-2 walk, which reads the same lines again.
    std::vector<LineFacts::PlacedFact> lineFacts_;
    // The current line in lower case for AnalyzeLine and the checks it calls: a buffer that keeps
    // its room from line to line.
    std::u16string lowerLine_;
};

}  // namespace codrovan
