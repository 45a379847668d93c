#pragma once
// The analysis tables: the records of every table and the process-wide tables themselves.
//
// Every table is 1-based: entry 0 exists, stays an all-zero record and is never a real element,
// so following a stored number 0 reads zeros (counters written through number 0 land there and
// are ignored). Records refer to each other by table number, 0 meaning none. Tables grow
// geometrically; Reset() empties a table to its start room when an analysis is closed.
//
// A number outside 0 to Count() raises error 9 "Subscript out of range", as an array subscript
// out of bounds does in the language: record numbers also come from files and the user, and a
// damaged file must end in an error message, never in a read or write beyond the table.
//
// Each table is one object reached through its own accessor (Files(), Projs(), ...). Lists
// inside a record are std::vector: their size() is the count the record keeps.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tables/FileText.h"
#include "tables/NumberSet.h"

namespace codrovan {

class ReadWriteInfo;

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
enum class ScopeLevel : int8_t {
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
enum class PassingMode : int8_t { None = 0, ByRef = 1, ByVal = 2, ByRefByDefault = 3, ByValByDefault = 4 };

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

inline bool Has(std::u16string_view letters, char16_t letter) {
    return letters.find(letter) != std::u16string_view::npos;
}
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
    bool OptionExplicitOff = false;  // a VB.NET file states Option Explicit Off
    uint8_t OptionBase = 0;
    int32_t OptionStrict = 0, OptionInfer = 0;  // 0 not stated, 1 On, 2 Off
    // Default type of each first letter A to Z from the file's Def statements (DefType::Keyword
    // index + 1, 0 none).
    std::array<uint8_t, 26> DefTypes{};
    FileText Contents;  // the loaded text, CR LF line breaks, no tabs (see FileText: views and Release)
    bool ContentsLoaded = false;
    int32_t CodePage = 0;  // code page the text was decoded with: 0 the ANSI code page, 65001, 1200 ...
    bool Exposed = false, GlobalNameSpace = false, Creatable = false, MultiUse = false;
    std::vector<LibraryReference> LibraryReferences;
    std::vector<ImportEntry> Imports;
    std::vector<int32_t> Requires;    // files this file depends on, each once
    std::vector<int32_t> RequiredBy;  // files that depend on this file, each once
    // Line counters.
    int32_t LLOC = 0, CommentLines = 0, WhitespaceLines = 0, EndOfLineComments = 0, MCOMM = 0;
    int32_t ProcedureCount = 0, CallCount = 0;
    int32_t LivenessState = 0;
    // Metric counters: procedures other than declarations sections, module-level variables and
    // constants, statements, declarative and control statements.
    int32_t PROCS = 0, VARS = 0, CONSTS = 0, STMT = 0, STMTd = 0, STMTc = 0;
    // Version resource and image data of a binary.
    std::u16string FileDescription, FileVersion, OriginalFilename, Comments, InternalName, ProductName,
        ProductVersion, CompanyName, Copyright, Trademarks;
    std::u16string ImageVersion, ImageCompiled, ImageType, ImageBase;
    // The parts of ImageType: kind of executable, subsystem with its version, processor.
    std::u16string ImageKind, ImageSubsystem, ImageMachine;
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

// A text that nearly every record leaves empty, held apart: 8 bytes in the record where a string
// takes 32. A copy of the record copies the text.
class RareText {
  public:
    RareText() = default;
    RareText(std::u16string text) { *this = std::move(text); }        // NOLINT(google-explicit-constructor)
    RareText(std::u16string_view text) { *this = text; }              // NOLINT(google-explicit-constructor)
    RareText(const char16_t* text) { *this = std::u16string(text); }  // NOLINT(google-explicit-constructor)
    RareText(const RareText& other)
        : text_(other.text_ ? std::make_unique<std::u16string>(*other.text_) : nullptr) {}
    RareText& operator=(const RareText& other) {
        if (this != &other) text_ = other.text_ ? std::make_unique<std::u16string>(*other.text_) : nullptr;
        return *this;
    }
    RareText(RareText&&) noexcept = default;
    RareText& operator=(RareText&&) noexcept = default;
    ~RareText() = default;
    // An empty text holds nothing.
    RareText& operator=(std::u16string text) {
        if (text.empty())
            text_.reset();
        else if (text_)
            *text_ = std::move(text);
        else
            text_ = std::make_unique<std::u16string>(std::move(text));
        return *this;
    }
    // Made in its place: most records are given an empty view, and the rest need no string first.
    RareText& operator=(std::u16string_view text) {
        if (text.empty())
            text_.reset();
        else if (text_)
            text_->assign(text);
        else
            text_ = std::make_unique<std::u16string>(text);
        return *this;
    }
    RareText& operator=(const char16_t* text) { return *this = std::u16string(text); }

    const std::u16string& str() const { return text_ ? *text_ : Empty(); }
    operator std::u16string_view() const { return str(); }    // NOLINT(google-explicit-constructor)
    operator const std::u16string&() const { return str(); }  // NOLINT(google-explicit-constructor)
    bool empty() const { return !text_; }
    size_t size() const { return text_ ? text_->size() : 0; }
    friend bool operator==(const RareText& a, std::u16string_view b) { return a.str() == b; }
    friend std::u16string operator+(const RareText& a, std::u16string_view b) {
        return a.str() + std::u16string(b);
    }
    friend std::u16string operator+(std::u16string_view a, const RareText& b) {
        return std::u16string(a) + b.str();
    }

  private:
    static const std::u16string& Empty();
    std::unique_ptr<std::u16string> text_;
};

// A text kept in one block with its length, one byte a unit when every unit is below 256 (as
// nearly every declaration and description of a library is) and two otherwise: 8 bytes in the
// record where a string takes 32, and half the bytes of its characters. Read as a string made from
// the block; a copy copies the block.
class CompactText {
  public:
    CompactText() = default;
    explicit CompactText(std::u16string_view text) { Assign(text); }
    CompactText(const CompactText& other);
    CompactText& operator=(const CompactText& other) {
        if (this != &other) *this = CompactText(other);
        return *this;
    }
    CompactText(CompactText&&) noexcept = default;
    CompactText& operator=(CompactText&&) noexcept = default;
    ~CompactText() = default;

    std::u16string str() const;
    bool empty() const { return !block_; }
    size_t size() const { return block_ ? Header() & ~kWide : 0; }
    // Equal texts make equal blocks (a text is kept wide only when a unit needs it), so the blocks
    // are compared as they lie: a procedure's first rare field is compared with an empty one.
    friend bool operator==(const CompactText& a, const CompactText& b);

  private:
    // The length's top bit marks a text kept in two bytes a unit.
    static constexpr uint32_t kWide = 1u << 31;
    uint32_t Header() const;
    void Assign(std::u16string_view text);
    // The length with its mark, then the units; none for an empty text.
    std::unique_ptr<unsigned char[]> block_;
};

// Module-level identifiers (Ident) and parameters and locals (LocalIdent) share one layout. A large
// analysis holds hundreds of thousands: the flags are bits and the numbers sit together, so that
// the record has no holes.
struct IdentRecord {
    std::u16string Name;
    std::u16string ModifierLetters;
    std::u16string TypeName;  // declared type as written
    RareText TypeChar;        // type-declaration character; a trailing "?" marks a nullable type
    RareText ValueText;       // initializer or constant value as written
    RareText Bounds;          // parenthesised bounds as written
    RareText InferSource;     // VB.NET loop variables: the text their type is inferred from
    // Module-level identifiers: the procedures that read and write it, made after phase 2.
    std::shared_ptr<ReadWriteInfo> RWInfo;
    int32_t FileNr = 0;
    int32_t VBModuleNr = 0;
    int32_t LineNr = 0;     // declaration line
    int32_t ProcNr = 0;     // owning procedure, 0 at module level
    int32_t Direction = 0;  // guessed data-flow direction of a parameter
    // Parameter directions: what the procedure does with the value passed in (0 never reads it)
    // and with the caller's variable (0 never writes it).
    int32_t InputState = 0, OutputState = 0;
    int32_t ReadCount = 0, WriteCount = 0, RealWriteCount = 0;
    int32_t LivenessState = 0;
    int32_t TypeRefKind = 0, TypeRefNr = 0;
    int32_t HandleKind = 0;  // a Windows API handle kind when positive; set by the API-handle analysis
    int32_t VARUSR = 0;      // module-level variables: the logical modules whose code uses it
    ScopeLevel Scope = ScopeLevel::None;
    PassingMode Passing = PassingMode::None;
    int8_t ComVisible = 0;     // fields: 0 not given, 1 ComVisible(True), 2 ComVisible(False)
    int8_t InOut = 0;          // In/Out attribute bits: 1 In, 2 Out
    int8_t DirectiveDead = 0;  // 5 when a comment directive marks the identifier used
    uint8_t Marker = 0;        // scratch byte of passes that set it before use
    bool IsConst : 1 = false;
    bool WithEvents : 1 = false;
    bool IsArray : 1 = false;
    bool IsOptional : 1 = false, IsParamArray : 1 = false;
    bool IsLambdaParam : 1 = false;
    bool FirstInStatement : 1 = false;
    bool ArgumentPassed : 1 = false;  // parameter: some call passes an argument to it
    bool IsDefaultMember : 1 = false;
    bool Tentative : 1 = false;
    bool TypeShared : 1 = false;           // the type was given once for several declarators (Dim a, b As T)
    bool IsForIndex : 1 = false;           // the index variable of a For or For Each loop
    bool IsPassedByRef : 1 = false;        // passed ByRef to some procedure
    bool IsRemoved : 1 = false;            // LocalIdent: the record was left empty when a local was removed
    bool InferenceInProgress : 1 = false;  // its type is being inferred: an initializer naming it gets none
    bool PassedByRefReadOnly : 1 = false;  // some call passes it ByRef to a parameter that only reads it
    bool UsedAsWithObject : 1 = false;     // the object of some With statement
    bool UsedAsEventSource : 1 = false;    // named in a Handles clause or an AddHandler statement
    bool IsForVariable : 1 = false;        // the loop variable of a For statement (IsForIndex: also For Each)
};

// Storage size of the data of a record or module, filled by the type-size calculation (and on
// first request after it). Strings take two bytes per character in memory and one in the ANSI form.
struct TypeSizeInfo {
    int32_t Size = 0;         // bytes, in the Unicode form where strings count
    int32_t AnsiDelta = 0;    // added to Size gives the ANSI form; 0 or negative
    bool IsMinimum = false;   // some part has no known size: Size is a lower bound
    bool IsComputed = false;  // set before the sum, so that a type reaching itself ends
    bool IsUnknown = false;   // no size can be given (interfaces)
};

// One field of a Type or member of an Enum.
struct StructEntry {
    std::u16string Name;
    int32_t LineNr = 0;
    std::u16string Text;  // value text (Enum) or type text (Type, Alias)
    RareText Bounds;      // bounds text
    RareText ModifierLetters;
    int32_t TypeRefKind = 0, TypeRefNr = 0;
    int32_t ReadCount = 0, WriteCount = 0, RealWriteCount = 0;
    int32_t LivenessState = 0;
    bool DuplicateValue = false;            // Enum member whose value an earlier member already has
    std::shared_ptr<ReadWriteInfo> RWInfo;  // made after phase 2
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
    int32_t UseCount = 0;              // references to the record type itself
    bool UsedMark = false;
    std::shared_ptr<ReadWriteInfo> RWInfo;  // uses of the type itself, made after phase 2
    bool PassedToAPI = false, UsedInAPIInterface = false;
    int32_t LivenessState = 0;
    int32_t DirectiveDead = 0;  // 5 when a comment directive marks the record used
    int32_t DeclarationSeen = 0;
    TypeSizeInfo DataSize;
};

// Kind of a value kept in a form binary file (.frx and its kin).
enum class FRXEntryKind : int32_t {
    Data = 0,          // 32-bit length, then the bytes (usually a picture)
    LongText = 1,      // 32-bit length, then the characters
    ShortText = 2,     // one byte length (or FF and a 16-bit length), then the characters
    List = 3,          // 16-bit count, a skipped 16-bit value, then 16-bit length + characters each
    PropertyPages = 4  // 16-bit count, a skipped 16-bit value, then 16-bit length + NUL-ended names
};

// Picture format of a binary value, 0 until the reader has recognised it.
enum class FRXImageType : int32_t {
    None = 0,
    Empty = 1,
    Bitmap = 2,
    Icon = 3,
    Metafile = 4,
    EMF = 5,
    Cursor = 6,
    GIF = 7,
    JPEG = 8
};

// One property value that a form-like file keeps in its binary file.
struct FRXEntryRecord {
    std::u16string Name;    // control name, ".", property name
    int32_t OwnerFile = 0;  // the source file that names the value
    int32_t FRXFile = 0;    // the binary file that holds it
    uint32_t Offset = 0;    // byte offset in the binary file, from 0
    FRXEntryKind Kind = FRXEntryKind::Data;
    FRXImageType ImageType = FRXImageType::None;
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
    // The inner size of a form or user control in its own scale (0 when the file gives none).
    float ScaleWidth = 0, ScaleHeight = 0;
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

// Kind of a property procedure.
enum class PropertyKind : int8_t { None = 0, Get = 1, Let = 2, Set = 3, NetProperty = 4 };

// The parts of a custom event.
enum class CustomEventPart : int8_t {
    None = 0,
    CustomEvent = 8,
    RaiseEvent = 9,
    AddHandler = 10,
    RemoveHandler = 11
};

// Kind of a procedure entry, derived from its flags (never stored).
enum class ProcKind : int32_t {
    Sub = 0,
    PropertyGet = 1,
    PropertyLet = 2,
    PropertySet = 3,
    Property = 4,
    Function = 5,
    Event = 6,
    Declare = 7,
    Declarations = 8,
    DllExport = 9,
    Operator = 10,
};

// Special role of a procedure.
enum class ProcRole : int8_t { None = 0, Constructor = 1, SharedConstructor = 2, Finalizer = 3 };

// Kind of module as users see it.
enum class UnifiedModuleType : int32_t {
    Other = 0,
    Class = 1,
    Module = 2,
    Structure = 3,
    Interface = 4,
    Form = 5,
    OtherForm = 6,
    UserControl = 7,
    Library = 8,
    Namespace = 9,
};

// How a type reference is resolved: by name only, to a logical module, or to a Struct entry.
enum class TypeRefKind : int8_t { ByName = 0, LogModule = 1, Struct = 2 };

// Objects that other subsystems hang on records: the pseudo-source of a library module and the
// control-flow graph of a procedure.
class Lib2Hypertext;
class CodeFlowGraph;

// One physical module: one module declaration in one file, or a library or library type.
struct VBModuleRecord {
    std::u16string Name;  // the last part of a dotted declaration
    int32_t File = 0;
    int32_t FirstLine = 0, LastLine = 0;
    int32_t StartPos = 0, EndPos = 0;  // 1-based text positions: block start, position after the block
    int32_t DeclarationLine = 0;
    int32_t ProcEntryCount = 0;  // Proc entries of the module, declarations section included
    int32_t NameChainFirst = 0, NameChainLast = 0;
    int32_t Namespace = 0;  // Namespace entry of a namespace module
    std::u16string Guid;
    std::u16string LibVersion, ReferencedVersion, LCID;
    std::u16string Description;
    bool ComClass = false;
    int32_t ComVisible = 0;  // 0 none, 1 True, 2 False
    bool GlobalNameSpace = false;
    bool Generated = false;
    bool DesignerGenerated = false;
    int32_t LLOCSum = 0, CommentLinesSum = 0, BlankLinesSum = 0, TrailingCommentsSum = 0;
    int16_t NeedMark = 0;  // working bits of the need report and the code printer
    int32_t LogModule = 0;
    std::u16string ModifierLetters;
    ScopeLevel DeclaredScope = ScopeLevel::None;
    ScopeLevel DefaultScope = ScopeLevel::None;
    std::u16string DefaultMemberName;
    int32_t DefaultMemberProc = 0, DefaultMemberIdent = 0;
    bool IsLibrary = false;
    ModuleKind Kind = ModuleKind::SourceFile;
    std::u16string InheritsText;
    std::u16string ImplementsText;  // comma-separated names as written
    int32_t Parent = 0;             // enclosing physical module; always a smaller number
    std::u16string TypeParams;      // "(Of T, U)" as written; empty when none
    std::shared_ptr<Lib2Hypertext> LibHypertext;
    int32_t StatementCount = 0, DeclarativeStatementCount = 0, ControlStatementCount = 0;
    int32_t InterfaceClassLevel = 0;  // classic classes: 1 ordinary, 2 mixed, 3 interface class
};

// A link from one logical module to another, with counters addressed by index 0 to 6.
struct ModuleLinkRecord {
    int32_t Other = 0;
    int32_t Calls = 0;
    int32_t DataFlow = 0;
    int32_t VariableDataFlow = 0;
    int32_t VariableAccess = 0;
    int32_t FormShow = 0;
    int32_t Instantiations = 0;
    int32_t DataDeclarations = 0;

    int32_t& Counter(int index) {
        switch (index) {
            case 0:
                return Calls;
            case 1:
                return DataFlow;
            case 2:
                return VariableDataFlow;
            case 3:
                return VariableAccess;
            case 4:
                return FormShow;
            case 5:
                return Instantiations;
            default:
                return DataDeclarations;
        }
    }
};

// One type a logical module widens to.
struct WidensToEntry {
    std::u16string TypeName;
    int32_t RefNr = 0;
    TypeRefKind RefKind = TypeRefKind::ByName;
};

// One logical module: the physical declarations of one type merged. Lists keep their count as
// size(); the named count fields of the record are those sizes.
struct LogModuleRecord {
    std::u16string Name;
    int32_t MainVBModule = 0;
    int32_t PartCount = 0;
    ModuleKind Kind = ModuleKind::SourceFile;
    ScopeLevel Scope = ScopeLevel::None;
    std::u16string DefaultMemberName;
    int32_t DefaultMemberProc = 0, DefaultMemberIdent = 0;
    int32_t Liveness = 0;
    std::u16string InheritsText;
    int32_t Parent = 0;
    int32_t BaseModule = 0;
    std::vector<int32_t> InheritedInterfaces;
    int32_t DescendantCount = 0;
    std::vector<int32_t> Descendants;
    std::vector<std::u16string> ImplementsNames;
    std::vector<int32_t> ImplementsModules;  // same positions as ImplementsNames; 0 unresolved
    std::vector<ModuleLinkRecord> Links;
    bool SuppressFinalizeCalled = false;
    bool UsedByExposed = false;
    bool UsedInAPIInterface = false;  // a type of a parameter or return value of an API procedure
    bool IsPartial = false;
    std::u16string ModifierLetters;
    std::u16string Guid;
    VBVersionCode VBVersion = VBVersionCode::None;
    bool IsNet = false, IsCOMLibrary = false, IsDLL = false;
    int32_t SourceState = 0;  // 0 library only, 1 library and source, 2 source only
    bool IsImplemented = false;
    bool IsInstantiated = false;
    bool IsGeneric = false;
    bool DesignerGenerated = false;
    bool HasExtensionMethods = false;
    bool DeclaresExtensionMethods = false;  // one of its procedures is an extension method
    std::vector<int32_t> ProcList, StructList, IdentList, NestedList;
    std::vector<int32_t> WideningOperators;
    std::vector<WidensToEntry> WidensTo;
    TypeSizeInfo DataSize;
    // Metrics.
    int32_t MethodCount = 0, InheritanceDepth = 0, ChildCount = 0, CoupledClassCount = 0,
            ResponseFirstStep = 0;
    int32_t ResponseFull = 0, LCOM1 = 0;
    double LCOM2 = 0, LCOM3 = 0;
    int32_t LCOM4 = 0;
    double TCCi = 0, LCCi = 0, TCCl = 0, LCCl = 0;
    int32_t OutgoingCallCount = 0, NonPrivateMethodCount = 0, InheritedMethodCount = 0;
    int32_t VariableCount = 0, NonPrivateVariableCount = 0, InheritedVariableCount = 0;
    int32_t EventCount = 0, ConstructorCount = 0, TotalComplexity = 0, ConstantCount = 0;
    int32_t StatementCount = 0, DeclarativeStatementCount = 0, ControlStatementCount = 0;
    int32_t PhysicalLineCount = 0, CodeLineCount = 0, CommentLineCount = 0, WhitespaceLineCount = 0;
    int32_t DescendantFill = 0;
    bool Mark = false;

    int32_t InheritedInterfaceCount() const { return static_cast<int32_t>(InheritedInterfaces.size()); }
    int32_t ImplementsCount() const { return static_cast<int32_t>(ImplementsNames.size()); }
    int32_t LinkCount() const { return static_cast<int32_t>(Links.size()); }
    int32_t ProcListCount() const { return static_cast<int32_t>(ProcList.size()); }
    int32_t StructListCount() const { return static_cast<int32_t>(StructList.size()); }
    int32_t IdentListCount() const { return static_cast<int32_t>(IdentList.size()); }
    int32_t NestedListCount() const { return static_cast<int32_t>(NestedList.size()); }
    int32_t WideningOperatorCount() const { return static_cast<int32_t>(WideningOperators.size()); }
    int32_t WidensToCount() const { return static_cast<int32_t>(WidensTo.size()); }
};

// The texts of a procedure's declaration that most procedures leave empty, and the numbers that
// only Declares and DLL exports have. A procedure holds them apart, and only when one is set, so
// that the other procedures (nearly all of a large analysis) do without six strings.
struct ProcRareFields {
    // A type library's members have the two texts (thousands of them a library, which keep them
    // for the whole analysis); the others are rarer still.
    CompactText Description;
    CompactText DeclareText;
    RareText TypeChar;
    RareText TypeParams;
    RareText Alias;
    RareText ImplementsList;
    int32_t DllFileNr = 0;
    int32_t DllExportNr = 0;
    int32_t Ordinal = 0;
    int32_t CharSet = 0;
};

// Owns a procedure's ProcRareFields, made on the first field set; a copy of the procedure copies them.
class ProcRareBox {
  public:
    ProcRareBox() = default;
    ProcRareBox(const ProcRareBox& other)
        : fields_(other.fields_ ? std::make_unique<ProcRareFields>(*other.fields_) : nullptr) {}
    ProcRareBox& operator=(const ProcRareBox& other) {
        if (this != &other)
            fields_ = other.fields_ ? std::make_unique<ProcRareFields>(*other.fields_) : nullptr;
        return *this;
    }
    ProcRareBox(ProcRareBox&&) noexcept = default;
    ProcRareBox& operator=(ProcRareBox&&) noexcept = default;
    ~ProcRareBox() = default;

    // The fields, or all of them empty and zero when none was set.
    const ProcRareFields& Get() const { return fields_ ? *fields_ : Empty(); }
    // Sets one field; an empty or zero value on a procedure without fields makes none.
    template <class Value>
    void Set(Value ProcRareFields::*field, Value value) {
        if (!fields_) {
            if (IsNone(value)) return;
            fields_ = std::make_unique<ProcRareFields>();
        }
        (*fields_).*field = std::move(value);
    }
    bool Held() const { return fields_ != nullptr; }

  private:
    // A compact text is compared by its emptiness: reading it makes a string, and a library's
    // every member sets two. So is a rare text, which holds nothing when empty: compared with an
    // empty one it would meet its one comparison, with a view, in both orders of its operands.
    template <class Value>
    static bool IsNone(const Value& value) {
        if constexpr (std::is_same_v<Value, CompactText> || std::is_same_v<Value, RareText>)
            return value.empty();
        else
            return value == Value{};
    }
    static const ProcRareFields& Empty();
    std::unique_ptr<ProcRareFields> fields_;
};

// One procedure, property procedure, event, Declare, library member, DLL export or
// declarations section.
struct ProcRecord {
    std::u16string Name;  // without its type character
    std::u16string ReturnType;
    std::u16string Modifiers;      // ModifierLetters of the declaration
    std::vector<int32_t> Callees;  // each once, in the order first found
    std::vector<int32_t> Callers;  // ascending
    std::shared_ptr<CodeFlowGraph> CodeFlow;
    ProcRareBox Rare;

    // "!", "#", "$", "%", "&", "@", "^"; empty when none
    const std::u16string& TypeChar() const { return Rare.Get().TypeChar.str(); }
    void SetTypeChar(std::u16string text) { Rare.Set(&ProcRareFields::TypeChar, RareText(std::move(text))); }
    // "(Of ..." as written
    const std::u16string& TypeParams() const { return Rare.Get().TypeParams.str(); }
    void SetTypeParams(std::u16string text) {
        Rare.Set(&ProcRareFields::TypeParams, RareText(std::move(text)));
    }
    std::u16string Description() const { return Rare.Get().Description.str(); }
    void SetDescription(std::u16string_view text) {
        Rare.Set(&ProcRareFields::Description, CompactText(text));
    }
    std::u16string DeclareText() const { return Rare.Get().DeclareText.str(); }
    void SetDeclareText(std::u16string_view text) {
        Rare.Set(&ProcRareFields::DeclareText, CompactText(text));
    }
    const std::u16string& Alias() const { return Rare.Get().Alias.str(); }
    void SetAlias(std::u16string text) { Rare.Set(&ProcRareFields::Alias, RareText(std::move(text))); }
    const std::u16string& ImplementsList() const { return Rare.Get().ImplementsList.str(); }
    void SetImplementsList(std::u16string text) {
        Rare.Set(&ProcRareFields::ImplementsList, RareText(std::move(text)));
    }
    int32_t DllFileNr() const { return Rare.Get().DllFileNr; }
    void SetDllFileNr(int32_t nr) { Rare.Set(&ProcRareFields::DllFileNr, nr); }
    int32_t DllExportNr() const { return Rare.Get().DllExportNr; }
    void SetDllExportNr(int32_t nr) { Rare.Set(&ProcRareFields::DllExportNr, nr); }
    int32_t Ordinal() const { return Rare.Get().Ordinal; }
    void SetOrdinal(int32_t ordinal) { Rare.Set(&ProcRareFields::Ordinal, ordinal); }
    // 0 Ansi or none, 1 Unicode, 2 Auto, 3 exact spelling
    int32_t CharSet() const { return Rare.Get().CharSet; }
    void SetCharSet(int32_t charSet) { Rare.Set(&ProcRareFields::CharSet, charSet); }

    int32_t FileNr = 0;
    int32_t VBModuleNr = 0;
    int32_t LogModuleNr = 0;
    int32_t PartnerNr = 0;
    int32_t AccessorLine = 0;
    int32_t MemberId = 0;
    int32_t ReturnRefNr = 0;
    int32_t DeclLine = 0, DeclPos = 0, StartPos = 0, EndPos = 0;
    int32_t LineCount = 0, LLOC = 0, CommentLines = 0, BlankLines = 0, TrailingComments = 0, MCOMM = 0;
    int32_t CC = 0;
    int32_t IFIN = 0, IFOUT = 0, DataUses = 0, GlobalDataUses = 0, ParamDataUses = 0;
    int32_t STMT = 0, STMTd = 0, STMTc = 0;
    int32_t CallerCount = 0;
    int32_t FirstParamNr = 0, LastParamNr = 0, ParamCount = 0;
    int32_t FirstLocalNr = 0, LastLocalNr = 0;
    int32_t FirstLine = 0, LastLine = 0;
    int32_t PartialImplementorNr = 0;
    int32_t HandledEventNr = 0;
    int32_t HandlesCount = 0;
    int32_t ReturnCount = 0, FirstReturnLine = 0;
    int32_t DCALLT = 0, SCALLT = 0, LLOCt = 0;
    int32_t CC2Extra = 0, CC3Extra = 0;
    int32_t FirstXRefNr = 0, LastXRefNr = 0;
    int32_t HandleKind = 0;
    // The kinds are a byte each, beside the other bytes: a record of four-byte numbers has no hole.
    ::codrovan::PropertyKind PropertyKind = ::codrovan::PropertyKind::None;
    ProcRole Role = ProcRole::None;
    TypeRefKind ReturnRefKind = TypeRefKind::ByName;
    ScopeLevel Scope = ScopeLevel::None;
    ::codrovan::CustomEventPart CustomEventPart = ::codrovan::CustomEventPart::None;
    uint8_t DCOND = 0, DLOOP = 0;
    int8_t Dead = 0;  // LivenessState
    int8_t DirectiveDead = 0;
    int8_t HandlerKind = 0;    // 0 none, 1 by name only, 2 of a known event, a Handles clause or the host
    int8_t ErrorHandling = 0;  // 0 none, 1 Resume Next, 2 Try, 3 GoTo label, 4 Try with Catch

    bool IsFunction : 1 = false;
    bool IsDeclarations : 1 = false;
    bool IsDeclare : 1 = false;
    bool IsDllImport : 1 = false;
    bool IsDllExport : 1 = false;
    bool IsPtrSafe : 1 = false;
    bool HasMemberId : 1 = false;
    bool IsOverridable : 1 = false, HasDerivedClasses : 1 = false, IsOverridden : 1 = false,
                         IsOverloaded : 1 = false;
    bool HasNamesake : 1 = false, IsExtensionTarget : 1 = false;
    bool CallersCached : 1 = false;
    bool CalledAtModuleLevel : 1 = false;
    bool IsUndeclaredExport : 1 = false;
    bool CallsBaseFinalize : 1 = false, CallsOtherConstructor : 1 = false;
    bool CallTreeMark : 1 = false, VisitMark : 1 = false;
    bool IsEventHandler : 1 = false;
    bool IsHostCalled : 1 = false;
    bool IsEvent : 1 = false;
    bool IsImplementation : 1 = false;
    bool IsOperator : 1 = false;
    bool IsExtensionMethod : 1 = false;
    bool ReturnValueSet : 1 = false, ReturnValueUsed : 1 = false;
    bool IsAddressTaken : 1 = false, IsCallback : 1 = false, HasLambda : 1 = false;
    bool NamesOwnInstance : 1 = false;  // its code names Me, MyClass or MyBase (phase 2)

    int32_t CalleeCount() const { return static_cast<int32_t>(Callees.size()); }
};

// ---------------------------------------------------------------------------------------------
// Tables

// Raises error 9 "Subscript out of range" for a record number outside a table.
[[noreturn]] void RaiseSubscriptOutOfRange(const char* table);

template <class Record>
class Table {
  public:
    // name: the table's name in error messages ("Proc", "File" ...).
    Table(const char* name, int32_t startRoom)
        : name_(name), startRoom_(startRoom), blockShift_(BlockShiftFor(startRoom)) {
        Reset();
    }
    virtual ~Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Number of entries in use; entries are 1 to Count().
    int32_t Count() const { return size_ - 1; }
    // Records that fit before the storage must grow.
    int32_t Capacity() const {
        size_t room = 0;
        for (const auto& block : blocks_) room += block.capacity();
        return static_cast<int32_t>(room) - 1;
    }
    int32_t StartRoom() const { return startRoom_; }

    // Entry nr, 0 to Count(); any other number raises error 9. Always inlined: every step of the
    // analysis reads its records through it, and a call where the compiler declined cost more
    // than the check and the two loads it holds.
    [[gnu::always_inline]] Record& operator[](int32_t nr) {
        if (static_cast<uint32_t>(nr) > static_cast<uint32_t>(Count())) [[unlikely]]
            RaiseSubscriptOutOfRange(name_);
        return At(nr);
    }
    [[gnu::always_inline]] const Record& operator[](int32_t nr) const {
        if (static_cast<uint32_t>(nr) > static_cast<uint32_t>(Count())) [[unlikely]]
            RaiseSubscriptOutOfRange(name_);
        return At(nr);
    }
    // The entry of number Count() (entry 0 in an empty table); needs no check.
    Record& Last() { return blocks_.back().back(); }
    const Record& Last() const { return blocks_.back().back(); }
    bool IsValid(int32_t nr) const { return nr >= 1 && nr <= Count(); }

    // Appends a record and returns its number.
    int32_t Append(Record record) {
        Room().push_back(std::move(record));
        ++size_;
        Appended(Count());
        return Count();
    }
    // Appends an empty record (made in place) and returns its number.
    int32_t Append() {
        Room().emplace_back();
        ++size_;
        Appended(Count());
        return Count();
    }
    // Appends a record made in place and filled there before the table's hook sees it, and returns
    // its number: a large record built apart and passed in is moved twice on its way.
    template <class Fill>
    int32_t AppendFilled(Fill&& fill) {
        Record& record = Room().emplace_back();
        ++size_;
        fill(record);
        Appended(Count());
        return Count();
    }
    // Removes the last entries so that Count() becomes count.
    void Truncate(int32_t count) {
        if (count < 0 || count >= Count()) return;
        const size_t keep = static_cast<size_t>(count) + 1;  // entry 0 included
        const size_t blocksKept = ((keep - 1) >> blockShift_) + 1;
        blocks_.resize(blocksKept);
        blocks_.back().resize(keep - ((blocksKept - 1) << blockShift_));
        size_ = static_cast<int32_t>(keep);
    }

    // Empties the table to its start room; entry 0 is a fresh record again.
    virtual void Reset() {
        std::vector<Record> first;
        first.reserve(static_cast<size_t>(startRoom_) + 1);
        first.emplace_back();
        blocks_.clear();
        blocks_.push_back(std::move(first));
        size_ = 1;
    }

    // Iteration over the entries 1 to Count(), in number order.
    template <class Owner, class Value>
    class Iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::remove_const_t<Value>;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iterator() = default;
        Iterator(Owner* table, int32_t nr) : table_(table), nr_(nr) {}
        // A mutable iterator converts to a read-only one.
        operator Iterator<const Owner, const Value>() const { return {table_, nr_}; }

        reference operator*() const { return table_->At(nr_); }
        pointer operator->() const { return &table_->At(nr_); }
        reference operator[](difference_type n) const { return table_->At(nr_ + static_cast<int32_t>(n)); }
        Iterator& operator++() {
            ++nr_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++nr_;
            return old;
        }
        Iterator& operator--() {
            --nr_;
            return *this;
        }
        Iterator operator--(int) {
            Iterator old = *this;
            --nr_;
            return old;
        }
        Iterator& operator+=(difference_type n) {
            nr_ += static_cast<int32_t>(n);
            return *this;
        }
        Iterator& operator-=(difference_type n) {
            nr_ -= static_cast<int32_t>(n);
            return *this;
        }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.nr_ - b.nr_; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.nr_ == b.nr_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.nr_ <=> b.nr_; }

      private:
        Owner* table_ = nullptr;
        int32_t nr_ = 0;
    };
    using iterator = Iterator<Table, Record>;
    using const_iterator = Iterator<const Table, const Record>;
    iterator begin() { return {this, 1}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 1}; }
    const_iterator end() const { return {this, size_}; }

  protected:
    // Called after each append with the new count.
    virtual void Appended(int32_t /*count*/) {}

  private:
    // Entries per block: a power of two that holds the start room and about 16 KB at least.
    static int BlockShiftFor(int32_t startRoom) {
        const size_t wanted = std::max<size_t>(static_cast<size_t>(startRoom) + 1,
                                               (16384 + sizeof(Record) - 1) / sizeof(Record));
        int shift = 0;
        while ((size_t{1} << shift) < wanted) ++shift;
        return shift;
    }
    // The block that takes the next record, with room for it.
    std::vector<Record>& Room() {
        std::vector<Record>* block = &blocks_.back();
        if (block->size() == block->capacity()) {
            const size_t blockSize = size_t{1} << blockShift_;
            if (block->size() < blockSize) {
                // The first block doubles up to a block's size, so that a small table stays small.
                block->reserve(std::min(blockSize, block->capacity() * 2));
            } else {
                std::vector<Record> next;
                next.reserve(blockSize);
                blocks_.push_back(std::move(next));
                block = &blocks_.back();
            }
        }
        return *block;
    }
    Record& At(int32_t nr) {
        const auto index = static_cast<size_t>(nr);
        return blocks_[index >> blockShift_][index & ((size_t{1} << blockShift_) - 1)];
    }
    const Record& At(int32_t nr) const {
        const auto index = static_cast<size_t>(nr);
        return blocks_[index >> blockShift_][index & ((size_t{1} << blockShift_) - 1)];
    }

    // Entry n is at place n of the blocks laid end to end. The first block doubles up to a block's
    // size; each growth after that adds a block of its own, so that a large table is never copied
    // (a copy held the old and the new room at once, and a freed copy left the heap fragmented)
    // and never keeps more than one block unused.
    std::vector<std::vector<Record>> blocks_;
    int32_t size_ = 0;  // entries, entry 0 included
    const char* name_;
    int32_t startRoom_;
    int blockShift_;
};

// The File table with its indexes: full paths (compared without regard to case) and module names.
class FileTable : public Table<FileRecord> {
  public:
    static constexpr int32_t kMaxFiles = 32767;
    // The most bytes of file contents one analysis reads: each file is capped, and so is the
    // whole input, whose text is kept through the analysis (twice its bytes, as UTF-16).
    static constexpr int64_t kMaxContentBytes = int64_t{128} << 20;
    FileTable() : Table<FileRecord>("File", 500) {}
    void Reset() override;

    // Lower-cased full path → file number.
    std::unordered_map<std::u16string, int32_t> PathIndex;
    // Lower-cased file name (the last part of the path) → file numbers in ascending order.
    std::unordered_map<std::u16string, std::vector<int32_t>> FileNameIndex;
    // Lower-cased module name → file numbers in ascending order.
    std::unordered_map<std::u16string, std::vector<int32_t>> ModuleNameIndex;
    // Dependency pairs (file a << 16 | file b) already recorded: hundreds of thousands on a large
    // solution, one flat array instead of a node apiece.
    NumberSet DependencyPairs;
    // The bytes of the contents loaded so far (LoadFileContents), up to kMaxContentBytes.
    int64_t ContentBytes = 0;
};

// The FRXEntry table: the values that forms keep in their binary files.
class FRXEntryTable : public Table<FRXEntryRecord> {
  public:
    FRXEntryTable() : Table<FRXEntryRecord>("FRXEntry", 0) {}
};

class ProjTable : public Table<ProjRecord> {
  public:
    static constexpr int32_t kMaxProjs = 32767;
    ProjTable() : Table<ProjRecord>("Proj", 0) {}
};

class IdentTable : public Table<IdentRecord> {
  public:
    IdentTable(const char* name, int32_t startRoom) : Table<IdentRecord>(name, startRoom) {}
};

class StructTable : public Table<StructRecord> {
  public:
    StructTable() : Table<StructRecord>("Struct", 1024) {}
};

class CtrlTable : public Table<CtrlRecord> {
  public:
    CtrlTable() : Table<CtrlRecord>("Ctrl", 0) {}
};

// Physical modules, with the physical modules of each file.
class VBModuleTable : public Table<VBModuleRecord> {
  public:
    VBModuleTable() : Table<VBModuleRecord>("VBModule", 256) {}
    void Reset() override {
        Table<VBModuleRecord>::Reset();
        ModulesOfFile.clear();
    }

    // File number → its physical modules in ascending order (by the File given when appended).
    std::unordered_map<int32_t, std::vector<int32_t>> ModulesOfFile;

  protected:
    void Appended(int32_t count) override { ModulesOfFile[Last().File].push_back(count); }
};

// Logical modules. Entry 0 stands for code outside every module: only its member lists and
// links receive entries.
class LogModuleTable : public Table<LogModuleRecord> {
  public:
    LogModuleTable() : Table<LogModuleRecord>("LogModule", 0) {}
    void Reset() override {
        Table<LogModuleRecord>::Reset();
        QualifiedNameParts.clear();
        QualifiedNameOfVBModule.clear();
        QualifiedNameIndex.clear();
        QualifiedNameSteps = 0;
    }

    // Qualified names of physical modules as numbers, so that names whose length grows with the
    // nesting are never built: the number of a dotted name is that of its last part, each part
    // numbered within the name before it ("<number of the name before>:<lower-case part>").
    std::unordered_map<std::u16string, int32_t> QualifiedNameParts;
    std::vector<int32_t> QualifiedNameOfVBModule;  // by physical module; 0: not numbered yet
    // Qualified-name number → the logical modules created under it, ascending; lets the search
    // for the module that a partial declaration continues skip unrelated modules.
    std::unordered_map<int32_t, std::vector<int32_t>> QualifiedNameIndex;
    // Parts numbered since the table was emptied: the work of numbering, which tests bound.
    int64_t QualifiedNameSteps = 0;
};

class ProcTable : public Table<ProcRecord> {
  public:
    ProcTable() : Table<ProcRecord>("Proc", 1000) {}
    void Reset() override {
        Table<ProcRecord>::Reset();
        procsOfFile_.clear();
        indexedCount_ = -1;
    }

    // The procedures of a file in ascending order. The index is made on the first question after
    // the table grew; phase 1 gives a new procedure its file right after appending it.
    const std::vector<int32_t>& ProcsOfFile(int32_t fileNr) const;

  private:
    mutable std::unordered_map<int32_t, std::vector<int32_t>> procsOfFile_;
    mutable int32_t indexedCount_ = -1;
};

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
    // Counted at the end of the analysis for the metrics.
    int32_t FormCount = 0, StandardModuleCount = 0, ProcedureCallCount = 0;
    // The sums of STMT, STMTd and STMTc over the whole File table.
    struct StatementSums {
        int32_t STMT = 0, STMTd = 0, STMTc = 0;
    } StatementTotals;
    // A metrics database was saved (not a temporary one) and where.
    bool MetricsSaved = false;
    std::u16string LastDatabase;

    void Reset() { *this = AnalysisTotals(); }
};

// The tables of one analysis. The analysis context (tables/AnalysisContext.h) is made of them
// and of the state of the stages above; the accessors below answer from the current one. They are
// inline: nearly every step of the analysis reads a table through them.
class AnalysisTables {
  public:
    FileTable Files;
    ProjTable Projs;
    IdentTable Idents{"Ident", 100};             // module-level identifiers
    IdentTable LocalIdents{"LocalIdent", 1000};  // parameters and locals
    StructTable Structs;
    CtrlTable Ctrls;
    FRXEntryTable FRXEntries;
    VBModuleTable VBModules;
    LogModuleTable LogModules;
    ProcTable Procs;
    AnalysisTotals Totals;

    // The current tables; a context is made on first use.
    static AnalysisTables& Current() {
        if (current_ != nullptr) [[likely]]
            return *current_;
        return MakeCurrent();
    }

  protected:
    AnalysisTables() = default;
    ~AnalysisTables() = default;
    AnalysisTables(const AnalysisTables&) = delete;
    AnalysisTables& operator=(const AnalysisTables&) = delete;

  private:
    friend class AnalysisContext;
    friend class FreshAnalysisContext;
    static AnalysisTables& MakeCurrent();
    // The tables of the current analysis context (always part of one).
    static inline AnalysisTables* current_ = nullptr;
};

inline FileTable& Files() {
    return AnalysisTables::Current().Files;
}
inline ProjTable& Projs() {
    return AnalysisTables::Current().Projs;
}
inline IdentTable& Idents() {
    return AnalysisTables::Current().Idents;
}
inline IdentTable& LocalIdents() {
    return AnalysisTables::Current().LocalIdents;
}
inline StructTable& Structs() {
    return AnalysisTables::Current().Structs;
}
inline CtrlTable& Ctrls() {
    return AnalysisTables::Current().Ctrls;
}
inline FRXEntryTable& FRXEntries() {
    return AnalysisTables::Current().FRXEntries;
}
inline VBModuleTable& VBModules() {
    return AnalysisTables::Current().VBModules;
}
inline LogModuleTable& LogModules() {
    return AnalysisTables::Current().LogModules;
}
inline ProcTable& Procs() {
    return AnalysisTables::Current().Procs;
}
inline AnalysisTotals& Totals() {
    return AnalysisTables::Current().Totals;
}

}  // namespace codrovan
