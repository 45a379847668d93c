/*
 * Serves the tip texts and their "More info" targets from a constant table through numeric ids, in
 * the manner of a string resource. An id encodes a tip number and one of four parts, and
 * LoadResString splits it again by division and remainder. Two further ids return the prefixes
 * that turn a help topic into a local path or an online address. An absent value comes back as an
 * empty optional, and the tip window relies on that both to find the end of the series and to
 * leave out targets a tip does not have.
 */
#include "toolkit/logic/TipResources.h"

#include <array>

namespace codrovan::TipResources {
namespace {

// One row of the table. The pointers refer to string literals, so nothing is owned or freed. A
// row's position is its tip number, and the tip window stores that number as "Last": inserting or
// removing a row in the middle shifts the later tips for users who are part way through the
// series, while appending at the end does not. More rows than kTipCount fail to compile; fewer
// leave rows whose text is null, which read as missing tips.
struct Tip {
    // Must not be null in a row that is to be shown: the tip window takes a missing text as the
    // end of the series and goes back to tip 1, so the rows behind it would not be reached.
    const char16_t* text;
    // Appended directly to both prefixes, so it is a bare page name without a leading slash.
    const char16_t* topic;     // help topic inside the help file, or null
    // Opened when the tip has neither a usable document nor a topic, because the tip window tries
    // those two first. A link beside a topic would therefore not be reached.
    const char16_t* link;      // web address, or null
    // Takes precedence over topic and link, but the tip window drops it when the file is not found
    // at the time the tip is shown.
    const char16_t* document;  // file relative to the program's folder, or null
};

// The tips in the order they are shown. The contact address is written with a blank on each side
// of its at sign, as the tip texts have always carried it, so that address harvesters reading the
// program file miss it; the window joins it again.
constexpr std::array<Tip, kTipCount> kTips{{
    {u"To analyze a project, click Analyze on the start page and pick a .vbp, .vbg, .sln or .vbproj "
     u"file, or a whole folder of source files.",
     u"analyze.html", nullptr, nullptr},
    {u"Dead code is code that nothing uses. Codrovan lists dead procedures, variables, constants and "
     u"controls in the problem list, so you can remove them with confidence.",
     u"dead-code.html", nullptr, nullptr},
    {u"Double-click a problem in the problem list to jump to the line of code that causes it.",
     u"problems.html", nullptr, nullptr},
    {u"Use a problem filter to see only the problems you care about. Filters are saved as .flt files and can "
     u"be shared with your team.",
     u"filters.html", nullptr, nullptr},
    {u"The project tree shows every file, module and procedure of the analysis. Press F1 in the tree to "
     u"learn what its icons mean, or open Help > Legend.",
     u"project-tree.html", nullptr, nullptr},
    {u"Hold the mouse over a name in the code view to see where it is declared. Click it to go there.",
     u"code-view.html", nullptr, nullptr},
    {u"Use the back and forward buttons of your mouse to move between the places you have visited in the "
     u"code.",
     u"navigation.html", nullptr, nullptr},
    {u"Reports document your project: procedures, variables, call trees, cross-references and more. Open "
     u"the Report menu to see them all.",
     u"reports.html", nullptr, nullptr},
    {u"Reports can be saved as text, CSV, RTF, HTML or PDF files, or printed.", u"report-formats.html",
     nullptr, nullptr},
    {u"The call tree shows which procedures a procedure calls, and which call it, level by level.",
     u"call-tree.html", nullptr, nullptr},
    {u"Naming standards check that your names follow your team's conventions. Edit the standard to fit your "
     u"own rules.",
     u"naming.html", nullptr, nullptr},
    {u"Code metrics such as lines of code, cyclomatic complexity and fan-in tell you where the risky parts "
     u"of a project are.",
     u"metrics.html", nullptr, nullptr},
    {u"Tallyscope shows the metrics of your analyses over time. Save a metrics database after each "
     u"analysis to follow your project's progress.",
     u"tallyscope.html", nullptr, nullptr},
    {u"Enterprise diagrams draw the structure of your system: projects, files, classes and how they depend "
     u"on each other.",
     u"enterprise-diagrams.html", nullptr, nullptr},
    {u"Auto-fix writes a corrected copy of your project with dead code removed and many problems fixed. "
     u"Your original files are never changed.",
     u"autofix.html", nullptr, nullptr},
    {u"The documentation generator turns your source code and comments into a manual or a web site.",
     u"documentation.html", nullptr, nullptr},
    {u"Codrovan reads group files (.vbg) and analyzes all their projects together, so it sees which "
     u"public members other projects use.",
     u"groups.html", nullptr, nullptr},
    {u"VB.NET solutions (.sln) are analyzed with all their projects. Project references between them are "
     u"followed.",
     u"solutions.html", nullptr, nullptr},
    {u"Conditional compilation constants can be set before the analysis, so that the code is read as your "
     u"build sees it.",
     u"conditional-compilation.html", nullptr, nullptr},
    {u"Press Ctrl+F in a window to find text in it.", nullptr, nullptr, nullptr},
    {u"The recent files list of the File menu opens one of your last analyses again with one click.", nullptr,
     nullptr, nullptr},
    {u"Start Codrovan from the command line with a project file to analyze it right away. Run it with /? to "
     u"see every command line option.",
     u"command-line.html", nullptr, nullptr},
    {u"The options of the problem detection decide which checks run. Switch off the ones you don't need to "
     u"make the analysis faster.",
     u"problem-options.html", nullptr, nullptr},
    {u"Super project analysis combines several separate analyses into one, to find code that none of your "
     u"programs uses.",
     u"super-project.html", nullptr, nullptr},
    {u"The constants report shows constants that have the same value under different names, and literal "
     u"values that could be constants.",
     u"constants.html", nullptr, nullptr},
    {u"Duplicate code detection finds blocks of code that were copied and pasted, so you can merge them.",
     u"duplicates.html", nullptr, nullptr},
    {u"Hex view shows the bytes of binary files such as .frx and .res files.", u"hex-view.html", nullptr,
     nullptr},
    {u"Give Codrovan a hot key in the options to bring its window to the front from anywhere.",
     u"hotkey.html", nullptr, nullptr},
    {u"The file dependency analysis shows which files need which other files, so you can reuse a module in "
     u"another project with everything it needs.",
     u"need.html", nullptr, nullptr},
    {u"You can print the code of a whole project, with page headers and line numbers, or save it as a PDF "
     u"file.",
     u"print-code.html", nullptr, nullptr},
    {u"Select a procedure in the project tree and press the right mouse button to see what you can do with "
     u"it.",
     nullptr, nullptr, nullptr},
    {u"The status bar tells you how far an analysis has come. Press the stop button to stop it.", nullptr,
     nullptr, nullptr},
    {u"Library files such as DLLs and type libraries are read too, so calls into them are checked.",
     u"libraries.html", nullptr, nullptr},
    {u"Declare statements are checked against a list of the Windows API, so wrong parameter types are found.",
     u"api-checks.html", nullptr, nullptr},
    {u"Problems you have reviewed can be marked as such with a comment in the code, so they are not reported "
     u"again.",
     u"comment-directives.html", nullptr, nullptr},
    {u"The fonts of the windows and reports can be changed in the font options.", u"fonts.html", nullptr,
     nullptr},
    {u"The file type associations let you open .vbp and other files in Codrovan by double-clicking them.",
     u"file-types.html", nullptr, nullptr},
    {u"Visit the Codrovan web site for news, updates and articles about Visual Basic.", nullptr,
     u"https://www.codrovan.example/", nullptr},
    {u"Questions or ideas? Write to support @ codrovan.example and tell us what you think.", nullptr,
     u"https://www.codrovan.example/contact.html", nullptr},
    {u"The tutorial takes you through your first analysis step by step. Open it from the Help menu.",
     u"tutorial.html", nullptr, nullptr},
    {u"Codrovan remembers the size and place of its windows between runs.", nullptr, nullptr, nullptr},
    {u"Keep your analyses fast: exclude generated files and third-party code you don't maintain.", nullptr,
     nullptr, nullptr},
    {u"The read-me file tells you what is new in this version.", nullptr, nullptr, u"README.md"},
}};

}  // namespace

// Tip n has the ids from 19990 + 10 * n: that id is the text, and the next three are topic, link
// and document. So 20000 is the first tip's text and 20001 its topic, "analyze.html". The read-me
// tip is the 43rd row, so its document is 19990 + 430 + 3 = 20423, which gives "README.md".
std::optional<std::u16string> LoadResString(int32_t id) {
    // The prefixes are tested first because they are not part of the tip numbering and would
    // otherwise go through the arithmetic below.
    if (id == kHelpPrefix) return u"www/";
    // Ends in a slash like the local prefix, since the caller joins the topic to it without a
    // separator.
    if (id == kOnlineHelp) return u"https://www.codrovan.example/help/";
    // The base lies ten below the first id, which makes the tip number start at 1: (20000 - 19990)
    // / 10 = 1.
    const int32_t tip = (id - 19990) / 10;
    const int32_t part = (id - 19990) % 10;
    // Guards the table access below, so it has to come first. The test against 20000 also rules
    // out negative remainders, since C++ division rounds towards zero. Each tip uses four of its
    // ten ids, so 20004 to 20009 return nothing, and neither does an id beyond the last tip.
    if (id < 20000 || tip < 1 || tip > kTipCount || part > 3) return std::nullopt;
    // Tip numbers start at 1, array indexes at 0.
    const Tip& t = kTips[static_cast<size_t>(tip - 1)];
    // The last branch stands for part 3 alone, because larger parts were turned away above.
    const char16_t* value = part == 0 ? t.text : part == 1 ? t.topic : part == 2 ? t.link : t.document;
    // A string must not be built from a null pointer, so an absent part ends here. The link of the
    // first tip, 20002, is such a case.
    if (!value) return std::nullopt;
    // Returns a copy the caller owns, which the tip window then changes when it joins the contact
    // address.
    return std::u16string(value);
}

}  // namespace codrovan::TipResources
