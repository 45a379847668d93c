#pragma once
// The analysis tables: the records of every table and the process-wide tables themselves.
//
// Every table is 1-based: entry 0 exists, stays an all-zero record and is never a real element,
// so following a stored number 0 reads zeros (counters written through number 0 land there and
// are ignored). Records refer to each other by table number, 0 meaning none. Tables grow
// geometrically; Reset() empties a table to its start room when an analysis is closed.
//
// Each table is one object reached through its own accessor (Files(), Projs(), ...). Lists
// inside a record are std::vector: their size() is the count the record keeps.
#include <array>
#include <cassert>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace codrovan {

// ---------------------------------------------------------------------------------------------
// Codes

// Kind of a file in the File table.
enum class FileKind : int32_t {
    None = 0,  // not yet known
    UnanalyzedFile = 1,
    Module = 2,
    CodeFile = 3,
    CodeFileGenerated = 4,
    Form = 5,
    UserControl = 6,
    UserDocument = 7,
    Designer = 8,
    PropertyPage = 9,
    Class = 10,
    ResourceFile = 11,
    LibraryDeclared = 12,
    BinaryPropertyFile = 13,
    LibraryControls = 14,
    BinaryFile = 15,
    LibraryReferenced = 16,
    VersionCompatibilityFile = 17,
    RelatedFile = 18,
    SolutionItem = 19,
    ContentFile = 20,
    DazavazWorkspace = 21,
    DazavazFile = 22,
    DazavazGroupFile = 23,
    SolutionFile = 24,
    DazavazUserOptionsFile = 25,
    SolutionUserOptionsFile = 26,
    WebInfoFile = 27,
    Object = 28,
    XAMLFile = 29,
};
constexpr int32_t kFileKindCount = 29;

// Language version of a file or project. Scoped enums compare with < and > as their numbers do:
// classic VB and VBA are VBA7 and below, VB.NET is above VBA7.
enum class VBVersionCode : int32_t {
    None = 0,
    VB3 = 3,
    VB4 = 4,
    VB5 = 5,
    VB6 = 6,
    VBA7 = 7,
    VB2002 = 8,
    VB2003 = 9,
    VB2005 = 10,
    VB2008 = 11,
    VB2010 = 12,
    VB2010_12_13 = 13,
    VB2012 = 14,
    VB2013 = 15,
};
inline bool IsClassicVersion(VBVersionCode v) {
    return v >= VBVersionCode::VB3 && v <= VBVersionCode::VBA7;
}
inline bool IsNetVersion(VBVersionCode v) {
    return v > VBVersionCode::VBA7;
}

// Declared scope.
enum class ScopeLevel : int32_t {
    None = 0,
    Private = 1,
    Protected = 2,
    Friend = 3,
    ProtectedFriend = 4,
    Public = 5,
};

// Kind of project.
enum class DazavazType : int32_t {
    Other = 0,
    ActiveXExe = 1,
    ActiveXControl = 2,
    ActiveXDll = 3,
    WindowsExe = 4,
    ConsoleExe = 5,
    ClassLibrary = 6,
    VBAHost = 7,
    Folder = 8,
};

// Host application of an exported VBA project.
enum class HostApplication : int32_t { None = 0, Access = 1, Excel = 2, PowerPoint = 3, Visio = 4, Word = 5 };

// How a parameter is passed; 0 for an identifier that is no parameter.
enum class PassingMode : int32_t { None = 0, ByRef = 1, ByVal = 2, ByRefByDefault = 3, ByValByDefault = 4 };

enum class StructKind : int32_t { None = 0, Type = 1, Enum = 2, Alias = 3 };

// What a value of a type is.
enum class Objectness : int32_t {
    Unknown = 0,
    Value = 1,
    ObjectReference = 2,
    ClassicRecord = 3,
    NetStructure = 4,
    VariantOrLateBound = 5,
};

// Kind of a physical or logical module.
enum class ModuleKind : int32_t {
    SourceFile = 0,
    COMTypeLibrary = 1,
    Dll = 2,
    NetAssembly = 3,
    Class = 4,
    Structure = 5,
    Module = 6,
    Namespace = 7,
    Interface = 8,
};

// What the target of an Imports entry is.
enum class ImportKind : int32_t { None = 0, LogModule = 1, Struct = 2, Proj = 3, Namespace = 4 };

// The one-letter codes of declaration keywords kept in ModifierLetters strings.
namespace ModifierLetters {
constexpr char16_t Const = u'C', Dim = u'D', Friend = u'I', Function = u'F', Global = u'G', Public = u'B',
                   Private = u'P', ReDim = u'R', Shared = u'H', Static = u'T', Sub = u'S', WithEvents = u'W',
                   Overloads = u'L', Overrides = u'V', Overridable = u'O', NotOverridable = u'Q',
                   MustOverride = u'M', Shadows = u'A', MustInherit = u'U', NotInheritable = u'E',
                   Protected = u'X', Default = u'1', ReadOnly = u'2', WriteOnly = u'3', Ansi = u'4',
                   Unicode = u'5', Auto = u'6', For = u'7', Each = u'8', Catch = u'9', New = u'N',
                   SharedAfterDim = u'h';
}  // namespace ModifierLetters

// Dates of files: seconds since the epoch; empty when unknown.
using FileDate = std::optional<std::chrono::sys_seconds>;

// ---------------------------------------------------------------------------------------------
// Records

// One Imports item of a file or project.
struct ImportEntry {
    std::u16string Alias;  // may be empty
    std::u16string Namespace;
    ImportKind Kind = ImportKind::None;
    int32_t TargetNr = 0;
};

// One library reference of a file (a type library referenced by a project, or the libraries of
// a library file).
struct LibraryReference {
    std::u16string FileName;  // as reported
    std::u16string LibID;
    std::u16string Name;
    std::u16string Version;  // requested version text
};

struct FileRecord {
    std::u16string Path;        // full absolute path
    std::u16string ShortName;   // short unique name, a relative folder part when names clash
    std::u16string ModuleName;  // VB_Name, or the top object of a form; set through FileModule::SetModuleName
    std::u16string TopObjectClass;  // class of the top object of a form-type file (designer type)
    std::u16string Description;
    FileKind Kind = FileKind::None;
    VBVersionCode VBVersion = VBVersionCode::None;
    int32_t ProjNr = 0;                 // owning project: the lowest project that holds the file
    std::vector<int32_t> ProjNrs;       // every project that holds the file, in order of joining
    bool Selected = false;              // selected for analysis
    bool Missing = false;               // not found on disk
    bool IsBinary = false;              // kinds 12 to 17 and 26, or a source saved in binary form
    bool HasCode = false;               // the kind holds code
    bool CodeParsed = false;            // phase 1 parsed the code
    bool IsDeclaredLibrary = false;     // kind 12: a DLL that Declare statements name
    bool IsAssembly = false;            // read as a .NET assembly
    bool IsReferencedAssembly = false;  // an assembly referenced by a VB.NET project
    bool IsTypeLibrary = false;         // read as a COM type library
    bool ExportsRead = false;           // the export list of the DLL was read
    bool IsFormLike = false;            // kinds 5 to 9
    bool IsDesigner = false;            // forms, user controls, user documents, designers, property pages
    bool HasFormDescription = false;
    bool IsGenerated = false;
    std::u16string DependentUpon;  // the file a generated or binary file belongs to
    int32_t GeneratedLineCount = 0;
    FileDate Date;
    int64_t Size = 0;  // bytes
    float HeaderVersion = 0;
    uint8_t PhaseMark = 0;    // 0 not analysed, 1 after phase 1, 2 after phase 2
    int32_t FirstProcNr = 0;  // the declarations section of a classic file
    int32_t FirstCtrlNr = 0, LastCtrlNr = 0;
    int32_t FirstIdentNr = 0, IdentCount = 0;  // module-level identifiers as one run of Ident
    int32_t FirstStructNr = 0, LastStructNr = 0;
    int32_t FirstXRefNr = 0, LastXRefNr = 0;
    // Form attributes.
    bool MinButton = false, MaxButton = false, ControlBox = false;
    uint8_t BorderStyle = 0;
    bool MDIChild = false, IsMDIForm = false, KeyPreview = false, RightToLeft = false;
    int32_t IconEntry = 0;     // FRXEntry of the form's Icon property
    int32_t CodeStartPos = 0;  // 1-based position in Contents where the code part begins
    bool CodeStartKnown = false;
    int32_t LineCount = 0;  // physical lines of the code part
    bool OptionExplicit = false;
    uint8_t OptionBase = 0;
    int32_t OptionStrict = 0, OptionInfer = 0;  // 0 not stated, 1 On, 2 Off
    // Default type of each first letter A to Z from the file's Def statements (DefType::Keyword
    // index + 1, 0 none).
    std::array<uint8_t, 26> DefTypes{};
    std::u16string Contents;  // the loaded text, CR LF line breaks, no tabs
    bool ContentsLoaded = false;
    int32_t CodePage = 0;  // code page the text was decoded with: 0 the ANSI code page, 65001, 1200 ...
    bool Exposed = false, GlobalNameSpace = false, Creatable = false, MultiUse = false;
    std::vector<LibraryReference> LibraryReferences;
    int32_t TypeLibraryEntryCount = 0;
    std::vector<ImportEntry> Imports;
    std::vector<int32_t> Requires;    // files this file depends on, each once
    std::vector<int32_t> RequiredBy;  // files that depend on this file, each once
    // Line counters.
    int32_t LLOC = 0, CommentLines = 0, WhitespaceLines = 0, EndOfLineComments = 0, MCOMM = 0;
    int32_t ProcedureCount = 0, CallCount = 0;
    int32_t LivenessState = 0;
    // Version resource and image data of a binary.
    std::u16string FileDescription, FileVersion, OriginalFilename, Comments, InternalName, ProductName,
        ProductVersion, CompanyName, Copyright, Trademarks;
    std::u16string ImageVersion, ImageCompiled, ImageType, ImageBase;
    std::u16string AssemblyVersion, Culture, RuntimeVersion, PublicKeyToken;
    // Working marks of passes that set and clear them.
    int16_t Visited = 0, Mark = 0;
    bool BranchRequested = false;
};

struct VBADazavazInfo {
    int64_t VBAVersion = 0;  // fixed point with four decimals: 6.05 is 60500
    HostApplication Host = HostApplication::None;
    bool IsVBA = false;
    std::u16string OriginalFilename;
    FileDate OriginalFileDate;
};

struct FriendInfo {
    std::vector<std::u16string> Names;    // granted assembly names, in order of discovery
    std::vector<std::u16string> ProjNrs;  // analysed projects that matched, as decimal text
    bool HasOutsideFriend = false;
};

struct ProjNrList {
    std::vector<std::u16string> ProjNrs;  // project numbers as decimal text
};

struct ProjRecord {
    VBVersionCode VBVersion = VBVersionCode::None;
    bool IsOpenedDirectory = false;
    bool IsVBDProj = false;
    VBVersionCode DefaultVBVersion = VBVersionCode::None;
    VBADazavazInfo VBA;
    int32_t TargetBits = 0;
    std::u16string ProjFilename;  // absolute path of the project file, or the folder
    DazavazType Type = DazavazType::WindowsExe;
    int32_t ProjFileNr = 0;
    std::vector<int32_t> FileNrs;         // member files in order of joining
    std::unordered_set<int32_t> FileSet;  // the same numbers, for membership tests
    std::u16string HelpFile;
    bool HasOptionExplicit = false;
    int32_t OptionStrict = 0, OptionInfer = 0;  // 0 not stated, 1 On, 2 Off
    std::u16string RootNamespace;
    int32_t RootNamespaceNr = 0;
    std::u16string Name;
    std::u16string EXEName;
    bool IsAddIn = false;
    std::u16string StartUpObject;
    int32_t StartUpFileNr = 0, StartUpLogModNr = 0, StartUpProcNr = 0;
    std::u16string MainForm, SplashScreen;
    std::vector<std::u16string> RefersDazavazs;    // GUIDs in braces or absolute project paths
    std::vector<std::u16string> RefersAssemblies;  // simple assembly names
    std::vector<int32_t> ReferencedProjNrs;        // no duplicates, never the project itself
    FriendInfo Friends;
    ProjNrList FriendOf;
    int32_t ComVisible = 0;  // 0 not stated, 1 True, 2 False
    std::u16string Guid;
    std::vector<std::u16string> Configs;
    std::u16string Title;
    std::u16string UserVersion;
    std::u16string AssemblyVersion;
    uint32_t BaseAddress = 0;
    int32_t Optimization = 0;
};

// Module-level identifiers (Ident) and parameters and locals (LocalIdent) share one layout.
struct IdentRecord {
    std::u16string Name;
    std::u16string ModifierLetters;
    std::u16string TypeName;   // declared type as written
    std::u16string TypeChar;   // type-declaration character; a trailing "?" marks a nullable type
    std::u16string ValueText;  // initializer or constant value as written
    std::u16string Bounds;     // parenthesised bounds as written
    std::u16string InferSource;
    std::u16string ForRange;
    bool IsConst = false;
    bool WithEvents = false;
    bool IsArray = false;
    int32_t FileNr = 0;
    int32_t VBModuleNr = 0;
    int32_t LineNr = 0;  // declaration line
    ScopeLevel Scope = ScopeLevel::None;
    int32_t ProcNr = 0;  // owning procedure, 0 at module level
    PassingMode Passing = PassingMode::None;
    bool IsOptional = false, IsParamArray = false;
    bool IsLambdaParam = false;
    bool FirstInStatement = false;
    bool IsDefaultMember = false;
    bool Tentative = false;
    bool IsRemoved = false;  // LocalIdent: the record was left empty when a local was removed
    int32_t Direction = 0;   // guessed data-flow direction of a parameter
    int32_t InOut = 0;       // In/Out attribute bits: 1 In, 2 Out
    int32_t ReadCount = 0, WriteCount = 0, RealWriteCount = 0;
    int32_t LivenessState = 0;
    int32_t TypeRefKind = 0, TypeRefNr = 0;
    uint8_t Marker = 0;  // scratch byte of passes that set it before use
};

// One field of a Type or member of an Enum.
struct StructEntry {
    std::u16string Name;
    int32_t LineNr = 0;
    std::u16string Text;    // value text (Enum) or type text (Type, Alias)
    std::u16string Bounds;  // bounds text
    std::u16string ModifierLetters;
    int32_t TypeRefKind = 0, TypeRefNr = 0;
    int32_t ReadCount = 0, WriteCount = 0, RealWriteCount = 0;
    int32_t LivenessState = 0;
};

struct StructRecord {
    std::u16string Name;
    StructKind Kind = StructKind::None;
    std::u16string UnderlyingType;
    int32_t FileNr = 0;
    int32_t VBModuleNr = 0;
    ScopeLevel Scope = ScopeLevel::None;
    ScopeLevel DeclaredScope = ScopeLevel::None;
    std::u16string ModifierLetters;
    int32_t DeclarationLine = 0, DeclarationPos = 0, LastLine = 0;
    std::u16string Guid;
    std::vector<StructEntry> Entries;  // entry n is Entries[n - 1]
    int32_t EntryBase = 0;             // global entry number base: previous base plus previous entry count
    int32_t UseCount = 0;
    bool UsedMark = false;
    bool PassedToAPI = false, UsedInAPIInterface = false;
    int32_t LivenessState = 0;
    int32_t DeclarationSeen = 0;
};

struct CtrlRecord {
    std::u16string Name;
    int32_t FileNr = 0;
    std::u16string Caption, Text;
    std::u16string ClassName;  // for the first control of a designer file the designer's class
    std::u16string TypeAsWritten;
    int32_t Index = 0;
    bool IsArrayMember = false;
    bool IsMultiMemberArray = false;
    uint8_t Level = 0;  // nesting level, 0 = the form or designer itself
    int32_t HelpContextID = 0;
    bool Checked = false, WindowList = false;
    std::u16string Shortcut;
    bool Visible = true, Enabled = true, Default = false, Cancel = false;
    bool NoMnemonic = false;
    int32_t Interval = 0;
    float Left = 0, Top = 0, Height = 0, Width = 0;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    // Absolute rectangle in form coordinates, stored by CtrlMod::InitCtrlLayout.
    float AbsLeft = 0, AbsTop = 0, AbsRight = 0, AbsBottom = 0;
    int32_t TabIndex = 0;  // TabIndex + 1, 0 none
    bool InvisibleAtRuntime = false, MultiLine = false;
    std::optional<int32_t> ExtraValue;  // Shape of a Shape control or ScaleMode of a form
    bool HasDDELink = false;
    std::u16string FontName;
    int32_t ClassModule = 0;  // logical module of the control's class
    bool VisibleSetInCode = false, LeftSetInCode = false, TopSetInCode = false, WidthSetInCode = false,
         HeightSetInCode = false, EnabledSetInCode = false;
};

// Physical modules: the fields the identifier and control services read. The module table
// services add the rest of the record.
struct VBModuleRecord {
    std::u16string Name;
    int32_t FileNr = 0;
    int32_t ParentModule = 0;
    ModuleKind Kind = ModuleKind::SourceFile;
    int32_t LogModuleNr = 0;
};

// Procedures: the fields the parameter and local adders keep. The procedure table services add
// the rest of the record.
struct ProcRecord {
    std::u16string Name;
    std::u16string ModifierLetters;
    int32_t FileNr = 0;
    int32_t VBModuleNr = 0;
    int32_t LogModuleNr = 0;
    int32_t FirstParam = 0, LastParam = 0, ParamCount = 0;
    int32_t FirstLocal = 0, LastLocal = 0;
};

// ---------------------------------------------------------------------------------------------
// Tables

template <class Record>
class Table {
  public:
    explicit Table(int32_t startRoom) : startRoom_(startRoom) { Reset(); }
    virtual ~Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Number of entries in use; entries are 1 to Count().
    int32_t Count() const { return static_cast<int32_t>(records_.size()) - 1; }
    // Records that fit before the table must grow.
    int32_t Capacity() const { return static_cast<int32_t>(records_.capacity()) - 1; }
    int32_t StartRoom() const { return startRoom_; }

    Record& operator[](int32_t nr) {
        assert(nr >= 0 && nr <= Count());
        return records_[static_cast<size_t>(nr)];
    }
    const Record& operator[](int32_t nr) const {
        assert(nr >= 0 && nr <= Count());
        return records_[static_cast<size_t>(nr)];
    }
    bool IsValid(int32_t nr) const { return nr >= 1 && nr <= Count(); }

    // Appends a record and returns its number.
    int32_t Append(Record record = Record()) {
        records_.push_back(std::move(record));
        return Count();
    }
    // Removes the last entries so that Count() becomes count.
    void Truncate(int32_t count) {
        if (count >= 0 && count < Count()) records_.resize(static_cast<size_t>(count) + 1);
    }

    // Empties the table to its start room; entry 0 is a fresh record again.
    virtual void Reset() {
        std::vector<Record> fresh;
        fresh.reserve(static_cast<size_t>(startRoom_) + 1);
        fresh.emplace_back();
        records_.swap(fresh);
    }

    // Iteration over the entries 1 to Count().
    auto begin() { return records_.begin() + 1; }
    auto end() { return records_.end(); }
    auto begin() const { return records_.begin() + 1; }
    auto end() const { return records_.end(); }

  private:
    std::vector<Record> records_;
    int32_t startRoom_;
};

// The File table with its indexes: full paths (compared without regard to case) and module names.
class FileTable : public Table<FileRecord> {
  public:
    static constexpr int32_t kMaxFiles = 32767;
    FileTable() : Table<FileRecord>(500) {}
    void Reset() override;

    // Lower-cased full path → file number.
    std::unordered_map<std::u16string, int32_t> PathIndex;
    // Lower-cased module name → file numbers in ascending order.
    std::unordered_map<std::u16string, std::vector<int32_t>> ModuleNameIndex;
    // Dependency pairs (file a << 16 | file b) already recorded.
    std::unordered_set<uint32_t> DependencyPairs;
};

class ProjTable : public Table<ProjRecord> {
  public:
    static constexpr int32_t kMaxProjs = 32767;
    ProjTable() : Table<ProjRecord>(0) {}
};

class IdentTable : public Table<IdentRecord> {
  public:
    explicit IdentTable(int32_t startRoom) : Table<IdentRecord>(startRoom) {}
};

class StructTable : public Table<StructRecord> {
  public:
    StructTable() : Table<StructRecord>(1024) {}
};

class CtrlTable : public Table<CtrlRecord> {
  public:
    CtrlTable() : Table<CtrlRecord>(0) {}
};

FileTable& Files();
ProjTable& Projs();
IdentTable& Idents();       // module-level identifiers, start room 100
IdentTable& LocalIdents();  // parameters and locals, start room 1000
StructTable& Structs();
CtrlTable& Ctrls();
Table<VBModuleRecord>& VBModules();  // start room 256
Table<ProcRecord>& Procs();          // start room 1000

// The analysis totals, set during the analysis and reset as a whole when a project is closed.
struct AnalysisTotals {
    int64_t TotalLines = 0;          // physical lines of the parsed, non-binary source files
    int64_t LoadedSourceBytes = 0;   // the sizes in bytes of the same files
    int32_t SourceFileCount = 0;     // File entries with CodeParsed set, counted after phase 1
    int64_t GeneratedLineCount = 0;  // lines generated by computer
    int64_t StatementCount = 0;
    int64_t DeclarativeStatementCount = 0;
    int32_t LineLabelCount = 0;
    int32_t LineNumberCount = 0;

    void Reset() { *this = AnalysisTotals(); }
};
AnalysisTotals& Totals();

// Empties every table of this header to its start room and resets the totals.
void ResetAnalysisTables();

}  // namespace codrovan
