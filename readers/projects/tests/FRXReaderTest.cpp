// Form binary files: the entries written by a small generator from the value layouts, pictures
// made here, read back through FRXReader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/TempFiles.h"
#include "platform/Utf.h"
#include "readers/projects/FRX.h"
#include "readers/projects/FRXReader.h"
#include "readers/projects/tests/ReaderTestSupport.h"
#include "tables/FileModule.h"
#include "testsupport/FrxWriter.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan::testing {
namespace {

// A 2x1 24-bit bitmap file.
std::string MakeBitmap() {
    // The explicit length keeps the NUL bytes. Pixels are stored blue, green, red, so 00 00 FF is
    // red; two pixels take 6 bytes, and 2 more pad the row to a multiple of 4.
    std::string pixels("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8);  // red, blue, row padding
    std::string info = FrxWriter::Le32(40) + FrxWriter::Le32(2) + FrxWriter::Le32(1) +
                       std::string("\x01\x00\x18\x00", 4) + FrxWriter::Le32(0) +
                       FrxWriter::Le32(static_cast<uint32_t>(pixels.size())) + FrxWriter::Le32(2835) +
                       FrxWriter::Le32(2835) + FrxWriter::Le32(0) + FrxWriter::Le32(0);
    // The file header has 14 bytes, info 40 and the pixels 8, so the size is 62. The pixels begin
    // at 14 + 40 = 54, the offset written below.
    const uint32_t size = 14 + static_cast<uint32_t>(info.size() + pixels.size());
    return "BM" + FrxWriter::Le32(size) + FrxWriter::Le32(0) + FrxWriter::Le32(54) + info + pixels;
}

// A 1x1 GIF89a.
std::string MakeGif() {
    // The length must match the bytes exactly, 19 in the first literal and 24 in the second;
    // without it the string would end at the first NUL.
    return std::string(
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00"
        "\x21\xF9\x04\x01\x00\x00\x00\x00\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B",
        43);
}

// A directory of 6 + 16 = 22 bytes followed by 48 zero bytes, 70 in all. The directory gives 48 as
// the image's size and 22 as its offset, so both must change along with the data.
std::string MakeIcon() {
    return std::string("\x00\x00\x01\x00\x01\x00\x01\x01\x00\x00\x01\x00\x20\x00", 14) + FrxWriter::Le32(48) +
           FrxWriter::Le32(22) + std::string(48, '\0');
}

// Keeps what the reader sends to the window, so the tests can compare it. The start values -1 and
// false differ from what a successful listing sets, which shows that the calls were really made.
class RecordingViewer final : public FRXViewer {
  public:
    void SetReader(FRXReader* r) override { reader = r; }
    void ClearList() override { lines.clear(); }
    void AddListLine(std::u16string_view line) override { lines.emplace_back(line); }
    void HidePicture() override {}
    void SetCaption(std::u16string_view text) override { caption = text; }
    void SetBusy(bool) override {}
    void SelectLine(int32_t index) override { selected = index; }
    void ShowModeless(void*) override { shown = true; }
    FRXReader* reader = nullptr;
    std::vector<std::u16string> lines;
    std::u16string caption;
    int32_t selected = -1;
    bool shown = false;
};

class FRXReaderTest : public ::testing::Test {
  protected:
    // The form is added before any binary file, and Entry names it as the owner of each entry.
    void SetUp() override { form_ = FileModule::AddFile(FromUtf8(dir_ / "Form1.frm"), FileKind::Form); }

    // Writes the binary file and adds it to the File table.
    int32_t AddFrx(const std::string& name, const std::string& bytes) {
        Spit(dir_ / name, bytes);
        return FileModule::AddFile(FromUtf8(dir_ / name), FileKind::BinaryPropertyFile);
    }
    // Returns the entry's number in the table. Tests that use fixed numbers such as 1 or 2 count
    // on the order of these calls.
    int32_t Entry(int32_t frx, std::u16string name, uint32_t offset, FRXEntryKind kind) {
        FRXEntryRecord record;
        record.Name = std::move(name);
        record.OwnerFile = form_;
        record.FRXFile = frx;
        record.Offset = offset;
        record.Kind = kind;
        return FRX::AddFRXEntry(record);
    }

    ScratchDir dir_;
    int32_t form_ = 0;
    ScriptedPrompts prompts_;
};

TEST_F(FRXReaderTest, ListsPicturesTextsAndListsWithTheirLabels) {
    FrxWriter w;
    // A stream without content is its 8-byte header alone, which is why the listing shows 8 bytes
    // for an empty picture.
    const uint32_t empty = w.Data(FrxWriter::Stream(""));
    const uint32_t gif = w.Data(FrxWriter::Stream(MakeGif()));
    // Starts like a JPEG but carries Exif where the next one has JFIF, so it must be listed as
    // plain data. The literal is split because the E would otherwise be read as part of the hex
    // escape before it.
    const uint32_t jpegNoJfif =
        w.Data(FrxWriter::Stream(std::string("\xFF\xD8\xFF\xE1\x00\x10"
                                             "Exif\x00\x00",
                                             12)));
    const uint32_t jpeg =
        w.Data(FrxWriter::Stream(std::string("\xFF\xD8\xFF\xE0\x00\x10"
                                             "JFIF\x00\x01",
                                             12)));
    // Stored without a stream header, so the listed size is that of the bitmap itself, 62 bytes.
    const uint32_t bmp = w.Data(MakeBitmap());
    const uint32_t icon = w.Data(FrxWriter::Stream(MakeIcon()));
    // Sixteen bytes stand before the stream here, and the stream's own header adds 8. The picture
    // starts at 24, and the listed size is 24 + 62 = 86.
    const uint32_t clsid =
        w.Data(std::string("\x04\x52\xE3\x0B\x91\x8F\xCE\x11\x9D\xE3\x00\xAA\x00\x4B\xB8\x51", 16) +
               FrxWriter::Stream(MakeBitmap()));
    const uint32_t other = w.Data("some bytes");
    // Longer than 255 characters, so its length does not fit in one byte.
    const std::string longText(300, 'x');
    const uint32_t text = w.ShortText(longText);
    const uint32_t list = w.List({"Alpha", "Beta"});
    // Written once all values are in place; the offsets gathered above point into these bytes.
    const int32_t frx = AddFrx("Form1.frx", w.Bytes());

    // The order of these calls gives the line numbers 1 to 10 used below.
    Entry(frx, u"Form1.Picture", empty, FRXEntryKind::Data);
    Entry(frx, u"Image1.Picture", gif, FRXEntryKind::Data);
    Entry(frx, u"Image2.Picture", jpegNoJfif, FRXEntryKind::Data);
    Entry(frx, u"Image3.Picture", jpeg, FRXEntryKind::Data);
    Entry(frx, u"Image4.Picture", bmp, FRXEntryKind::Data);
    Entry(frx, u"Form1.Icon", icon, FRXEntryKind::Data);
    Entry(frx, u"Gauge1.Picture", clsid, FRXEntryKind::Data);
    Entry(frx, u"Ole1.OleObjectBlob", other, FRXEntryKind::Data);
    const int32_t textEntry = Entry(frx, u"Text1.Text", text, FRXEntryKind::ShortText);
    Entry(frx, u"List1.List", list, FRXEntryKind::List);

    RecordingViewer viewer;
    {
        FRXReader reader(prompts_);
        reader.ShowFRX(frx, viewer, nullptr);
        prompts_.ExpectPrompts({});
        EXPECT_TRUE(viewer.shown);
        EXPECT_EQ(viewer.reader, &reader);
        // The viewer counts lines from 0, while the reader's own numbers start at 1.
        EXPECT_EQ(viewer.selected, 0);
        // Sizes include the stored header: 8 + 43 = 51 for the GIF, 8 + 12 = 20 for the JPEG and 8
        // + 70 = 78 for the icon. Lines for data, texts and lists show no size.
        const std::vector<std::u16string> expected = {
            u"1. Form1.Picture\t(Empty) \t8 bytes",
            u"2. Image1.Picture\t(GIF89a) \t" + FromUtf8(std::to_string(8 + MakeGif().size())) + u" bytes",
            u"3. Image2.Picture\t(Data)",
            u"4. Image3.Picture\t(JPEG)\t20 bytes",
            u"5. Image4.Picture\t(Bitmap) \t" + FromUtf8(std::to_string(MakeBitmap().size())) + u" bytes",
            u"6. Form1.Icon\t(Icon) \t" + FromUtf8(std::to_string(8 + MakeIcon().size())) + u" bytes",
            u"7. Gauge1.Picture\t(Bitmap) \t" + FromUtf8(std::to_string(24 + MakeBitmap().size())) +
                u" bytes",
            u"8. Ole1.OleObjectBlob\t(Data)",
            u"9. Text1.Text\t(Text)",
            u"10. List1.List\t(List)",
        };
        EXPECT_EQ(viewer.lines, expected);

        EXPECT_EQ(reader.GetImageType(1), FRXImageType::Empty);
        EXPECT_EQ(reader.GetImageType(2), FRXImageType::GIF);
        EXPECT_EQ(reader.GetImageType(3), FRXImageType::None);
        EXPECT_EQ(reader.GetImageType(4), FRXImageType::JPEG);
        EXPECT_EQ(reader.GetImageType(6), FRXImageType::Icon);
        // Translates a line number of the listing into the entry's number in the table.
        EXPECT_EQ(reader.GetResourceEntry(9), textEntry);

        // Extracted pictures: in the private folder, the empty one empty, the others exact.
        const std::string emptyFile = ToUtf8(reader.FRXTempFileName(1));
        // Finding the prefix with rfind at position 0 means that the name starts with it.
        EXPECT_EQ(emptyFile.rfind(TempFiles::PrivateFolder() + "/dazavaz-x-", 0), 0u) << emptyFile;
        EXPECT_EQ(emptyFile.substr(emptyFile.size() - 4), ".tmp");
        EXPECT_TRUE(std::filesystem::exists(emptyFile));
        EXPECT_EQ(std::filesystem::file_size(emptyFile), 0u);
        // The extracted file holds the picture alone, without the stream header in front of it.
        EXPECT_EQ(Slurp(ToUtf8(reader.FRXTempFileName(2))), MakeGif());
        EXPECT_EQ(Slurp(ToUtf8(reader.FRXTempFileName(5))), MakeBitmap());
        EXPECT_EQ(Slurp(ToUtf8(reader.FRXTempFileName(7))), MakeBitmap());  // 24 header bytes skipped
        // Data that is not recognized as a picture gives an empty name, unlike the empty picture
        // above, which gives a file of length 0.
        EXPECT_EQ(reader.FRXTempFileName(3), u"");

        std::u16string value;
        // Zero stands for success; the failing reads in TextAndListErrors return an error number
        // instead.
        EXPECT_EQ(reader.GetText(9, value), 0);
        EXPECT_EQ(value, FromUtf8(longText));
        std::vector<std::u16string> items;
        EXPECT_EQ(reader.GetList(10, items), 0);
        EXPECT_EQ(items, (std::vector<std::u16string>{u"Alpha", u"Beta"}));
        // This static test takes a table entry and needs no reader, while GetImageType takes a
        // line number.
        EXPECT_TRUE(FRXReader::IsEmptyPicture_FRXEntry(1));
        EXPECT_FALSE(FRXReader::IsEmptyPicture_FRXEntry(2));
    }
}

TEST_F(FRXReaderTest, TemporaryFilesAreDeletedOnlyWhenTheReaderMadeThem) {
    FrxWriter w;
    const uint32_t gif = w.Data(FrxWriter::Stream(MakeGif()));
    const int32_t frx = AddFrx("Form1.frx", w.Bytes());
    Entry(frx, u"Image1.Picture", gif, FRXEntryKind::Data);
    // A file someone else put into the private folder under the reader's prefix.
    const std::string planted = TempFiles::PrivateFolder() + "/dazavaz-x-planted.tmp";
    Spit(planted, "not ours");
    std::string extracted;
    {
        // The inner block ends the reader's life before the checks that follow, since its
        // temporary files are deleted at that point.
        FRXReader reader(prompts_);
        RecordingViewer viewer;
        reader.ShowFRX(frx, viewer, nullptr);
        extracted = ToUtf8(reader.FRXTempFileName(1));
        ASSERT_FALSE(extracted.empty());
        EXPECT_NE(extracted, planted);
        EXPECT_TRUE(std::filesystem::exists(extracted));
    }
    EXPECT_FALSE(std::filesystem::exists(extracted));
    // A matching name is not enough for deletion: the planted file must survive with its content,
    // and the test removes it itself.
    EXPECT_EQ(Slurp(planted), "not ours");
    std::filesystem::remove(planted);
}

TEST_F(FRXReaderTest, TextAndListErrors) {
    FrxWriter w;
    const uint32_t cut = w.Offset();
    // The length says 1000, but only the 5 characters of "short" belong to the text.
    w.Raw(FrxWriter::Le32(1000) + "short");  // a long text that runs past the end
    const uint32_t list = w.Offset();
    // The count is 3. "ab" is complete with length 2, the next item claims 5 characters and has
    // one, and the third is absent. The literals are split so that a and c are not taken into the
    // hex escapes before them.
    w.Raw(
        std::string("\x03\x00\x00\x00\x02\x00"
                    "ab\x05\x00"
                    "c",
                    11));  // third item missing, second cut
    const int32_t frx = AddFrx("Form1.frx", w.Bytes());
    Entry(frx, u"Label1.Caption", cut, FRXEntryKind::LongText);
    Entry(frx, u"List1.List", list, FRXEntryKind::List);
    // The offset itself lies far behind the end of the file, which is what makes the listing fail.
    Entry(frx, u"Text1.Text", 5000, FRXEntryKind::ShortText);

    FRXReader reader(prompts_);
    RecordingViewer viewer;
    // The answer is queued before ShowFRX, which raises the warning while it runs.
    prompts_.Answer(MsgBoxResult::vbOK);
    reader.ShowFRX(frx, viewer, nullptr);
    // The entry past the end makes the listing fail: one warning, no window.
    prompts_.ExpectPrompts({Prompt::Message(u"Input past end of file", u"Cannot read file 'Form1.frx'",
                                            MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_FALSE(viewer.shown);
    // The entries keep their numbers although the listing failed, so the reads below still reach
    // them.
    ASSERT_EQ(reader.Count(), 3);

    std::u16string text;
    // A text whose stored length runs past the end gives 321; an offset that already lies past the
    // end gives 62.
    EXPECT_EQ(reader.GetText(1, text), 321);
    EXPECT_EQ(reader.GetText(3, text), 62);
    std::vector<std::u16string> items;
    // A cut list is no error: the shortened "c" is kept and the absent third item is left out.
    EXPECT_EQ(reader.GetList(2, items), 0);
    EXPECT_EQ(items, (std::vector<std::u16string>{u"ab", u"c"}));
}

TEST_F(FRXReaderTest, PropertyPageNamesStopAtANameWithoutNul) {
    FrxWriter w;
    // The flag tells whether the name ends with a NUL. "Fonts" has none, so the reading stops
    // there and drops it.
    const uint32_t pages = w.PropertyPages({{"General", true}, {"Colors", true}, {"Fonts", false}});
    const int32_t frx = AddFrx("ctlGauge.ctx", w.Bytes());
    const int32_t entry = Entry(frx, u"ctlGauge.PropertyPages", pages, FRXEntryKind::PropertyPages);
    // Element 0 is an empty filler, so the names start at index 1. An unknown entry such as 99
    // gives the filler alone.
    EXPECT_EQ(FRXReader::ListPropertyPageNames(entry),
              (std::vector<std::u16string>{u"", u"General", u"Colors"}));
    EXPECT_EQ(FRXReader::ListPropertyPageNames(99), std::vector<std::u16string>(1));
}

TEST_F(FRXReaderTest, HostileLengthsAndOffsetsGiveNoPictureAndNoCrash) {
    FrxWriter w;
    // The header claims 2147483647 bytes of picture, and none of them follow.
    const uint32_t huge = w.Data(std::string("\x6C\x74\x00\x00\xFF\xFF\xFF\x7F", 8));  // picture past the end
    const uint32_t shortStream = w.Offset();
    w.Raw(FrxWriter::Le32(0xFFFFFFFF) + std::string("\x6C\x74", 2));  // header cut
    const int32_t frx = AddFrx("Form1.frx", w.Bytes());
    Entry(frx, u"A.Picture", huge, FRXEntryKind::Data);
    Entry(frx, u"B.Picture", shortStream, FRXEntryKind::Data);
    // Only 16 below the 32-bit limit: adding a header length of 16 or more in 32 bits would wrap
    // round to the start of the file.
    Entry(frx, u"C.Picture", 0xFFFFFFF0u, FRXEntryKind::Data);
    FRXReader reader(prompts_);
    RecordingViewer viewer;
    prompts_.Answer(MsgBoxResult::vbOK);
    reader.ShowFRX(frx, viewer, nullptr);
    // Entries that cannot be read as pictures still get their line, listed as data, so the
    // numbering has no gaps.
    EXPECT_EQ(viewer.lines, (std::vector<std::u16string>{u"1. A.Picture\t(Data)", u"2. B.Picture\t(Data)",
                                                         u"3. C.Picture\t(Data)"}));
    // Three damaged entries lead to a single warning, not one for each.
    EXPECT_EQ(prompts_.Prompts().size(), 1u);
    // A header that claims content counts as not empty even if the content is absent, whereas an
    // entry whose offset lies outside the file counts as empty.
    EXPECT_FALSE(FRXReader::IsEmptyPicture_FRXEntry(1));
    EXPECT_TRUE(FRXReader::IsEmptyPicture_FRXEntry(3));
}

TEST_F(FRXReaderTest, MissingFileGivesOneWarning) {
    // The path can be added to the File table without a file on disk; the lack of it shows only
    // when ShowFRX reads.
    const int32_t frx = FileModule::AddFile(FromUtf8(dir_ / "Gone.frx"), FileKind::BinaryPropertyFile);
    Entry(frx, u"Form1.Icon", 0, FRXEntryKind::Data);
    FRXReader reader(prompts_);
    RecordingViewer viewer;
    prompts_.Answer(MsgBoxResult::vbOK);
    reader.ShowFRX(frx, viewer, nullptr);
    prompts_.ExpectPrompts({Prompt::Message(u"File not found", u"Cannot read file 'Gone.frx'",
                                            MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    std::u16string text;
    // The table does hold an entry, but the reader took none over, so number 1 is out of range and
    // gives error 9.
    EXPECT_EQ(reader.GetText(1, text), 9);  // nothing listed
}

TEST_F(FRXReaderTest, OwnerIsTheRecordedOwnerNotThePreviousFile) {
    // Another file came between the form and its binary file.
    FileModule::AddFile(FromUtf8(dir_ / "Module1.bas"), FileKind::Module);
    const int32_t frx = AddFrx("Form1.frx", "");
    // Checks the setup: with the module in between, taking the file number before the binary file
    // would give the wrong owner.
    ASSERT_NE(frx - 1, form_);
    // The owner is recorded by its bare file name, without a folder, and OwnerFile finds the
    // form's number from it.
    Files()[frx].DependentUpon = u"Form1.frm";
    EXPECT_EQ(FRX::OwnerFile(frx), form_);

    const int32_t frx2 = AddFrx("Form2.frx", "");
    // Added after its binary file, so the owner may also have the higher number.
    const int32_t form2 = FileModule::AddFile(FromUtf8(dir_ / "Form2.frm"), FileKind::Form);
    EXPECT_EQ(FRX::OwnerFile(frx2), 0);  // neither recorded nor named by an entry
    FRXEntryRecord record;
    record.OwnerFile = form2;
    record.FRXFile = frx2;
    FRX::AddFRXEntry(record);
    // With no recorded name, the owner given by an entry of the file decides.
    EXPECT_EQ(FRX::OwnerFile(frx2), form2);
    EXPECT_NE(FRX::OwnerFile(frx2), frx2 - 1);

    EXPECT_FALSE(FRX::IsOwnerAnalysed(frx));
    // The result follows the owner's CodeParsed flag, not one of the binary file.
    Files()[form_].CodeParsed = true;
    EXPECT_TRUE(FRX::IsOwnerAnalysed(frx));
    // File number 0 stands for no file and gives no owner.
    EXPECT_EQ(FRX::OwnerFile(0), 0);
}

}  // namespace
}  // namespace codrovan::testing
