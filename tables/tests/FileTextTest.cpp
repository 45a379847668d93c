#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "tables/FileText.h"
#include "tables/FileTextWindow.h"

namespace codrovan {
namespace {

struct Case {
    std::u16string text;
    bool compact;
};

// Each text reads back unit for unit, whether kept in the code page's bytes or as it came.
TEST(FileTextTest, KeepsEveryTextAsItCame) {
    const Case cases[] = {
        {u"", true},
        {u"Attribute VB_Name = \"Main\"\r\nOption Explicit\r\n", true},
        {u"x = \"\u00e9\u00fc\u00ff\u00a0\"", true},                            // Latin-1 letters
        {u"' \u2018quoted\u2019 \u201cword\u201d \u20ac \u2122 \u0178", true},  // the code page's 0x80-0x9F
        {u"\u0081\u008d\u008f\u0090\u009d", true},                              // its undefined bytes
        {u"a\u0080b", false},              // a C1 unit it has no byte for
        {u"' \u0416\u0443\u043a", false},  // Cyrillic
        {u"\u4e2d\u6587", false},
        {std::u16string(u"a\0b", 3), true},
    };
    for (const Case& c : cases) {
        const FileText text(c.text);
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(text.CompactData() != nullptr, c.compact);
        EXPECT_EQ(text.size(), c.text.size());
        EXPECT_EQ(text.View(), c.text);
        text.Release();
        EXPECT_EQ(text.size(), c.text.size());
        EXPECT_EQ(text.View(), c.text);
        if (c.compact) {
            for (size_t k = 0; k < c.text.size(); ++k)
                EXPECT_EQ(FileText::Unit(static_cast<unsigned char>(text.CompactData()[k])), c.text[k]);
            // Made of its compact bytes, the text is the same.
            const std::string bytes(text.CompactData(), text.size());
            const FileText same = FileText::OfCompact(bytes);
            EXPECT_EQ(std::string_view(same.CompactData(), same.size()), bytes);
            EXPECT_EQ(same.View(), c.text);
        }
    }
}

// A compact text holds one byte a unit once its wide copy is released, and two more a unit while
// a reader holds the copy.
TEST(FileTextTest, ReleaseLeavesOneByteAUnit) {
    const std::u16string source(4000, u'x');
    const FileText text(source);
    EXPECT_GE(text.HeldBytes(), 3 * source.size());
    text.Release();
    EXPECT_LT(text.HeldBytes(), source.size() + 64);
    EXPECT_EQ(text.View(), source);
    EXPECT_GE(text.HeldBytes(), 3 * source.size());
    text.Release();
    EXPECT_LT(text.HeldBytes(), source.size() + 64);

    const FileText wide(u"\u0416" + source);
    wide.Release();
    EXPECT_EQ(wide.View().size(), source.size() + 1);
    EXPECT_GE(wide.HeldBytes(), 2 * source.size());
}

// Texts are narrowed and widened a block of units at a time: one unit of each kind at every place
// of a text longer than two blocks, and at both ends of its blocks, reads back as it came, compact
// exactly when the code page has a byte for it.
TEST(FileTextTest, EveryPlaceInABlockReadsBack) {
    struct Unit {
        char16_t unit;
        bool compact;
    };
    const Unit units[] = {{u'x', true},       {u'\u00e9', true},  {u'\u00a0', true}, {u'\u00ff', true},
                          {u'\u20ac', true},  {u'\u0178', true},  {u'\u0081', true}, {u'\u0080', false},
                          {u'\u0100', false}, {u'\u0416', false}, {u'\uffff', false}};
    for (const size_t length : {15u, 16u, 17u, 31u, 32u, 33u, 47u}) {
        for (const Unit& u : units) {
            for (size_t at = 0; at < length; ++at) {
                std::u16string source(length, u'a');
                for (size_t k = 0; k < length; ++k) source[k] = static_cast<char16_t>(u'A' + k % 26);
                source[at] = u.unit;
                SCOPED_TRACE(testing::Message()
                             << "length " << length << ", unit " << int(u.unit) << " at " << at);
                const FileText text(source);
                EXPECT_EQ(text.CompactData() != nullptr, u.compact);
                text.Release();
                EXPECT_EQ(text.View(), source);
                if (u.compact) {
                    EXPECT_EQ(FileText::Unit(static_cast<unsigned char>(text.CompactData()[at])), u.unit);
                }
            }
        }
    }
}

// The bytes are widened two blocks a step, a block at a time and in a last block that ends with
// the text: every byte value at every place of texts of every length up to five blocks widens to
// the unit the byte stands for, and no unit outside the count is written.
TEST(FileTextTest, WideningMatchesTheUnitOfEachByte) {
    for (size_t length = 0; length <= 80; ++length) {
        for (int value = 0; value < 256; ++value) {
            for (size_t at = 0; at < std::max<size_t>(length, 1); ++at) {
                std::string bytes(length, 'a');
                for (size_t k = 0; k < length; ++k)
                    bytes[k] = static_cast<char>(k % 2 == 0 ? 'A' + k % 26 : 0xE0 + k % 32);
                if (at < length) bytes[at] = static_cast<char>(value);
                std::u16string wide(length + 1, u'\xFFFE');
                file_text::WidenBytes(reinterpret_cast<const unsigned char*>(bytes.data()), length,
                                      wide.data());
                bool same = wide[length] == u'\xFFFE';
                for (size_t k = 0; k < length; ++k)
                    same = same && wide[k] == FileText::Unit(static_cast<unsigned char>(bytes[k]));
                if (!same) {
                    ADD_FAILURE() << "length " << length << ", byte " << value << " at " << at;
                    return;
                }
            }
        }
    }
}

// A text made of a loader's string keeps that string's bytes, or a copy of those a short string
// holds inside itself: either way the compact bytes stay where they are when the text moves, as a
// reader that views them (the comment detector) relies on, and read back as the units they stand for.
TEST(FileTextTest, TakenBytesStayWhereTheyAre) {
    for (const size_t length : {0u, 1u, 15u, 16u, 31u, 32u, 33u, 4000u}) {
        SCOPED_TRACE(testing::Message() << "length " << length);
        std::string bytes(length, 'a');
        for (size_t k = 0; k < length; ++k)
            bytes[k] = static_cast<char>(k % 3 == 0 ? 0x80 + k % 32 : 'A' + k % 26);
        const std::string same = bytes;
        std::u16string units;
        for (const char b : same) units += FileText::Unit(static_cast<unsigned char>(b));
        FileText text = FileText::OfCompact(std::move(bytes));
        ASSERT_NE(text.CompactData(), nullptr);
        EXPECT_EQ(std::string_view(text.CompactData(), text.size()), same);
        EXPECT_LT(text.HeldBytes(), 2 * length + 64);
        const char* at = text.CompactData();
        const FileText moved = std::move(text);
        EXPECT_EQ(moved.CompactData(), length > 0 ? at : moved.CompactData());
        EXPECT_EQ(moved.View(), units);
        moved.Release();
        EXPECT_EQ(moved.View(), units);
        const FileText copy = moved;
        EXPECT_EQ(std::string_view(copy.CompactData(), copy.size()), same);
        EXPECT_EQ(copy.View(), units);
    }
}

// A reader that keeps nothing gets the units of a released compact text in its own buffer: the
// text makes no wide copy of its own, and the buffer, reused for a shorter text, holds that text's
// units. A text kept wide, or one whose copy is at hand, is viewed where it is.
TEST(FileTextTest, WideIntoLeavesTheTextCompact) {
    const std::u16string longer = u"Dim s As String ' \u20ac \u00e9 \u2019" + std::u16string(300, u'y');
    const std::u16string shorter = u"x = \u201cq\u201d";
    std::u16string buffer;
    for (const std::u16string* source : {&longer, &shorter}) {
        const FileText text(*source);
        text.Release();
        const size_t held = text.HeldBytes();
        EXPECT_EQ(text.WideInto(buffer), *source);
        EXPECT_EQ(text.WideInto(buffer).data(), buffer.data());
        EXPECT_EQ(text.HeldBytes(), held);
    }
    EXPECT_GE(buffer.size(), longer.size());

    const FileText wide(u"\u0416" + shorter);
    EXPECT_EQ(wide.WideInto(buffer).data(), wide.View().data());
    const FileText held(longer);
    EXPECT_EQ(held.WideInto(buffer).data(), held.View().data());
    EXPECT_EQ(held.WideInto(buffer), longer);
}

// A copy or a move of a text reads the same units as the text, whatever form each keeps: compact
// with its wide form at hand, compact after Release and widened again, or kept wide; and a text
// larger than many blocks, with a unit off the plain run near its end, widens whole.
TEST(FileTextTest, CopiesAndMovesReadTheSameUnits) {
    std::u16string large(70000, u'q');
    large[69990] = u'\u20ac';
    for (const std::u16string& source :
         {std::u16string(), std::u16string(u"a\u2019b"), large, std::u16string(u"\u0416") + large}) {
        SCOPED_TRACE(source.size());
        const FileText kept(source);
        const FileText released(source);
        released.Release();
        const FileText widened(source);
        widened.Release();
        (void)widened.View();
        for (const FileText* text : {&kept, &released, &widened}) {
            FileText copy(*text);
            EXPECT_EQ(copy.View(), source);
            EXPECT_EQ(text->View(), source);
            FileText assigned;
            assigned = copy;
            const FileText moved(std::move(copy));
            EXPECT_EQ(moved.View(), source);
            EXPECT_EQ(assigned.View(), source);
            EXPECT_EQ(assigned.CompactData() != nullptr, text->CompactData() != nullptr);
            assigned.Release();
            EXPECT_EQ(assigned.size(), source.size());
            EXPECT_EQ(assigned.View(), source);
        }
    }
}

}  // namespace
}  // namespace codrovan
