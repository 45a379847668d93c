#include "libraries/TypeLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "libraries/LibInfo.h"
#include "libraries/PEImage.h"
#include "libraries/tests/LibInfoTestSupport.h"

using namespace codrovan;
using codrovan::testing::RecordingOwner;

namespace {

using codrovan::testing::ReadFixture;

TEST(PEImage, HeadersAndTypeLibraryResource) {
    for (const auto& [file, plus, machine] :
         std::vector<std::tuple<std::string, bool, uint16_t>>{{"Widgets64.dll", true, 0x8664}, {"Widgets32.dll", false, 0x14C}}) {
        const std::string bytes = ReadFixture(file);
        ASSERT_TRUE(PEImage::LooksLikePE(bytes)) << file;
        const PEImage image(bytes);
        EXPECT_EQ(image.IsPE32Plus(), plus) << file;
        EXPECT_EQ(image.Machine(), machine) << file;
        bool resourceSection = false;
        for (const PEImage::Section& section : image.Sections())
            if (section.Name == std::string(".rsrc\0\0\0", 8)) resourceSection = true;
        EXPECT_TRUE(resourceSection) << file;
        const std::vector<PEImage::Resource> resources = image.Resources();
        ASSERT_EQ(resources.size(), 1u) << file;
        EXPECT_FALSE(resources[0].Type.IsId);
        EXPECT_EQ(resources[0].Type.Name, u"TYPELIB");
        EXPECT_EQ(resources[0].Name.Id, 1);
        const auto data = image.FindResource(PEImage::ResourceId::Text(u"typelib"), PEImage::ResourceId::Number(1));
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(*data, ReadFixture("Widgets.tlb").substr(0, data->size()));
        EXPECT_FALSE(image.FindResource(PEImage::ResourceId::Text(u"TYPELIB"), PEImage::ResourceId::Number(2)));
    }
    EXPECT_FALSE(PEImage::LooksLikePE(ReadFixture("Widgets.tlb")));
    try {
        PEImage image(ReadFixture("Widgets.tlb"));
        FAIL() << "no PE file";
    } catch (const VBError& error) {
        EXPECT_EQ(error.Number(), 321);
    }
}

TEST(TypeLibrary, GuidTexts) {
    TypeLibGuid guid;
    ASSERT_TRUE(TypeLibGuid::Parse(u"{3e4f7cec-c640-49f1-80d9-8dd42421cb1b}", guid));
    EXPECT_EQ(guid.Text(), u"{3E4F7CEC-C640-49F1-80D9-8DD42421CB1B}");
    EXPECT_FALSE(guid.IsNull());
    EXPECT_TRUE(TypeLibGuid().IsNull());
    for (const char16_t* bad : {u"", u"3E4F7CEC-C640-49F1-80D9-8DD42421CB1B", u"{3E4F7CEC-C640-49F1-80D9-8DD42421CB1G}",
                                u"{3E4F7CEC+C640-49F1-80D9-8DD42421CB1B}"})
        EXPECT_FALSE(TypeLibGuid::Parse(bad, guid)) << ToUtf8(bad);
}

// Every truncation of a fixture gives an error or a part of the events, never a read outside
// the bytes (the sanitizer build checks that); the whole file gives every event.
TEST(TypeLibrary, TruncatedFilesGiveAnErrorOrPartialEvents) {
    for (const char* file : {"SimplyVBUnitType.tlb", "Widgets.tlb", "Gadgets.tlb", "Widgets64.dll", "Widgets32.dll"}) {
        const std::string bytes = ReadFixture(file);
        RecordingOwner whole;
        {
            LibInfo info(&whole);
            info.Component().LoadData(bytes, u"/fixtures/whole");
            EXPECT_TRUE(info.ProcessLib());
        }
        const size_t step = std::max<size_t>(1, bytes.size() / 800);
        int opened = 0, failed = 0;
        for (size_t length = 0; length < bytes.size(); length += step) {
            const std::string cut(bytes.data(), length);
            RecordingOwner owner;
            LibInfo info(&owner);
            try {
                info.Component().LoadData(cut, u"/fixtures/cut");
            } catch (const VBError& error) {
                EXPECT_TRUE(error.Number() == 321 || error.Number() == 62) << file << " " << length;
                ++failed;
                continue;
            }
            ++opened;
            info.ProcessLib();
            EXPECT_LE(owner.lines.size(), whole.lines.size()) << file << " " << length;
        }
        EXPECT_GT(failed, 0) << file;
        if (std::string(file).find(".tlb") != std::string::npos) {
            EXPECT_GT(opened, 0) << file;
        }
    }
}

// Damaged offsets and counts inside an otherwise whole library: every single byte of the header,
// segment directory and type infos set to 0xFF in turn.
TEST(TypeLibrary, DamagedBytesGiveAnErrorOrPartialEvents) {
    const std::string bytes = ReadFixture("Widgets.tlb");
    for (size_t at = 0; at < std::min<size_t>(bytes.size(), 0x700); ++at) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(0xFF);
        RecordingOwner owner;
        LibInfo info(&owner);
        try {
            info.Component().LoadData(damaged, u"/fixtures/damaged");
        } catch (const VBError&) {
            continue;
        }
        info.SetVBRules(at % 2 == 0);
        info.ProcessLib();
    }
}

}  // namespace
