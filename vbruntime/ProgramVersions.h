#pragma once
// Version names and the range of VB versions among the analysed projects.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace codrovan::DazavazMainModule {

// What a title template names besides the date: the program's version and the analysed
// project's name and version (empty when there is no project or it has no version).
struct TitleFacts {
    std::u16string ProgramVersion;
    std::u16string ProjectName;
    std::u16string ProjectVersion;
};

// Expands a report footer or title template: "%p" the product name of the code (0 the analyzer,
// 1 the super project, 2 the documentation generator, 3 the graph viewer), a blank, "v" and the
// program version; "%d" the report clock's date in the locale's short form; for codes 0, 2 and 3
// "%n" the project name and "%v" "v" and the project version (empty without a version; with
// Sample, "MyProgram" and "v1.2.3" stand for missing values); for other codes both are empty.
std::u16string ExpandTitleTemplate(std::u16string_view Template, int16_t ProductCode, bool Sample,
                                   const TitleFacts& facts);

// Display name of a VBVersionCode: 3-6 "VB3".."VB6", 7 "VBA7", 8 "VB2002", 9 "VB2003",
// 10 "VB2005", 11 "VB2008", 12 "VB2010", 13 "VB2010/12/13", 14 "VB2012", 15 "VB2013",
// above 15 "VB.NET", else "Unknown".
std::u16string VBVersionName(int32_t code);
// The highest version code among the projects, at least 3; 15 when there are no projects.
// Above 7 means VB.NET code is present.
int32_t GetMaxVBVersion(std::span<const int32_t> projectVersions);
// The version code of the current project, which is the first one until the program lets the user
// choose another; 7 (VBA7) when no project is loaded.
int32_t GetCurrentVBVersion(std::span<const int32_t> projectVersions);
// The lowest version code above 2 among the projects' codes; 15 when there is none.
int32_t GetMinVBVersion(std::span<const int32_t> projectVersions);

// The string resource 200 to 203, pairs of font names "Japanese;Western": the part before ";"
// under the ANSI code page 932, else the part after it; the whole text when it has no ";". Another
// number gives an empty text.
std::u16string LoadLocalResString(int32_t id);

// The program's name with its major and minor version, as window captions and the start page show
// it: "Codrovan v10.3".
std::u16string ProgramTitle();

// Opens "tutorial.pdf" of the program folder with the desktop's program for it; without that file
// says that the program comes without it and points to the interactive tutorial.
void ShowTutorialPDF();
void ShowTutorialPDF(const std::string& programFolder);

// "1 read, " or the count and " reads, ", then "1 write" or the count and " writes".
std::u16string ReadWriteCountText(int32_t reads, int32_t writes);

// The leading blanks of the least indented non-blank line of a CR LF separated text (0 when a
// non-blank line starts in column 1, or when every line is blank).
int32_t GetMinIndent(std::u16string_view Text);

// The text without the indentation its non-blank lines share, every line (the last one too) ended
// by CR LF; a text whose lines share no indentation comes back unchanged. Blank lines take no
// part in the common indentation and lose what they hold of it.
std::u16string RemoveCommonIndent(std::u16string_view text);

}  // namespace codrovan::DazavazMainModule

namespace codrovan::DazavazMainModule {

// Before a feature that is slow on large systems: True at once when the analysis has no more than
// limit files; otherwise asks the user (question, Yes and No) whether to go on, True for Yes.
bool ConfirmSlowFeature(int32_t limit, int32_t fileCount);

}  // namespace codrovan::DazavazMainModule
