/*
 * Merges the .sud files of several projects into one set of tables for files, procedures,
 * identifiers and types. A project's number is its position in dazavazs_ and also its bit in the
 * flag sets of every entry, so one entry shows which projects hold or use it. LoadDazavaz takes
 * out an earlier load of the same path, then ReadDataFile runs the three section readers, which
 * share announced_, read_, taken_ and earlierDazavazs_. CalculateSuperDazavazData has to follow a
 * load, because the project counts of files are not kept up while reading. A definition file
 * (.sup) is a plain list of .sud paths, and its loading wraps the single loads in one batch.
 */
#include "windows/superproject/SuperCv.h"

#include <algorithm>
#include <limits>

#include "platform/CaseFold.h"
#include "platform/CodePage.h"
#include "platform/Host.h"
#include "platform/LineEnd.h"
#include "platform/RegularFile.h"
#include "platform/UserPrompts.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "vbruntime/Filename.h"

namespace codrovan {

namespace {

constexpr std::u16string_view kDefinitionFilter = u"Super project (*.sup)|*.sup|All files|*.*";
// The gauge colour while loading, (255, 174, 94) as an OLE colour.
constexpr uint32_t kLoadingColour = 0x5EAEFF;
// Tables grow as they are read; what line 4 of a data file announces is reserved only up to this.
constexpr int32_t kReserveLimit = 4096;

std::u16string Caption() {
    return std::u16string(SudFile::kCaption);
}

// The part after the last folder separator; a data file written on Windows names "C:\...\x.bas".
std::u16string_view NameOfPath(std::u16string_view path) {
    const size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// A lookup key: the file number (and a further number) in front of the text.
std::u16string Key(int32_t file, std::u16string_view text, int32_t extra = 0) {
    std::u16string key;
    // Four units go in front of the text: three numbers and the separator. Their fixed width keeps
    // number and text from running together. File 70000 (0x11170) is stored as 0x1170 followed by
    // 0x0001.
    key.reserve(text.size() + 4);
    key += static_cast<char16_t>(file & 0xFFFF);
    key += static_cast<char16_t>((file >> 16) & 0xFFFF);
    key += static_cast<char16_t>(extra & 0xFFFF);
    key += u'\x01';
    key += text;
    return key;
}

// Brings a 64-bit sum of counts into the range the gauge takes. Two counts of 2,000,000,000 add up
// to 4,000,000,000 and come out as 2,147,483,647.
int32_t Clamp(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

// Thrown inside the section readers, where their own catch turns it into the read error box and
// LineResult::Error, exactly like a field that does not convert.
[[noreturn]] void OutOfRange(const char* operation) {
    throw VBError(9, operation, "Subscript out of range");
}

void Warn(std::u16string text) {
    TheHost().Prompts().MsgBox(std::move(text), MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               Caption());
}

void ErrorBox(std::u16string text) {
    TheHost().Prompts().MsgBox(std::move(text), MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, Caption());
}

}  // namespace

// ---- Derived values

int32_t SuperCv::Count(const Flags& flags) const {
    // Project numbers start at 1, so bit 0 is left out of the count.
    int32_t count = 0;
    for (int32_t p = 1; p <= DazavazCount(); ++p)
        if (flags.test(static_cast<size_t>(p))) ++count;
    return count;
}

// Titles in load order: with bits 1 and 3 set, the titles of projects 1 and 3 joined by a comma
// and a blank. No set bit gives an empty text, which NamesOfUsers relies on.
std::u16string SuperCv::NamesOfDazavazs(const Flags& flags) const {
    std::u16string names;
    for (int32_t p = 1; p <= DazavazCount(); ++p) {
        if (!flags.test(static_cast<size_t>(p))) continue;
        if (!names.empty()) names += u", ";
        names += DazavazAt(p).title;
    }
    return names;
}

std::u16string SuperCv::NamesOfUsers(const Flags& live) const {
    std::u16string names = NamesOfDazavazs(live);
    return names.empty() ? u"* DEAD *" : names;
}

// ---- Processing state

void SuperCv::StartProcessing() {
    // Runs for nested starts too. Both flags are cleared here, so the closing caption speaks of
    // what happened since the latest start.
    window_.BusyPointer(false);
    QuilGauge& gauge = window_.Gauge();
    gauge.ForeColor(kLoadingColour);
    gauge.Value(0);
    StopNow = false;
    errorOccurred_ = false;
    window_.StopButton(true);
    gauge.Start();
    SuperCvProcessing = true;
}

void SuperCv::EndProcessing() {
    // Loads nested in one span (a definition file, a refresh) do not end it. A depth rather than a
    // flag: a refresh inside a definition file's loading must not end the outer span early.
    if (batch_ > 0) return;
    window_.StopButton(false);
    QuilGauge& gauge = window_.Gauge();
    gauge.Halt();
    gauge.ForeColor(0);
    // Must come before StopNow is cleared below. A stop by the user takes precedence over a read
    // error when both occurred.
    gauge.Caption(StopNow          ? u"User Break, Analysis not Complete"
                  : errorOccurred_ ? u"Error, Analysis not Complete"
                                   : u"Ready!");
    StopNow = false;
    SuperCvProcessing = false;
}

// Each call needs its EndBatch on every way out. A return in between would leave the depth above
// zero, and EndProcessing would then never halt the gauge or release SuperCvProcessing.
void SuperCv::BeginBatch() {
    ++batch_;
    StartProcessing();
}

void SuperCv::EndBatch() {
    if (batch_ > 0) --batch_;
    EndProcessing();
}

// A stop is merely noted here; the reading loops test StopNow between entries. The procedure loop
// of ReadFileSection does not, so the file being read is finished up to its "#END FILE" line.
void SuperCv::GaugeStep() {
    window_.Gauge().Add(1);
    if (TheHost().Yield().ToUser()) StopNow = true;
}

void SuperCv::ShowDazavazs() {
    window_.ShowDazavazs();
    UpdateCaption();
}

void SuperCv::UpdateCaption() {
    window_.Caption(definition_.filename.empty()
                        ? Caption() + u" <New super project>"
                        : Caption() + u" " + std::u16string(Filename::GetName(definition_.filename)));
}

// ---- Tables

void SuperCv::ClearSuperDazavazMemory() {
    // Each table keeps a placeholder at index 0. Real entries start at 1, which lets 0 mean "not
    // found" in the lookups and in firstIdent. definition_ is reset as well, so a caller that
    // needs the file name must save it before or set it afterwards.
    dazavazs_.assign(1, {});
    files_.assign(1, {});
    procs_.assign(1, {});
    idents_.assign(1, {});
    types_.assign(1, {});
    fileByName_.clear();
    procsByKey_.clear();
    identsByKey_.clear();
    typeByKey_.clear();
    definition_ = {};
}

// Recounts all files, not just those of the last load, since a new project also raises the count
// of files that earlier ones brought.
void SuperCv::CalculateSuperDazavazData() {
    for (int32_t f = 1; f <= FileCount(); ++f)
        files_[static_cast<size_t>(f)].projectCount = IncludedIn(FileAt(f));
}

void SuperCv::RefreshSuperDazavaz(int32_t leaveOut) {
    // Rebuilds everything from disk instead of deleting one project, because the project number is
    // a bit position in every entry and all later projects move down. With projects A, B, C and
    // leaveOut 2, A returns as 1 and C as 2. With leaveOut 0 all are read again. The paths are
    // copied first, since clearing the tables destroys the originals.
    std::vector<std::u16string> paths;
    for (int32_t p = 1; p <= DazavazCount(); ++p) paths.push_back(DazavazAt(p).path);
    ++batch_;
    StartProcessing();
    const Definition kept = definition_;
    ClearSuperDazavazMemory();
    definition_ = kept;
    for (size_t i = 0; i < paths.size(); ++i)
        if (static_cast<int32_t>(i) + 1 != leaveOut) LoadDazavaz(paths[i]);
    CalculateSuperDazavazData();
    // The list of projects now differs from the saved definition. A definition file that names the
    // same path twice comes through here too and so counts as modified after loading.
    if (leaveOut > 0) definition_.modified = true;
    // The depth goes down before EndProcessing looks at it: a refresh on its own ends the span,
    // one inside a batch leaves it open.
    --batch_;
    EndProcessing();
}

// Gives 0 for an unknown name. The folding must stay the same as where ReadFileSection adds to
// fileByName_, or known files would be entered twice.
int32_t SuperCv::FindFile(std::u16string_view fileName) {
    ++lookupSteps_;
    const auto found = fileByName_.find(CaseFold::LowerText(fileName));
    return found == fileByName_.end() ? 0 : found->second;
}

int32_t SuperCv::FindFileOfPath(std::u16string_view path) {
    // The full path goes first so that files of the same name in different folders stay apart.
    if (const int32_t f = FindFile(path)) return f;
    // A data file written before file lines carried full paths names its files without a folder.
    const std::u16string_view name = NameOfPath(path);
    // Equal lengths mean there was no folder to strip, and the second lookup would only repeat the
    // first. "C:\a\x.bas" is tried again as "x.bas".
    return name.size() == path.size() ? 0 : FindFile(name);
}

void SuperCv::LoadDazavaz(const std::u16string& path) {
    // A data file loaded before is taken out and comes back as the last project.
    for (bool again = true; again;) {
        // RefreshSuperDazavaz rebuilds the very table the inner loop walks, and stored points into
        // it. Hence the break right after the call and a new search from project 1. Loading A
        // again with A, B, C present leaves B and C as 1 and 2, and A is read as 3.
        again = false;
        for (int32_t p = 1; p <= DazavazCount(); ++p) {
            std::u16string_view stored = DazavazAt(p).path;
            while (!stored.empty() && stored.back() == u' ') stored.remove_suffix(1);
            if (CaseFold::EqualsNoCase(stored, path)) {
                RefreshSuperDazavaz(p);
                again = true;
                break;
            }
        }
    }
    // Tested after the removal above, so that reloading a known project works with a full table,
    // and before ReadDataFile hands out the next number. StopNow also ends the line loop of
    // LoadSuperDazavaz.
    if (DazavazCount() >= kMaxDazavazs) {
        ErrorBox(u"You have reached the maximum number of projects (" +
                 FromUtf8(std::to_string(kMaxDazavazs)) + u"). Cannot load more .sud files.");
        StopNow = true;
        return;
    }
    ReadDataFile(path);
}

void SuperCv::AddDazavaz() {
    FileDialogRequest request;
    request.title = u"Add project";
    request.filter = std::u16string(SudFile::kFileFilter);
    request.defaultExtension = std::u16string(SudFile::kExtension);
    request.flags = FileDialogFlags::HideReadOnly | FileDialogFlags::FileMustExist |
                    FileDialogFlags::PathMustExist | FileDialogFlags::DontAddToRecent;
    const std::u16string path = TheHost().Prompts().FileDialog(request).path;
    if (path.empty()) return;
    // A span of its own: the refresh that takes out an earlier load of the same file must not end
    // it while the file is read again.
    BeginBatch();
    LoadDazavaz(path);
    CalculateSuperDazavazData();
    definition_.modified = true;
    EndBatch();
}

// ---- Reading one data file

void SuperCv::ReadDataFile(const std::u16string& path) {
    window_.LoadingLabel(u"Loading file " + std::u16string(Filename::GetName(path)));
    SudReader reader;
    if (reader.Open(path) && reader.CheckHeader() == SudReader::HeaderCheck::Accepted) {
        // The project is entered as soon as its header is accepted. It therefore stays in the list
        // even if its counts or a later section cannot be read.
        definition_.hasData = true;
        dazavazs_.push_back({path, {}, reader.Version(), {}});
        const int32_t p = DazavazCount();
        Dazavaz& dazavaz = dazavazs_.back();
        bool countsRead = false;
        try {
            dazavaz.title = reader.ReadLine();
            dazavaz.saved = reader.ReadDate();
            // In the order files, procedures, identifiers, types. The same indices 0 to 3 are used
            // in read_ by the section readers.
            for (int32_t& count : announced_) count = reader.ReadInt();
            countsRead = true;
        } catch (const VBError&) {
            // A project without its counts keeps no entries, and nobody is told.
        }
        if (countsRead) {
            // The counts of an outside file size nothing before its entries are read: a forged
            // count would otherwise ask for gigabytes. Counts the format cannot hold are refused.
            const bool fits = announced_[0] >= 0 && announced_[0] <= kMaxFiles && announced_[1] >= 0 &&
                              announced_[2] >= 0 && announced_[3] >= 0;
            if (!fits) {
                SudReader::ShowReadError(VBError(9, "SuperCv.ReadDataFile", "Subscript out of range"),
                                         SudFile::kFileSectionError);
                errorOccurred_ = true;
                countsRead = false;
            }
        }
        if (countsRead) {
            files_.reserve(files_.size() + static_cast<size_t>(std::min(announced_[0], kReserveLimit)));
            procs_.reserve(procs_.size() + static_cast<size_t>(std::min(announced_[1], kReserveLimit)));
            idents_.reserve(idents_.size() + static_cast<size_t>(std::min(announced_[2], kReserveLimit)));
            types_.reserve(types_.size() + static_cast<size_t>(std::min(announced_[3], kReserveLimit)));
            // Copied to 64 bits so that adding them cannot overflow before Clamp cuts the sum
            // down.
            const int64_t files = announced_[0], procs = announced_[1], idents = announced_[2],
                          types = announced_[3];
            QuilGauge& gauge = window_.Gauge();
            gauge.Max(Clamp(files + procs + idents + types));
            gauge.Value(0);
            window_.RefreshProjectList();
            if (!reader.AtEnd()) reader.ReadLine();  // "#START FILES", not checked
            // The counters start anew for each data file and are compared with announced_ entry by
            // entry.
            std::fill(std::begin(read_), std::end(read_), 0);
            earlierDazavazs_.reset();
            // For project 4 this sets bits 1, 2 and 3. ReadIdentLine uses them to see whether a
            // file was already known before this data file.
            for (int32_t q = 1; q < p; ++q) earlierDazavazs_.set(static_cast<size_t>(q));
            bool error = false;
            // An error in one section also skips the sections after it; what has been stored so
            // far stays in the tables.
            while (!error && !StopNow && !reader.AtEnd()) {
                GaugeStep();
                const LineResult result = ReadFileSection(reader, p);
                if (result == LineResult::SectionEnd) break;
                error = result == LineResult::Error;
            }
            if (!error) {
                // Puts the gauge on the section border, whatever number of entries the section
                // really held. Without it, a section shorter than announced would leave the gauge
                // behind.
                gauge.Value(Clamp(files + procs));
                // Holds how many lines of each identifier key this data file has had so far, so it
                // must not carry over from the previous one.
                taken_.clear();
                while (!error && !StopNow && !reader.AtEnd()) {
                    const LineResult result = ReadIdentLine(reader, p);
                    if (result == LineResult::SectionEnd) break;
                    error = result == LineResult::Error;
                }
                gauge.Value(Clamp(files + procs + idents));
                // The type section has no end marker and runs to the end of the data.
                while (!error && !StopNow && !reader.AtEnd())
                    error = ReadTypeLine(reader, p) == LineResult::Error;
                if (!error) gauge.Value(Clamp(files + procs + idents + types));
            }
        }
    }
    window_.LoadingLabel(u"");
}

SuperCv::LineResult SuperCv::ReadFileSection(SudReader& reader, int32_t p) {
    if (reader.AtEnd()) return LineResult::Stored;
    try {
        // The field is either the name of the next file or the marker that closes the whole
        // section.
        std::u16string name = reader.ReadField();
        if (name == SudFile::kEndFiles) return LineResult::SectionEnd;
        // Files already known count as well. With 2 announced, the third file line throws before
        // anything of it is stored.
        if (++read_[0] > announced_[0]) OutOfRange("SuperCv.ReadFileSection");
        int32_t f = FindFile(name);
        if (f != 0) {
            // The first project that brought the file fixed its names and line counts.
            reader.SkipRestOfLine();
        } else {
            if (FileCount() >= kMaxFiles) OutOfRange("SuperCv.ReadFileSection");
            files_.emplace_back();
            f = FileCount();
            // The lookup key has to be made before name is moved into the entry below.
            fileByName_.emplace(CaseFold::LowerText(name), f);
            File& file = files_.back();
            file.fileName = std::move(name);
            file.displayName = reader.ReadField();
            file.lines = reader.ReadInt();
            file.codeLines = reader.ReadInt();
            file.commentLines = reader.ReadInt();
            file.whitespaceLines = reader.ReadInt();
        }
        // Set for new and known files alike; projectCount is later worked out from these bits.
        files_[static_cast<size_t>(f)].included.set(static_cast<size_t>(p));
        // The k-th procedure of a key in this section is the k-th entry of that key in the file:
        // overloads of later projects keep to their own entries.
        std::unordered_map<std::u16string, size_t> taken;
        while (!reader.AtEnd()) {
            GaugeStep();
            std::u16string key = reader.ReadField();
            if (key == SudFile::kEndFile) break;
            if (++read_[1] > announced_[1]) OutOfRange("SuperCv.ReadFileSection");
            const std::u16string lookup = Key(f, CaseFold::LowerText(key));
            ++lookupSteps_;
            // A new key gets an empty list here, to which the new entry is added below. Suppose
            // project 1 left entries 7 and 9 under a key and project 2 lists that key three times:
            // its first line meets 7, its second 9, and for the third k is 2, past the end, so a
            // new entry is appended.
            std::vector<int32_t>& entries = procsByKey_[lookup];
            size_t& k = taken[lookup];
            int32_t nr = k < entries.size() ? entries[k] : 0;
            ++k;
            if (nr == 0) {
                procs_.emplace_back();
                nr = ProcCount();
                procs_.back().name = std::move(key);
                procs_.back().file = f;
                entries.push_back(nr);
            }
            Proc& proc = procs_[static_cast<size_t>(nr)];
            // Only the bit of this project changes, so the findings of the others remain. The
            // number of callers is reduced to whether there are any.
            proc.live.set(static_cast<size_t>(p), SudReader::ToBool(reader.ReadField()));
            proc.called.set(static_cast<size_t>(p), reader.ReadInt() != 0);
        }
        return LineResult::Stored;
    } catch (const VBError& error) {
        SudReader::ShowReadError(error, SudFile::kFileSectionError);
        errorOccurred_ = true;
        return LineResult::Error;
    }
}

SuperCv::LineResult SuperCv::ReadIdentLine(SudReader& reader, int32_t p) {
    try {
        std::u16string key = reader.ReadField();
        if (CaseFold::EqualsNoCase(key, SudFile::kEndIdents)) return LineResult::SectionEnd;
        const bool isConst = reader.ReadBool();
        const std::u16string path = reader.ReadField();
        const bool live = reader.ReadBool();
        // All fields are taken before anything is decided, so a line that is skipped further down
        // still leaves the reader at the start of the next one.
        const bool strictlyLive = reader.ReadBool();
        GaugeStep();
        if (++read_[2] > announced_[2]) OutOfRange("SuperCv.ReadIdentLine");
        // The file of the last stored identifier, which saves the lookup when consecutive lines
        // name the same file. It is not reset when the tables are cleared or another data file
        // begins, so both its range and its name are checked before use.
        int32_t f = lookupMemo_;
        if (f < 1 || f > FileCount() || !CaseFold::EqualsNoCase(FileAt(f).fileName, path))
            f = FindFileOfPath(path);
        // An identifier of a file that no file section brought has nothing to be attached to. It
        // has already been counted against the announced number.
        if (f == 0) return LineResult::Skipped;
        // Matched by file and exact key over all of the file's entries, the k-th line of a key in
        // this data file meeting the k-th entry, so identifiers that an earlier project appended to
        // a known file are found too.
        const std::u16string lookup = Key(f, key);
        ++lookupSteps_;
        std::vector<int32_t>& entries = identsByKey_[lookup];
        int32_t nr = 0;
        // If no earlier project holds the file, there is nothing to match: every line becomes a
        // new entry and needs no counting.
        if ((FileAt(f).included & earlierDazavazs_).any()) {
            size_t& k = taken_[lookup];
            if (k < entries.size()) nr = entries[k];
            ++k;
        }
        lookupMemo_ = f;
        if (nr == 0) {
            idents_.emplace_back();
            nr = IdentCount();
            entries.push_back(nr);
            // Set once, by the first identifier stored for the file, and left alone by later
            // projects.
            if (files_[static_cast<size_t>(f)].firstIdent == 0)
                files_[static_cast<size_t>(f)].firstIdent = nr;
        }
        Ident& ident = idents_[static_cast<size_t>(nr)];
        ident.name = std::move(key);
        ident.file = f;
        ident.isConst = isConst;
        ident.live.set(static_cast<size_t>(p), live);
        ident.strictlyLive.set(static_cast<size_t>(p), strictlyLive);
        return LineResult::Stored;
    } catch (const VBError& error) {
        SudReader::ShowReadError(error, SudFile::kIdentSectionError);
        errorOccurred_ = true;
        return LineResult::Error;
    }
}

SuperCv::LineResult SuperCv::ReadTypeLine(SudReader& reader, int32_t p) {
    try {
        std::u16string key = reader.ReadField();
        const int32_t kind = reader.ReadInt();
        const std::u16string path = reader.ReadField();
        const bool live = reader.ReadBool();
        GaugeStep();
        if (++read_[3] > announced_[3]) OutOfRange("SuperCv.ReadTypeLine");
        const int32_t f = FindFileOfPath(path);
        if (f == 0) return LineResult::Skipped;
        ++lookupSteps_;
        // The number is valid only together with the emplace_back that follows it. With 5 types
        // stored, a new key gets 6 and slot 6 is then created; a key known as 3 keeps 3 and the 6
        // is dropped. The kind is part of the key, so types of one name and file but different
        // kinds stay separate. Repeated lines of one key share an entry, and the last one decides.
        const auto [found, added] =
            typeByKey_.emplace(Key(f, CaseFold::LowerText(key), kind), TypeCount() + 1);
        if (added) types_.emplace_back();
        Type& type = types_[static_cast<size_t>(found->second)];
        // The lookup ignores case, so the entry takes the spelling of the project read last.
        // Procedures keep that of the first.
        type.name = std::move(key);
        type.kind = kind;
        // Kept apart from live, since a cleared live bit alone would not tell an unused type from
        // one the project does not have.
        type.included.set(static_cast<size_t>(p));
        type.live.set(static_cast<size_t>(p), live);
        type.file = f;
        return LineResult::Stored;
    } catch (const VBError& error) {
        SudReader::ShowReadError(error, SudFile::kTypeSectionError);
        errorOccurred_ = true;
        return LineResult::Error;
    }
}

// ---- The definition file

bool SuperCv::LoadSuperDazavaz(const std::u16string& path) {
    BeginBatch();
    ClearSuperDazavazMemory();
    ShowDazavazs();
    // Set after the clearing above, which empties the definition.
    definition_.filename = path;
    bool loaded = false;
    std::string bytes;
    if (const int err = RegularFile::Read(ToUtf8(path), bytes); err != 0) {
        Warn(SudFile::ErrorDescription(err, true));
    } else {
        const std::u16string text = CodePage::Decode(bytes, CodePage::kAnsi);
        size_t start = 0;
        while (start < text.size() && !StopNow) {
            size_t end = text.find_first_of(u"\r\n", start);
            if (end == std::u16string::npos) end = text.size();
            // Ends at CR, LF or both. In "a.sud" CR LF "b.sud" the first line ends at 5 and the
            // next starts at 7.
            const std::u16string line = text.substr(start, end - start);
            start = end;
            if (start < text.size() && text[start] == u'\r') ++start;
            if (start < text.size() && text[start] == u'\n') ++start;
            // A line whose file does not exist is passed over without a message. It gets no entry
            // in dazavazs_, so a later save writes the definition without it.
            if (!Filename::FileExists(line)) continue;
            LoadDazavaz(line);
            CalculateSuperDazavazData();
            ShowDazavazs();
            // Means that a line named an existing file, not that its content was accepted. That is
            // what hasData tells, so the result needs both.
            loaded = true;
        }
        if (!loaded)
            ErrorBox(u"No projects found. File may not be a super project file." + std::u16string(kCrLf) +
                     path);
    }
    EndBatch();
    return loaded && definition_.hasData;
}

void SuperCv::OpenSuperDazavaz() {
    FileDialogRequest request;
    request.title = u"Open super project";
    request.filter = std::u16string(kDefinitionFilter);
    request.defaultExtension = u"sup";
    request.flags = FileDialogFlags::HideReadOnly | FileDialogFlags::FileMustExist |
                    FileDialogFlags::PathMustExist | FileDialogFlags::DontAddToRecent;
    const std::u16string path = TheHost().Prompts().FileDialog(request).path;
    if (path.empty()) return;
    // The result decides whether the path heads the list of recent files or leaves it.
    if (LoadSuperDazavaz(path))
        window_.RecentFileToTop(path);
    else
        window_.RemoveRecentFile(path);
}

bool SuperCv::WriteDefinition() {
    // Written beside the old definition and renamed over it: a failed write keeps the old one.
    SudFileOutput out;
    bool written = out.Create(definition_.filename);
    // Stops at the first line that cannot be written. The paths go out in project order, so
    // loading the definition gives the projects the same numbers again as long as all of them can
    // still be read.
    for (int32_t p = 1; written && p <= DazavazCount(); ++p) written = out.WriteLine(DazavazAt(p).path);
    written = written && out.Commit();
    if (!written) {
        // Taken before Abandon, so the message rests on the failed write and not on the clean-up.
        const int error = out.Error();
        out.Abandon();
        Warn(SudFile::ErrorDescription(error));
        return false;
    }
    // Reached only after Commit succeeded; after a failed save the user is still asked before the
    // project is dropped.
    definition_.modified = false;
    TheHost().Prompts().MsgBox(u"Super project definition saved as " + definition_.filename,
                               MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation, Caption());
    return true;
}

bool SuperCv::SaveSuperDazavazAs() {
    FileDialogRequest request;
    request.save = true;
    request.title = u"Save super project";
    request.filter = std::u16string(kDefinitionFilter);
    request.defaultExtension = u"sup";
    request.flags =
        FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly | FileDialogFlags::PathMustExist;
    const std::u16string path = TheHost().Prompts().FileDialog(request).path;
    if (path.empty()) return false;
    // WriteDefinition takes its target from here, so the name has to be set first.
    definition_.filename = path;
    const bool written = WriteDefinition();
    if (written) window_.RecentFileToTop(path);
    UpdateCaption();
    return written;
}

bool SuperCv::SaveSuperCv() {
    return definition_.filename.empty() ? SaveSuperDazavazAs() : WriteDefinition();
}

// True means the caller may go on and replace what is loaded. Cancel gives False, and so does a
// Yes whose save fails or whose file dialog is cancelled.
bool SuperCv::CheckSuperDazavazSaved() {
    if (!SuperDazavazHasData() || !definition_.modified) return true;
    switch (TheHost().Prompts().MsgBox(u"Super project not saved. Save it now?", MsgBoxButtons::vbYesNoCancel,
                                       MsgBoxIcon::vbQuestion, Caption())) {
        case MsgBoxResult::vbYes:
            return SaveSuperCv();
        case MsgBoxResult::vbNo:
            return true;
        default:
            return false;
    }
}

// ---- Commands

void SuperCv::FileNew() {
    Busy busy(window_);
    if (!CheckSuperDazavazSaved()) return;
    ClearSuperDazavazMemory();
    ShowDazavazs();
}

void SuperCv::FileOpen() {
    Busy busy(window_);
    if (!CheckSuperDazavazSaved()) return;
    OpenSuperDazavaz();
    ShowDazavazs();
}

void SuperCv::FileRecent(const std::u16string& path) {
    Busy busy(window_);
    if (!CheckSuperDazavazSaved()) return;
    // Tested here because LoadSuperDazavaz clears the tables before it opens anything: with a
    // missing file, the project now loaded stays as it is.
    if (!Filename::FileExists(path)) {
        Warn(u"File not found:" + std::u16string(kCrLf) + path);
        window_.RemoveRecentFile(path);
        return;
    }
    if (LoadSuperDazavaz(path))
        window_.RecentFileToTop(path);
    else
        window_.RemoveRecentFile(path);
    ShowDazavazs();
}

void SuperCv::LoadSUP(const std::u16string& path) {
    Busy busy(window_);
    if (!CheckSuperDazavazSaved()) return;
    if (LoadSuperDazavaz(path))
        window_.RecentFileToTop(path);
    else
        window_.RemoveRecentFile(path);
    ShowDazavazs();
}

void SuperCv::LoadSUD(const std::u16string& path) {
    Busy busy(window_);
    if (!CheckSuperDazavazSaved()) return;
    BeginBatch();
    // Adds to the projects already loaded, as no table is cleared here. The surrounding batch
    // keeps the span open if the same file has to be taken out first.
    LoadDazavaz(path);
    CalculateSuperDazavazData();
    ShowDazavazs();
    EndBatch();
}

}  // namespace codrovan
