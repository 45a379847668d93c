/*
 * Builds the texts that name the program and the language versions, expands title templates, trims
 * common indents and talks to the user through the host's message boxes. The functions keep no
 * state between calls: their input comes as arguments, from ProgramInfo's constants or from the
 * platform's clock, locale, code page and host. The three functions over project versions read the
 * same kind of list but treat an empty list and unknown versions differently.
 */
#include "vbruntime/ProgramVersions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Host.h"
#include "platform/LocaleNumbers.h"
#include "platform/ProgramPath.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ReportClock.h"
#include "vbruntime/Shell3.h"

namespace codrovan::DazavazMainModule {

// With code 2, ProgramVersion "10.3", Sample set and no project facts, "%p: %n %v" becomes
// "Tomewright v10.3: MyProgram v1.2.3".
std::u16string ExpandTitleTemplate(std::u16string_view Template, int16_t ProductCode, bool Sample,
                                   const TitleFacts& facts) {
    std::u16string product;
    switch (ProductCode) {
        case 2:
            product = u"Tomewright";
            break;
        case 3:
            product = u"Graphavel";
            break;
        default:
            product = u"Codrovan";
            break;
    }
    product += u" v" + facts.ProgramVersion;
    const DateTimeParts today = ReportClock::Now();
    const std::u16string date = LocaleNumbers::FormatShortDate(today.Year, today.Month, today.Day);
    // For other codes, such as 1, name and version stay empty, so %n and %v vanish from the title
    // even when facts holds them or Sample is set.
    const bool hasProject = ProductCode == 0 || ProductCode == 2 || ProductCode == 3;
    std::u16string name, version;
    if (hasProject) {
        name = facts.ProjectName;
        if (!facts.ProjectVersion.empty()) version = u"v" + facts.ProjectVersion;
        if (Sample && name.empty()) name = u"MyProgram";
        if (Sample && version.empty()) version = u"v1.2.3";
    }
    std::u16string out;
    out.reserve(Template.size() + 32);
    // One pass, so that a project named "%d" stays as it is named.
    for (size_t i = 0; i < Template.size(); ++i) {
        // A "%" before any other character, or at the very end, is copied as it is. "%%n"
        // therefore gives "%" and then the name.
        if (Template[i] == u'%' && i + 1 < Template.size()) {
            const char16_t code = Template[i + 1];
            const std::u16string* value = code == u'p'   ? &product
                                          : code == u'd' ? &date
                                          : code == u'n' ? &name
                                          : code == u'v' ? &version
                                                         : nullptr;
            if (value) {
                out += *value;
                ++i;
                continue;
            }
        }
        out += Template[i];
    }
    return out;
}

std::u16string VBVersionName(int32_t code) {
    switch (code) {
        case 3:
            return u"VB3";
        case 4:
            return u"VB4";
        case 5:
            return u"VB5";
        case 6:
            return u"VB6";
        case 7:
            return u"VBA7";
        case 8:
            return u"VB2002";
        case 9:
            return u"VB2003";
        case 10:
            return u"VB2005";
        case 11:
            return u"VB2008";
        case 12:
            return u"VB2010";
        case 13:
            return u"VB2010/12/13";
        case 14:
            return u"VB2012";
        case 15:
            return u"VB2013";
        default:
            return code > 15 ? u"VB.NET" : u"Unknown";
    }
}

int32_t GetMaxVBVersion(std::span<const int32_t> projectVersions) {
    // Without projects the answer is 15, the highest version VBVersionName has a name of its own
    // for. Otherwise {0, 0} gives 3 and {0, 6, 9} gives 9.
    if (projectVersions.empty()) return 15;
    // Projects whose version is not known yet (0) count as the oldest language, never as .NET.
    int32_t best = 3;
    for (int32_t v : projectVersions) best = std::max(best, v);
    return best;
}

int32_t GetCurrentVBVersion(std::span<const int32_t> projectVersions) {
    return projectVersions.empty() ? 7 : projectVersions.front();
}

// best is 0 while none is found. Versions below 3 are passed by, so {0, 9, 6} gives 6, while an
// empty list or one with only such versions gives 15.
int32_t GetMinVBVersion(std::span<const int32_t> projectVersions) {
    int32_t best = 0;
    for (int32_t v : projectVersions)
        if (v > 2 && (best == 0 || v < best)) best = v;
    return best == 0 ? 15 : best;
}

std::u16string ReadWriteCountText(int32_t reads, int32_t writes) {
    // Made for most dead variables and parameters: the text is written into one string, without a
    // string for each count and each part, with room for a short mark a caller puts before it.
    std::u16string text;
    text.reserve(32);
    auto count = [&text](int32_t n, std::u16string_view one, std::u16string_view many) {
        if (n == 1) {
            text += one;
            return;
        }
        // 16 characters hold every int32_t, the longest being "-2147483648" with 11, so the result
        // of to_chars needs no check. It writes no closing NUL, hence the insert up to end.
        std::array<char, 16> digits{};
        char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
        text.insert(text.end(), digits.data(), end);
        text += many;
    };
    count(reads, u"1 read, ", u" reads, ");
    count(writes, u"1 write", u" writes");
    return text;
}

std::u16string LoadLocalResString(int32_t id) {
    static constexpr const char16_t* kStrings[] = {
        u"\uFF2D\uFF33 \u660E\u671D;MS Mincho",                     // 200
        u"\uFF2D\uFF33 \uFF30\u660E\u671D;MS PMincho",              // 201
        u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF;MS Gothic",         // 202
        u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF;MS PGothic",  // 203
    };
    // Keeps the index below within the four entries; a new string needs this bound moved with it.
    if (id < 200 || id > 203) return {};
    const std::u16string_view text = kStrings[id - 200];
    const size_t semicolon = text.find(u';');
    if (semicolon == std::u16string_view::npos) return std::u16string(text);
    // Code page 932 is that of Japanese Windows; for id 202 it gets the part before the semicolon,
    // and other systems get "MS Gothic".
    return std::u16string(CodePage::SystemAnsiCodePage() == 932 ? text.substr(0, semicolon)
                                                                : text.substr(semicolon + 1));
}

int32_t GetMinIndent(std::u16string_view Text) {
    size_t least = std::u16string_view::npos;
    size_t start = 0;
    // A line without indent ends the search early, since nothing can be less than 0. After the
    // last line start lies past the end, which finishes the loop.
    while (start <= Text.size() && least != 0) {
        size_t end = Text.find(u"\r\n", start);
        if (end == std::u16string_view::npos) end = Text.size();
        const std::u16string_view line = Text.substr(start, end - start);
        // Only spaces count as indent; a tab ends it. Empty lines and lines of spaces give npos
        // and are left out, so indents of 2 and 4 with an empty line between them give 2.
        const size_t indent = line.find_first_not_of(u' ');
        if (indent != std::u16string_view::npos) least = std::min(least, indent);
        start = end + 2;
    }
    return least == std::u16string_view::npos ? 0 : static_cast<int32_t>(least);
}

std::u16string RemoveCommonIndent(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(u"\r\n", start);
        if (end == std::u16string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    size_t common = std::u16string_view::npos;
    for (const std::u16string_view line : lines) {
        const size_t indent = line.find_first_not_of(u' ');
        if (indent == std::u16string_view::npos) continue;
        common = std::min(common, indent);
    }
    // npos means that no line has any text. Neither case has anything to cut, but the text still
    // gets the closing CR LF the other path gives; empty text stays empty.
    if (common == 0 || common == std::u16string_view::npos) {
        std::u16string same(text);
        if (!same.empty() && !same.ends_with(u"\r\n")) same += u"\r\n";
        return same;
    }
    std::u16string result;
    result.reserve(text.size() + 2);
    for (const std::u16string_view line : lines) {
        // A line of blanks can be shorter than common, and substr throws when it starts past the
        // end, so the cut is limited to the line. With common 4, an indent of 6 becomes 2, and a
        // line of two spaces becomes empty.
        result += line.substr(std::min(common, line.size()));
        result += u"\r\n";
    }
    return result;
}

std::u16string ProgramTitle() {
    std::u16string title(ProgramInfo::kTitle);
    title += u" v";
    for (const char c :
         std::to_string(ProgramInfo::kVersionMajor) + "." + std::to_string(ProgramInfo::kVersionMinor))
        title.push_back(char16_t(c));
    return title;
}

void ShowTutorialPDF() {
    ShowTutorialPDF(ProgramPath::Folder());
}

void ShowTutorialPDF(const std::string& programFolder) {
    const std::string path = programFolder + "/tutorial.pdf";
    if (std::filesystem::is_regular_file(path)) {
        Shell3::ShellOpen(FromUtf8(path));
        return;
    }
    // This build ships no printable tutorial; the path of the folder it was built in would tell the
    // user nothing, the way to the interactive one does.
    TheHost().Prompts().MsgBox(u"This version of " + std::u16string(ProgramInfo::kTitle) +
                                   u" comes without the printable tutorial (tutorial.pdf).\r\n\r\nHelp > "
                                   u"Interactive tutorial takes you through a first analysis step by step.",
                               MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation,
                               std::u16string(ProgramInfo::kTitle));
}

}  // namespace codrovan::DazavazMainModule

namespace codrovan::DazavazMainModule {

// The limit itself still passes without a question: 100 files at limit 100 return true, 101 ask.
// Any answer but Yes counts as a refusal.
bool ConfirmSlowFeature(int32_t limit, int32_t fileCount) {
    if (fileCount <= limit) return true;
    const std::u16string title(ProgramInfo::kTitle);
    return TheHost().Prompts().MsgBox(u"The feature you selected is slow on large systems and " + title +
                                          u" might even hang. Do you want to continue?",
                                      MsgBoxButtons::vbYesNo, MsgBoxIcon::vbQuestion,
                                      title) == MsgBoxResult::vbYes;
}

}  // namespace codrovan::DazavazMainModule
