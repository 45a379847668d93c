/*
 * Parses a Visual Studio solution file into project entries, configuration names, dependencies and
 * solution items, and can rewrite file names inside the text it holds. Read loads the text and
 * ParseSolution walks it line by line through NextLine, which moves one shared read position that
 * becomes 0 at the end of the text. Project entries have to come before the global sections,
 * because configuration lines there are attached to entries already known by GUID. Entry numbers
 * are one-based with 0 for none, and so are text positions. The positions kept for paths and items
 * point into the tab-expanded text, so the two Change methods shift them after each edit.
 */
#include "readers/projects/SLNRead.h"

#include <algorithm>

#include "platform/CaseFold.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/LineEnd.h"
#include "platform/PathResolve.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/projects/GroupFileText.h"
#include "readers/projects/IAskFileDialog.h"
#include "readers/projects/URLConversion.h"
#include "vbruntime/Filename.h"
#include "vbruntime/Fileread.h"
#include "vbruntime/RegEx.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

using TextView::EqualsNoCase;
using TextView::LTrim;
using TextView::StartsWithNoCase;
using TextView::Trim;

// Type GUIDs of the project entries the reader looks at.
constexpr std::u16string_view kVBProjectType = u"{F184B08F-C81C-45F6-A57F-5ABD9991F28F}";
constexpr std::u16string_view kVBProjectType2 = u"{CB4CE8C6-1BDB-4DC7-A4D3-65A1999772F8}";
// Newer solutions give their Visual Basic projects this type; the project file then says whether
// it can be analysed.
constexpr std::u16string_view kVBProjectType3 = u"{778DAE3C-4631-46EA-AA77-85C1314464D9}";
constexpr std::u16string_view kWebSiteType = u"{E24C65DC-7377-472B-9ABA-BC803B73C61A}";
// Entries of this type add no project. Their sections are still read, because solution items can
// be listed there.
constexpr std::u16string_view kSolutionFolderType = u"{2150E333-8FDC-42A3-9474-1A3956D46DE8}";

constexpr int kIgnoreCase = static_cast<int>(RegExOptions::IgnoreCase);

// The patterns, compiled once.
struct Patterns {
    RegExpression configSection{
        u"^\\s*ProjectSection\\s*\\(SolutionConfiguration\\)\\s*=\\s*(?:pre|post)Project\\s*$", kIgnoreCase};
    RegExpression dependencySection{
        u"^\\s*ProjectSection\\s*\\(ProjectDependencies\\)\\s*=\\s*(?:pre|post)Project\\s*$", kIgnoreCase};
    RegExpression itemSection{u"^\\s*ProjectSection\\s*\\(SolutionItems\\)\\s*=\\s*(?:pre|post)Project\\s*$",
                              kIgnoreCase};
    // For "Debug.ActiveCfg = Debug|x86" group 1 is the solution configuration "Debug", group 2 the
    // full name "Debug|x86" and group 3 the part before the bar.
    RegExpression activeCfg{u"^\\s*(\\S+)\\.ActiveCfg\\s*=\\s*((.+)\\|(.+))\\s*$", kIgnoreCase};
    // The back reference demands the same GUID on both sides of the "=", so a line naming two
    // different GUIDs is no dependency here.
    RegExpression sectionDependency{u"^\\s*(\\{[-0-9A-F]+\\})\\s*=\\s*\\1\\s*$", kIgnoreCase};
    RegExpression slnRelativePath{u"^\\s*SlnRelativePath\\s*=\\s*(.+?)\\s*$", kIgnoreCase};
    RegExpression preSolution{u"^\\s*=\\s*preSolution\\s*$", kIgnoreCase};
    RegExpression postSolution{u"^\\s*=\\s*postSolution\\s*$", kIgnoreCase};
    // In "{1A}.0 = {2B}" the project {1A} depends on {2B}; the part after the dot is matched but
    // not kept.
    RegExpression globalDependency{u"^\\s*(\\{[-0-9A-F]+\\})\\.\\S+\\s*=\\s*(\\{[-0-9A-F]+\\})\\s*$",
                                   kIgnoreCase};
    // Not anchored: the match begins at the first non-blank, so the indentation of the line stays
    // outside the range that a rename later replaces. Each side needs at least two units.
    RegExpression solutionItem{u"(\\S.+)\\s*=\\s*(\\S.+)", 0};
};

// Built on the first call and shared by every later one, so reading several solutions compiles the
// expressions once.
const Patterns& P() {
    static const Patterns patterns;
    return patterns;
}

bool Matches(const RegExpression& pattern, std::u16string_view text, RegExpression::Match& match) {
    return pattern.Search(text, 0, match);
}

bool Matches(const RegExpression& pattern, std::u16string_view text) {
    RegExpression::Match match;
    return pattern.Search(text, 0, match);
}

// A group that took no part in the match has a negative start and comes back empty. The text must
// be the one that was searched, and the result is a view into it, not a copy.
std::u16string_view Group(std::u16string_view text, const RegExpression::Match& match, size_t group) {
    if (group >= match.starts.size() || match.starts[group] < 0) return {};
    return text.substr(static_cast<size_t>(match.starts[group]),
                       static_cast<size_t>(match.ends[group] - match.starts[group]));
}

// Tabs as four blanks. The file's reading already ended every line in CR LF.
std::u16string ExpandTabs(std::u16string&& text) {
    size_t tab = text.find(u'\t');
    // Text without a tab is handed on without copying.
    if (tab == std::u16string::npos) return std::move(text);
    std::u16string out;
    out.reserve(text.size() + text.size() / 8);
    size_t from = 0;
    while (tab != std::u16string::npos) {
        out.append(text, from, tab - from);
        out.append(4, u' ');
        from = tab + 1;
        tab = text.find(u'\t', from);
    }
    out.append(text, from, std::u16string::npos);
    return out;
}

// The first parenthesised group of the text with its parentheses (nesting, string literals and
// [bracketed] names respected) and the text after it; nothing when there is no complete group.
bool SplitParenthesized(std::u16string_view text, std::u16string_view& group, std::u16string_view& after) {
    // A "[" that never closes leaves no complete group.
    constexpr TextView::Brackets kBrackets{u"(", u")", TextView::NameRule::SkipToEnd};
    const size_t open = TextView::ScanCode(
        text, 0, kBrackets, [&](size_t i, int depth) { return depth == 1 && text[i] == u'('; });
    if (open == TextView::npos) return false;
    const size_t end = TextView::GroupEnd(text, open, kBrackets);
    if (end == TextView::npos) return false;
    group = Trim(text.substr(open, end - open));
    after = text.substr(end);
    return true;
}

// Does not look at interactive_, so failures that end a read are shown in unattended reads as
// well.
void ShowMessage(const std::u16string& text, MsgBoxIcon icon) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, icon, u"");
}

bool IsHexOrDash(char16_t c) {
    return c == u'-' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

}  // namespace

namespace SolutionLines {

// Splits the part of a configuration line before "ActiveCfg". "{1A}.Debug|Any CPU." has 19 units
// with the closing brace at index 3, so the GUID is the first 4 units and the name is the 13 units
// from index 5, "Debug|Any CPU". The outputs are left alone when the answer is false.
bool SplitConfigKey(std::u16string_view key, std::u16string_view& guid, std::u16string_view& name) {
    if (key.empty() || key[0] != u'{') return false;
    size_t close = 1;
    while (close < key.size() && IsHexOrDash(key[close])) ++close;
    // At least one digit in the braces, a dot after them, a name of one unit or more, a final dot.
    if (close < 2 || close + 4 > key.size() || key[close] != u'}' || key[close + 1] != u'.' ||
        key.back() != u'.')
        return false;
    guid = key.substr(0, close + 1);
    name = key.substr(close + 2, key.size() - close - 3);
    return true;
}

// Splits the part after "ActiveCfg", which must begin with "=". For "= Debug|x86" the whole is
// "Debug|x86" and the short name "Debug", cut at the first bar that has something before it.
bool SplitConfigValue(std::u16string_view value, std::u16string_view& whole, std::u16string_view& shortName) {
    if (value.empty() || value[0] != u'=') return false;
    const std::u16string_view rest = value.substr(1);
    size_t blanks = 0;
    while (blanks < rest.size() && TextView::IsAsciiSpace(rest[blanks])) ++blanks;
    // The first bar after at least one unit of the name with at least one unit after it.
    size_t start = blanks;
    size_t bar = rest.find(u'|', blanks + 1);
    // A bar that ends the text has no platform after it and does not count, so "= Debug|" is
    // refused.
    if (bar != std::u16string_view::npos && bar + 1 >= rest.size()) bar = std::u16string_view::npos;
    // Handles a value whose name is blank: for "= |x86" the whole becomes " |x86" and the short
    // name a single blank, which the caller trims to nothing.
    if (bar == std::u16string_view::npos && blanks > 0 && blanks + 1 < rest.size() && rest[blanks] == u'|') {
        // Only a name of the last blank before the bar leaves one.
        start = blanks - 1;
        bar = blanks;
    }
    if (bar == std::u16string_view::npos) return false;
    whole = rest.substr(start);
    shortName = rest.substr(start, bar - start);
    return true;
}

// Takes the name on the right of the "=": "Debug|x86 = Debug|x86" gives "Debug|x86". Lines without
// a usable "=" answer false and leave the name untouched.
bool SolutionConfigName(std::u16string_view line, std::u16string_view& name) {
    size_t last = line.size();
    while (last > 0 && TextView::IsAsciiSpace(line[last - 1])) --last;
    // Past this point the line holds a non-blank, which is what stops the unbounded scan for the
    // first one below.
    if (last == 0) return false;
    // The last "=" before the last non-blank.
    const size_t equals = line.substr(0, last - 1).rfind(u'=');
    if (equals == std::u16string_view::npos) return false;
    size_t first = 0;
    while (TextView::IsAsciiSpace(line[first])) ++first;
    // At least two units, blanks included, must stand between the first non-blank and the "=". "A
    // = B" passes with the "=" at index 2, while "A=B" has it at index 1 and is refused.
    if (first + 2 > equals) return false;
    // The "=" was searched for before the last non-blank, so a non-blank is sure to follow it and
    // this scan needs no bound either.
    size_t from = equals + 1;
    while (TextView::IsAsciiSpace(line[from])) ++from;
    name = line.substr(from, last - from);
    return true;
}

}  // namespace SolutionLines

// An empty function is replaced by the default check, so canAnalyzeVBProj_ can be called without a
// test. A null store is allowed: the URL lookups then use the shared settings instance.
SLNRead::SLNRead(CanAnalyzeVBProjFunc canAnalyzeVBProj, SettingsStore* store)
    : canAnalyzeVBProj_(canAnalyzeVBProj ? std::move(canAnalyzeVBProj)
                                         : CanAnalyzeVBProjFunc(DefaultCanAnalyzeVBProj)),
      store_(store) {}

// Parsing appends to the lists of entries, configurations, dependencies and items, and nothing
// here empties them, so one object is meant for one solution.
ProjGroupReadResult SLNRead::Read(const std::u16string& projGroupFilename, bool interactive) {
    interactive_ = interactive;
    solutionFilename_ = projGroupFilename;
    return ReadSolution() ? ProjGroupReadResult::Solution : ProjGroupReadResult::Failed;
}

bool SLNRead::ReadSolution() {
    // Base folder for the relative paths in the solution, both while reading and later when items
    // are listed or renamed.
    solutionFolder_ = Filename::GetDirectory(solutionFilename_);
    GroupFileText::ReadResult file = GroupFileText::ReadWholeFile(solutionFilename_);
    // Empty text covers two cases: an error number tells that opening failed, and 0 that the file
    // could not be read or holds nothing. Both end the read.
    if (file.text.empty()) {
        if (file.errorNumber == 0)
            ShowMessage(u"Cannot read or empty file:" + kCrLf + solutionFilename_, MsgBoxIcon::vbCritical);
        else
            ShowMessage(u"Error #" + U16(std::to_string(file.errorNumber)) + u" opening solution file:" +
                            kCrLf + solutionFilename_ + kCrLf + file.errorDescription,
                        MsgBoxIcon::vbCritical);
        return false;
    }
    // Has to happen before parsing, because the positions recorded there index the expanded text.
    // GetFileContents therefore also returns blanks where the file had tabs.
    fileText_ = ExpandTabs(std::move(file.text));
    return ParseSolution();
}

// Returns the next line and stores in lineStart the one-based position where it begins. The result
// is a view into fileText_, so the text must not change while a line is in use.
std::u16string_view SLNRead::NextLine(int32_t& lineStart) {
    lineStart = readPosition_;
    return Fileread::ReadLineView(readPosition_, fileText_);
}

bool SLNRead::ParseSolution() {
    try {
        readPosition_ = 1;
        int32_t lineStart = 0;
        std::u16string_view header;
        while (readPosition_ != 0 && header.empty()) header = NextLine(lineStart);

        // Compared with a lowered copy of the header, so it has to stay in lower case. The blank
        // at its end belongs to it: the version begins directly after.
        static constexpr std::u16string_view kHeader =
            u"microsoft visual studio solution file, format version ";
        const std::u16string lowerHeader = TextView::Lower(header);
        // A coarse test of the version's first two units: a digit, then 0, 1, 2 or a dot. "12.00"
        // passes and "13.00" is reported as an unsupported format. "7.10" passes too, but finds no
        // row in the table below and is reported as an unsupported version.
        if (!(lowerHeader.size() >= kHeader.size() + 2 &&
              lowerHeader.compare(0, kHeader.size(), kHeader) == 0 && lowerHeader[kHeader.size()] >= u'0' &&
              lowerHeader[kHeader.size()] <= u'9' &&
              std::u16string_view(u"012.").find(lowerHeader[kHeader.size() + 1]) !=
                  std::u16string_view::npos)) {
            ShowMessage(u"Unsupported SLN file format in " + solutionFilename_, MsgBoxIcon::vbCritical);
            return false;
        }
        const std::u16string_view versionText = header.substr(kHeader.size());
        static constexpr std::pair<std::u16string_view, int32_t> kVersions[] = {
            {u"7.00", 700},   {u"8.00", 800},   {u"9.00", 900},
            {u"10.00", 1000}, {u"11.00", 1100}, {u"12.00", 1200}};
        // 0 stands for an unknown format, for which GetVBVersion answers None. The version text
        // must equal a table entry exactly.
        formatVersion_ = 0;
        for (const auto& [text, version] : kVersions)
            if (versionText == text) formatVersion_ = version;
        if (formatVersion_ == 0) {
            ShowMessage(u"Unsupported SLN file version in " + solutionFilename_, MsgBoxIcon::vbCritical);
            return false;
        }
        // From format 9.00 on, the line after the header must begin with "#" in its first column.
        // Otherwise the format is set back to 0, so a failed read leaves no version behind.
        if (formatVersion_ >= 900) {
            const std::u16string_view comment = NextLine(lineStart);
            if (comment.empty() || comment[0] != u'#') {
                ShowMessage(u"Unsupported SLN file format in " + solutionFilename_ + kCrLf + u"Expected: #",
                            MsgBoxIcon::vbExclamation);
                formatVersion_ = 0;
                return false;
            }
        }
        // Depends on the format version found above, which decides the names to look for.
        FindSUOFile();

        // ParseDazavazEntry and ParseGlobal each read on to their own end line, so this loop meets
        // just the lines between the blocks and passes over those it does not know.
        while (readPosition_ != 0) {
            const std::u16string_view line = NextLine(lineStart);
            if (StartsWithNoCase(LTrim(line), u"project")) {
                if (!ParseDazavazEntry(line, lineStart)) return false;
            } else if (EqualsNoCase(Trim(line), u"global")) {
                ParseGlobal();
            }
        }
    } catch (const VBError& error) {
        // Also receives the error 62 thrown by PastEnd for a project entry that is cut off, which
        // is how its line number reaches the user.
        ShowMessage(u"Error #" + U16(std::to_string(error.Number())) + u" reading solution file:" + kCrLf +
                        solutionFilename_ + kCrLf + FromUtf8(error.Description()),
                    MsgBoxIcon::vbCritical);
        return false;
    } catch (const std::exception&) {
        // Out of memory ends the analysis; a fault of the program is recorded and shown as error 51.
        InternalError::RethrowOutOfMemory();
        const InternalError::Caught caught = InternalError::TranslateAndLog("SLNRead.Read");
        ShowMessage(u"Error #" + U16(std::to_string(caught.Number)) + u" reading solution file:" + kCrLf +
                        solutionFilename_ + kCrLf + FromUtf8(caught.Description),
                    MsgBoxIcon::vbCritical);
        return false;
    }
    return true;
}

// Reads one entry from its first line through "EndProject". In Project("{F1}") = "App",
// "App.vbproj", "{1A}" the type GUID comes from the parentheses, the path from the second field
// and the project GUID from the third; the display name is not used. False ends the reading of the
// whole solution.
bool SLNRead::ParseDazavazEntry(std::u16string_view line, int32_t lineStart) {
    const auto lineLength = static_cast<int32_t>(line.size());
    std::u16string_view rest = LTrim(line);

    std::u16string typeGUID;
    if (rest.find(u'=') != std::u16string_view::npos) {
        std::u16string_view group, after;
        if (SplitParenthesized(rest, group, after)) {
            rest = after;
            // Two units are dropped at each end: ("{F1}") has 8 units and leaves the 4 units {F1}.
            // The minimum of 6 keeps the tested start and end from overlapping.
            if (group.size() >= 6 && group.substr(0, 3) == u"(\"{" &&
                group.substr(group.size() - 3) == u"}\")")
                typeGUID = group.substr(2, group.size() - 4);
        }
    }

    std::u16string path, dazavazGUID;
    int32_t fieldPosition = 0, fieldLength = 0;
    bool havePath = false;
    if (!typeGUID.empty()) {
        rest = LTrim(rest);
        if (!rest.empty() && rest[0] == u'=') {
            rest = LTrim(rest.substr(1));
            // The rest is a tail of the line, since trimming took units from its front alone, so
            // its position follows from the lengths. With the line at 101, 60 units long and 40 of
            // them left, the rest begins at 121.
            const int32_t restPosition = lineStart + lineLength - static_cast<int32_t>(rest.size());
            const size_t comma1 = TextView::FindInCode(rest, u",");
            const size_t comma2 =
                comma1 == TextView::npos ? comma1 : TextView::FindInCode(rest, u",", comma1 + 1);
            if (comma2 != TextView::npos) {
                path = Text::Unquote(LTrim(rest.substr(comma1 + 1, comma2 - comma1 - 1)));
                dazavazGUID = Text::Unquote(Trim(rest.substr(comma2 + 1)));
                // The field covers everything between the two commas, with the quotes and any
                // blanks. ChangeDazavazFilename replaces exactly this range.
                fieldPosition = restPosition + static_cast<int32_t>(comma1 + 1);
                fieldLength = static_cast<int32_t>(comma2 - comma1 - 1);
                havePath = true;
            }
        }
    }
    // A solution cut off inside its project line (a copy that stopped short) is named rather than
    // dropped without a word.
    if (!havePath && readPosition_ == 0) throw PastEnd(lineStart);
    if (!havePath) return false;

    // The type constants are in upper case, so the GUID is raised before it is compared.
    const std::u16string type = TextView::Upper(typeGUID);
    bool readSections = false;
    // Stays 0 when the project is passed over. Its sections are then still read for dependencies
    // and items, but configurations have no entry to go to.
    int32_t entry = 0;
    if (type == kVBProjectType || type == kVBProjectType2 || type == kVBProjectType3 ||
        type == kWebSiteType) {
        // readPosition_ is passed by value, so the callee can look ahead in this entry without
        // moving the reading.
        const Step step = AddSolutionDazavaz(path, dazavazGUID, fieldPosition, fieldLength, readPosition_);
        if (step == Step::Failed) return false;
        // The new entry is the last one, so the size of the list is its one-based number.
        if (step == Step::Added) entry = static_cast<int32_t>(dazavazs_.size());
        readSections = true;
    } else if (type == kSolutionFolderType) {
        readSections = true;
    }

    int32_t start = 0;
    while (readPosition_ != 0) {
        const std::u16string_view sectionLine = NextLine(start);
        if (EqualsNoCase(Trim(sectionLine), u"endproject")) return true;
        // For types the reader does not handle, section lines are skipped like any other line
        // until "EndProject".
        if (readSections && StartsWithNoCase(LTrim(sectionLine), u"projectsection") &&
            !ParseDazavazSection(sectionLine, dazavazGUID, entry))
            return false;
    }
    throw PastEnd(lineStart);
}

// Builds the error for an entry that runs past the end of the text. The line number is one more
// than the line feeds before the entry: with "a", CR, LF, "b" the second line starts at position
// 4, one line feed lies in the 3 units before it, and the result is 2.
VBError SLNRead::PastEnd(int32_t lineStart) const {
    const size_t end =
        std::min<size_t>(lineStart > 0 ? static_cast<size_t>(lineStart - 1) : 0, fileText_.size());
    const auto line =
        1 + std::count(fileText_.begin(), fileText_.begin() + static_cast<std::ptrdiff_t>(end), u'\n');
    return VBError(
        62, "SLNRead.ParseDazavazEntry",
        "Input past end of file: the project entry in line " + std::to_string(line) + " has no end");
}

// Turns the path of an entry into an existing file or folder and records it. Added means that an
// entry was appended, PassedOver that reading goes on without this project, and Failed that the
// whole read ends. A nextLine of 0 means that there are no following lines to search for a
// relative path.
SLNRead::Step SLNRead::AddSolutionDazavaz(const std::u16string& path, const std::u16string& guid,
                                          int32_t position, int32_t length, int32_t nextLine) {
    const bool isURL = StartsWithNoCase(path, u"http://");
    std::u16string target;
    if (isURL) {
        std::u16string relativeFolder;
        if (nextLine != 0 && formatVersion_ >= 900) {
            const std::u16string relative = FindSlnRelativePath(nextLine);
            if (!relative.empty()) relativeFolder = Filename::ResolvePath(solutionFolder_, relative);
        }
        // A folder named by the solution itself wins over a location stored for the URL.
        if (!relativeFolder.empty() && Filename::DirectoryExists(relativeFolder)) {
            target = relativeFolder;
        } else {
            URLConversion conversion(store_ ? *store_ : SettingsStore::Instance());
            const std::u16string mapped = conversion.LocateURL(path);
            if (!mapped.empty()) {
                target = mapped;
                // Asks when the stored location lies outside the solution folder and a file of the
                // same name exists beside the solution. Unattended reads keep the stored location.
                if (interactive_ &&
                    !PathResolve::EqualsNoCase(Filename::GetDirectory(mapped), solutionFolder_)) {
                    const std::u16string name = Filename::GetName(mapped);
                    const std::u16string local = Filename::ResolvePath(solutionFolder_, name);
                    if (Filename::FileExists(local) && Filename::FileExists(mapped)) {
                        const MsgBoxResult answer = TheHost().Prompts().MsgBox(
                            name + u" exists in two directories:" + kCrLf + u"1. " + local + kCrLf + u"2. " +
                                mapped + kCrLf + kCrLf + u"The URL in question is:" + kCrLf + path + kCrLf +
                                kCrLf + u"Would you like to analyze file 1?" + kCrLf +
                                u"Yes = Analyze file 1 now and later." + kCrLf +
                                u"No = Analyze file 2 now and later.",
                            MsgBoxButtons::vbYesNoCancel, MsgBoxIcon::vbQuestion, u"Two project files found");
                        // Yes stores the local file for the URL, so later reads find it without
                        // asking. No keeps the stored location, and any other answer ends the
                        // read.
                        if (answer == MsgBoxResult::vbYes) {
                            target = local;
                            conversion.SaveURLFile(path, local);
                        } else if (answer != MsgBoxResult::vbNo) {
                            return Step::Failed;
                        }
                    }
                }
            } else {
                // May be empty. An empty target later selects the message that offers to locate
                // the project, while a folder that does not exist is named in the message.
                target = relativeFolder;
            }
        }
    } else {
        target = Filename::ResolvePath(solutionFolder_, path);
    }

    if (!target.empty() && Filename::PathExists(target)) {
        const Step step = CheckDazavazFile(target);
        if (step == Step::Added) {
            // The position and length describe the field in the solution text, even when the user
            // located the file somewhere else.
            dazavazs_.push_back({target, guid, {}, position, length});
            // Must follow the push, because the new size of the list is the number stored. Entries
            // that share a GUID are all kept, in file order.
            entriesByGuid_[CaseFold::LowerText(guid)].push_back(static_cast<int32_t>(dazavazs_.size()));
        }
        return step;
    }
    // Without a user to ask, a project that cannot be found is left out and reading continues.
    if (!interactive_) return Step::PassedOver;

    std::u16string caption = u"File not found";
    std::u16string message;
    if (!isURL)
        message = u"Cannot find project file mentioned in .sln file";
    else if (!target.empty())
        message = u"Project file is referred to by a URL and the file cannot be found:" + kCrLf + target;
    else {
        caption = u"URL found in .sln file";
        message =
            u"A project is referenced by a URL. Analyze this project by selecting it via the Locate button.";
    }
    std::u16string chosen = path;
    const AskFileAnswer answer = TheHost().AskFile().AskSkipFile(caption, message, chosen, true);
    if (answer == AskFileAnswer::Skip) return Step::PassedOver;
    if (answer != AskFileAnswer::Located || !Filename::FileExists(chosen)) return Step::Failed;
    // Runs the located file through the same checks and keeps the original field position. The 0
    // leaves out the search for a relative path.
    const Step step = AddSolutionDazavaz(chosen, guid, position, length, 0);
    // The location is also stored when the file was found but passed over as not analysable, so
    // the URL need not be located again.
    if (step != Step::Failed && isURL)
        URLConversion(store_ ? *store_ : SettingsStore::Instance()).SaveURLFile(path, chosen);
    return step;
}

// Folders are accepted as they are, and files are judged by the function given to the constructor.
// A refused file is passed over, and in an interactive read the reason is shown first, where
// Cancel ends the whole read.
SLNRead::Step SLNRead::CheckDazavazFile(const std::u16string& path) {
    if (Filename::DirectoryExists(path)) return Step::Added;  // a web site is analysed as a folder
    std::u16string reason;
    if (canAnalyzeVBProj_(path, reason) != VBVersionCode::None) return Step::Added;
    if (!interactive_) return Step::PassedOver;
    // A copy, because the dialog takes a string it may change; whatever comes back in it is not
    // used.
    std::u16string asked = path;
    const AskFileAnswer answer =
        TheHost().AskFile().AskSkipFile(u"Cannot analyze project file", reason, asked, false);
    return answer == AskFileAnswer::Cancel ? Step::Failed : Step::PassedOver;
}

// Looks ahead on its own copy of the position, so the main reading is not disturbed. It stops at
// "EndProject", which keeps it from picking up the path of the next project.
std::u16string SLNRead::FindSlnRelativePath(int32_t position) const {
    RegExpression::Match match;
    while (position != 0) {
        const std::u16string_view line = Fileread::ReadLineView(position, fileText_);
        if (EqualsNoCase(Trim(line), u"endproject")) break;
        if (Matches(P().slnRelativePath, line, match)) return Text::Unquote(Group(line, match, 1));
    }
    return {};
}

// Reads one section of a project entry through its end line. The first line fixes the kind once,
// and sections of another kind are read to their end without storing anything. False means that
// the text ended before the section did.
bool SLNRead::ParseDazavazSection(std::u16string_view line, const std::u16string& dazavazGUID,
                                  int32_t entry) {
    enum class Kind { SolutionConfiguration, Dependencies, SolutionItems, Other };
    Kind kind = Kind::Other;
    if (Matches(P().configSection, line))
        kind = Kind::SolutionConfiguration;
    else if (Matches(P().dependencySection, line))
        kind = Kind::Dependencies;
    else if (Matches(P().itemSection, line))
        kind = Kind::SolutionItems;

    RegExpression::Match match;
    int32_t lineStart = 0;
    while (readPosition_ != 0) {
        const std::u16string_view sectionLine = NextLine(lineStart);
        if (EqualsNoCase(Trim(sectionLine), u"endprojectsection")) return true;
        switch (kind) {
            case Kind::SolutionConfiguration:
                // The stored order is solution configuration, short name, full name, hence group 3
                // before group 2. Entry 0 is a project that was not added, or a folder, and stores
                // nothing.
                if (entry > 0 && Matches(P().activeCfg, sectionLine, match))
                    dazavazs_[static_cast<size_t>(entry - 1)].configs.push_back(
                        {std::u16string(Group(sectionLine, match, 1)),
                         std::u16string(Trim(Group(sectionLine, match, 3))),
                         std::u16string(Trim(Group(sectionLine, match, 2)))});
                break;
            case Kind::Dependencies:
                // The pair is kept as project, then what it depends on. GUIDs are not checked
                // here, since the other project may come later in the file; GetDazavazDependencies
                // drops those without an entry.
                if (Matches(P().sectionDependency, sectionLine, match))
                    dependencies_.emplace_back(dazavazGUID, std::u16string(Group(sectionLine, match, 1)));
                break;
            case Kind::SolutionItems:
                ParseSolutionItem(sectionLine, lineStart);
                break;
            case Kind::Other:
                break;
        }
    }
    return false;
}

// A text that ends before "EndGlobal" is accepted here, unlike a project entry that is cut off.
void SLNRead::ParseGlobal() {
    int32_t lineStart = 0;
    while (readPosition_ != 0) {
        const std::u16string_view line = NextLine(lineStart);
        if (EqualsNoCase(Trim(line), u"endglobal")) return;
        if (StartsWithNoCase(LTrim(line), u"globalsection")) ParseGlobalSection(line);
    }
}

void SLNRead::ParseGlobalSection(std::u16string_view line) {
    enum class Kind { SolutionConfiguration, DazavazConfiguration, SolutionItems, Dependencies, Other };
    Kind kind = Kind::Other;
    const size_t open = line.find(u'(');
    const size_t close = open == std::u16string_view::npos ? open : line.find(u')', open + 1);
    if (close != std::u16string_view::npos) {
        const std::u16string name = TextView::Lower(Trim(line.substr(open + 1, close - open - 1)));
        // What follows the parenthesis, such as " = preSolution". The configuration list counts
        // with preSolution and the other known sections with postSolution; any other pairing is
        // read over as Other.
        const std::u16string_view timing = line.substr(close + 1);
        if (name == u"solutionconfiguration" || name == u"solutionconfigurationplatforms") {
            if (Matches(P().preSolution, timing)) kind = Kind::SolutionConfiguration;
        } else if (Matches(P().postSolution, timing)) {
            if (name == u"projectconfiguration" || name == u"projectconfigurationplatforms")
                kind = Kind::DazavazConfiguration;
            else if (name == u"solutionitems")
                kind = Kind::SolutionItems;
            else if (name == u"projectdependencies")
                kind = Kind::Dependencies;
        }
    }

    RegExpression::Match match;
    int32_t lineStart = 0;
    while (readPosition_ != 0) {
        const std::u16string_view sectionLine = NextLine(lineStart);
        if (EqualsNoCase(Trim(sectionLine), u"endglobalsection")) return;
        switch (kind) {
            case Kind::SolutionConfiguration:
                if (std::u16string_view name; SolutionLines::SolutionConfigName(sectionLine, name))
                    configs_.emplace_back(name);
                break;
            case Kind::DazavazConfiguration: {
                // "{GUID}.Debug|Any CPU.ActiveCfg = Debug|x86"; build flags (".Build.0") hold no ActiveCfg.
                const std::u16string_view trimmed = LTrim(sectionLine);
                // The offset found in this lowered copy is used on the original line, which relies
                // on both having the same length.
                const std::u16string lower = TextView::Lower(trimmed);
                const size_t at = lower.find(u"activecfg");
                // 9 is the length of "activecfg". A line holding the word twice is skipped,
                // because it is unclear where the key ends.
                if (at == std::u16string::npos || lower.find(u"activecfg", at + 9) != std::u16string::npos)
                    break;
                // Keeps the dot before the word, as in "{1A}.Debug|Any CPU.", since SplitConfigKey
                // insists on it.
                const std::u16string_view key = trimmed.substr(0, at);
                const std::u16string_view value = LTrim(trimmed.substr(at + 9));
                std::u16string_view guid, configName, whole, shortName;
                if (!SolutionLines::SplitConfigKey(key, guid, configName)) break;
                // Finds the first entry with this GUID. Lines for projects that were passed over
                // find none and are dropped.
                const int32_t entry = FindEntryByGUID(guid);
                if (entry == 0 || !SolutionLines::SplitConfigValue(value, whole, shortName)) break;
                dazavazs_[static_cast<size_t>(entry - 1)].configs.push_back({std::u16string(configName),
                                                                             std::u16string(Trim(shortName)),
                                                                             std::u16string(Trim(whole))});
                break;
            }
            case Kind::SolutionItems:
                ParseSolutionItem(sectionLine, lineStart);
                break;
            case Kind::Dependencies:
                if (Matches(P().globalDependency, sectionLine, match))
                    dependencies_.emplace_back(Group(sectionLine, match, 1), Group(sectionLine, match, 2));
                break;
            case Kind::Other:
                break;
        }
    }
}

// Records an item by the name on the right of the "=", with the range of the whole assignment for
// a later rename. The match start counts from 0 and lineStart from 1, so their sum is one-based
// again: a line at 201 with four blanks in front gives 205.
void SLNRead::ParseSolutionItem(std::u16string_view line, int32_t lineStart) {
    RegExpression::Match match;
    if (!Matches(P().solutionItem, line, match)) return;
    items_.push_back({std::u16string(Trim(Group(line, match, 2))), lineStart + match.starts[0],
                      match.ends[0] - match.starts[0]});
}

void SLNRead::FindSUOFile() {
    // Each name is looked up once: the newer formats try the newer names first, and a name just
    // found (or found missing) is not asked about again.
    suoFilename_.clear();
    auto existing = [](std::u16string name) { return Filename::FileExists(name) ? name : std::u16string(); };
    if (formatVersion_ >= 700 && formatVersion_ <= 1000) {
        suoFilename_ = existing(Filename::ChangeExtension(solutionFilename_, u"suo"));
    } else if (formatVersion_ == 1100 || formatVersion_ == 1200) {
        suoFilename_ = existing(Filename::ChangeExtension(solutionFilename_, u"v12.suo"));
        if (suoFilename_.empty())
            suoFilename_ = existing(Filename::ChangeExtension(solutionFilename_, u"v11.suo"));
        // Format 12 stops at the v11 name; format 11 falls back on the plain one.
        if (suoFilename_.empty() && formatVersion_ == 1100)
            suoFilename_ = existing(Filename::ChangeExtension(solutionFilename_, u"suo"));
    }
}

// Derives the Visual Basic version from the solution format, refined for formats 11 and 12 by the
// options file that FindSUOFile found. It is meaningful only after a read.
VBVersionCode SLNRead::GetVBVersion() {
    const std::u16string lower = TextView::Lower(suoFilename_);
    // The suffix must follow a dot. The size test comes first because the last comparison looks
    // one unit before the suffix.
    auto endsWith = [&](std::u16string_view suffix) {
        return lower.size() > suffix.size() &&
               lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0 &&
               lower[lower.size() - suffix.size() - 1] == u'.';
    };
    switch (formatVersion_) {
        case 700:
            return VBVersionCode::VB2002;
        case 800:
            return VBVersionCode::VB2003;
        case 900:
            return VBVersionCode::VB2005;
        case 1000:
            return VBVersionCode::VB2008;
        case 1100:
            // "app.v12.suo" also ends in "suo", so the longer suffixes have to be tested before
            // the plain one. With no options file the answer is the code that covers several
            // versions.
            if (endsWith(u"v12.suo")) return VBVersionCode::VB2013;
            if (endsWith(u"v11.suo")) return VBVersionCode::VB2012;
            if (endsWith(u"suo")) return VBVersionCode::VB2010;
            return VBVersionCode::VB2010_12_13;
        case 1200:
            return endsWith(u"v12.suo") ? VBVersionCode::VB2013 : VBVersionCode::VB2012;
        default:
            return VBVersionCode::None;
    }
}

// The GUID is folded in the same way as when it was stored, so its case does not matter. An
// unknown GUID gives a shared empty list, which keeps the returned reference valid.
const std::vector<int32_t>& SLNRead::EntriesOfGUID(std::u16string_view guid) const {
    static const std::vector<int32_t> kNone;
    const auto it = entriesByGuid_.find(CaseFold::LowerText(guid));
    return it == entriesByGuid_.end() ? kNone : it->second;
}

// With several entries of one GUID the first in the file is taken.
int32_t SLNRead::FindEntryByGUID(std::u16string_view guid) const {
    const std::vector<int32_t>& entries = EntriesOfGUID(guid);
    return entries.empty() ? 0 : entries.front();
}

int32_t SLNRead::FindEntryByPath(std::u16string_view path) const {
    for (size_t i = 0; i < dazavazs_.size(); ++i)
        if (PathResolve::EqualsNoCase(dazavazs_[i].path, path)) return static_cast<int32_t>(i + 1);
    return 0;
}

// The break leaves just the inner loop. Within one entry the first matching mapping counts, and
// among entries sharing a GUID the last one that has a match. With "Debug|Any CPU" mapped to
// "Debug|x86" the answer is "Debug", or "Debug|x86" when the full name is wanted; without a match
// it is empty.
std::u16string SLNRead::SLNConfigToDazavazConfig(const std::u16string& dazavazGUID,
                                                 const std::u16string& slnConfig,
                                                 bool getFullDazavazConfigName) const {
    std::u16string result;
    for (const int32_t entry : EntriesOfGUID(dazavazGUID)) {
        for (const auto& mapping : dazavazs_[static_cast<size_t>(entry - 1)].configs) {
            if (EqualsNoCase(mapping.solutionConfig, slnConfig)) {
                result = getFullDazavazConfigName ? mapping.fullName : mapping.shortName;
                break;
            }
        }
    }
    return result;
}

// The path at index i belongs to entry number i + 1, the number the other methods expect. No
// start-up project is determined, which the 0 says.
int32_t SLNRead::GetDazavazs(std::vector<std::u16string>& dazavazFilename, int32_t& startUpDazavaz) {
    dazavazFilename.clear();
    for (const auto& dazavaz : dazavazs_) dazavazFilename.push_back(dazavaz.path);
    startUpDazavaz = 0;
    return static_cast<int32_t>(dazavazs_.size());
}

int32_t SLNRead::GetConfigs(std::vector<std::u16string>& configName) {
    configName = configs_;
    return static_cast<int32_t>(configs_.size());
}

std::u16string SLNRead::GetDazavazGUID(int32_t dazavazNr) {
    if (dazavazNr < 1 || dazavazNr > static_cast<int32_t>(dazavazs_.size())) return {};
    return dazavazs_[static_cast<size_t>(dazavazNr - 1)].guid;
}

// Compares entry numbers instead of GUID texts, so differences in case do not matter. The result
// follows the order in the file, may repeat a number that is listed twice, and leaves out
// dependencies on projects without an entry.
std::vector<int32_t> SLNRead::GetDazavazDependencies(int32_t dazavazNr) {
    std::vector<int32_t> result;
    for (const auto& [from, to] : dependencies_) {
        if (FindEntryByGUID(from) != dazavazNr) continue;
        const int32_t target = FindEntryByGUID(to);
        if (target != 0) result.push_back(target);
    }
    return result;
}

int32_t SLNRead::GetSolutionItems(std::vector<std::u16string>& filename) {
    filename.clear();
    for (const auto& item : items_) filename.push_back(Filename::ResolvePath(solutionFolder_, item.name));
    return static_cast<int32_t>(items_.size());
}

// Keeps the recorded positions right after a replacement in the text. When a field at 300 grows
// from 20 to 25 units, a position of 450 becomes 455. The comparison is strict, so the edited
// field itself stays where it is.
void SLNRead::ShiftPositions(int32_t position, int32_t newLength, int32_t oldLength) {
    const int32_t delta = newLength - oldLength;
    for (auto& dazavaz : dazavazs_)
        if (dazavaz.pathFieldPosition > position) dazavaz.pathFieldPosition += delta;
    for (auto& item : items_)
        if (item.entryPosition > position) item.entryPosition += delta;
}

// Edits the text held in memory; nothing is written to disk here. The new name goes in as given,
// between quotes, and the entry's own path is not changed. A path without an entry does nothing.
void SLNRead::ChangeDazavazFilename(const std::u16string& oldAbsoluteFilename,
                                    const std::u16string& newFilename) {
    const int32_t entry = FindEntryByPath(oldAbsoluteFilename);
    if (entry == 0) return;
    SolutionDazavaz& dazavaz = dazavazs_[static_cast<size_t>(entry - 1)];
    const std::u16string field = u"\"" + newFilename + u"\"";
    // Positions count from 1 and string offsets from 0, hence the 1 taken off.
    fileText_.replace(static_cast<size_t>(dazavaz.pathFieldPosition - 1),
                      static_cast<size_t>(dazavaz.pathFieldLength), field);
    const auto newLength = static_cast<int32_t>(field.size());
    // Needs the old length, so it has to run before the next line overwrites it.
    ShiftPositions(dazavaz.pathFieldPosition, newLength, dazavaz.pathFieldLength);
    dazavaz.pathFieldLength = newLength;
}

// Rewrites both sides of the first item that resolves to the old name, without quotes, and stops
// there. The item's name stays as it was read, so it is still found under the old name.
void SLNRead::ChangeSolutionItemFilename(const std::u16string& oldAbsoluteFilename,
                                         const std::u16string& newFilename) {
    for (auto& item : items_) {
        if (!PathResolve::EqualsNoCase(Filename::ResolvePath(solutionFolder_, item.name),
                                       oldAbsoluteFilename))
            continue;
        const std::u16string entry = newFilename + u" = " + newFilename;
        fileText_.replace(static_cast<size_t>(item.entryPosition - 1), static_cast<size_t>(item.entryLength),
                          entry);
        const auto newLength = static_cast<int32_t>(entry.size());
        ShiftPositions(item.entryPosition, newLength, item.entryLength);
        item.entryLength = newLength;
        return;
    }
}

// Leaves out one empty line at the start of the text. The cut is made in the returned copy, so the
// recorded positions still fit fileText_.
std::u16string SLNRead::GetFileContents() {
    if (fileText_.size() >= 2 && fileText_.compare(0, 2, kCrLf) == 0) return fileText_.substr(2);
    return fileText_;
}

}  // namespace codrovan
