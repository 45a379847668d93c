// Reaching an Office application's VBA projects: the log of opening a document in a new
// instance, the refused kinds, the version tables, the installed applications, and damaged
// documents, with an exporter that records what it was handed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/ClassesRoot.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "plugvale/OfficeHosts.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/Text.h"

namespace codrovan {
namespace {

const std::string kDocuments = std::string(CODROVAN_SOURCE_ROOT) + "/plugvale/office/tests/fixtures";

class RecordingExporter final : public ProjectExporter {
  public:
    bool ExportDazavazs(OfficeApplication& application, ExportLog&, const std::u16string& outputFolder,
                        const std::u16string& document, bool mainOnly) override {
        calls.push_back({OfficeHosts::GetHostName(application), outputFolder, document, mainOnly,
                         application.GetVBE().GetVBDazavazs().Count()});
        return true;
    }
    struct Call {
        std::u16string host;
        std::u16string outputFolder;
        std::u16string document;
        bool mainOnly = false;
        int projects = 0;
    };
    std::vector<Call> calls;
};

// Counts the applications asked for, so that a refused kind is seen to start none.
class CountingAutomation final : public OfficeAutomation {
  public:
    std::unique_ptr<OfficeApplication> GetRunning(std::u16string_view className) override {
        ++asked;
        return inner.GetRunning(className);
    }
    std::unique_ptr<OfficeApplication> Create(OfficeHost host, const std::u16string& document) override {
        ++asked;
        return inner.Create(host, document);
    }
    DocumentAutomation inner;
    int asked = 0;
};

std::vector<std::u16string> Lines(const std::u16string& text) {
    std::vector<std::u16string> out;
    for (std::u16string_view line : Text::SplitLines(text)) out.emplace_back(line);
    if (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

TEST(OfficeHosts, AWorkbookIsOpenedExportedAndClosed) {
    const std::u16string path = FromUtf8(kDocuments + "/Book1.xlsm");
    CountingAutomation automation;
    RecordingExporter exporter;
    TextExportLog log;
    EXPECT_TRUE(OfficeHosts::ExportFromOfficeFile(automation, exporter, path, u"/out", log, true));
    EXPECT_EQ(Lines(log.Text()),
              (std::vector<std::u16string>{
                  u"Plugvale v3.0.00", u"Analyze " + path,
                  u"Reading the Microsoft Excel document from its file (no Office program runs here)",
                  u"Closing Book1.xlsm", u"Ready"}));
    ASSERT_EQ(exporter.calls.size(), 1u);
    EXPECT_EQ(exporter.calls[0].host, u"Excel");
    EXPECT_EQ(exporter.calls[0].document, path);
    EXPECT_EQ(exporter.calls[0].outputFolder, u"/out");
    EXPECT_TRUE(exporter.calls[0].mainOnly);
    EXPECT_EQ(exporter.calls[0].projects, 1);
}

TEST(OfficeHosts, EveryReadKindReachesTheExporterWithItsHost) {
    const struct {
        const char* file;
        const char16_t* host;
        const char16_t* connected;
    } cases[] = {
        {"Book1.xls", u"Excel",
         u"Reading the Microsoft Excel document from its file (no Office program runs here)"},
        {"Doc1.doc", u"Word",
         u"Reading the Microsoft Word document from its file (no Office program runs here)"},
        {"Doc1.docm", u"Word",
         u"Reading the Microsoft Word document from its file (no Office program runs here)"},
        {"Pres1.pptm", u"PowerPoint",
         u"Reading the Microsoft PowerPoint document from its file (no Office program runs here)"},
        {"Drawing1.vsdm", u"Visio",
         u"Reading the Microsoft Visio document from its file (no Office program runs here)"},
        {"Plain.xlsx", u"Excel",
         u"Reading the Microsoft Excel document from its file (no Office program runs here)"},
    };
    for (const auto& c : cases) {
        DocumentAutomation automation;
        RecordingExporter exporter;
        TextExportLog log;
        EXPECT_TRUE(OfficeHosts::ExportFromOfficeFile(automation, exporter,
                                                      FromUtf8(kDocuments + "/" + c.file), {}, log, false))
            << c.file;
        ASSERT_EQ(exporter.calls.size(), 1u) << c.file;
        EXPECT_EQ(exporter.calls[0].host, c.host);
        const std::vector<std::u16string> lines = Lines(log.Text());
        EXPECT_EQ(lines.at(2), c.connected);
        EXPECT_EQ(lines.back(), u"Ready");
    }
}

TEST(OfficeHosts, RefusedKindsLogTheirTextsAndReadNothing) {
    const struct {
        const char* name;
        std::vector<std::u16string> lines;
    } cases[] = {
        {"x.txt",
         {u"Error #321: Unknown file extension: .txt",
          u"If this is a supported Office document, rename it with a supported extension and try again."}},
        {"x.accde",
         {u"This is a compiled database with no VBA source code. To analyze the VBA, open the original "
          u"uncompiled "
          u".accdb database."}},
        {"x.mde",
         {u"This is a compiled database with no VBA source code. To analyze the VBA, open the original "
          u"uncompiled "
          u".mdb database."}},
        {"x.accdr",
         {u"This database is an Access Runtime Application. Rename the file as *.accdb and try again."}},
        {"x.accdt",
         {u"This is a database template. Use the template to create a new database to get the VBA code."}},
        {"x.ppam", {u"This is a PowerPoint add-in. Plugvale does not support PowerPoint add-ins."}},
    };
    for (const auto& c : cases) {
        CountingAutomation automation;
        RecordingExporter exporter;
        TextExportLog log;
        const std::u16string path = u"/nowhere/" + FromUtf8(c.name);
        EXPECT_FALSE(OfficeHosts::ExportFromOfficeFile(automation, exporter, path, {}, log, false));
        std::vector<std::u16string> expected{u"Plugvale v3.0.00", u"Analyze " + path};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        expected.push_back(u"Ready");
        EXPECT_EQ(Lines(log.Text()), expected) << c.name;
        EXPECT_EQ(automation.asked, 0) << c.name;
        EXPECT_TRUE(exporter.calls.empty());
    }
}

TEST(OfficeHosts, ApplicationsWithoutAReaderCannotBeCreated) {
    const struct {
        const char* name;
        const char16_t* application;
    } cases[] = {{"x.mdb", u"Access"}, {"x.accdb", u"Access"}, {"x.adp", u"Access"}, {"x.ppt", u"PowerPoint"},
                 {"x.vsd", u"Visio"},  {"x.vdx", u"Visio"},    {"x.xml", u"Word"}};
    for (const auto& c : cases) {
        DocumentAutomation automation;
        RecordingExporter exporter;
        TextExportLog log;
        const std::u16string path = u"/nowhere/" + FromUtf8(c.name);
        EXPECT_FALSE(OfficeHosts::ExportFromOfficeFile(automation, exporter, path, {}, log, false));
        EXPECT_EQ(
            Lines(log.Text()),
            (std::vector<std::u16string>{
                u"Plugvale v3.0.00", u"Analyze " + path, u"Error #429: ActiveX component can't create object",
                u"Verify that " + std::u16string(c.application) + u" is installed correctly.", u"Ready"}))
            << c.name;
    }
}

TEST(OfficeHosts, NothingRunsToAttachTo) {
    DocumentAutomation automation;
    RecordingExporter exporter;
    TextExportLog log;
    EXPECT_FALSE(OfficeHosts::ExportFromRunningApplication(automation, exporter, log, {}, u"Visio"));
    EXPECT_EQ(log.Text(),
              u"Plugvale v3.0.00\r\nConnecting to Visio...\r\n"
              u"Cannot connect to Visio. Run Visio first, then connect again.\r\n");
}

class FakeApplication final : public OfficeApplication {
  public:
    FakeApplication(OfficeHost host, std::u16string name, std::u16string version)
        : host_(host), name_(std::move(name)), version_(std::move(version)) {}
    OfficeHost Host() const override { return host_; }
    std::u16string Name() const override { return name_; }
    std::u16string Version() const override { return version_; }
    VBE& GetVBE() override { return vbe_; }
    std::u16string OpenDocument(const std::u16string&) override { return {}; }
    int DocumentCount() const override { return 0; }
    void CloseDocument(std::u16string_view) override {}
    void CloseAllDocuments() override {}
    void Quit() override {}

  private:
    OfficeHost host_;
    std::u16string name_;
    std::u16string version_;
    VBE vbe_;
};

TEST(OfficeHosts, VersionsAreNormalisedAndChecked) {
    const struct {
        OfficeHost host;
        const char16_t* name;
        const char16_t* version;
        const char16_t* normalised;
        bool supported;
        const char16_t* refusal;
    } cases[] = {
        {OfficeHost::Excel, u"Microsoft Excel", u"16,0", u"16.0", true, u""},
        {OfficeHost::Excel, u"Microsoft Excel", u"13.0", u"13.0", false,
         u"Excel version not supported: Excel 13.0"},
        {OfficeHost::Word, u"Microsoft Word", u"17.0", u"17.0", false,
         u"Word version not supported: Word 17.0"},
        {OfficeHost::Excel, u"Microsoft Excel", u"8.0", u"8.0", false,
         u"Excel version not supported: Excel 8.0"},
        {OfficeHost::Visio, u"Microsoft Visio", u"9.0", u"9.0", false,
         u"Visio version not supported: Visio 9.0"},
        {OfficeHost::Word, u"Microsoft Word", u"9.0", u"9.0", true, u""},
        {OfficeHost::Access, u"Microsoft Access", u"", u"", true, u""},
        {OfficeHost::PowerPoint, u"Microsoft PowerPoint", u"16.0 beta", u"16.0 beta", true, u""},
        {OfficeHost::Other, u"Outlook", u"16.0", u"16.0", false,
         u"Host application not supported: Outlook 16.0"},
    };
    for (const auto& c : cases) {
        FakeApplication app(c.host, c.name, c.version);
        TextExportLog log;
        EXPECT_EQ(OfficeHosts::GetHostVersion(app), c.normalised);
        EXPECT_EQ(OfficeHosts::IsHostSupported(app, log), c.supported) << ToUtf8(c.version);
        EXPECT_EQ(log.Text(), c.supported ? u"" : std::u16string(c.refusal) + u"\r\n");
    }
}

TEST(OfficeHosts, AWordRegisteredAsVersion9CountsAsInstalled) {
    const std::string server = testing::TestTempPath("Office9/WINWORD.EXE");
    std::filesystem::create_directories(std::filesystem::path(server).parent_path());
    std::ofstream(server) << "stand-in";
    ClassesRoot::Instance().LoadRegText(
        u"REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\Word.Application.9\\CLSID]\r\n"
        u"@=\"{000209FF-0000-0000-C000-000000000046}\"\r\n\r\n"
        u"[HKEY_CLASSES_ROOT\\CLSID\\{000209FF-0000-0000-C000-000000000046}\\LocalServer32]\r\n@=\"" +
        FromUtf8(server) +
        u" /Automation\"\r\n\r\n[HKEY_CLASSES_ROOT\\Visio.Application.9\\CLSID]\r\n"
        u"@=\"{000209FF-0000-0000-C000-000000000046}\"\r\n");
    EXPECT_EQ(OfficeHosts::FindInstalledVersion(u"Word"), 9);
    EXPECT_TRUE(OfficeHosts::IsHostInstalled(u"Word"));
    EXPECT_FALSE(OfficeHosts::IsHostInstalled(u"Visio"));
    ClassesRoot::Instance().Clear();
    EXPECT_FALSE(OfficeHosts::IsHostInstalled(u"Word"));
}

TEST(OfficeHosts, DamagedDocumentsLogOneErrorAndNeverCrash) {
    const std::string sources[] = {"Book1.xlsm", "Book1.xls", "Form1.xlsm", "Doc1.doc", "Refs.xlsm"};
    std::mt19937 random(16302);
    int refused = 0;
    for (int i = 0; i < 500; ++i) {
        const std::string& source = sources[i % std::size(sources)];
        std::ifstream in(kDocuments + "/" + source, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A few bytes changed, or the file cut.
        if (i % 10 == 9) {
            bytes.resize(random() % bytes.size());
        } else {
            const int changes = 1 + static_cast<int>(random() % 8);
            for (int k = 0; k < changes; ++k) bytes[random() % bytes.size()] = static_cast<char>(random());
        }
        const std::string path = testing::TestTempPath("mutated." + source.substr(source.find('.') + 1));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        DocumentAutomation automation;
        RecordingExporter exporter;
        TextExportLog log;
        OfficeHosts::ExportFromOfficeFile(automation, exporter, FromUtf8(path), {}, log, false);
        const std::vector<std::u16string> lines = Lines(log.Text());
        const auto errors = std::count_if(lines.begin(), lines.end(), [](const std::u16string& l) {
            return l.starts_with(u"Error #321: ");
        });
        // A change the reader does not look at (padding, an unused sector) leaves a readable file.
        EXPECT_EQ(errors + static_cast<long>(exporter.calls.size()), 1) << i << " " << ToUtf8(log.Text());
        EXPECT_EQ(lines.back(), u"Ready");
        refused += static_cast<int>(errors);
    }
    EXPECT_GT(refused, 250);
}

}  // namespace
}  // namespace codrovan
