// The form-resource viewer offscreen over binary files written here: captions with picture
// sizes, the Save extension and bytes, the text and list displays, and the reader's files going
// with the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/Host.h"
#include "platform/Utf.h"
#include "readers/projects/FRX.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "tables/tests/CaseContext.h"
#include "testsupport/FrxWriter.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScopedServices.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"
#include "toolkit/dialogs/FileDlg.h"
#include "toolkit/drawing/EMF2WMF.h"
#include "toolkit/drawing/EmfRecorder.h"
#include "toolkit/drawing/WmfRecorder.h"
#include "toolkit/widgets/HoverButton.h"
#include "windows/diagrams/ui/PictureViewer.h"
#include "windows/pictures/ui/PictViewWidget.h"
#include "windows/tools/ui/FRXFormWindow.h"

namespace codrovan {
namespace {

using testing::FrxWriter;

// Writes the low byte first, so Le16(8) gives the bytes 08 00. The bitmap and icon headers need it
// for their two-byte plane and bit-count fields.
std::string Le16(uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// A 32x32 bitmap of 8 bits per pixel with a grey palette.
std::string MakeBitmap8() {
    std::string palette;
    // Each colour takes four bytes: blue, green, red and a reserved zero. The braces build the
    // string from single characters, so the zero bytes count too and the palette comes to 256 * 4
    // = 1024 bytes.
    for (int i = 0; i < 256; ++i) palette += std::string{char(i), char(i), char(i), 0};
    // Rows of a bitmap are padded to four bytes. A width of 32 at one byte per pixel needs no
    // padding, so 32 * 32 bytes are the whole image.
    std::string pixels(32 * 32, '\x40');
    // The 40-byte info header: size, width, height, one plane, 8 bits, no compression, image size,
    // resolution in pixels per metre both ways, and colour counts. The 32x32 and the 8 come back
    // in the window title.
    std::string info = FrxWriter::Le32(40) + FrxWriter::Le32(32) + FrxWriter::Le32(32) + Le16(1) + Le16(8) +
                       FrxWriter::Le32(0) + FrxWriter::Le32(uint32_t(pixels.size())) + FrxWriter::Le32(2835) +
                       FrxWriter::Le32(2835) + FrxWriter::Le32(256) + FrxWriter::Le32(0);
    // The pixels start after the 14-byte file header, the 40-byte info header and the palette: 14
    // + 40 + 1024 = 1078. The file size written next is 1078 + 1024 = 2102.
    const uint32_t offset = 14 + uint32_t(info.size() + palette.size());
    return "BM" + FrxWriter::Le32(offset + uint32_t(pixels.size())) + FrxWriter::Le32(0) +
           FrxWriter::Le32(offset) + info + palette + pixels;
}

// A 1x1 icon of 32 bits per pixel.
std::string MakeIcon() {
    // An icon's header gives twice the picture height, because the colour rows are followed by the
    // mask rows; hence 2 for a 1x1 icon. The 24 zeros fill the header up to 40 bytes. Then come
    // one opaque red pixel and one mask row padded to four bytes, 48 bytes in all.
    std::string dib = FrxWriter::Le32(40) + FrxWriter::Le32(1) + FrxWriter::Le32(2) + Le16(1) + Le16(32) +
                      std::string(24, '\0') + std::string("\x00\x00\xFF\xFF", 4) + std::string(4, '\0');
    // The explicit length of 14 keeps the zero bytes, at which a plain literal would end. The
    // image data starts at 22, behind the 6-byte directory header and its single 16-byte entry.
    return std::string("\x00\x00\x01\x00\x01\x00\x01\x01\x00\x00\x01\x00\x20\x00", 14) +
           FrxWriter::Le32(uint32_t(dib.size())) + FrxWriter::Le32(22) + dib;
}

// The smallest GIF89a: 1x1, two colours, no extension.
std::string MakeGif() {
    // The length must match the literal exactly: 13 bytes of header and screen descriptor, 6 of
    // colours, 10 of image descriptor, 5 of image data and the closing 3B make 35. Without it the
    // string would end at the first zero byte.
    return std::string(
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00"
        "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B",
        35);
}

// Qt encodes this picture at run time, so the tests compare its size and extension, not its bytes.
// Width and height differ, which would make swapped values show in the title.
std::string MakeJpeg() {
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes.toStdString();
}

// A red drawing 32x16 pixels large at 96 dots per inch, recorded by the program's recorder.
EnhMetafileHandle MakeDrawing() {
    // The frame is in hundredths of a millimetre: 846 * 96 / 2540 is 31.97 and 422 * 96 / 2540 is
    // 15.95, which round to 32x16 pixels.
    EmfRecorder rec(EmfRecorder::ReferenceScreen(), {0, 0, 846, 422}, u"");
    // Colours carry red in the lowest byte, so 0x0000FF is pure red, the colour the test later
    // reads from the middle of the shown picture.
    rec.SelectObject(rec.CreateBrush({BrushStyle::Solid, 0x0000FF}));
    // Without a pen the rectangle gets no outline, and the brush alone colours it.
    rec.SelectObject(DeviceContext::GetStockObject(StockObject::NullPen));
    rec.Rectangle(0, 0, 40, 20);
    return rec.Close();
}

std::string MakeEmf() {
    // The handle is kept in a variable so that begin and end refer to the same recording; two
    // calls of MakeDrawing would give iterators into different buffers.
    const EnhMetafileHandle emf = MakeDrawing();
    return std::string(emf->Bytes().begin(), emf->Bytes().end());
}

// The same drawing as a placeable Windows metafile, as a form stores a .wmf picture.
std::string MakePlaceableWmf() {
    EnhMetafileHandle emf = MakeDrawing();
    EMF2WMF::PlaceableHeader header{};
    // The size of a placeable metafile stands only in this extra header, so it is taken from the
    // frame of the enhanced metafile.
    EXPECT_TRUE(EMF2WMF::BuildPlaceableHeader(emf->Header().frame, 1, 1, header));
    const std::vector<uint8_t> body = WmfRecorder::FromEnhMetafile(*emf, EmfRecorder::ReferenceScreen());
    // The placeable header must come first, directly followed by the ordinary metafile.
    return std::string(header.begin(), header.end()) + std::string(body.begin(), body.end());
}

// Binary mode keeps line ends and zero bytes as they are. A file that cannot be opened gives an
// empty string, so a comparison with the expected bytes fails instead of throwing.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Takes the place of the real picture viewer and keeps what the form window passes to it. Each
// call must be modal and allow saving, and the picture has to arrive as a file name: a call of
// DisplayPicture fails the test.
class RecordingPictureViewer final : public PictureViewerOpener {
  public:
    void DisplayFilename(std::u16string_view path, std::u16string_view caption, bool modal, bool allowSave,
                         std::u16string_view extension) override {
        // The views are copied into strings, since the text behind them need not outlive the call.
        calls.push_back({std::u16string(path), std::u16string(caption), std::u16string(extension)});
        EXPECT_TRUE(modal);
        EXPECT_TRUE(allowSave);
    }
    void DisplayPicture(const StdPicture&, std::u16string_view, int, bool) override { ADD_FAILURE(); }
    struct Call {
        std::u16string path, caption, extension;
    };
    std::vector<Call> calls;
};

// Answers a file dialog without showing one: it records the call and returns the path in target,
// which the test must set before it saves.
class SaveBackend final : public FileDialogBackend {
  public:
    FileDialogOutcome Show(const FileDialogCall& call) override {
        calls.push_back(call);
        return {0, target, 1, call.flags};
    }
    std::u16string target;
    std::vector<FileDialogCall> calls;
};

// Writes one .frx file with nine values, registers an entry for each and then walks through the
// list row by row. The rows follow the order of the table below, so row 3 is the GIF and row 6 the
// empty picture.
TEST(FRXFormTest, ShowsPicturesTextsAndListsOfABinaryFile) {
    codrovan::testing::CaseContext caseContext;
    testing_qt::App();
    ::setenv("XDG_CONFIG_HOME", testing::TestTempPath("config").c_str(), 1);
    caseContext.Next();
    ScriptedPrompts prompts;
    const std::string dir = testing::TestTempPath("frx");
    std::filesystem::create_directories(dir);
    const int32_t form = FileModule::AddFile(FromUtf8(dir + "/Form1.frm"), FileKind::Form);
    FrxWriter w;
    struct Value {
        const char* name;
        uint32_t offset;
        FRXEntryKind kind;
    };
    // Each writer call appends a value and returns the offset its entry needs. Elements of a
    // braced list are evaluated from left to right, so the values lie in the file in table order.
    std::vector<Value> values = {
        {"Form1.Picture", w.Data(FrxWriter::Stream(MakeBitmap8())), FRXEntryKind::Data},
        {"Form1.Icon", w.Data(FrxWriter::Stream(MakeIcon())), FRXEntryKind::Data},
        {"Image1.Picture", w.Data(FrxWriter::Stream(MakeJpeg())), FRXEntryKind::Data},
        {"Image2.Picture", w.Data(FrxWriter::Stream(MakeGif())), FRXEntryKind::Data},
        {"Text1.Text", w.LongText("first\r\nsecond"), FRXEntryKind::LongText},
        {"List1.List", w.List({"alpha", "beta", "gamma"}), FRXEntryKind::List},
        {"Image3.Picture", w.Data(FrxWriter::Stream("")), FRXEntryKind::Data},
        {"Image4.Picture", w.Data(FrxWriter::Stream(MakeEmf())), FRXEntryKind::Data},
        {"Image5.Picture", w.Data(FrxWriter::Stream(MakePlaceableWmf())), FRXEntryKind::Data},
    };
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the reader opens it.
    std::ofstream(dir + "/Form1.frx", std::ios::binary) << w.Bytes();
    const int32_t frx = FileModule::AddFile(FromUtf8(dir + "/Form1.frx"), FileKind::BinaryPropertyFile);
    for (const Value& v : values) {
        FRXEntryRecord record;
        record.Name = FromUtf8(v.name);
        record.OwnerFile = form;
        record.FRXFile = frx;
        record.Offset = v.offset;
        record.Kind = v.kind;
        FRX::AddFRXEntry(record);
    }

    // Declared before the window and therefore destroyed after it, because the window calls it
    // from ShowInViewer.
    RecordingPictureViewer pictures;
    FRXFormWindow window(pictures);
    window.resize(640, 480);
    // The logic takes ownership of the reader. Closing the window can therefore drop the reader
    // together with its temporary files, as checked at the end.
    window.Logic().OwnReader(std::make_unique<FRXReader>(prompts));
    window.Logic().Reader()->ShowFRX(frx, window.Logic(), nullptr);
    ASSERT_EQ(window.List()->count(), 9);
    const QString base = QString::fromStdU16String(window.Logic().CaptionText());
    std::vector<std::string> temps;
    // The names are fetched now because the reader is gone once the window closes. The reader
    // counts from 1 and the vector from 0, so temps[3] belongs to row 3.
    for (int32_t i = 1; i <= 9; ++i) temps.push_back(ToUtf8(window.Logic().Reader()->FRXTempFileName(i)));

    // The first line is highlighted and shown.
    EXPECT_EQ(window.windowTitle(), base + " - Picture - 32x32, 8-bit colors");
    EXPECT_TRUE(window.SaveButton()->isEnabled());
    // isVisibleTo asks whether the box would show if the window did, so the answer does not depend
    // on the window being on screen.
    EXPECT_TRUE(window.PictureBox()->isVisibleTo(&window));
    EXPECT_EQ(window.Logic().GetSaveExtension(), u"bmp");

    window.List()->setCurrentRow(1);
    EXPECT_EQ(window.windowTitle(), base + " - Icon - 1x1");
    EXPECT_EQ(window.Logic().GetSaveExtension(), u"ico");
    window.List()->setCurrentRow(2);
    EXPECT_EQ(window.windowTitle(), base + " - Picture - 16x8");
    EXPECT_EQ(window.Logic().GetSaveExtension(), u"jpg");

    window.List()->setCurrentRow(3);
    EXPECT_EQ(window.windowTitle(), base + " - Picture - 1x1");
    ASSERT_EQ(window.Logic().GetSaveExtension(), u"gif");
    SaveBackend backend;
    // Held by pointer so that reset can end the replacement of the file dialogs right after the
    // save.
    auto useBackend = std::make_unique<ScopedFileDialogs>(backend);
    const std::string saved = testing::TestTempPath("saved.gif");
    backend.target = FromUtf8(saved);
    window.Logic().Save();
    useBackend.reset();
    ASSERT_EQ(backend.calls.size(), 1u);
    EXPECT_EQ(backend.calls[0].defaultExtension, u"gif");
    // The saved file must equal the stored GIF byte for byte, which a picture decoded and encoded
    // again need not do.
    EXPECT_EQ(ReadBytes(saved), MakeGif());
    window.Logic().ShowInViewer();
    ASSERT_EQ(pictures.calls.size(), 1u);
    EXPECT_EQ(ToUtf8(pictures.calls[0].path), temps[3]);
    EXPECT_EQ(pictures.calls[0].extension, u"gif");

    // A text after a picture hides it.
    window.List()->setCurrentRow(4);
    EXPECT_FALSE(window.PictureBox()->isVisibleTo(&window));
    EXPECT_TRUE(window.TextBox()->isVisibleTo(&window));
    // The file stores CR LF between the lines, while toPlainText separates them with a single line
    // feed.
    EXPECT_EQ(window.TextBox()->toPlainText(), "first\nsecond");
    EXPECT_FALSE(window.SaveButton()->isEnabled());
    EXPECT_EQ(window.windowTitle(), base);

    window.List()->setCurrentRow(5);
    EXPECT_EQ(window.TextBox()->toPlainText(), "alpha\nbeta\ngamma");

    // An entry of picture kind with an empty stream shows nothing at all. The list text of the row
    // before must disappear as well.
    window.List()->setCurrentRow(6);
    EXPECT_FALSE(window.SaveButton()->isEnabled());
    EXPECT_FALSE(window.PictureBox()->isVisibleTo(&window));
    EXPECT_FALSE(window.TextBox()->isVisibleTo(&window));
    EXPECT_EQ(window.windowTitle(), base);

    // Metafiles are drawn by the program's player at their own size.
    for (int row : {7, 8}) {
        window.List()->setCurrentRow(row);
        EXPECT_EQ(window.windowTitle(), base + " - Picture - 32x16") << row;
        EXPECT_TRUE(window.PictureBox()->isVisibleTo(&window)) << row;
        const QImage shown = window.PictureBox()->pixmap().toImage();
        // The point (16, 8) is the middle of the 32x16 picture, so a drawing that is missing or
        // wrongly scaled is likely to miss the red here.
        EXPECT_EQ(shown.pixelColor(16, 8), QColor(255, 0, 0)) << row;
    }
    // The loop ends on row 8, so this is the extension of the placeable metafile.
    EXPECT_EQ(window.Logic().GetSaveExtension(), u"wmf");

    window.close();
    EXPECT_EQ(window.Logic().Reader(), nullptr);
    for (const std::string& temp : temps) {
        // An entry without a temporary file has an empty name and is skipped.
        if (!temp.empty()) {
            EXPECT_FALSE(std::filesystem::exists(temp)) << temp;
        }
    }
    prompts.ExpectPrompts({});
    caseContext.Next();
}

// Opens the same file twice, before and after its form is marked as parsed. The first attempt must
// give a message and no window, the second a visible window.
TEST(FRXFormTest, TheTreeOpensABinaryFileOnlyOnceItsFormWasAnalysed) {
    codrovan::testing::CaseContext caseContext;
    testing_qt::App();
    ::setenv("XDG_CONFIG_HOME", testing::TestTempPath("config-open").c_str(), 1);
    caseContext.Next();
    ScriptedPrompts prompts;
    const std::string dir = testing::TestTempPath("frx-open");
    std::filesystem::create_directories(dir);
    const int32_t form = FileModule::AddFile(FromUtf8(dir + "/Main.frm"), FileKind::Form);
    FrxWriter w;
    FRXEntryRecord record;
    record.Name = u"Text1.Text";
    // The offset is known only once the value is written, and the file indexes only after AddFile,
    // so the record is filled in steps and added last.
    record.Offset = w.LongText("hello");
    record.Kind = FRXEntryKind::LongText;
    std::ofstream(dir + "/Main.frx", std::ios::binary) << w.Bytes();
    const int32_t frx = FileModule::AddFile(FromUtf8(dir + "/Main.frx"), FileKind::BinaryPropertyFile);
    record.OwnerFile = form;
    record.FRXFile = frx;
    FRX::AddFRXEntry(record);
    RecordingPictureViewer pictures;

    // The answer is queued before the call, as the message box appears inside
    // OpenBinaryPropertyFile.
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_EQ(OpenBinaryPropertyFile(frx, pictures, nullptr), nullptr);
    prompts.ExpectPrompts({Prompt::Message(u"Cannot show Main.frx", u"Main.frm has not been analyzed.",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});

    // The flag that counts is the one of the owning form, not of the .frx file itself.
    Files()[form].CodeParsed = true;
    // A QPointer turns null when its object is deleted, which lets the test see that the window
    // deletes itself after closing.
    QPointer<FRXFormWindow> window = OpenBinaryPropertyFile(frx, pictures, nullptr);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(window->List()->count(), 1);
    EXPECT_EQ(window->TextBox()->toPlainText(), "hello");
    window->close();
    // Deferred deletion waits for an event loop, and none runs here, so the pending delete events
    // are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    caseContext.Next();
}

// A click on the picture opens it in a new modal picture viewer window through the host's
// viewers, for every picture type a form stores.
TEST(FRXFormTest, APictureClickOpensThePictureViewerWindow) {
    codrovan::testing::CaseContext caseContext;
    testing_qt::App();
    ::setenv("XDG_CONFIG_HOME", testing::TestTempPath("config-viewer").c_str(), 1);
    caseContext.Next();
    ScriptedPrompts prompts;
    const std::string dir = testing::TestTempPath("frx-viewer");
    std::filesystem::create_directories(dir);
    const int32_t form = FileModule::AddFile(FromUtf8(dir + "/Form1.frm"), FileKind::Form);
    FrxWriter w;
    const std::vector<std::pair<const char*, std::string>> pictures = {
        {"Form1.Picture", MakeBitmap8()}, {"Form1.Icon", MakeIcon()},
        {"Image1.Picture", MakeJpeg()},   {"Image2.Picture", MakeGif()},
        {"Image4.Picture", MakeEmf()},    {"Image5.Picture", MakePlaceableWmf()}};
    std::vector<uint32_t> offsets;
    // Kept in the same order as pictures, so that one index finds both the name and the offset
    // when the entries are added.
    for (const auto& p : pictures) offsets.push_back(w.Data(FrxWriter::Stream(p.second)));
    std::ofstream(dir + "/Form1.frx", std::ios::binary) << w.Bytes();
    const int32_t frx = FileModule::AddFile(FromUtf8(dir + "/Form1.frx"), FileKind::BinaryPropertyFile);
    for (size_t i = 0; i < pictures.size(); ++i) {
        FRXEntryRecord record;
        record.Name = FromUtf8(pictures[i].first);
        record.OwnerFile = form;
        record.FRXFile = frx;
        record.Offset = offsets[i];
        record.Kind = FRXEntryKind::Data;
        FRX::AddFRXEntry(record);
    }
    PictureViewerWindows windows;
    // The real viewer windows must be in the host before the form window is built, because the
    // next line takes them from there.
    TestHost::Use<PictureViewerOpener> use(TestHost::Instance().pictureViewers_, windows);
    FRXFormWindow window(TheHost().PictureViewers());
    window.Logic().OwnReader(std::make_unique<FRXReader>(prompts));
    window.Logic().Reader()->ShowFRX(frx, window.Logic(), nullptr);
    ASSERT_EQ(window.List()->count(), 6);
    const std::vector<std::pair<int, int>> sizes = {{32, 32}, {1, 1}, {16, 8}, {1, 1}, {32, 16}, {32, 16}};
    for (int row = 0; row < 6; ++row) {
        window.List()->setCurrentRow(row);
        const QString expectedTitle = window.windowTitle();
        bool shown = false;
        // ShowInViewer blocks until the modal viewer closes, so the checks are queued beforehand
        // and run inside the viewer's own event loop.
        QTimer::singleShot(0, [&] {
            auto* viewer = qobject_cast<PictureViewer*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves only this lambda. The variable shown then stays false and the
            // check after ShowInViewer fails too.
            ASSERT_NE(viewer, nullptr) << row;
            shown = true;
            EXPECT_EQ(viewer->windowTitle(), expectedTitle) << row;
            EXPECT_TRUE(viewer->SaveButton().isVisible()) << row;
            const StdPicture& picture = viewer->Pict().View().Picture();
            ASSERT_TRUE(picture) << row;
            // Picture sizes are in hundredths of a millimetre. Rounding is needed because a width
            // of 846 gives 31.97 pixels, not 32.
            EXPECT_EQ(std::lround(picture->Width() * 96 / 2540.0), sizes[size_t(row)].first) << row;
            EXPECT_EQ(std::lround(picture->Height() * 96 / 2540.0), sizes[size_t(row)].second) << row;
            EXPECT_FALSE(viewer->ZoomBox().isVisible()) << row;
            // Closing the viewer ends its modal loop and lets ShowInViewer return to the test.
            viewer->close();
        });
        window.Logic().ShowInViewer();
        EXPECT_TRUE(shown) << row;
    }
    window.close();
    prompts.ExpectPrompts({});
    caseContext.Next();
}

}  // namespace
}  // namespace codrovan
