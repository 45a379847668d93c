// The reader of VBA projects: the compressed container, the records, and every fixture document
// read through the objects as the independent reader tests/tools/vbadump.py reads it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>

#include "platform/CodePage.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "plugvale/office/OfficeObjects.h"
#include "plugvale/office/VbaCompression.h"
#include "plugvale/office/VbaDocument.h"
#include "plugvale/office/VbaRecords.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

const std::string kFixtures = CODROVAN_FIXTURES;
const std::string kTools = std::string(CODROVAN_SOURCE_ROOT) + "/plugvale/office/tests/tools";

std::string Hex(std::string_view hex) {
    std::string out;
    std::istringstream in{std::string(hex)};
    unsigned value;
    while (in >> std::hex >> value) out.push_back(static_cast<char>(value));
    return out;
}

std::string ToHex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Runs a program with the bytes as its standard input and gives its standard output.
std::string Pipe(const std::vector<std::string>& args, const std::string& input) {
    const std::string in = testing::TestTempPath("pipe-input");
    std::ofstream(in, std::ios::binary) << input;
    const testing::ProgramRun run = testing::RunProgram(args, {.input = in});
    EXPECT_EQ(run.status, 0) << args[1];
    return run.output;
}

int ErrorOf(const std::function<void()>& call, std::string* description = nullptr) {
    try {
        call();
    } catch (const VBError& error) {
        if (description) *description = error.Description();
        return error.Number();
    }
    return 0;
}

TEST(VbaCompression, TheFormatsThreeExamplesDecompressExactly) {
    const struct {
        const char* compressed;
        std::string text;
    } cases[] = {
        {"01 19 B0 00 61 62 63 64 65 66 67 68 00 69 6A 6B 6C 6D 6E 6F 70 00 71 72 73 74 75 76 2E",
         "abcdefghijklmnopqrstuv."},
        {"01 2F B0 00 23 61 61 61 62 63 64 65 82 66 00 70 61 67 68 69 6A 01 38 08 61 6B 6C 00 30 6D 6E 6F 70 "
         "06 71 02 "
         "70 04 10 72 73 74 75 76 10 77 78 79 7A 00 3C",
         "#aaabcdefaaaaghijaaaaaklaaamnopqaaaaaaaaaaaarstuvwxyzaaa"},
        {"01 03 B0 02 61 45 00", std::string(73, 'a')},
    };
    for (const auto& c : cases) EXPECT_EQ(VbaCompression::Decompress(Hex(c.compressed)), c.text);
}

TEST(VbaCompression, TextCompressedByTheIndependentWriterReadsBack) {
    std::mt19937 random(163);
    std::string source;
    while (source.size() < 8192) {
        source += "    Total" + std::to_string(random() % 50) + " = Total + Item(" +
                  std::to_string(random() % 1000) + ")\r\n";
    }
    for (std::size_t size : {0u, 1u, 4095u, 4096u, 4097u, 8192u}) {
        const std::string text = source.substr(0, size);
        const std::string container = Pipe({"/usr/bin/python3", kTools + "/vbadump.py", "--compress"}, text);
        EXPECT_EQ(VbaCompression::Decompress(container), text) << size;
    }
    // A chunk stored raw: 4096 bytes after a header without the compressed flag.
    std::string raw = "\x01\xFF\x3F";
    std::string block;
    for (int i = 0; i < 4096; ++i) block.push_back(static_cast<char>(random()));
    EXPECT_EQ(VbaCompression::Decompress(raw + block), block);
}

TEST(VbaCompression, DamagedContainersRaise321) {
    const char* cases[] = {
        "",                      // no signature
        "02 19 B0 00 61",        // another signature
        "01 19",                 // a cut chunk header
        "01 19 A0 00 61",        // a chunk signature other than 3
        "01 03 B0 02 61",        // a copy token cut
        "01 03 B0 01 45 00",     // a copy before the chunk's first byte
        "01 03 B0 02 61 FF 0F",  // a copy running past 4096 bytes
    };
    for (const char* c : cases) {
        std::string description;
        EXPECT_EQ(ErrorOf([&] { VbaCompression::Decompress(Hex(c)); }, &description), 321) << c;
        EXPECT_EQ(description, "Invalid file format (compressed container)") << c;
    }
    // A container that would grow past the limit stops at it.
    std::string bomb = "\x01";
    for (int i = 0; i < 64; ++i) bomb += Hex("FF BF 02 61 FC 0F FC 0F FC 0F FC 0F FC 0F FC 0F FC 0F");
    EXPECT_EQ(ErrorOf([&] { VbaCompression::Decompress(bomb, 16 * 4096); }), 321);
}

TEST(VbaRecords, ProtectionValuesDecryptForEverySeed) {
    // Written by vbadump.encrypt with the seeds 0x10, 0x12, 0x14, 0x4E (ignored bytes 0 to 3).
    const std::string script =
        "import sys; sys.path.insert(0, sys.argv[1]); import vbadump as v; "
        "print(' '.join(v.encrypt(bytes.fromhex(d), s, '{8A6F2B1E-3C4D-4E5F-9A0B-1C2D3E4F5A6B}') "
        "for s in (0x10, 0x12, 0x14, 0x4E) for d in ('00000000', '00', 'ff')))";
    std::istringstream values(Pipe({"/usr/bin/python3", "-c", script, kTools}, ""));
    const char* expected[] = {"00000000", "00", "ff"};
    int n = 0;
    for (std::string value; values >> value; ++n) {
        const std::optional<std::string> data = VbaRecords::DecryptData("\"" + value + "\"");
        ASSERT_TRUE(data) << value;
        EXPECT_EQ(ToHex(*data), expected[n % 3]) << value;
    }
    EXPECT_EQ(n, 12);
    EXPECT_FALSE(VbaRecords::DecryptData("0A0B"));
    EXPECT_FALSE(VbaRecords::DecryptData("1012D1D1D1XY"));
}

TEST(VbaRecords, ModulesWithoutALineAreClasses) {
    const VbaRecords::ProjectLines lines = VbaRecords::ParseProjectStream(
        u"ID=\"{X}\"\r\nDocument=ThisWorkbook/&H00000000\r\nModule=Module1\r\nBaseClass=UserForm1\r\n"
        u"Class=Class2\r\n\r\n[Workspace]\r\nDocument=Late/&H00000000\r\n");
    VbaRecords::Module other;
    VbaRecords::Module standard;
    standard.procedural = true;
    EXPECT_EQ(VbaRecords::ComponentType(other, u"thisworkbook", lines), 100);
    EXPECT_EQ(VbaRecords::ComponentType(other, u"UserForm1", lines), 3);
    EXPECT_EQ(VbaRecords::ComponentType(other, u"Class2", lines), 2);
    EXPECT_EQ(VbaRecords::ComponentType(other, u"Class1", lines), 2);
    EXPECT_EQ(VbaRecords::ComponentType(other, u"Late", lines), 2);
    EXPECT_EQ(VbaRecords::ComponentType(standard, u"Module1", lines), 1);
}

TEST(VbaRecords, DamagedDirStreamsRaise321) {
    const char* cases[] = {
        "",                                           // no terminator
        "04 00 09 00 00 00 41",                       // a record running past the end
        "31 00 04 00 00 00 00 00 00 00",              // a module record before any module name
        "0D 00 06 00 00 00 00 00 00 00 00 00",        // a reference record before its name
        "0F 00 02 00 00 00 FF 7F 10 00 00 00 00 00",  // more modules than bytes
    };
    for (const char* c : cases) {
        std::string description;
        EXPECT_EQ(ErrorOf([&] { VbaRecords::ParseDir(Hex(c)); }, &description), 321) << c;
        EXPECT_EQ(description, "Invalid file format (dir stream)") << c;
    }
}

std::string Json(std::u16string_view text) {
    std::string out = "\"";
    for (unsigned char c : ToUtf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Json(std::string_view ascii) {
    return Json(FromUtf8(ascii));
}

// The document's own project through the objects, as JSON with vbadump.py's keys.
std::string FacadeJson(const std::string& path, OfficeHost host) {
    const std::u16string document = FromUtf8(path);
    const VbaProjectData data = VbaDocument::Read(document);
    DocumentAutomation automation;
    std::unique_ptr<OfficeApplication> app = automation.Create(host, document);
    app->OpenDocument(document);
    const VBDazavaz& project = app->GetVBE().GetVBDazavazs().Item(1);
    std::ostringstream out;
    out << "{\"name\": " << Json(project.Name()) << ", \"description\": " << Json(project.Description())
        << ", \"helpfile\": " << Json(project.HelpFile()) << ", \"helpcontext\": " << project.HelpContextID()
        << ", \"codepage\": " << data.codePage
        << ", \"locked\": " << (project.Protection() == VBDazavaz::kProtectionLocked ? "true" : "false");
    out << ", \"protection\": {\"CMG\": " << Json(ToHex(data.cmg)) << ", \"DPB\": " << Json(ToHex(data.dpb))
        << ", \"GC\": " << Json(ToHex(data.gc)) << "}, \"references\": [";
    const References& references = project.GetReferences();
    for (int i = 1; i <= references.Count(); ++i) {
        const Reference& r = references.Item(i);
        out << (i > 1 ? ", " : "") << "{\"name\": " << Json(r.Name()) << ", \"type\": " << r.Type()
            << ", \"guid\": " << Json(r.Guid()) << ", \"major\": " << r.Major()
            << ", \"minor\": " << r.Minor() << ", \"fullpath\": " << Json(r.FullPath())
            << ", \"description\": " << Json(r.Description()) << "}";
    }
    out << "], \"components\": [";
    if (project.Protection() != VBDazavaz::kProtectionLocked) {
        const VBComponents& components = project.GetVBComponents();
        for (int i = 1; i <= components.Count(); ++i) {
            const VBComponent& c = components.Item(i);
            out << (i > 1 ? ", " : "") << "{\"name\": " << Json(c.Name()) << ", \"type\": " << c.Type()
                << ", \"lines\": " << c.GetCodeModule().CountOfLines()
                << ", \"source\": " << Json(c.StoredText());
            if (c.HasDesigner()) out << ", \"designer\": " << Json(c.DesignerText());
            out << "}";
        }
    }
    out << "]}";
    return out.str();
}

TEST(VbaDocument, EveryFixtureReadsAsTheIndependentReaderReadsIt) {
    const struct {
        const char* file;
        OfficeHost host;
    } cases[] = {
        {"Book1.xlsm", OfficeHost::Excel},    {"Book1.xls", OfficeHost::Excel},
        {"Form1.xlsm", OfficeHost::Excel},    {"Doc1.doc", OfficeHost::Word},
        {"Doc1.docm", OfficeHost::Word},      {"Pres1.pptm", OfficeHost::PowerPoint},
        {"Drawing1.vsdm", OfficeHost::Visio}, {"Lib.xlam", OfficeHost::Excel},
        {"Refs.xlsm", OfficeHost::Excel},     {"Japan.xlsm", OfficeHost::Excel},
        {"Locked.xlsm", OfficeHost::Excel},
    };
    for (const auto& c : cases) {
        const std::string json = testing::TestTempPath("facade.json");
        std::ofstream(json, std::ios::binary) << FacadeJson(kFixtures + "/" + c.file, c.host);
        const std::string diff =
            Pipe({"/usr/bin/python3", kTools + "/compare.py", json, kFixtures + "/" + c.file}, "");
        EXPECT_EQ(diff, "") << c.file;
    }
}

TEST(VbaDocument, CodePagesDecodeAsTheProjectSays) {
    // Code page 0 is the settings' ANSI page: the euro sign of 1252, not a control character.
    const VbaProjectData book = VbaDocument::Read(FromUtf8(kFixtures + "/Book1.xlsm"));
    EXPECT_EQ(book.codePage, 0);
    EXPECT_NE(book.components.at(0).text.find(u"' Prices in \u20ac for the caf\u00e9\r\n"),
              std::u16string::npos);
    const VbaProjectData japan = VbaDocument::Read(FromUtf8(kFixtures + "/Japan.xlsm"));
    EXPECT_EQ(japan.codePage, 932);
    EXPECT_NE(japan.components.at(0).text.find(u"Sub \u96c6\u8a08()\r\n"), std::u16string::npos);
}

TEST(VbaDocument, ObjectsAnswerAsTheEditorWould) {
    const std::u16string path = FromUtf8(kFixtures + "/Form1.xlsm");
    DocumentAutomation automation;
    std::unique_ptr<OfficeApplication> app = automation.Create(OfficeHost::Excel, path);
    EXPECT_EQ(app->Name(), u"Microsoft Excel");
    EXPECT_EQ(app->Version(), u"16.0");
    EXPECT_EQ(app->GetVBE().Version(), u"7.01");
    EXPECT_EQ(app->OpenDocument(path), u"Form1.xlsm");
    const VBDazavaz& project = app->GetVBE().GetVBDazavazs().Item(1);
    EXPECT_EQ(project.FileName(), path);
    EXPECT_EQ(project.Type(), 100);
    const VBComponents& components = project.GetVBComponents();
    ASSERT_EQ(components.Count(), 5);
    const CodeModule& module1 = components.Item(1).GetCodeModule();
    EXPECT_EQ(module1.CountOfLines(), 6);
    EXPECT_EQ(module1.Lines(4, 2), u"Public Function Twice(ByVal x As Long) As Long\r\n    Twice = 2 * x");
    const VBComponent& form = components.Item(3);
    EXPECT_EQ(form.Type(), 3);
    EXPECT_TRUE(form.DesignerText().starts_with(
        u"VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} UserForm1"));
    EXPECT_EQ(form.DesignerStreams().size(), 4u);
    const Reference& office = project.GetReferences().Item(2);
    EXPECT_EQ(office.Major(), 2);
    EXPECT_EQ(office.Minor(), 10);
    EXPECT_EQ(ErrorOf([&] { components.Item(6); }), 9);
}

TEST(VbaDocument, ReferencedProjectsBesideTheDocumentOpenToo) {
    const std::u16string path = FromUtf8(kFixtures + "/Refs.xlsm");
    DocumentAutomation automation;
    std::unique_ptr<OfficeApplication> app = automation.Create(OfficeHost::Excel, path);
    app->OpenDocument(path);
    const VBDazavazs& projects = app->GetVBE().GetVBDazavazs();
    ASSERT_EQ(projects.Count(), 2);
    EXPECT_EQ(projects.Item(2).Name(), u"LibProject");
    EXPECT_EQ(projects.Item(2).FileName(), FromUtf8(kFixtures + "/Lib.xlam"));
    EXPECT_EQ(projects.Item(1).GetReferences().Item(3).FullPath(), u"C:\\Work\\Lib.xlam");
}

TEST(VbaDocument, AProjectStorageOnItsOwnReadsAsItsDocument) {
    const VbaProjectData part = VbaDocument::Read(FromUtf8(kFixtures + "/Book1.bin"));
    const VbaProjectData book = VbaDocument::Read(FromUtf8(kFixtures + "/Book1.xlsm"));
    ASSERT_EQ(part.components.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(part.components[i].text, book.components[i].text);
}

TEST(VbaDocument, PackagesWithoutMacrosHaveOneEmptyProject) {
    const std::u16string path = FromUtf8(kFixtures + "/Plain.xlsx");
    DocumentAutomation automation;
    std::unique_ptr<OfficeApplication> app = automation.Create(OfficeHost::Excel, path);
    app->OpenDocument(path);
    ASSERT_EQ(app->GetVBE().GetVBDazavazs().Count(), 1);
    EXPECT_EQ(app->GetVBE().GetVBDazavazs().Item(1).Name(), u"VBAProject");
    EXPECT_EQ(app->GetVBE().GetVBDazavazs().Item(1).GetVBComponents().Count(), 0);
}

TEST(VbaDocument, LockedEncryptedAndCutDocumentsAreRefused) {
    const VbaProjectData locked = VbaDocument::Read(FromUtf8(kFixtures + "/Locked.xlsm"));
    EXPECT_TRUE(locked.locked);
    EXPECT_EQ(ToHex(locked.cmg), "01000000");
    EXPECT_EQ(ToHex(locked.gc), "00");
    const VBDazavaz project(locked, u"/x/Locked.xlsm");
    EXPECT_EQ(project.Protection(), VBDazavaz::kProtectionLocked);
    std::string description;
    EXPECT_EQ(ErrorOf([&] { project.GetVBComponents(); }, &description), 50289);
    EXPECT_EQ(description, "Can't perform operation since the project is protected.");
    EXPECT_EQ(ErrorOf([&] { VbaDocument::Read(FromUtf8(kFixtures + "/Encrypted.xlsm")); }, &description),
              321);
    EXPECT_EQ(description, "Invalid file format (encrypted package)");
    EXPECT_EQ(ErrorOf([&] { VbaDocument::Read(FromUtf8(kFixtures + "/Cut.xls")); }, &description), 321);
    EXPECT_EQ(ErrorOf([&] { VbaDocument::ReadBytes("plain text"); }, &description), 321);
    EXPECT_EQ(description, "Invalid file format (neither a compound file nor a package)");
    EXPECT_EQ(ErrorOf([&] { VbaDocument::Read(FromUtf8(kFixtures + "/Missing.xlsm")); }), 53);
}

std::string ReadFixture(const std::string& name) {
    std::ifstream in(kFixtures + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

std::uint32_t Get32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Book1.bin has 512-byte sectors, its FAT in sector 16 and its directory in sectors 13, 14, 15.
std::size_t SectorAt(std::uint32_t sector) {
    return 512 * (std::size_t{sector} + 1);
}
std::size_t FatEntryAt(std::uint32_t sector) {
    return SectorAt(16) + 4 * sector;
}
std::size_t EntryAt(int id) {
    const std::uint32_t sectors[] = {13, 14, 15};
    return SectorAt(sectors[id / 4]) + 128 * (id % 4);
}

// Compound files damaged as hostile files are: each is refused by the walk of its structure, and
// naming the fault, before libgsf follows it (which looped or read without end on every one).
TEST(VbaDocument, CompoundFilesWhoseChainsLoopOrLieAreRefused) {
    const std::string book = ReadFixture("Book1.bin");
    ASSERT_EQ(book.size(), 9216u);
    ASSERT_EQ(Get32(book, 0x4C), 16u);
    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"directory chain visits a sector twice", [](std::string& b) { Put32(b, FatEntryAt(14), 13); }},
        {"directory chain visits a sector twice", [](std::string& b) { Put32(b, FatEntryAt(13), 13); }},
        {"mini stream chain visits a sector twice", [](std::string& b) { Put32(b, FatEntryAt(5), 0); }},
        {"mini chain visits a sector twice",
         [](std::string& b) {
             // The mini FAT (sector 12) entry of the dir stream's first mini sector points back.
             Put32(b, SectorAt(12) + 4 * 16, 16);
         }},
        {"directory tree reaches an entry twice", [](std::string& b) { Put32(b, EntryAt(6) + 0x48, 3); }},
        {"directory tree reaches an entry twice", [](std::string& b) { Put32(b, EntryAt(1) + 0x48, 1); }},
        {"sector shift 31", [](std::string& b) { b[0x1E] = 31; }},
        {"FAT count 2147483648", [](std::string& b) { Put32(b, 0x2C, 0x80000000u); }},
        {"DIFAT count 4294967295", [](std::string& b) { Put32(b, 0x48, 0xFFFFFFFFu); }},
        {"stream of 4294967295 bytes",
         [](std::string& b) {
             for (int id = 1; id < 11; ++id)
                 if (b[EntryAt(id) + 0x42] == 2) Put32(b, EntryAt(id) + 0x78, 0xFFFFFFFFu);
         }},
        {"stream larger than its chain", [](std::string& b) { Put32(b, EntryAt(7) + 0x78, 4000); }},
        {"FAT leaves the file", [](std::string& b) { Put32(b, 0x4C, 5000); }},
        {"DIFAT chain visits a sector twice",
         [](std::string& b) {
             // 400 FAT sectors named by the header's 109 and a DIFAT sector that names itself next.
             b.resize(SectorAt(17 + 600), '\0');
             Put32(b, 0x2C, 400);
             for (std::uint32_t i = 0; i < 109; ++i) Put32(b, 0x4C + 4 * i, 17 + i);
             Put32(b, 0x44, 200);
             Put32(b, 0x48, 200);
             for (std::uint32_t i = 0; i < 127; ++i) Put32(b, SectorAt(200) + 4 * i, 300 + i);
             Put32(b, SectorAt(200) + 4 * 127, 200);
         }},
    };
    for (const auto& c : cases) {
        std::string damaged = book;
        c.damage(damaged);
        std::string description;
        EXPECT_EQ(ErrorOf([&] { VbaDocument::ReadBytes(damaged); }, &description), 321) << c.what;
        EXPECT_EQ(description, std::string("Invalid file format (compound file: ") + c.what + ")");
    }
    // The same check stands before the project part of a package.
    EXPECT_EQ(VbaDocument::ReadBytes(book).components.size(), 5u);
}

// A dir stream that repeats module records past its modules record's count, as one of a million
// records would, is refused at the first record past it.
TEST(VbaRecords, ModuleRecordsPastTheirCountAreRefused) {
    auto record = [](std::uint16_t id, std::string_view body) {
        std::string out(6, '\0');
        out[0] = static_cast<char>(id);
        out[1] = static_cast<char>(id >> 8);
        for (int i = 0; i < 4; ++i) out[2 + i] = static_cast<char>(body.size() >> (8 * i));
        return out + std::string(body);
    };
    auto dirOf = [&](int declared, int records) {
        std::string dir = record(0x0F, std::string{static_cast<char>(declared), 0});
        for (int i = 0; i < records; ++i) dir += record(0x19, "M") + record(0x1A, "M") + record(0x2B, "");
        return dir + record(0x10, "") + std::string(4, '\0');
    };
    EXPECT_EQ(VbaRecords::ParseDir(dirOf(3, 3)).modules.size(), 3u);
    std::string description;
    EXPECT_EQ(ErrorOf([&] { VbaRecords::ParseDir(dirOf(3, 4)); }, &description), 321);
    EXPECT_EQ(description, "Invalid file format (dir stream)");
    EXPECT_EQ(ErrorOf([&] { VbaRecords::ParseDir(dirOf(100, 1'000'000)); }), 321);
    EXPECT_EQ(ErrorOf([&] { VbaRecords::ParseDir(record(0x19, "M") + record(0x10, "")); }), 321);
}

// Many module records naming one small stream that inflates far: the sources of one project share
// one budget, so the project is refused once the budget is spent rather than inflating per record.
TEST(VbaDocument, ModulesInflatingPastTheProjectsBudgetAreRefused) {
    const std::string out = testing::TestTempPath("hostile-vba");
    const std::string made = Pipe({"/usr/bin/python3", kTools + "/make-hostile.py", out}, "");
    ASSERT_NE(made.find("Bomb.bin"), std::string::npos) << made;
    std::string description;
    EXPECT_EQ(ErrorOf([&] { VbaDocument::Read(FromUtf8(out + "/Bomb.bin")); }, &description), 321);
    EXPECT_EQ(description, "Invalid file format (compressed container too large)");
    EXPECT_EQ(ErrorOf([&] { VbaDocument::Read(FromUtf8(out + "/Bomb.xlsm")); }, &description), 321);
    EXPECT_EQ(description, "Invalid file format (compressed container too large)");
    // Under the budget, the same records read: eight modules of 4 MB of text each.
    const VbaProjectData fits = VbaDocument::Read(FromUtf8(out + "/Fits.bin"));
    ASSERT_EQ(fits.components.size(), 7u);
    EXPECT_EQ(fits.components[6].text.size(), 4u << 20);
}

// Only a regular file is read as a document: a FIFO named like a workbook is refused at its open
// (which would block for a writer) and a device before a byte of it is read; a file over the size
// of any document is refused before it is read (a sparse one: nothing is written).
TEST(VbaDocument, OnlyRegularFilesOfADocumentsSizeAreRead) {
    const std::string fifo = testing::TestTempPath("Pipe.xlsm");
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ErrorOf([&] { VbaDocument::Read(FromUtf8(fifo)); }), 53);
    std::remove(fifo.c_str());
    EXPECT_EQ(ErrorOf([&] { VbaDocument::Read(u"/dev/zero"); }), 53);
    const std::string large = testing::TestTempPath("Large.xlsm");
    { std::ofstream(large, std::ios::binary) << "PK\x03\x04"; }
    std::filesystem::resize_file(large, VbaDocument::kMaxFileBytes + 1);
    std::string description;
    EXPECT_EQ(ErrorOf([&] { VbaDocument::Read(FromUtf8(large)); }, &description), 321);
    EXPECT_EQ(description, "Invalid file format (file too large)");
    std::remove(large.c_str());
}

}  // namespace
}  // namespace codrovan
