/*
 * Checks the choice of value kinds at the limits of each type, the header's byte layout and the
 * round trip of the smaller records. The header test compares single bytes at known places as well
 * as the round trip, since a mistake made alike in packing and unpacking would cancel out in a
 * round trip alone.
 */
#include <gtest/gtest.h>

#include "tables/mtxfile/MtxFormat.h"

namespace codrovan {
namespace {

// The cases come in pairs around a limit: 32767 still fits Integer and 32768 needs Long. The last
// three have a range that would fit Byte but a format that is not a whole-number one, so they must
// give Double.
TEST(MtxFormat, ValueKindAtTheLimitsOfEachType) {
    struct Case {
        double min, max;
        int32_t format;
        MtxValueKind kind;
    } cases[] = {
        {3, 3, 6, MtxValueKind::AllMinimum},
        {0, 0, 1, MtxValueKind::AllMinimum},
        {0, 255, 1, MtxValueKind::Byte},
        {0, 255.5, 2, MtxValueKind::Integer},
        {-1, 1, 9, MtxValueKind::Integer},
        {-32768, 32767, 1, MtxValueKind::Integer},
        {-32769, 0, 1, MtxValueKind::Long},
        {0, 32768, 1, MtxValueKind::Long},
        {-2147483648.0, 2147483647.0, 1, MtxValueKind::Long},
        {0, 2147483648.0, 1, MtxValueKind::Double},
        {0, 1, 6, MtxValueKind::Double},
        {0, 1, 0, MtxValueKind::Double},
        {0, 1, 3, MtxValueKind::Double},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MtxFormat::ChooseValueKind(c.min, c.max, c.format), c.kind) << c.min << " " << c.max;
    }
    EXPECT_EQ(MtxFormat::BytesPerValue(MtxValueKind::Long), 4);
    EXPECT_EQ(MtxFormat::BytesPerValue(MtxValueKind::AllMinimum), 0);
}

TEST(MtxFormat, HeaderRoundTripAndLayout) {
    MtxHeader header;
    std::copy(MtxFormat::kMagic.begin(), MtxFormat::kMagic.end(), header.Magic.begin());
    header.Version = 3.0f;
    header.Flags = 3;
    header.Title = MtxFormat::Utf8TextField(u"T\u00e9");
    MtxFormat::SetCharacters(header.Generator, u"Gen");
    header.ClassCount = 5;
    const MtxFormat::HeaderBytes bytes = MtxFormat::PackHeader(header);
    // The Single 3.0 is 0x40400000, stored as 00 00 40 40. The explicit length of 12 is needed
    // because the expected text contains zero bytes, at which a plain literal would end.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 12), std::string("MTX-KVDB\0\0\x40\x40", 12));
    // The second character takes two bytes in UTF-8, C3 A9, after the one byte of "T"; the byte
    // that follows shows the zero filling.
    EXPECT_EQ(bytes[MtxFormat::kOffsetTitle + 2], 0xA9);
    EXPECT_EQ(bytes[MtxFormat::kOffsetTitle + 3], 0);
    EXPECT_EQ(bytes[MtxFormat::kOffsetGenerator + 3], ' ');
    // The plain number 552 pins the layout itself; the named constant would move along with a
    // mistaken change.
    EXPECT_EQ(bytes[552], 5);
    const MtxHeader back = MtxFormat::UnpackHeader(bytes);
    EXPECT_EQ(MtxFormat::PackHeader(back), bytes);
    EXPECT_EQ(back.Version, 3.0f);
    EXPECT_EQ(back.ClassCount, 5);
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

TEST(MtxFormat, RecordsUnpackAsTheyWerePacked) {
    // The negative count shows that the sign survives the unsigned 16-bit step, and 1000000 needs
    // more than 16 bits.
    const TMTXMetricClass cls{3, -2, 1000000};
    const TMTXMetricClass back = MtxFormat::UnpackClass(MtxFormat::PackClass(cls));
    EXPECT_EQ(back.ClassNr, 3);
    EXPECT_EQ(back.SeriesCount, -2);
    EXPECT_EQ(back.ItemCount, 1000000);

    // Each statistic has a value of its own, so that two fields exchanged in one direction are
    // noticed.
    MtxSeriesHeader series;
    series.Count = 5;
    series.Mean = 1.5, series.StdDev = 0.25, series.Min = -1, series.Max = 7;
    series.Median = 2, series.Q5 = -0.5, series.Q95 = 6.5;
    series.BytesPerValue = 2;
    series.Kind = MtxValueKind::Integer;
    const MtxSeriesHeader s = MtxFormat::UnpackSeriesHeader(MtxFormat::PackSeriesHeader(series));
    EXPECT_EQ(s.Count, 5);
    EXPECT_EQ(s.Mean, 1.5);
    EXPECT_EQ(s.StdDev, 0.25);
    EXPECT_EQ(s.Min, -1);
    EXPECT_EQ(s.Max, 7);
    EXPECT_EQ(s.Median, 2);
    EXPECT_EQ(s.Q5, -0.5);
    EXPECT_EQ(s.Q95, 6.5);
    EXPECT_EQ(s.BytesPerValue, 2);
    EXPECT_EQ(s.Kind, MtxValueKind::Integer);

    const MtxFormat::NameBlockHeader block =
        MtxFormat::UnpackNameBlockHeader(MtxFormat::PackNameBlockHeader(31, MtxFormat::kNamesUtf8));
    EXPECT_EQ(block.ByteLength, 31);
    EXPECT_EQ(block.Encoding, 2);
    EXPECT_EQ(block.Reserved, 0);

    std::vector<uint8_t> bytes;
    MtxFormat::AppendLong(bytes, -7);
    MtxFormat::AppendInteger(bytes, -300);
    MtxFormat::AppendDouble(bytes, 0.125);
    // The three numbers lie without gaps at 0, 4 and 6, so the Double is read from an address that
    // need not be a multiple of eight.
    EXPECT_EQ(MtxFormat::GetLong(bytes), -7);
    EXPECT_EQ(MtxFormat::GetInteger(std::span(bytes).subspan(4)), -300);
    EXPECT_EQ(MtxFormat::GetDouble(std::span(bytes).subspan(6)), 0.125);
}

}  // namespace
}  // namespace codrovan
