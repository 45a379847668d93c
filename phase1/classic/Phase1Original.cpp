#include "phase1/classic/Phase1Original.h"

#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "phase1/ANALYSIS2.h"
#include "phase1/KeptLineFacts.h"
#include "phase1/text/HardCodedPath.h"
#include "phase1/text/LineFacts.h"
#include "phase1/text/NestingLimits.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "platform/CodePage.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/FileModule.h"
#include "tables/modPhysModule.h"
#include "tables/rules/ProblemStore.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/Filename.h"
#include "vbruntime/Fileread.h"
#include "vbruntime/TextView.h"
#include "vbruntime/UnitSearch.h"

namespace codrovan {
namespace {

constexpr int32_t kPhase1 = 1;

bool StartsWithBytes(const std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> signature) {
    if (bytes.size() < signature.size()) return false;
    size_t i = 0;
    for (uint8_t b : signature)
        if (bytes[i++] != b) return false;
    return true;
}

// The name of the top object of a form saved in binary form: a length byte at offset 14 and the
// name in the ANSI code page after it; cut to the bytes that are there.
std::u16string BinaryFormName(const std::vector<uint8_t>& bytes) {
    if (bytes.size() <= 14) return {};
    size_t length = bytes[14];
    if (15 + length > bytes.size()) length = bytes.size() - 15;
    std::string name(reinterpret_cast<const char*>(bytes.data()) + 15, length);
    return CodePage::Decode(name, 0);
}

// The value of an attribute counts as true when its leading number is not 0 or when it is "true".
bool IsTrueValue(std::u16string_view value) {
    if (TextView::EqualsNoCase(value, u"true")) return true;
    size_t i = TextView::SkipBlanks(value, 0);
    if (i < value.size() && (value[i] == u'-' || value[i] == u'+')) ++i;
    for (; i < value.size(); ++i) {
        char16_t c = value[i];
        if (c >= u'1' && c <= u'9') return true;
        if (c != u'0' && c != u'.') break;
    }
    return false;
}

// The answers a cut line carries in its Facts: that it is taken from the cut at all, that the
// comment search was made (with the comment start in the line's CommentStart) and saw a colon,
// the words of its one statement (kWordsAt on) when they are known, and where the line's code
// lies in the line's text: kCodeBits from kCodeBits on its start, its size in the low kCodeBits.
constexpr uint64_t kCutTaken = uint64_t{1} << 63;
constexpr uint64_t kCutSearched = uint64_t{1} << 62;
constexpr uint64_t kCutColon = uint64_t{1} << 61;
constexpr uint64_t kCutWords = uint64_t{1} << 60;
constexpr int kWordsAt = 50;
constexpr uint64_t kWordsMost = (uint64_t{1} << 10) - 1;
constexpr int kCodeBits = 25;
constexpr uint64_t kCodeMost = (uint64_t{1} << kCodeBits) - 1;

// The fact of a line of one physical line read as rawText, whose code (its text trimmed) views a
// part of it, as the line's reading and the workers' cut give it, with its place.
inline LineFacts::PlacedFact PlacedFactOf(std::u16string_view rawText, std::u16string_view code,
                                          int32_t commentStart) {
    const size_t before = code.empty() ? 0 : static_cast<size_t>(code.data() - rawText.data());
    return LineFacts::Placed(LineFacts::Of(1, commentStart), rawText.size(), before);
}

}  // namespace

int32_t Phase1Original::FileLineAt(int32_t pos) const {
    const std::u16string_view text = Text();
    const size_t end = std::min(text.size(), static_cast<size_t>(std::max(pos, 1) - 1));
    return 1 +
           static_cast<int32_t>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(end), u'\n'));
}

bool Phase1Original::IsFormFile() const {
    return Files()[FileNr].HasFormDescription;
}

void Phase1Original::Analyze(int32_t fileNr) {
    const int32_t procsBefore = Procs().Count();
    FileNr = fileNr;
    if (!Files().IsValid(fileNr)) return;
    AnalyzeFile();

    const int32_t procsAfter = Procs().Count();
    if (procsAfter <= procsBefore) return;
    // Each block ends on the line before the next block; Declares and Events keep their own lines.
    int32_t previous = procsBefore + 1;
    for (int32_t nr = procsBefore + 2; nr <= procsAfter; ++nr) {
        const ProcRecord& proc = Procs()[nr];
        if (proc.IsDeclare || proc.IsEvent) continue;
        Procs()[previous].LastLine = proc.FirstLine - 1;
        previous = nr;
    }
    Procs()[previous].LastLine = VBModules()[VBModules().Count()].LastLine;
}

void Phase1Original::AnalyzeFile() {
    CondActive = true;
    lastBinaryFile_ = 0;
    FileRecord& file = Files()[FileNr];
    if (!FileModule::SourceFileExists(FileNr)) return;
    Version = static_cast<int32_t>(file.VBVersion);

    try {
        ReadFileHeader();
    } catch (const VBError&) {
        // The header and description readers ignore their errors: what was read so far stays.
        InternalError::CountPassedOver("Phase1Original.ReadFileHeader");
    } catch (...) {
        // Anything else is a fault of the reader; what was read so far stays all the same.
        InternalError::RethrowOutOfMemory();
        InternalError::LogCurrent("Phase1Original.ReadFileHeader");
    }
    if (ReadPos == 0) return;

    FileRecord& rec = Files()[FileNr];
    if (!rec.IsBinary && rec.HasCode) {
        try {
            ModuleNr = AddFileModule();
            ReadLeadingAttributes();
        } catch (const std::bad_alloc&) {
            throw;  // out of memory ends the analysis (the driver reports it), not the line
        } catch (...) {
            CatchLineError();
        }
        if (ModuleNr == 0) return;  // the module could not be added: nothing to attach code to

        FileRecord& f = Files()[FileNr];
        f.CodeStartPos = ReadPos;
        f.CodeStartKnown = true;
        VBModuleRecord& module = VBModules()[ModuleNr];
        module.FirstLine = 1;
        module.DeclarationLine = 1;
        module.StartPos = ReadPos;
        if (!f.ModuleName.empty()) module.Name = f.ModuleName;

        const int32_t declarations = ANALYSIS2::AddProc();
        ProcRecord& decl = Procs()[declarations];
        decl.Name = (f.HasFormDescription || Version > 3)
                        ? u"(declarations of " + VBModules()[ModuleNr].Name + u")"
                        : std::u16string(u"(declarations)");
        decl.FirstLine = 1;
        decl.StartPos = ReadPos;
        decl.IsDeclarations = true;
        decl.VBModuleNr = ModuleNr;
        decl.FileNr = FileNr;
        ++VBModules()[ModuleNr].ProcEntryCount;
        f.FirstProcNr = declarations;
        ProcNr = declarations;
        HeaderState = 2;
        PrevBlockStart = 1;
        BlockStartPos = ReadPos;
        BlankRunStart = 1;

        lineLabels_ = &services_.LineLabels();
        std::u16string_view rawText;
        std::u16string_view code;
        bool firstPass = true;
        bool skipped = false;
        const int32_t factsFrom = ReadPos;
        loopText_ = Text();
        // Lines a worker cut from this text serve from the line the code part begins at; any
        // others, and every line of a text without them, are read here.
        cutLines_ = FileModule::TakePreparedLines(FileNr);
        if (cutLines_ && (cutLines_->Version != kCutVersion || cutLines_->TextSize != loopText_.size() ||
                          Version > kCutVersion))
            cutLines_.reset();
        nextCut_ = 0;
        cutPos_ = 0;
        cutFacts_ = 0;
        while (ReadPos != 0 && !services_.StopRequested()) {
            // An error of the previous line (or of the steps before the loop) is reported now.
            if (pendingError_.IsSet() && ReportPendingError(rawText)) {
                skipped = true;
                break;
            }
            if (!firstPass) {
                LineNr = LinesRead + 1;
                LinePos = ReadPos;
                int32_t physical = 0;
                if (!cutLines_ || !TakeCutLine(rawText, code, physical))
                    physical = ReadLogicalLine(rawText, code);
                LinesRead += physical;
                // A line of one physical line has the parsers' form here, but for a last line
                // that ends with " _", which loses it here.
                const bool sameForm = physical == 1 && ReadPos != 0;
                ProcAdded = false;
                lineComment_ = -1;
                try {
                    ProcessLine(rawText, code);
                } catch (const std::bad_alloc&) {
                    throw;  // out of memory ends the analysis (the driver reports it), not the line
                } catch (...) {
                    CatchLineError();
                }
                lineFacts_.push_back(sameForm ? PlacedFactOf(rawText, code, lineComment_) : LineFacts::kNone);
            }
            firstPass = false;
            TheHost().Yield().ToUser();
        }
        // An error on the last line has no next pass: report it before the file is finished (not
        // after a stop request, which ends the analysis anyway).
        if (!skipped && ReadPos == 0) ReportPendingError(rawText);
        pendingError_.Clear();
        KeptLineFacts::Keep(FileNr, Version, Text().size(), factsFrom, lineFacts_);
        loopText_ = {};
        cutLines_.reset();
        lineFacts_.clear();
        FinishFile();
    }
    Files()[FileNr].PhaseMark = 1;
}

// Reports a pending error through the analysis error dialog (or clears it under "/ERRORIGNORE");
// true when the user chose to skip the rest of the file.
bool Phase1Original::ReportPendingError(std::u16string_view rawText) {
    if (!pendingError_.IsSet()) return false;
    const VBError error(pendingError_.Number, "Phase1Original.Analyze", ToUtf8(pendingError_.Description));
    pendingError_.Clear();
    return services_.HandleAnalysisError(error, kPhase1, FileNr, ProcNr, LineNr, rawText) ==
           AnalysisErrorAction::SkipRestOfFile;
}

// Turns the exception of a failed line into the pending error of the next pass.
void Phase1Original::CatchLineError() {
    pendingError_ = ErrorMessage::ErrorOfCurrentException("Phase1Original.Analyze");
}

void Phase1Original::FinishFile() {
    const int32_t textEnd = static_cast<int32_t>(Text().size()) + 1;
    ProcRecord& current = Procs()[ProcNr];
    current.LineCount = LinesRead - PrevBlockStart + 1;
    current.EndPos = textEnd;
    Files()[FileNr].LineCount = LinesRead;
    // The file's code has been read: name lookup, phase 2 and the later passes (name statistics,
    // dead code, directives) take only the code that phase 1 parsed.
    Files()[FileNr].CodeParsed = Files()[FileNr].HasCode;
    VBModuleRecord& module = VBModules()[ModuleNr];
    module.LastLine = LinesRead;
    module.EndPos = textEnd;
}

void Phase1Original::ReadFileHeader() {
    FileRecord& file = Files()[FileNr];
    const VBVersionCode version = static_cast<VBVersionCode>(Version);
    if (file.Kind == FileKind::None) file.Kind = FileModule::GetFileKindByExtension(file.Path, version);
    file.HasCode = FileModule::IsCodeKind(file.Kind);

    if (!file.HasCode) {
        // A file without code is read only for its view, which shows what could be read: a
        // failure here takes nothing from the analysis.
        if (FileModule::IsViewableAsText(FileNr)) (void)FileModule::LoadFileContents(FileNr);
        Files()[FileNr].CodeStartPos = 1;
        Files()[FileNr].CodeStartKnown = true;
        ReadPos = 0;
        return;
    }

    const int32_t projNr = file.ProjNr;
    const bool folderProject = Projs().IsValid(projNr) && (Projs()[projNr].IsOpenedDirectory ||
                                                           Projs()[projNr].Type == DazavazType::Folder);
    std::vector<uint8_t> signature{0};
    if (Version <= 3 || folderProject) signature = FileModule::SourceFileHead(FileNr, 256);

    if (std::u16string failure; !FileModule::LoadFileContents(FileNr, &failure)) {
        services_.ReportInputError(u"Cannot read " + file.Path + u": " + failure, FileNr, 0);
        ReadPos = 0;
        return;
    }
    FileRecord& f = Files()[FileNr];
    const std::u16string_view text = f.Contents;

    // The header line: the first line, or for every file but a version-3 module the first line
    // that is no comment (comment lines above the header are skipped, not counted).
    ReadPos = 1;
    if (!(f.Kind == FileKind::Module && Version == 3)) {
        for (;;) {
            const int32_t start = ReadPos;
            std::u16string_view line = Fileread::ReadLineView(ReadPos, text);
            if (ReadPos == 0 || line.empty() || line.front() != u'\'') {
                ReadPos = start;
                break;
            }
        }
    }
    int32_t headerPos = ReadPos;
    const std::u16string headerLine(Fileread::ReadLineView(headerPos, text));

    int32_t detectedVersion = 0;
    std::u16string topObject;
    switch (f.Kind) {
        case FileKind::Module:
            if (StartsWithBytes(signature, {0xFC, 0x05, 0x02})) {
                f.IsBinary = true;
                f.HeaderVersion = 2.0f;
                detectedVersion = 3;
            } else if (StartsWithBytes(signature, {0xFC, 0x01, 0x02})) {
                f.IsBinary = true;
                f.HeaderVersion = 1.0f;
            }
            break;
        case FileKind::Form:
        case FileKind::UserControl:
        case FileKind::UserDocument:
        case FileKind::Designer:
        case FileKind::PropertyPage: {
            f.HasFormDescription = true;
            const std::u16string header = TextView::Upper(headerLine.substr(0, 12));
            if (StartsWithBytes(signature, {0xFF, 0xCC})) {
                f.IsBinary = true;
                f.HeaderVersion = 2.0f;
                topObject = BinaryFormName(signature);
                detectedVersion = 3;
            } else if (StartsWithBytes(signature, {0x23, 0xCC})) {
                f.IsBinary = true;
                f.HeaderVersion = 1.0f;
                topObject = BinaryFormName(signature);
            } else if (header == u"VERSION 2.00") {
                f.HeaderVersion = 2.0f;
                topObject = ReadFormDescription(2.0f);
                detectedVersion = 3;
            } else if (header == u"VERSION 4.00") {
                f.HeaderVersion = 4.0f;
                topObject = ReadFormDescription(4.0f);
                detectedVersion = 4;
            } else if (header == u"VERSION 5.00") {
                f.HeaderVersion = 5.0f;
                topObject = ReadFormDescription(5.0f);
                detectedVersion = 6;
            } else {
                f.Kind = FileKind::UnanalyzedFile;
                f.HasFormDescription = false;
            }
            break;
        }
        case FileKind::Class:
        case FileKind::Object:
            if (TextView::Upper(headerLine.substr(0, 17)) == u"VERSION 1.0 CLASS") {
                f.HeaderVersion = 1.0f;
                ReadClassHeader();
                detectedVersion = 6;
            } else {
                f.Kind = FileKind::UnanalyzedFile;
            }
            break;
        default:
            break;
    }
    // A file of a code kind that is left unanalysed loses all its code: say so.
    if (Files()[FileNr].Kind == FileKind::UnanalyzedFile)
        services_.ReportInputError(u"Unrecognized format in file " + Files()[FileNr].Path, FileNr,
                                   FileLineAt(ReadPos));

    FileRecord& g = Files()[FileNr];
    if (g.Kind == FileKind::UnanalyzedFile) {
        g.HasCode = false;
    } else if (!topObject.empty() && g.HasFormDescription) {
        FileModule::SetModuleName(FileNr, topObject);
    }
    if (detectedVersion != 0 && folderProject) {
        Files()[FileNr].VBVersion = static_cast<VBVersionCode>(detectedVersion);
        Version = detectedVersion;
    }
}

int32_t Phase1Original::AddFileModule() {
    FileRecord& file = Files()[FileNr];
    const std::u16string name = file.ModuleName.empty() ? Filename::GetBaseName(file.Path) : file.ModuleName;
    const int32_t moduleNr = modPhysModule::AddVBModule(name, FileNr, 0, ModuleKind::SourceFile,
                                                        ScopeLevel::Friend, ScopeLevel::Friend, u"", u"");
    const int32_t projNr = file.ProjNr;
    if (Projs().IsValid(projNr) && Projs()[projNr].VBA.IsVBA) {
        FileRecord& f = Files()[FileNr];
        if (f.Kind == FileKind::Module || f.Kind == FileKind::Object) {
            VBModules()[moduleNr].DeclaredScope = ScopeLevel::Public;
            f.Exposed = true;
        } else if (f.Kind == FileKind::Designer) {
            VBModules()[moduleNr].DeclaredScope = ScopeLevel::Friend;
            f.Exposed = false;
        }
        f.Date.reset();
    }
    return moduleNr;
}

void Phase1Original::ReadLeadingAttributes() {
    const std::u16string_view text = Text();
    while (ReadPos != 0) {
        const int32_t start = ReadPos;
        std::u16string_view line = Fileread::ReadLineView(ReadPos, text);
        const size_t blank = line.find(u' ');
        std::u16string_view firstWord = blank == std::u16string_view::npos ? line : line.substr(0, blank);
        if (!TextView::EqualsNoCase(firstWord, u"attribute")) {
            ReadPos = start;
            return;
        }
        std::u16string_view rest =
            blank == std::u16string_view::npos ? std::u16string_view() : line.substr(blank);
        const size_t equals = rest.find(u'=');
        const std::u16string_view name = TextView::Trim(rest.substr(0, equals));
        std::u16string_view value = equals == std::u16string_view::npos
                                        ? std::u16string_view()
                                        : TextView::Trim(rest.substr(equals + 1));
        if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
            value = value.substr(1, value.size() - 2);

        FileRecord& file = Files()[FileNr];
        if (TextView::EqualsNoCase(name, u"vb_name")) {
            FileModule::SetModuleName(FileNr, value);
        } else if (TextView::EqualsNoCase(name, u"vb_exposed")) {
            if (IsTrueValue(value)) {
                file.Exposed = true;
                VBModules()[ModuleNr].DeclaredScope = ScopeLevel::Public;
            }
        } else if (TextView::EqualsNoCase(name, u"vb_globalnamespace")) {
            if (IsTrueValue(value)) file.GlobalNameSpace = true;
            VBModules()[ModuleNr].GlobalNameSpace = file.GlobalNameSpace;
        } else if (TextView::EqualsNoCase(name, u"vb_creatable")) {
            if (IsTrueValue(value)) file.Creatable = true;
        }
    }
}

[[gnu::always_inline]] inline int32_t Phase1Original::ReadLogicalLineOf(std::u16string_view text,
                                                                        int32_t& pos, std::u16string& raw,
                                                                        std::u16string& joined,
                                                                        std::u16string_view& rawText,
                                                                        std::u16string_view& code) {
    // Nearly every logical line is one physical line: both texts then view the file's text.
    std::u16string_view line = Fileread::ReadLineView(pos, text);
    std::u16string_view firstCode = TextView::RTrim(line);
    const bool firstContinued = firstCode.size() >= 2 && firstCode[firstCode.size() - 1] == u'_' &&
                                firstCode[firstCode.size() - 2] == u' ';
    if (!firstContinued || pos == 0) {
        if (firstContinued) {
            // The text ends in a continuation: the underscore is no code.
            firstCode = TextView::RTrim(firstCode.substr(0, firstCode.size() - 2));
            if (!line.empty()) line.remove_suffix(1);
        }
        rawText = line;
        // The indentation is passed over eight units at a time.
        code = firstCode.substr(std::min(UnitSearch::SkipUnit(firstCode, 0, u' '), firstCode.size()));
        return 1;
    }
    // A continued line: its pieces are joined in the buffers.
    raw.assign(line);
    if (!raw.empty()) raw.pop_back();
    joined.assign(firstCode.substr(0, firstCode.size() - 2));
    TextView::RTrimInPlace(joined);
    TextView::LTrimInPlace(joined);
    int32_t lines = 1;
    for (;;) {
        line = Fileread::ReadLineView(pos, text);
        ++lines;
        raw += line;
        std::u16string_view trimmed = TextView::Trim(line);
        if (!joined.empty()) joined += u' ';
        joined += trimmed;
        TextView::RTrimInPlace(joined);
        const bool continued =
            joined.size() >= 2 && joined[joined.size() - 1] == u'_' && joined[joined.size() - 2] == u' ';
        if (!continued || pos == 0) {
            if (continued) {
                // The text ends in a continuation: the underscore is no code.
                joined.resize(joined.size() - 2);
                TextView::RTrimInPlace(joined);
                if (!raw.empty()) raw.pop_back();
            }
            TextView::LTrimInPlace(joined);
            rawText = raw;
            code = joined;
            return lines;
        }
        joined.resize(joined.size() - 2);
        TextView::RTrimInPlace(joined);
        TextView::LTrimInPlace(joined);
        if (!raw.empty()) raw.pop_back();
    }
}

int32_t Phase1Original::ReadLogicalLine(std::u16string_view& rawText, std::u16string_view& code) {
    return ReadLogicalLineOf(loopText_, ReadPos, rawBuffer_, codeBuffer_, rawText, code);
}

bool Phase1Original::TakeCutLine(std::u16string_view& rawText, std::u16string_view& code, int32_t& physical) {
    // A line read by the loop has no answers of the cut.
    cutFacts_ = 0;
    if (!cutLines_) return false;
    using Line = FileModule::PreparedLines::Line;
    const std::vector<Line>& lines = cutLines_->Lines;
    if (cutPos_ != ReadPos || nextCut_ >= lines.size()) {
        // The first line of the code part, or a line after one the cut did not hold: the cut line
        // that begins here. Lines begin at 1 and where the line before them ends, in rising order
        // but for the last, which ends the text.
        cutPos_ = ReadPos;
        nextCut_ = lines.size();
        if (lines.empty()) return false;
        if (ReadPos == 1) {
            nextCut_ = 0;
        } else {
            const auto last = lines.end() - 1;
            const auto before =
                std::lower_bound(lines.begin(), last, ReadPos,
                                 [](const Line& line, int32_t pos) { return line.NextPos < pos; });
            if (before == last || before->NextPos != ReadPos) return false;
            nextCut_ = static_cast<size_t>(before - lines.begin()) + 1;
        }
    }
    const Line& line = lines[nextCut_++];
    cutPos_ = line.NextPos;
    // A line the worker left is read here; the cut serves again from the next one.
    if ((line.Facts & kCutTaken) == 0) return false;
    const std::u16string_view base = line.InJoined ? std::u16string_view(cutLines_->Joined) : loopText_;
    rawText = base.substr(line.From, line.Size);
    code = base.substr(line.From + ((line.Facts >> kCodeBits) & kCodeMost), line.Facts & kCodeMost);
    ReadPos = line.NextPos;
    physical = line.Physical;
    cutFacts_ = line.Facts;
    cutComment_ = line.CommentStart;
    return true;
}

std::optional<FileModule::PreparedLines> Phase1Original::CutLines(std::u16string_view text) {
    FileModule::PrepareRoom room;
    return CutLines(text, room);
}

std::optional<FileModule::PreparedLines> Phase1Original::CutLines(std::u16string_view text,
                                                                  FileModule::PrepareRoom& room) {
    try {
        FileModule::PreparedLines cut;
        cut.Version = kCutVersion;
        cut.TextSize = text.size();
        room.BeginCut();
        std::u16string_view rawText, code;
        int32_t pos = 1;
        while (pos != 0) {
            FileModule::PreparedLines::Line& line = room.lines.emplace_back();
            line.Physical = ReadLogicalLineOf(text, pos, room.raw, room.other, rawText, code);
            line.NextPos = pos;
            // A line of one physical line views the text, its code a part of it; the others are
            // kept joined, the code after the line.
            size_t codeAt = 0;
            if (line.Physical == 1) {
                line.From = rawText.empty() ? 0 : static_cast<uint32_t>(rawText.data() - text.data());
                if (!code.empty()) codeAt = static_cast<size_t>(code.data() - rawText.data());
                if (!code.empty() && (code.data() < rawText.data() || codeAt + code.size() > rawText.size()))
                    continue;  // not a part of the line (no such line is read): left to the loop
            } else {
                line.From = static_cast<uint32_t>(room.joined.size());
                line.InJoined = true;
                codeAt = rawText.size();
                room.joined.append(rawText);
                room.joined.append(code);
            }
            line.Size = static_cast<uint32_t>(rawText.size());
            // A line too long for the packing is left to the loop.
            if (codeAt > kCodeMost || code.size() > kCodeMost) continue;
            uint64_t facts = kCutTaken | (uint64_t{codeAt} << kCodeBits) | code.size();
            if (!code.empty() && code.front() != u'#') {
                // A line whose search fails (a fault of the program) is searched by the loop,
                // which then meets the fault where it always did.
                try {
                    bool colon = true;
                    line.CommentStart = VBParseShared::FindCommentStartClassic(code, colon);
                    facts |= kCutSearched | (colon ? kCutColon : 0);
                    // A line without a colon whose code, its comment left out, does not begin
                    // with a digit is one statement without a label (see ProcessLine).
                    const std::u16string_view before =
                        line.CommentStart > 0
                            ? TextView::LTrim(code.substr(0, static_cast<size_t>(line.CommentStart - 1)))
                            : code;
                    if (!colon && !before.empty() && !TextView::IsDigit(before.front())) {
                        const unsigned words = StatementWords(TextView::Trim(before));
                        if (words <= kWordsMost) facts |= kCutWords | (uint64_t{words} << kWordsAt);
                    }
                } catch (...) {
                    line.CommentStart = 0;
                    facts &= ~(kCutSearched | kCutColon | kCutWords | (kWordsMost << kWordsAt));
                }
            }
            line.Facts = facts;
        }
        // The room grows as the lines come, and the cut takes them at their size: counting the
        // physical lines first to take the room once was a pass over the whole text, nearly a
        // fifth of the cut's own work.
        room.HandOver(cut);
        return cut;
    } catch (...) {
        return std::nullopt;
    }
}

int32_t Phase1Original::SplitComment(std::u16string_view& code, int32_t lineNr) {
    if (code.empty()) {
        lineComment_ = 0;
        return 0;
    }
    if (code.front() == u'#') return 3;
    // A classic line's comment search tells whether its code holds a colon (see ProcessLine).
    codeColon_ = true;
    int32_t commentStart = 0;
    if ((cutFacts_ & kCutSearched) != 0) {
        // The worker that cut the line searched its code as below (a cut serves classic versions).
        commentStart = cutComment_;
        codeColon_ = (cutFacts_ & kCutColon) != 0;
    } else {
        commentStart = Version <= 7 ? VBParseShared::FindCommentStartClassic(code, codeColon_)
                                    : VBParseShared::FindCommentStart(code, Version);
    }
    lineComment_ = commentStart;
    if (commentStart > 0) {
        std::u16string_view before = code.substr(0, static_cast<size_t>(commentStart - 1));
        const bool wholeLine = TextView::Trim(before).empty();
        std::u16string_view comment = code.substr(static_cast<size_t>(commentStart - 1));
        services_.HandleComment(comment, FileNr, ProcNr, lineNr, wholeLine);
        code = TextView::LTrim(before);
        if (code.empty()) return 2;
    }
    // A label ends at its colon: a line without a colon and without a leading line number has
    // neither, as CountLineLabel would find.
    if (codeColon_ || TextView::IsDigit(code.front())) {
        std::u16string_view rest = code;
        VBParse::CountLineLabel(rest, Version, *lineLabels_);
        code = rest;
    }
    return 1;
}

void Phase1Original::ProcessLine(std::u16string_view rawText, std::u16string_view code) {
    const int32_t kind = SplitComment(code, LineNr);
    NestingLimits::CheckParentheses(code, "Phase1Original.ProcessLine");
    if (!code.empty()) {
        if (kind == 3) {
            CondActive = services_.HandleCompilerDirective(rawText, kPhase1, LineNr, false);
        } else if (CondActive) {
            // Most lines hold no colon: such a line names no drive (the path search looks at the
            // colons) and is one statement, as SplitStatements would find. The comment search has
            // seen the colons of most lines already.
            if (!codeColon_ || UnitSearch::FindUnit(code, 0, u':') == std::u16string_view::npos) {
                // The words of the line's one statement the worker that cut the line found already.
                if ((cutFacts_ & kCutWords) != 0)
                    ProcessStatement(TextView::Trim(code),
                                     static_cast<unsigned>((cutFacts_ >> kWordsAt) & kWordsMost));
                else
                    ProcessStatement(TextView::Trim(code));
            } else {
                HardCodedPath::Check(services_.Problems(), HardCodedPath::Site::ClassicLine, code, FileNr,
                                     Procs().Count(), LineNr);
                // The statements of a line are taken from the line's own buffer (a Type or Enum
                // line read inside a statement splits into a vector of its own).
                VBParse::SplitStatements(code, Version, -1, lineStatements_);
                for (std::u16string_view statement : lineStatements_) {
                    statement = TextView::Trim(statement);
                    ProcessStatement(statement);
                }
            }
        }
    }
    TrackComments(kind);
    EndSeen = false;
}

// Blank and code lines outside procedure bodies move the start of the next procedure's block.
void Phase1Original::TrackComments(int32_t kind) {
    if (HeaderState == 1 || EndSeen) return;
    if (kind == 0) {
        if (BlankRunStart == 0 || BlankRunStart == LineNr) {
            BlankRunStart = LinesRead + 1;
            BlockStartPos = ReadPos;
        }
    } else if (kind == 1) {
        BlankRunStart = 0;
        AfterCodeLine = LinesRead + 1;
        BlockStartPos = ReadPos;
    }
}

void Phase1Original::StartProcedureBlock(int32_t newProcNr) {
    ProcRecord& proc = Procs()[newProcNr];
    proc.DeclLine = LineNr;
    proc.DeclPos = LinePos;
    BlockStart = BlankRunStart != 0 ? BlankRunStart : (AfterCodeLine != 0 ? AfterCodeLine : LineNr);
    if (BlockStartPos == 0) BlockStartPos = LinePos;
    proc.FirstLine = BlockStart;
    proc.StartPos = BlockStartPos;

    ProcRecord& previous = Procs()[ProcNr];
    previous.LineCount = BlockStart - PrevBlockStart;
    previous.EndPos = BlockStartPos;

    PrevBlockStart = BlockStart;
    HeaderState = 1;
    AfterCodeLine = 0;
    BlankRunStart = 0;
    BlockStartPos = 0;
    ProcNr = newProcNr;
}

}  // namespace codrovan
