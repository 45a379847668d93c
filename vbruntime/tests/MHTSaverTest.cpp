// Base64 text of bytes and the MHT archive writer: one header with the report clock's date, text
// parts in 8 bits, Base64 parts in lines of 76 characters, the closing boundary.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/ScratchDir.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/MHTSaver.h"
#include "vbruntime/ReportClock.h"
#include "vbruntime/base64.h"

namespace codrovan {
namespace {

TEST(Base64Test, PublishedVectors) {
    // One byte left over gives two characters and two equals signs, two bytes give three and one.
    // The last case has bytes above 0x7F, which must not be taken as negative, and its length is
    // passed because a zero byte would end the literal.
    const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"},
                                                         {std::string("\xFF\xFE\x00", 3), "//4A"}};
    for (const auto& [bytes, text] : cases) EXPECT_EQ(base64::EncodeBytes(bytes), text) << text;
}

TEST(MHTSaverTest, AnArchiveOfATextPartAndAPicture) {
    testing::ScratchDir dir;
    DateTimeParts moment;
    moment.Year = 2026;
    moment.Month = 12;
    moment.Day = 3;
    moment.Hour = 9;
    // The header's date comes from this clock, so a fixed moment makes the file comparable byte
    // for byte.
    ReportClock::Set(moment);
    MHTSaver saver;
    // The title given here does not reach the file: the header waits for the first part, and
    // SetTitle replaces the title before that.
    ASSERT_TRUE(saver.Start(dir.U16("a.mht"), u"First", u"Codrovan"));
    saver.SetTitle(u"Caf\u00E9 report");
    ASSERT_TRUE(saver.SaveHTML(u"<P>x</P>", u"file://mht/a.html", u"text/html"));
    // 100 bytes make 34 groups of four characters, 136 in all, so the part needs a full line of 76
    // and one of 60.
    const std::string bytes(100, '\x01');
    ASSERT_TRUE(saver.SaveBase64(base64::EncodeBytes(bytes), u"image/gif", u"file://mht/p.gif"));
    ASSERT_TRUE(saver.Done(false));
    // The clock is shared by the whole process, so the moment is cleared before other tests run.
    ReportClock::Set(std::nullopt);
    // The first two hyphens mark a delimiter line and are not in the boundary parameter of the
    // header, hence substr(2) below. The closing delimiter has two more at its end.
    const std::string b = "------=_NextPart_000_0000_C0D70FA1.5E0B4D21";
    const std::string encoded = base64::EncodeBytes(bytes);
    // The five characters after the time are the zone offset, which depends on the machine, so
    // they are taken from the written file. The title has a letter outside ASCII and therefore
    // appears as a Base64 encoded word in UTF-8.
    const std::string expected =
        "From: <Saved by Codrovan>\r\nSubject: =?utf-8?B?Q2Fmw6kgcmVwb3J0?=\r\n"
        "Date: Thu, 3 Dec 2026 09:00:00 " +
        dir.Read("a.mht").substr(dir.Read("a.mht").find("09:00:00 ") + 9, 5) +
        "\r\nMIME-Version: 1.0\r\nContent-Type: "
        "multipart/related;\r\n\ttype=\"text/html\";\r\n\tboundary=\"" +
        b.substr(2) +
        "\"\r\nX-MimeOLE: Produced by Codrovan\r\n\r\nThis is a multi-part message in MIME format.\r\n"
        "\r\n" +
        b +
        "\r\nContent-Type: text/html\r\nContent-Location: file://mht/a.html\r\n"
        "Content-Transfer-Encoding: 8bit\r\n\r\n<P>x</P>"
        "\r\n" +
        b +
        "\r\nContent-Type: image/gif\r\nContent-Location: file://mht/p.gif\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\n" +
        encoded.substr(0, 76) + "\r\n" + encoded.substr(76) +
        "\r\n"
        "\r\n" +
        b + "--\r\n";
    EXPECT_EQ(dir.Read("a.mht"), expected);
}

TEST(MHTSaverTest, BufferedPicturesFollowThePageAddedAfterThem) {
    testing::ScratchDir dir;
    MHTSaver saver;
    ASSERT_TRUE(saver.Start(dir.U16("b.mht"), u"First", u"Codrovan"));
    // With buffering on, Base64 parts are held back and follow the next page in the order they
    // were given, One before Two.
    saver.SetBufferBase64(true);
    ASSERT_TRUE(saver.SaveBase64("QUJD", u"image/bmp", u"One.bmp"));
    ASSERT_TRUE(saver.SaveBase64("REVG", u"image/bmp", u"Two.bmp"));
    // Nothing is written yet, so the subject may still change.
    saver.SetTitle(u"Later");
    // An empty location leaves out the Content-Location line.
    ASSERT_TRUE(saver.SaveHTML(u"<P>x</P>", u"", u"text/html"));
    ASSERT_TRUE(saver.Done(false));
    // The line break is part of the delimiter here, so the expected parts join without separators
    // of their own.
    const std::string b = "\r\n------=_NextPart_000_0000_C0D70FA1.5E0B4D21";
    const std::string file = dir.Read("b.mht");
    EXPECT_NE(file.find("Subject: Later\r\n"), std::string::npos);
    // The comparison starts at the first delimiter because the header holds the current date: no
    // moment is set on the clock here.
    EXPECT_EQ(file.substr(file.find(b)),
              b + "\r\nContent-Type: text/html\r\nContent-Transfer-Encoding: 8bit\r\n\r\n<P>x</P>" + b +
                  "\r\nContent-Type: image/bmp\r\nContent-Location: One.bmp\r\nContent-Transfer-Encoding: "
                  "base64\r\n\r\nQUJD\r\n" +
                  b +
                  "\r\nContent-Type: image/bmp\r\nContent-Location: Two.bmp\r\nContent-Transfer-Encoding: "
                  "base64\r\n\r\nREVG\r\n" +
                  b + "--\r\n");
}

TEST(MHTSaverTest, AnArchiveThatCannotBeCreated) {
    testing::ScratchDir dir;
    MHTSaver saver;
    // The parent folder does not exist and is not created. After a failed start the later calls
    // also return false, so a caller may check just the last one.
    EXPECT_FALSE(saver.Start(dir.U16("missing/a.mht"), u"T", u"G"));
    EXPECT_FALSE(saver.SaveHTML(u"x", u"", u"text/html"));
    EXPECT_FALSE(saver.Done(false));
}

}  // namespace
}  // namespace codrovan
