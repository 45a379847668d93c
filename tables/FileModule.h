#pragma once
// Operations over the File table: adding and finding files, kinds, versions, membership in
// projects, dependencies, names for display and loading a file's text.
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RegularFile.h"
#include "tables/FileText.h"
#include "tables/Tables.h"
#include "vbruntime/StringList.h"

namespace codrovan {

// Where the comment header of a library file goes: the code view's hypertext builder implements
// it, so the tables need not know the builder.
class LibraryHeaderWriter {
  public:
    virtual ~LibraryHeaderWriter() = default;
    // Each CR LF-separated part of the text as a comment line.
    virtual void AddCommentLine(std::u16string_view text) = 0;
    virtual void AddNewLine() = 0;
};

}  // namespace codrovan

namespace codrovan::FileModule {

// Adds a file of a kind and returns its number. With replaceNr above 0 that entry is cleared and
// takes the path and the kind; otherwise a file with the same path (letter case ignored) is
// returned unchanged, or a new entry is appended. Sets the kind-dependent flags and the missing
// flag. Beyond 32767 files shows "Too many files to analyze. Max=32767." CR LF "Adding file: " +
// path in a message box with the critical icon and raises error 9 (source "AddFile") with that text.
int32_t AddFile(std::u16string_view path, FileKind kind, int32_t replaceNr = 0);

// With byPath the file whose full path equals the text without regard to case; otherwise the
// first file whose module name equals it without regard to case. With projNr above 0 only a file
// of that project counts. 0 when none.
int32_t FindFile(std::u16string_view text, bool byPath, int32_t projNr = 0);
// The first file whose name (the last part of its path) equals name without regard to case; 0 none.
int32_t FindFileByName(std::u16string_view name);

// The file whose DependentUpon setting names the file (a code-behind file of a XAML page, a
// designer file of a form); 0 when none.
int32_t FindDependentUponFile(int32_t fileNr);

// Sets a file's module name and keeps the name index of FindFile in step. Module names are
// written through here, never directly into the record.
void SetModuleName(int32_t fileNr, std::u16string_view name);

// Appends an imported namespace (with its alias, which may be empty) to the file's Imports.
void AddImport(int32_t fileNr, std::u16string_view nameSpace, std::u16string_view alias);

// Records that file a depends on file b: b joins a's Requires and a joins b's RequiredBy, each
// once. Nothing when a equals b or either is 0.
void AddDependency(int32_t a, int32_t b);
// True when b is in a's list of files it depends on.
bool DependsOn(int32_t a, int32_t b);
// The number of files of the project that depend on the file.
int32_t CountDependentsInDazavaz(int32_t fileNr, int32_t projNr);

// Kinds and names.
FileKind GetFileKindByExtension(std::u16string_view path, VBVersionCode version);
// The kind's name ("Unanalyzed File" ... "XAML File"), or its plural.
std::u16string GetFileKindName(FileKind kind, bool plural);
// The type name of a file for display: "Form", "MDI Form", "MDI Child", a designer or library
// type (unless byKind), "Object", or the kind name; plural when asked.
std::u16string GetFileTypeName(int32_t fileNr, bool plural, bool byKind);
// The base class of a designer file: "Form", "MDIForm", "UserControl", "UserDocument",
// "PropertyPage", "Class", the designer type, or "UserForm".
std::u16string GetBaseClassName(int32_t fileNr);

// Tests.
bool IsCodeKind(FileKind kind);  // 2 Module to 10 Class, and 28 Object
bool IsAnalyzable(int32_t fileNr);
bool IsViewableAsText(int32_t fileNr);
bool IsObjectModule(int32_t fileNr);
bool IsDazavazFile(int32_t fileNr);
bool IsHTMLFile(int32_t fileNr);
bool IsPictureFile(int32_t fileNr);
bool HasReferences(int32_t fileNr);
bool HasReferenceToLibID(int32_t fileNr, std::u16string_view libID);
bool HasReferenceToLibName(int32_t fileNr, std::u16string_view name);
bool HasOptionExplicit(int32_t fileNr);
bool IsResizable(int32_t fileNr);
bool IsInClassicDazavaz(int32_t fileNr);
// Instancing of a classic class: 1 Private, 2 PublicNotCreatable, 3 SingleUse,
// 4 GlobalSingleUse, 5 MultiUse, 6 GlobalMultiUse.
int32_t GetInstancing(int32_t fileNr);

// Projects and versions.
int32_t GetProjNr(int32_t fileNr);
VBVersionCode GetVBVersion(int32_t fileNr);
// The project's version when the file's default version (0 non-code, 6 classic code, 15 ".vb"
// code) is of the same family (classic or .NET), else the file's default version.
VBVersionCode GetVBVersionForDazavaz(std::u16string_view path, VBVersionCode projVersion);
// The version of a project (kind 0), file (1), physical module (2, its file's) or procedure (3,
// its file's); None for any other kind.
VBVersionCode GetItemVBVersion(int32_t kind, int32_t nr);
// The file's Option Infer when stated, else its project's.
int32_t GetOptionInfer(int32_t fileNr);
bool IsInDazavaz(int32_t fileNr, int32_t projNr);
bool IsInSameDazavaz(int32_t a, int32_t b);

// Names.
std::u16string GetDisplayName(int32_t fileNr);
std::u16string GetShortName(int32_t fileNr);
void SetShortNames();
std::u16string GetLongDisplayName(int32_t fileNr);
std::u16string GetNameAndFilename(int32_t fileNr);
// A library path whose last part is a number without extension and that does not exist loses
// that last part; other paths are returned unchanged.
std::u16string StripResourceNumber(std::u16string_view path);
// All file numbers sorted by full path (byPath) or display name, without regard to case and
// then binary.
std::vector<int32_t> GetSortedFileNrs(bool byPath);

// Contents and attributes.
// Loads the file's text once into Contents and normalises it; False when it cannot be read, with
// the system's description of the failure in `failure` when given (the caller reports it). Text
// prepared for the file and offered (OfferPreparedContents) is taken instead of reading it again
// when it was prepared for the file as it is now; an exception of its preparation is thrown here.
[[nodiscard]] bool LoadFileContents(int32_t fileNr, std::u16string* failure = nullptr);
// Lets go the wide copies of every compact loaded text (see FileText): called where no view
// into a text is held, so that the texts a step read do not stay twice their size.
void ReleaseWideTexts();

// What loading a file's text needs of its record: the path and how the text is normalised; for
// VB.NET code, the version its logical lines are cut for (0: not cut); the code page of a text
// without a byte-order mark (the option DefaultCodepage; 0: the system's ANSI code page).
struct ContentsRequest {
    std::u16string Path;
    bool HasCode = false;
    bool Net = false;
    int32_t LinesVersion = 0;
    int32_t DefaultCodePage = 0;
    // The file's bytes as the analysis read them before (TakeReadBytes): the preparation takes
    // them instead of reading the file again. Shared by the copies of the request and taken by
    // its one preparation; no part of what the request asks for.
    std::shared_ptr<RegularFile::Bytes> ReadBefore;
    bool operator==(const ContentsRequest& other) const {
        return Path == other.Path && HasCode == other.HasCode && Net == other.Net &&
               LinesVersion == other.LinesVersion && DefaultCodePage == other.DefaultCodePage;
    }
};

// The logical lines of a prepared text as the VB.NET reader's line loop reads them, cut by a
// worker beside the text (the reader cuts and reads them: the tables only carry them). Line k
// begins where line k - 1 ends (NextPos), the first at 1.
struct PreparedLines {
    struct Line {
        int32_t NextPos = 0;       // where the next logical line begins; 0 at the end of the text
        int32_t Physical = 0;      // the physical lines it spans
        int32_t CommentStart = 0;  // where the comment of the trimmed line begins; 0 none
        uint32_t From = 0;         // the joined line: Size units from From of the text (or of Joined)
        uint32_t Size = 0;
        bool InJoined = false;
        // What the reader's dispatch asks of the line's code, answered by the worker in the
        // reader's own packing; 0 when the worker left it to the reader.
        uint64_t Facts = 0;
    };
    int32_t Version = 0;  // the version they were cut for
    size_t TextSize = 0;  // the length of the text they were cut from
    std::vector<Line> Lines;
    std::u16string Joined;  // the lines that are no piece of the text (several physical lines)
};

// The code lines of a prepared source text as the comment detector keeps them, trimmed, without
// their comments and hashed by a worker beside the text (the detector makes and reads them: the
// tables only carry them). A line's units are those of the text at At, or, when it holds a tab,
// the next ones of Untabbed (its tabs made blanks).
struct PreparedCodeLines {
    static constexpr uint32_t kUntabbed = 1u << 31;  // in Size: the units are in Untabbed
    struct Line {
        uint32_t At = 0;  // where the line begins in the text
        uint32_t Size = 0;
        uint32_t Hash = 0;
    };
    int32_t Version = 0;  // the version whose comments they were cut without
    size_t TextSize = 0;  // the length of the text they were cut from
    std::vector<Line> Lines;
    std::u16string Untabbed;
};

// What a worker that prepares texts keeps from one file to the next: the normalised bytes, the
// lines and units of a cut as they grow, and the cutters' own buffers. The workers share the heap
// with the analysis's thread, and while a worker's allocation holds the heap's lock every
// allocation of the loop waits, asleep, for it: with the room kept, a file's preparation takes
// the heap once for each part it hands over instead of at every growth and for every buffer. What
// a very large file made it grow to is let go after that file (Trim), so that a worker keeps no
// more than a common file's.
struct PrepareRoom {
    std::string normalized;
    std::vector<PreparedLines::Line> lines;
    std::vector<PreparedCodeLines::Line> codeLines;
    std::u16string joined, raw, other, wide, untabbed;
    // A cut grows in lines (or codeLines) and joined, which it begins empty; it hands them over
    // at their size, the code lines' joined units as their untabbed ones.
    void BeginCut() {
        lines.clear();
        codeLines.clear();
        joined.clear();
    }
    void HandOver(PreparedLines& cut) const {
        cut.Lines.assign(lines.begin(), lines.end());
        cut.Joined.assign(joined);
    }
    void HandOver(PreparedCodeLines& cut) const {
        cut.Lines.assign(codeLines.begin(), codeLines.end());
        cut.Untabbed.assign(joined);
    }
    // Lets go of what is beyond the room a common file needs.
    void Trim();
};

// A file's text read, decoded and normalised away from the tables, by a worker of the phase-1
// loop, for the LoadFileContents of the reader of the file.
struct PreparedContents {
    ContentsRequest Request;
    // False when the file was not read here (not a regular file, its size unknown or past the cap
    // of the whole input, a read failure): LoadFileContents then reads it and names the failure.
    bool Read = false;
    int64_t Size = 0;       // the size the cap of the whole input is checked with
    int64_t ByteCount = 0;  // the bytes read
    FileText Text;
    int Encoding = 0;
    std::string Head;  // the first kHeadBytes bytes read, for the reader's look at the file's start
    static constexpr size_t kHeadBytes = 256;
    // The text's logical lines when the request asks for them and the worker could cut them.
    std::optional<PreparedLines> Lines;
    // The code lines of a classic text for the comment detector, when the worker cut them.
    std::optional<PreparedCodeLines> CodeLines;
    // The exception the preparation ended with: the file's LoadFileContents throws it.
    std::exception_ptr Failure;
};

// The request of file fileNr as its record stands.
ContentsRequest ContentsRequestOf(int32_t fileNr);
// The bytes of file fileNr as the analysis read them before phase 1 came to it (the framework's
// selection reads every source for its words), kept for the file's one preparation: taken once,
// null when none are kept. DropReadBytes lets go of those nobody took.
void KeepReadBytes(int32_t fileNr, RegularFile::Bytes bytes);
std::shared_ptr<RegularFile::Bytes> TakeReadBytes(int32_t fileNr);
void DropReadBytes();
// Reads, decodes and normalises the file the request names; touches no table and no state of the
// analysis, so any thread may call it. Exceptions pass on.
PreparedContents PrepareContents(const ContentsRequest& request);
// The same, normalising in the room a worker keeps.
PreparedContents PrepareContents(const ContentsRequest& request, PrepareRoom& room);
// Offers the prepared text of file fileNr to its next LoadFileContents, replacing an earlier
// offer; WithdrawPreparedContents drops an offer nobody took.
void OfferPreparedContents(int32_t fileNr, PreparedContents prepared);
void WithdrawPreparedContents();
// The logical lines prepared with the text the last LoadFileContents of file fileNr took from an
// offer, once; nothing when that load read the file itself or no lines were cut. Withdrawing the
// offer drops them.
std::optional<PreparedLines> TakePreparedLines(int32_t fileNr);
// The code lines prepared with the text the load of file fileNr took from an offer, once; they
// are kept from that load to the end of the analysis or until taken (the comment detector takes
// them at the start of phase 2). Nothing when the load read the file itself.
std::optional<PreparedCodeLines> TakePreparedCodeLines(int32_t fileNr);
// Whether file fileNr is a regular file, as Filename::FileExists answers for its path: yes when
// its text was prepared and is on offer.
bool SourceFileExists(int32_t fileNr);
// The first maxBytes bytes of file fileNr, as ExtFileread::ReadFileBytes reads them: from the
// bytes its prepared text was read from when they are on offer.
std::vector<uint8_t> SourceFileHead(int32_t fileNr, size_t maxBytes);
// Reads the file's date and size.
void ReadFileAttributes(int32_t fileNr);

// Records that the file depends on every file that holds a part of the logical module.
void AddLogModuleDependency(int32_t fileNr, int32_t logModuleNr);
// The file's stored procedure count when above 0, else its Proc entries that are no
// declarations sections.
int32_t CountProcs(int32_t fileNr);
// Some procedure of the file has a body.
bool HasProcsWithBody(int32_t fileNr);
// HasProcsWithBody of every file at once (indexed by file number, entry 0 unused), in one pass over
// the procedures: asking it file by file walks the procedures once a file.
std::vector<bool> FilesWithProcsWithBody();
// The file holds more than one physical module.
bool HasSeveralModules(int32_t fileNr);

// The form has an Icon property of its own.
bool HasIcon(int32_t fileNr);
// The file or its project imports the namespace (letter case ignored).
bool IsImported(int32_t fileNr, std::u16string_view nameSpace);
// VB.NET code that states Option Strict neither in the file nor in its project.
bool IsOptionStrictMissing(int32_t fileNr);

// The logical source line (continuation lines joined) that holds the physical line of the file;
// empty beyond the file's text. The source parser's line routines answer it through the views'
// services.
std::u16string GetLogicalLineAt(int32_t fileNr, int32_t lineNr);

// Every file's full path with its number as data, sorted by folder, then name (folders and names
// compared without regard to case, ties in character-code order).
StringList<int32_t> GetFilesByFolder();
// Every file's full path with its number as data, in folder order: a folder's files come before
// its subfolders, subfolders in name order; paths without a folder come last.
StringList<int32_t> GetFilesSortedByPath();

// These operations come with the tables and services they read (form binaries, VB text
// routines): IsVBRuntimeFile, GetSortedFileList, AddLibraryHeader.

// The comment header of a library file: its name, the texts of its version resource and its image
// data, each line only when its value is not empty, then an empty line.
void AddLibraryHeader(int32_t fileNr, LibraryHeaderWriter& builder);

}  // namespace codrovan::FileModule
