/*
 * Checks MD5 digests given as 32 upper-case hexadecimal digits. The same digest must come from
 * bytes, from a byte array, from data fed in pieces, from a file and from text, so known digests
 * of short strings serve several routes.
 */
#include <gtest/gtest.h>

#include "testsupport/ScratchDir.h"
#include "vbruntime/MD5.h"

namespace codrovan {
namespace {

TEST(MD5, PublishedDigests) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"", u"D41D8CD98F00B204E9800998ECF8427E"},
        {"a", u"0CC175B9C0F1B6A831C399E269772661"},
        {"abc", u"900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", u"F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", u"C3FCD3D76192E4007DFB496CCA67E13B"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         u"57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& [bytes, digest] : cases) {
        // Both overloads, text view and byte span, must agree; the empty input has a digest too.
        EXPECT_EQ(MD5::DigestBytesToHexStr(std::string_view(bytes)), digest) << bytes;
        std::vector<uint8_t> array(bytes.begin(), bytes.end());
        EXPECT_EQ(MD5::DigestBytesToHexStr(std::span<const uint8_t>(array)), digest) << bytes;
    }
}

TEST(MD5, IncrementalAtEveryBlockBoundary) {
    std::string data(200, '\0');
    // The cast wraps modulo 256, and as 7 is odd all 200 bytes differ, so a lost, repeated or
    // misplaced byte changes the digest.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    const std::u16string whole = MD5::DigestBytesToHexStr(std::string_view(data));
    // MD5 works on blocks of 64 bytes. A split at 63 leaves one byte to fill the block, 64 leaves
    // none waiting and 65 carries one over.
    for (size_t split : {1u, 55u, 56u, 63u, 64u, 65u, 128u, 199u}) {
        MD5::Digest digest;
        digest.Update(data.data(), split);
        digest.Update(data.data() + split, data.size() - split);
        EXPECT_EQ(MD5::ToHex(digest.Finish()), whole) << split;
    }
}

TEST(MD5, FilesAndAnsiText) {
    testing::ScratchDir dir;
    dir.Write("abc.txt", "abc");
    // The file was written as abc.txt, so the name is found whatever its letter case.
    EXPECT_EQ(MD5::DigestFileToHexStr(dir.U16("ABC.txt")), u"900150983CD24FB0D6963F7D28E17F72");
    // A file that cannot be found gives empty text, which differs from the digest of empty data
    // below.
    EXPECT_EQ(MD5::DigestFileToHexStr(dir.U16("missing")), u"");
    EXPECT_EQ(MD5::DigestStrToHexStr(u"abc"), u"900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(MD5::DigestStrToHexStr(u""), u"D41D8CD98F00B204E9800998ECF8427E");
    // One byte per ANSI character: the euro sign is 0x80.
    EXPECT_EQ(MD5::DigestStrToHexStr(u"\u20ac"), MD5::DigestBytesToHexStr(std::string_view("\x80")));
}

}  // namespace
}  // namespace codrovan
