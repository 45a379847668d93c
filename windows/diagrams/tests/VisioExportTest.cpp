/*
 * Tests the export of an enterprise diagram to Visio XML, from small text and version helpers up
 * to whole drawings written into temporary folders. Most tests build a Diagram by hand, run Export
 * on it, have a Python script turn the drawing into lines of text, and pick shapes, connectors and
 * values out of these with ShapeNamed, Starting and Field. For failures, cancelling and opening
 * the result, scripted prompts, a fake progress window and a recording launcher stand in for the
 * user and the desktop. The last test reads a drawing with the libvisio tools where they are
 * installed.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/GaugeFormLogic.h"
#include "toolkit/logic/GaugeForms.h"
#include "windows/diagrams/EnterpriseDiagram.h"
#include "windows/diagrams/VisioConnect.h"
#include "windows/diagrams/VisioExport.h"

// POSIX leaves this declaration to the program. It has to stand outside the namespace, or it would
// name another variable; passing it on gives a child process the environment of the test.
extern char** environ;

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// Template and script are taken from the source tree, so the tests do not depend on an installed
// copy.
const std::u16string kTemplate = FromUtf8(CODROVAN_SOURCE_ROOT "/windows/diagrams/EntDiag1.vtx");
const std::string kDump = CODROVAN_SOURCE_ROOT "/windows/diagrams/tests/vdx-dump.py";

// Reports no projects and no modules, so the nodes of a test diagram are just those that the test
// adds.
struct NoAnalysis final : DiagramAnalysis {
    std::int32_t ProjectCount() const override { return 0; }
    std::u16string ProjectName(std::int32_t) const override { return {}; }
    std::int32_t LogModuleCount() const override { return 0; }
    std::u16string LogModuleQualifiedName(std::int32_t) const override { return {}; }
};

// A diagram made by hand: nodes in the diagram with their IDs, styles and names.
struct Diagram {
    // Declared before diagram, which is built from a reference to it.
    NoAnalysis analysis;
    EnterpriseDiagram diagram{analysis};
    // The nodes by ID, so that Link can be called with plain numbers.
    std::map<std::int32_t, NodeRef> node;

    // The style affects the masters of links: an event's link is drawn as "Handles" under 4 and as
    // "Link" under 3.
    explicit Diagram(std::int32_t style = 4) { diagram.StyleIndex = style; }
    // The ID becomes the shape's name in the drawing, and the style selects its master; a style
    // without one, such as 99, is allowed.
    NodeRef Add(std::int32_t id, std::int32_t style, std::u16string name) {
        NodeRef n = diagram.DiagramGraph.AddNode(u"K" + FromUtf8(std::to_string(id)));
        n->ID = id;
        n->Style = style;
        n->Name = n->Caption = std::move(name);
        n->flag = true;
        node[id] = n;
        return n;
    }
    // Both nodes must have been added: at() throws for an unknown ID, where [] would quietly put
    // an empty node into the map. Calling it twice makes two edges.
    void Link(std::int32_t from, std::int32_t to) {
        diagram.DiagramGraph.AddEdge(node.at(from), node.at(to));
    }
};

// Gives an empty string for a file that cannot be read.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a program and gives its exit code and what it printed on both streams.
std::pair<int, std::string> RunProgram(std::vector<std::string> args) {
    const std::string out = testing::TestTempPath("run-output.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output goes to a file that is read after it has ended, so a long output cannot
    // block it as a full pipe would. Truncating drops the rest of a longer, earlier output.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order they are added. Standard output must already be the file when
    // standard error is made a copy of it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change until the child is started.
    // The list has to end with a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Stays -1 when the program cannot be started, and WIFEXITED is false for that value, so the
    // result is -1. A program ended by a signal gives -1 too.
    int status = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out)};
}

// The drawing as ElementTree reads it, one item a line (tests/vdx-dump.py).
std::vector<std::string> Dump(const std::string& vdx) {
    // A failing script is reported with its output, but the lines are returned all the same and
    // the caller's checks go on.
    const auto [code, text] = RunProgram({"/usr/bin/python3", kDump, vdx});
    EXPECT_EQ(code, 0) << text;
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// rfind with position 0 looks at the start of the line alone, so the prefix is not found further
// inside. The lines keep their order, which some tests rely on.
std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

// The value of "key=" in a dump line, up to the next blank (text= runs to the end).
std::string Field(const std::string& line, const std::string& key) {
    // The blank before the key and the "=" after it keep "width" from matching "widthF". In "shape
    // name=7 text=?" the key "name" is found at 5, so its value starts at 5 + 4 + 2 = 11 and ends
    // before the blank at 12. For the last value no blank follows, and substr stops at the end of
    // the line.
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return "<none>";
    const size_t start = at + key.size() + 2;
    if (key == "text") return line.substr(start);
    return line.substr(start, line.find(' ', start) - start);
}

std::string ShapeNamed(const std::vector<std::string>& lines, const std::string& name) {
    for (const std::string& line : Starting(lines, "shape "))
        if (Field(line, "name") == name) return line;
    return {};
}

// Emptied first, so files of an earlier run cannot affect the checks on what exists.
std::string Folder(const std::string& name) {
    const std::string folder = testing::TestTempPath(name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A progress window that shows nothing: its work runs when it opens, and it cancels once the bar
// has reached cancelAt steps (0: never).
struct FakeGaugeWindow final : GaugeFormWindow {
    GaugeFormLogic* logic = nullptr;
    std::int32_t cancelAt = 0;
    bool shown = false;
    int closes = 0;
    std::vector<std::u16string> titles;
    void ShowModal() override {
        // The work runs inside this call, as it would inside a modal loop, so the window is marked
        // as shown before and ShowModal returns when the work is done.
        shown = true;
        logic->Activated();
    }
    void Close() override {
        shown = false;
        ++closes;
    }
    bool IsShown() const override { return shown; }
    void SetTitle(const std::u16string& title) override { titles.push_back(title); }
    std::u16string Title() const override { return titles.empty() ? std::u16string() : titles.back(); }
    void EnableCancel(bool) override {}
    void ClearBar() override {}
    void FillBar(double) override {}
    void Yield() override {
        // The export yields between its steps, which is where a user's click would arrive. With
        // cancelAt 3 the cancel comes at the first yield that finds the bar at 3 or more.
        if (cancelAt > 0 && logic->Value() >= cancelAt) logic->Cancel();
    }
};

// Installs a maker of fake progress windows while it lives; the last window and its logic stay.
struct FakeGaugeForms {
    FakeGaugeWindow window;
    std::shared_ptr<GaugeFormLogic> logic;
    // Declared last, so it is destroyed first, while the window and logic its function uses still
    // exist. Each progress window asked for gets a new logic but shares the one fake window, so
    // closes and titles add up over several exports.
    ScopedGaugeForms installed{[this] {
        logic = std::make_shared<GaugeFormLogic>(&window);
        window.logic = logic.get();
        return logic;
    }};
};

Prompt Warning(const std::u16string& text) {
    return Prompt::Message(u"Codrovan", text, MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly);
}

// Exports with a progress that has no window.
bool Export(VisioExport& visio, const std::u16string& target) {
    // Fresh for each export, so no count or cancel is carried over from one to the next.
    GaugeFormLogic progress;
    return visio.RunVisioExport(target, progress);
}

class VisioExportTest : public ::testing::Test {
  protected:
};

TEST(VisioConnect, LinesVersionsAndFileNames) {
    const struct {
        std::u16string text;
        std::int32_t longest;
    } lines[] = {{u"", 0}, {u"abc", 3}, {u"ab\r\nabcd\r\nc", 4}, {u"abc\r\n", 3}, {u"\r\n\r\nab", 2}};
    for (const auto& c : lines)
        EXPECT_EQ(VisioConnect::LongestLineLength(c.text), c.longest) << ToUtf8(c.text);
    // Positions count from 1. In "ab\r\ncd" the first line ends at 2, the line break takes 3 and
    // 4, and the next line starts at 5. After the last line the position is 7, one past the six
    // characters.
    std::int32_t next = 0;
    EXPECT_EQ(VisioConnect::NextLine(u"ab\r\ncd", 1, next), u"ab");
    EXPECT_EQ(next, 5);
    EXPECT_EQ(VisioConnect::NextLine(u"ab\r\ncd", 5, next), u"cd");
    EXPECT_EQ(next, 7);

    // The text may use a comma or a point as decimal sign. Just the whole part counts, so 17.5
    // gives 17, and a text without a number gives 0.
    const std::pair<std::u16string, std::int32_t> versions[] = {{u"15,0", 15}, {u"11.0", 11}, {u"9.0", 9},
                                                                {u"17.5", 17}, {u"x", 0},     {u"", 0}};
    for (const auto& [text, version] : versions) EXPECT_EQ(VisioConnect::GetVisioVersion(text), version);
    // The writer is of version 11: inside 10 to 16, outside 12 to 16.
    EXPECT_TRUE(
        std::holds_alternative<std::shared_ptr<VisioApplication>>(VisioConnect::StartVisio(false, 16, 10)));
    const auto refused = VisioConnect::StartVisio(false, 16, 12);
    // The result holds either an application or an error text. The type is asserted first because
    // std::get throws on the wrong one.
    ASSERT_TRUE(std::holds_alternative<CString>(refused));
    EXPECT_EQ(std::get<CString>(refused).Value(), u"Visio version not supported: v11.0");

    // The extension is matched without regard to case. In the last pair the point belongs to the
    // folder, so the name has no extension and is left alone.
    const std::pair<std::u16string, std::u16string> names[] = {{u"/d/a.vsd", u"/d/a.vdx"},
                                                               {u"/d/a.VSDX", u"/d/a.vdx"},
                                                               {u"/d/a.vdx", u"/d/a.vdx"},
                                                               {u"/d.x/a", u"/d.x/a"}};
    for (const auto& [in, out] : names) EXPECT_EQ(VisioExport::VdxFileName(in), out);
    EXPECT_TRUE(VisioExport::VisioTemplatePath().ends_with(u"/EntDiag1.vtx"));
}

TEST_F(VisioExportTest, MastersOfTheKindsLinksAndDocumentProperties) {
    // The project table lies outside the diagram. The title given here is expected again as the
    // Subject of the drawing.
    const std::int32_t project = Projs().Append();
    Projs()[project].Name = u"Shapes";
    Projs()[project].Title = u"Shape Studio";
    // The same nodes and links are exported under both diagram styles; just the master of the
    // event's link may differ.
    for (const std::int32_t style : {4, 3}) {
        Diagram d(style);
        d.Add(1, 5, u"frmMain");
        d.Add(2, 3, u"modMain");
        d.Add(3, 6, u"IShape");
        d.Add(4, 9, u"Clicked");
        d.Link(4, 1);
        d.Link(3, 2);
        d.Link(1, 2);
        VisioExport visio(d.diagram);
        visio.TemplatePath = kTemplate;
        const std::string folder = Folder("kinds" + std::to_string(style));
        // A .vsd name is written as Visio XML.
        ASSERT_TRUE(Export(visio, FromUtf8(folder + "/drawing.vsd")));
        EXPECT_FALSE(fs::exists(folder + "/drawing.vsd"));
        const std::vector<std::string> dump = Dump(folder + "/drawing.vdx");
        const std::pair<const char*, const char*> kinds[] = {
            {"1", "Form"}, {"2", "Module"}, {"3", "Interface"}, {"4", "Event"}};
        for (const auto& [name, master] : kinds)
            EXPECT_EQ(Field(ShapeNamed(dump, name), "master"), master) << name;
        EXPECT_EQ(Field(ShapeNamed(dump, "1"), "text"), "frmMain");
        std::vector<std::string> links;
        for (const std::string& line : Starting(dump, "connector "))
            links.push_back(Field(line, "master") + " " + Field(line, "begin") + " " + Field(line, "end"));
        // The order of connectors is not the matter here, so both lists are sorted. That is needed
        // for the expected list too: "Handles" sorts before "Implements", but "Link 4" sorts after
        // "Link 1".
        std::sort(links.begin(), links.end());
        // The begin glues to connection point 2 (row 1) of the source, the end to the target's pin
        // (its row 0 lies at x = 0).
        std::vector<std::string> expected{
            style == 3 ? "Link 4:Connections.X2 1:PinX" : "Handles 4:Connections.X2 1:PinX",
            "Implements 3:Connections.X2 2:PinX", "Link 1:Connections.X2 2:PinX"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(links, expected);
        EXPECT_EQ(Starting(dump, "property "),
                  (std::vector<std::string>{
                      "property Title=" + ToUtf8(d.diagram.DiagramTitle()), "property Subject=Shape Studio",
                      "property Creator=Codrovan v10.3.02", "property Keywords=Enterprise Diagram,VB",
                      "property Desc=Enterprise Diagram created by Codrovan v10.3.02"}));
        // The page cells of the layout and the page setup; the page takes the drawing's size.
        for (const char* cell : {"pagecell PageLayout.PlaceStyle=2", "pagecell PageLayout.ResizePage=1",
                                 "pagecell PageLayout.EnableGrid=1", "pagecell PrintProps.OnPage=1"})
            EXPECT_EQ(Starting(dump, cell).size(), 1u) << cell;
        // The comparison is by prefix, so a width of 11.5 would be caught as well.
        EXPECT_EQ(Starting(dump, "pagecell PageProps.PageWidth=11").size(), 0u);
    }
}

TEST_F(VisioExportTest, PlaceholderForATargetWithoutMasterWidthsAndDuplicateLinks) {
    Diagram d;
    // The width follows the longest line. 30 characters keep the master's 1.5 inches, 31 take 2
    // and 51 take 3. In node 2 the break splits the text, so 31 counts and not the whole length.
    d.Add(1, 8, std::u16string(30, u'a'));
    d.Add(2, 8, u"short\r\n" + std::u16string(31, u'b'));
    d.Add(3, 8, std::u16string(51, u'c'));
    // Style 99 has no master, so this node gets no shape of its own; links to it need something to
    // end at.
    d.Add(7, 99, u"no master");
    d.Link(1, 7);
    d.Link(2, 7);
    d.Link(7, 1);
    // Two equal links are both drawn, each with its own connector.
    d.Link(1, 2);
    d.Link(1, 2);
    VisioExport visio(d.diagram);
    visio.TemplatePath = kTemplate;
    const std::string target = Folder("placeholder") + "/drawing.vdx";
    ASSERT_TRUE(Export(visio, FromUtf8(target)));
    const std::vector<std::string> dump = Dump(target);
    EXPECT_EQ(Field(ShapeNamed(dump, "1"), "widthF"), "Inh");
    EXPECT_EQ(Field(ShapeNamed(dump, "1"), "width"), "1.5");
    EXPECT_EQ(Field(ShapeNamed(dump, "2"), "widthF"), "2in");
    EXPECT_EQ(Field(ShapeNamed(dump, "2"), "width"), "2");
    // The dump writes a line break inside a text as "|", which keeps each shape on one line.
    EXPECT_EQ(Field(ShapeNamed(dump, "2"), "text"), "short|" + std::string(31, 'b'));
    EXPECT_EQ(Field(ShapeNamed(dump, "3"), "widthF"), "3in");
    // One placeholder for node 7, made by the first link to it and reused by the second.
    const std::string placeholder = ShapeNamed(dump, "7");
    EXPECT_EQ(Field(placeholder, "master"), "Statements");
    EXPECT_EQ(Field(placeholder, "text"), "?");
    // Three nodes with a master and the placeholder.
    EXPECT_EQ(Starting(dump, "shape ").size(), 4u);
    std::vector<std::string> links;
    for (const std::string& line : Starting(dump, "connector "))
        links.push_back(Field(line, "begin") + " " + Field(line, "end"));
    // Connectors lie behind the shapes, the last made first; none from node 7.
    EXPECT_EQ(links, (std::vector<std::string>{"2:Connections.X2 7:PinX", "1:Connections.X2 2:PinX",
                                               "1:Connections.X2 2:PinX", "1:Connections.X2 7:PinX"}));
}

TEST_F(VisioExportTest, ConnectorsKeepTheirOwnNamesAndGlueByShape) {
    Diagram d;
    d.Add(1, 3, u"one");
    d.Add(2, 3, u"two");
    // This ID is chosen to collide with a name computed from the link 1 to 2: 2 x 256 + 1 = 513.
    d.Add(513, 3, u"five hundred thirteen");
    d.Link(1, 2);
    VisioExport visio(d.diagram);
    visio.TemplatePath = kTemplate;
    const std::string target = Folder("names") + "/drawing.vdx";
    ASSERT_TRUE(Export(visio, FromUtf8(target)));
    const std::vector<std::string> dump = Dump(target);
    const std::vector<std::string> connectors = Starting(dump, "connector ");
    // Asserted, since the lines below read the first element.
    ASSERT_EQ(connectors.size(), 1u);
    // Named target × 256 + source, the connector would have been "513", the name of node 513.
    EXPECT_EQ(Field(connectors[0], "name").rfind("Link.", 0), 0u) << connectors[0];
    EXPECT_EQ(Field(connectors[0], "begin"), "1:Connections.X2");
    EXPECT_EQ(Field(connectors[0], "end"), "2:PinX");
    EXPECT_EQ(Field(ShapeNamed(dump, "513"), "text"), "five hundred thirteen");
}

TEST_F(VisioExportTest, ShapesTakeTheDotLayoutAndLayoutsFollowTheDroppedNodes) {
    Diagram d;
    d.Add(1, 3, u"first");
    d.Add(2, 3, u"second");
    d.Add(3, 3, u"third");
    d.Link(1, 2);
    d.Link(2, 3);
    VisioExport visio(d.diagram);
    visio.TemplatePath = kTemplate;
    const std::string target = Folder("layout") + "/drawing.vdx";
    ASSERT_TRUE(Export(visio, FromUtf8(target)));
    // Left to right, as the diagram's DOT text ranks them.
    const std::vector<std::string> dump = Dump(target);
    std::vector<double> x;
    for (const char* name : {"1", "2", "3"}) x.push_back(std::stod(Field(ShapeNamed(dump, name), "pin")));
    EXPECT_LT(x[0], x[1]);
    EXPECT_LT(x[1], x[2]);
    EXPECT_EQ(visio.Layouts, 2);

    // The number of layouts does not simply grow with the nodes: 3 nodes take 2, 50 take 4 and 300
    // just 1.
    for (const auto& [count, layouts] : {std::pair{50, 4}, std::pair{300, 1}}) {
        Diagram big;
        for (std::int32_t id = 1; id <= count; ++id) big.Add(id, 8, u"p" + FromUtf8(std::to_string(id)));
        VisioExport large(big.diagram);
        large.TemplatePath = kTemplate;
        ASSERT_TRUE(Export(large, FromUtf8(Folder("large") + "/drawing.vdx")));
        EXPECT_EQ(large.Layouts, layouts) << count;
    }
}

TEST_F(VisioExportTest, TemplateFaultsSaveErrorsAndCancelKeepOldFiles) {
    ScriptedPrompts prompts;
    Diagram d;
    d.Add(1, 3, u"one");
    d.Add(2, 3, u"two");
    d.Add(3, 3, u"three");
    d.Add(4, 3, u"four");
    d.Link(1, 2);
    d.Link(3, 4);
    const std::string folder = Folder("faults");
    const std::string target = folder + "/drawing.vdx";
    // Known content, so each failed export below can be shown to have left the file as it was.
    std::ofstream(target) << "old";

    VisioExport visio(d.diagram);
    const std::u16string missing = FromUtf8(folder + "/EntDiag1.vtx");
    visio.TemplatePath = missing;
    // An answer is queued ahead of each export that is expected to show a message.
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(Export(visio, FromUtf8(target)));
    prompts.ExpectPrompts({Warning(u"Cannot export - Visio template not found:\r\n" + missing)});
    prompts.Answer(MsgBoxResult::vbOK);
    // The same fault with a target that does not exist yet: no file may appear.
    EXPECT_FALSE(Export(visio, FromUtf8(folder + "/new.vdx")));
    prompts.ExpectPrompts({Warning(u"Cannot export - Visio template not found:\r\n" + missing)});
    EXPECT_FALSE(fs::exists(folder + "/new.vdx"));

    // The first text has the wrong root element, so no document can be made; the second is a
    // document without pages. The message must go on after the fixed part, hence the size check
    // below.
    const std::pair<std::string, std::u16string> templates[] = {
        {"<Drawing/>", u"Cannot create Visio document. "},
        {"<VisioDocument><Masters/></VisioDocument>", u"Cannot get reference to Visio page. "}};
    for (const auto& [text, message] : templates) {
        const std::string path = folder + "/bad.vtx";
        std::ofstream(path) << text;
        visio.TemplatePath = FromUtf8(path);
        prompts.Answer(MsgBoxResult::vbOK);
        EXPECT_FALSE(Export(visio, FromUtf8(target)));
        ASSERT_EQ(prompts.Prompts().size(), 1u);
        EXPECT_TRUE(prompts.Prompts()[0].text.starts_with(message)) << ToUtf8(prompts.Prompts()[0].text);
        EXPECT_GT(prompts.Prompts()[0].text.size(), message.size());
        EXPECT_EQ(prompts.Prompts()[0].icon, MsgBoxIcon::vbExclamation);
        // Compares the prompt with itself, as its wording was checked above. The call is made to
        // empty the record, so that the next round again finds one prompt.
        prompts.ExpectPrompts({prompts.Prompts()[0]});
    }

    // A target that cannot be written is reported.
    visio.TemplatePath = kTemplate;
    // The folder of this target does not exist, so the fault shows when the file is saved, after
    // the drawing has been made.
    const std::u16string unwritable = FromUtf8(folder + "/no such folder/drawing.vdx");
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(Export(visio, unwritable));
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_TRUE(prompts.Prompts()[0].text.starts_with(u"Error saving file " + unwritable + u":\r\n"))
        << ToUtf8(prompts.Prompts()[0].text);
    prompts.ExpectPrompts({prompts.Prompts()[0]});

    // Cancel after three nodes: the window closes, nothing is written.
    FakeGaugeForms forms;
    forms.window.cancelAt = 3;
    EXPECT_FALSE(visio.StartVisioExport(FromUtf8(target)));
    // One step for each of the four nodes and two more for the whole export.
    EXPECT_EQ(forms.logic->Max(), 4 + 2);
    EXPECT_EQ(forms.logic->Value(), 3);
    EXPECT_EQ(forms.window.closes, 1);
    EXPECT_FALSE(forms.window.shown);
    EXPECT_EQ(forms.window.titles, std::vector<std::u16string>{u"Exporting to Visio"});
    EXPECT_EQ(ReadFile(target), "old");
    // The target is remembered even though the export was cancelled.
    EXPECT_EQ(visio.VisioTargetFile, FromUtf8(target));
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder))
        entries.push_back(entry.path().filename().string());
    std::sort(entries.begin(), entries.end());
    // Nothing but the template of the loop above and the old target: the cancelled export left no
    // partial or temporary file.
    EXPECT_EQ(entries, (std::vector<std::string>{"bad.vtx", "drawing.vdx"}));

    // Run to its end inside the window, the target is replaced.
    forms.window.cancelAt = 0;
    // The fake window is reused, but the logic is a new one, so the count starts again and reaches
    // the full 4 + 2.
    EXPECT_TRUE(visio.StartVisioExport(FromUtf8(target)));
    EXPECT_EQ(forms.logic->Value(), 6);
    EXPECT_NE(ReadFile(target), "old");
}

TEST_F(VisioExportTest, WithoutTargetTheDesktopOpensATemporaryDrawing) {
    ScriptedPrompts prompts;
    Diagram d;
    d.Add(1, 3, u"alone");
    VisioExport visio(d.diagram);
    visio.TemplatePath = kTemplate;
    RecordingLauncher launcher;
    // An empty target means a temporary drawing that is handed to the desktop to open.
    ASSERT_TRUE(Export(visio, u""));
    const std::string drawing = ToUtf8(visio.LastTemporaryFile);
    ASSERT_TRUE(drawing.ends_with(".vdx")) << drawing;
    EXPECT_EQ(launcher.Calls(), (std::vector<RecordingLauncher::Call>{{{"xdg-open", drawing}, ""}}));
    EXPECT_EQ(Field(ShapeNamed(Dump(drawing), "1"), "text"), "alone");

    // From here on starting the program fails, as if xdg-open were not installed.
    launcher.FailWith(ENOENT);
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(Export(visio, u""));
    prompts.ExpectPrompts({Warning(u"Failed to run Visio. Start Visio manually and try again.")});
    EXPECT_TRUE(visio.LastTemporaryFile.empty());
    // LastTemporaryFile is empty after the failure, so the path is taken from the recorded
    // command. The size is asserted before the second call is read.
    ASSERT_EQ(launcher.Calls().size(), 2u);
    EXPECT_FALSE(fs::exists(launcher.Calls()[1].argv[1]));
}

// The drawing as libvisio reads it: every label as text, and a conversion to XHTML.
TEST_F(VisioExportTest, LibvisioReadsEveryLabel) {
    for (const char* tool : {"vsd2text", "vsd2xhtml"}) {
        // A tool counts as installed when either run ends with an exit code, whatever that code
        // is, since -1 means it did not start or was ended by a signal. The plain run is tried
        // just when the one with the option gives -1.
        if (RunProgram({tool, "--version"}).first == -1 && RunProgram({tool}).first == -1)
            GTEST_SKIP() << tool << " (libvisio-tools) is not installed";
    }
    Diagram d;
    d.Add(1, 5, u"frmMain");
    // "&" and "<" have a meaning in XML, so this label comes back whole only if the writer escapes
    // them.
    d.Add(2, 3, u"modMain & <Helpers>");
    d.Add(3, 8, u"modMain\r\n.Calculate");
    // Without a master the caption is not drawn; the link from node 3 makes the placeholder "?"
    // looked for below.
    d.Add(4, 99, u"unused");
    d.Link(1, 2);
    d.Link(2, 3);
    d.Link(3, 4);
    VisioExport visio(d.diagram);
    visio.TemplatePath = kTemplate;
    const std::string target = Folder("libvisio") + "/drawing.vdx";
    ASSERT_TRUE(Export(visio, FromUtf8(target)));
    const auto [code, text] = RunProgram({"vsd2text", target});
    EXPECT_EQ(code, 0) << text;
    // The two lines of node 3 are looked for one by one, so the check does not depend on how the
    // tool writes a line break.
    for (const char* label : {"frmMain", "modMain & <Helpers>", "modMain", ".Calculate", "?"})
        EXPECT_NE(text.find(label), std::string::npos) << label << " in:\n" << text;
    const auto [xcode, xhtml] = RunProgram({"vsd2xhtml", target});
    EXPECT_EQ(xcode, 0) << xhtml;
    EXPECT_NE(xhtml.find("<svg"), std::string::npos) << xhtml.substr(0, 400);
    EXPECT_NE(xhtml.find("frmMain"), std::string::npos);
}

}  // namespace
}  // namespace codrovan
