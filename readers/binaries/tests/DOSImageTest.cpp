// The executable header reader on the PE fixtures, a real 16-bit font library and the crafted
// files of fixtures/exe (made by its make-exe-fixtures.py), and the image texts that the file
// table's reader of binaries fills from it.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "readers/binaries/DOSImage.h"
#include "readers/binaries/VersionResource.h"
#include "tables/Tables.h"
#include "vbruntime/DateFunc.h"

namespace codrovan {
namespace {

std::u16string Fixture(const std::string& name) {
    return FromUtf8(std::string(CODROVAN_FIXTURES) + "/" + name);
}

std::string Bytes(const std::u16string& path) {
    std::ifstream in(ToUtf8(path), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The font library that Debian's fonts-wine installs: a real NE file.
const std::u16string kCourier = u"/usr/share/wine/fonts/coure.fon";

TEST(DOSImageTest, FilesAreDescribedByTheirHeaders) {
    struct Case {
        std::u16string path;
        bool loaded;
        int32_t type;
        const char16_t *typeName, *machine, *subsystem, *imageVersion, *base;
    } const cases[] = {
        {Fixture("pe/NotAPE.dll"), false, 0, u"", u"", u"", u"", u""},
        {Fixture("exe/MZOnly.exe"), true, 1, u"MZ executable", u"", u"", u"", u""},
        {Fixture("pe/Shapes32.dll"), true, 3, u"PE32 DLL", u"x86", u"Win 6.0 GUI", u"", u"10000000"},
        {Fixture("pe/Fives32.dll"), true, 3, u"PE32 DLL", u"x86", u"Win 5.1 GUI", u"3.7", u"10000000"},
        {Fixture("pe/Shapes64.dll"), true, 3, u"PE32+ DLL", u"AMD64", u"Win 6.0 GUI", u"",
         u"0000000180000000"},
        {Fixture("pe/Client32.dll"), true, 3, u"PE32 DLL", u"x86", u"Win 6.0 Console", u"", u"10000000"},
        {Fixture("exe/NoExecutable.obj"), true, 3, u"PE32 (possibly OBJ or LIB)", u"x86", u"Win 4.0 Console",
         u"2.5", u"00400000"},
        {Fixture("exe/ShortOptional.dll"), true, 3, u"PE DLL", u"x86", u"", u"", u""},
        {Fixture("exe/Rom.img"), true, 3, u"PE32 ROM", u"x86", u"Win 4.0 Console", u"2.5", u"00400000"},
        {Fixture("exe/PECut.dll"), true, 1, u"MZ executable", u"", u"", u"", u""},
        {Fixture("exe/Win31Cut.dll"), true, 1, u"MZ executable", u"", u"", u"", u""},
        {Fixture("exe/Win31.dll"), true, 2, u"Win 3.10 DLL", u"", u" 3.10", u"", u""},
        {Fixture("exe/VTestD.vxd"), true, 4, u"VxD file for device 1090", u"", u"", u"", u""},
        {Fixture("exe/OS2.exe"), true, 5, u"OS/2 2.0 file", u"", u"", u"", u""},
        {kCourier, true, 2, u"Win 4.00 library", u"", u" 4.00", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.path));
        DOSImage image;
        EXPECT_EQ(image.Load(c.path), c.loaded);
        EXPECT_EQ(image.GetType(), c.type);
        EXPECT_EQ(image.Typename(), c.typeName);
        EXPECT_EQ(image.MachineName(), c.machine);
        EXPECT_EQ(image.SubSystemWithVersion(), c.subsystem);
        EXPECT_EQ(image.ImageVer(), c.imageVersion);
        EXPECT_EQ(image.ImageBaseHex(), c.base);
        EXPECT_EQ(image.TimeStamp().has_value(), c.type == 3);
    }
}

TEST(DOSImageTest, ShortAndForeignFilesAreNoImages) {
    DOSImage image;
    EXPECT_FALSE(image.LoadBytes(std::string(63, 'M')));
    EXPECT_EQ(image.GetType(), 0);
    std::string notMZ(64, '\0');
    notMZ[0] = 'Z';
    notMZ[1] = 'M';
    EXPECT_FALSE(image.LoadBytes(notMZ));
    EXPECT_EQ(image.Typename(), u"");
    // A file that does not exist leaves the object as it was.
    ASSERT_TRUE(image.Load(Fixture("pe/Shapes32.dll")));
    EXPECT_FALSE(image.Load(Fixture("pe/Missing.dll")));
    EXPECT_EQ(image.Typename(), u"PE32 DLL");
}

TEST(DOSImageTest, LinkTimesAreUnsignedSeconds) {
    DOSImage image;
    ASSERT_TRUE(image.Load(Fixture("exe/Stamp2038.exe")));
    const DateTimeParts date = DateFunc::SplitSerial(*image.TimeStamp());
    EXPECT_EQ(date, (DateTimeParts{2038, 1, 19, 3, 14, 8}));
    ASSERT_TRUE(image.Load(Fixture("exe/Rom.img")));  // 0x386D4380
    EXPECT_EQ(DateFunc::SplitSerial(*image.TimeStamp()), (DateTimeParts{2000, 1, 1, 0, 0, 0}));
}

TEST(DOSImageTest, SixteenBitFilesGiveNamesAndExports) {
    using Rows = std::vector<std::array<std::u16string, 3>>;
    struct Case {
        std::u16string path;
        const char16_t *module, *description;
        Rows exports;
        bool hasResources;
    } const cases[] = {
        {kCourier, u"Courier", u"FONTRES 100,96,96 : Courier 10 (VGA res)", {}, true},
        {Fixture("exe/Win31.dll"),
         u"WIN31",
         u"Win31 test library",
         {{u"FIRSTEXPORT", u"1", u""}, {u"SECONDEXPORT", u"2", u""}, {u"THIRDEXPORT", u"7", u""}},
         true},
        {Fixture("exe/VTestD.vxd"), u"VTESTD", u"Test virtual device", {{u"VTESTD_DDB", u"1", u""}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.path));
        DOSImage image;
        ASSERT_TRUE(image.Load(c.path));
        EXPECT_EQ(image.ModuleName(), c.module);
        EXPECT_EQ(image.Description(), c.description);
        Rows rows{{u"stale", u"", u""}};
        int32_t count = -1;
        ASSERT_TRUE(image.EnumerateExportedFunctions(rows, count));
        EXPECT_EQ(rows, c.exports);
        EXPECT_EQ(count, static_cast<int32_t>(c.exports.size()));
        int32_t position = 0;
        EXPECT_EQ(image.GetWin16ResourceInfo(position), c.hasResources);
    }
    DOSImage courier;
    ASSERT_TRUE(courier.Load(kCourier));
    int32_t position = 0;
    ASSERT_TRUE(courier.GetWin16ResourceInfo(position));
    const std::string bytes = Bytes(kCourier);
    const uint32_t lfanew = static_cast<uint8_t>(bytes[60]) | static_cast<uint8_t>(bytes[61]) << 8;
    const uint32_t rsrc =
        static_cast<uint8_t>(bytes[lfanew + 0x24]) | static_cast<uint8_t>(bytes[lfanew + 0x25]) << 8;
    EXPECT_EQ(position, static_cast<int32_t>(lfanew + rsrc + 1));
    // A PE image lists no exports here.
    DOSImage shapes;
    ASSERT_TRUE(shapes.Load(Fixture("pe/Shapes32.dll")));
    Rows rows;
    int32_t count = 0;
    EXPECT_FALSE(shapes.EnumerateExportedFunctions(rows, count));
    EXPECT_FALSE(shapes.GetWin16ResourceInfo(position));
}

// Offsets past the end, name tables running off the file and 16-bit values above 0x7FFF: the
// reader keeps what it recognised and reads nothing outside the file.
TEST(DOSImageTest, HostileOffsetsStayInsideTheFile) {
    std::string win31 = Bytes(Fixture("exe/Win31.dll"));
    const size_t ne = 0x80;
    struct Case {
        size_t at;
        std::string value;
        const char16_t* module;
    } const cases[] = {
        {ne + 0x26, std::string("\xFF\xFF", 2), u""},               // resident table beyond the end
        {ne + 0x2C, std::string("\xF0\xFF\xFF\xFF", 4), u"WIN31"},  // non-resident table beyond the end
        {ne + 72, std::string("\xF0", 1), u""},                     // first name longer than the file
    };
    for (const Case& c : cases) {
        std::string bytes = win31;
        bytes.replace(c.at, c.value.size(), c.value);
        DOSImage image;
        ASSERT_TRUE(image.LoadBytes(bytes));
        EXPECT_EQ(image.Typename(), u"Win 3.10 DLL");
        EXPECT_EQ(image.ModuleName(), c.module);
    }
    // A name table cut by the end of the file keeps the entries before the cut.
    DOSImage image;
    ASSERT_TRUE(image.LoadBytes(win31.substr(0, win31.size() - 12)));
    EXPECT_EQ(image.ModuleName(), u"WIN31");
    std::vector<std::array<std::u16string, 3>> rows;
    int32_t count = 0;
    ASSERT_TRUE(image.EnumerateExportedFunctions(rows, count));
    EXPECT_EQ(count, 2);
    // e_lfanew with the high bit set is far beyond the file, never a negative offset.
    std::string far = Bytes(Fixture("pe/Shapes32.dll"));
    far.replace(60, 4, std::string("\x00\x00\x00\x80", 4));
    ASSERT_TRUE(image.LoadBytes(far));
    EXPECT_EQ(image.GetType(), 1);
}

TEST(DOSImageTest, TheBinaryReaderFillsTheImageTexts) {
    FileRecord file;
    VersionResource::ReadBinaryInfo(Bytes(Fixture("pe/Shapes32.dll")), file);
    EXPECT_EQ(file.ImageKind, u"PE32 DLL");
    EXPECT_EQ(file.ImageMachine, u"x86");
    EXPECT_EQ(file.ImageSubsystem, u"Win 6.0 GUI");
    EXPECT_EQ(file.ImageType, u"PE32 DLL, Win 6.0 GUI, x86");
    EXPECT_EQ(file.ImageBase, u"10000000");
    EXPECT_FALSE(file.ImageCompiled.empty());
    // A reproducible link writes the time stamp 0: no link time; an NE file has a kind only.
    VersionResource::ReadBinaryInfo(Bytes(Fixture("pe/Fives32.dll")), file);
    EXPECT_EQ(file.ImageCompiled, u"");
    EXPECT_EQ(file.ImageVersion, u"3.7");
    VersionResource::ReadBinaryInfo(Bytes(kCourier), file);
    EXPECT_EQ(file.ImageType, u"Win 4.00 library");
    EXPECT_EQ(file.ImageBase, u"");
}

}  // namespace
}  // namespace codrovan
