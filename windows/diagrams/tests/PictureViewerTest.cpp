/*
 * Tests the picture viewer at two levels: PictureViewerModel against fakes that record its calls,
 * and the real PictureViewer window with key events sent to its widgets. The model tests display a
 * picture made in memory or read from a temporary file, then look at the fake site's records and
 * at the zoom control the model works on. Another test renders a DOT fixture and follows it from
 * ViewDiagram through an opener into a window and its print preview. The model and its fake site
 * measure in twips, 15 to a pixel, while pictures and Qt geometry are in pixels.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <fstream>
#include <sstream>

#include "platform/InternalFault.h"
#include "platform/Utf.h"
#include "platform/graphviz/GraphvizRenderer.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"
#include "toolkit/dialogs/CoordSave.h"
#include "toolkit/drawing/LoadPicture.h"
#include "toolkit/drawing/PngPicture.h"
#include "toolkit/printing/PrinterSystem.h"
#include "toolkit/widgets/HoverButton.h"
#include "windows/diagrams/PictureViewerModel.h"
#include "windows/diagrams/ui/PictureViewer.h"
#include "windows/pictures/ui/PictViewWidget.h"
#include "windows/pictures/ui/PreviewWindow.h"

namespace codrovan {
namespace {

using testing::TestTempPath;

std::vector<uint8_t> PngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before it is encoded.
    image.fill(QColor(200, 220, 240));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

// Starts the Qt application itself, so model tests that need no more than a picture can leave that
// step out.
StdPicture PicturePx(int width, int height) {
    testing_qt::App();
    return PngPicture::Decode(PngBytes(width, height));
}

// A zoom control of 400 x 300 pixels that is not the active one and has the cursor outside it.
// Repaints and scheduled zooms are dropped, so a test sees just the state that PictView holds.
struct FakeControlSite final : PictViewSite {
    int32_t OuterWidthPixels() const override { return 400; }
    int32_t OuterHeightPixels() const override { return 300; }
    void CursorInControl(int32_t& x, int32_t& y) const override { x = y = -1; }
    void CursorOnScreen(int32_t& x, int32_t& y) const override { x = y = 0; }
    bool IsActiveControl() const override { return false; }
    void Refresh() override {}
    void Repaint() override {}
    void SchedulePendingZoom() override {}
};

// The viewer's site as a recorder over a fake work area of 800 x 600 pixels at (0, 0).
struct FakeSite final : PictureViewerSite {
    // In twips: 800 x 15 and 600 x 15.
    int32_t areaWidth = 12000, areaHeight = 9000;
    // The calls as text in the order they came: SetHorizontal(4725, 2550) is kept as "h 4725
    // 2550". Tests compare whole lists, so a changed order or an extra call fails as well.
    std::vector<std::string> calls;
    std::u16string warned, warnTitle, copied, copyExtension, previewTitle;
    int saves = 0;
    bool comboActive = false;
    StdPicture loadResult;
    void RestorePlacement() override { calls.push_back("restore"); }
    void WorkArea(int32_t& l, int32_t& t, int32_t& w, int32_t& h) const override {
        l = 0;
        t = 0;
        w = areaWidth;
        h = areaHeight;
    }
    // 60 twips are 4 pixels, and the caption's 300 are 20; the expected window sizes include both.
    double BorderWidth() const override { return 60; }
    double BorderHeight() const override { return 60; }
    double CaptionHeight() const override { return 300; }
    void SetWindowState(int state) override { calls.push_back("state " + std::to_string(state)); }
    void SetHorizontal(int32_t l, int32_t w) override {
        calls.push_back("h " + std::to_string(l) + " " + std::to_string(w));
    }
    void SetVertical(int32_t t, int32_t h) override {
        calls.push_back("v " + std::to_string(t) + " " + std::to_string(h));
    }
    void Show(bool modal) override { calls.push_back(modal ? "show modal" : "show"); }
    void Close() override { calls.push_back("close"); }
    void Changed() override {}
    void Warning(const std::u16string& text, const std::u16string& title) override {
        warned = text;
        warnTitle = title;
    }
    void SavePictureAs(const StdPicture&) override { ++saves; }
    void SaveFileCopyAs(const std::u16string& path, const std::u16string& ext) override {
        copied = path;
        copyExtension = ext;
    }
    void OpenPreview(const std::u16string& title) override { previewTitle = title; }
    bool ComboIsActive() const override { return comboActive; }
    bool fakeLoad = false;
    // Reads the real file unless fakeLoad is set. Then the path is ignored and loadResult is
    // handed out, which may be null.
    StdPicture LoadPicture(const std::u16string& path) override {
        return fakeLoad ? loadResult : PictureLoad::LoadPicture(path);
    }
};

// Members are built in the order declared, and that order matters: pict takes controlSite, and
// model takes both site and pict. Declared earlier, the model would be handed references to
// objects not yet built.
struct Viewer {
    FakeControlSite controlSite;
    PictView pict{controlSite};
    FakeSite site;
    PictureViewerModel model{site, pict};
    std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> texts;
        for (const auto& e : model.ZoomList()) texts.push_back(e.text);
        return texts;
    }
};

// A side that fits the work area is centred; one that does not makes the window maximise. For 150
// x 150 the width is 2250 + 300 = 2550 and the left edge (12000 - 2550) / 2 = 4725; the height is
// 2250 + 945 = 3195 and the top edge 2902.5, rounded up to 2903.
TEST(PictureViewerModel, SizesToThePictureOrMaximisesAndFits) {
    // Needed width = 2 x 30 + picture + 2 x 60 + 8 x 15; height = 375 + 30 + picture + 2 x 60 + 300 + 120.
    struct Case {
        int w, h;
        bool zoomShown;
        std::vector<std::string> calls;
    } cases[] = {
        {150, 150, false, {"restore", "h 4725 2550", "v 2903 3195", "show modal"}},
        {199, 250, true, {"restore", "h 4358 3285", "v 2153 4695", "show modal"}},
        {801, 100, true, {"restore", "state 2", "show modal"}},
        {700, 590, true, {"restore", "h 600 10800", "state 2", "show modal"}},
    };
    // The last two cases do not fit. 801 x 15 + 300 = 12315 exceeds 12000, so the window is
    // maximised before either side is set. For 700 x 590 the width of 10800 still fits and is set,
    // then the height 8850 + 945 = 9795 exceeds 9000.
    for (const Case& c : cases) {
        Viewer v;
        // Stands for a zoom left over from earlier use, so the factor of 1.0 checked below has to
        // come from DisplayPicture.
        v.pict.ZoomFactor(0.5f);
        v.model.DisplayPicture(PicturePx(c.w, c.h), u"Cap", 1, true);
        EXPECT_EQ(v.site.calls, c.calls) << c.w;
        EXPECT_EQ(v.model.ZoomControlsVisible(), c.zoomShown) << c.w;
        EXPECT_EQ(v.pict.EnableZoom(), c.zoomShown) << c.w;
        // Each expected list has at least three entries, so index 2 can be read.
        const bool maximised = c.calls[1] == "state 2" || c.calls[2] == "state 2";
        EXPECT_EQ(v.model.FitAfterResize(), maximised);
        if (!maximised) {
            EXPECT_EQ(v.pict.ZoomFactor(), 1.0f);
        }
        // Fitting waits for the first Resize after the display. That Resize uses the request up,
        // and just the maximised cases end in fit mode 1.
        v.model.Resize(11000, 8000, 30, 315, false);
        EXPECT_FALSE(v.model.FitAfterResize());
        EXPECT_EQ(v.pict.FitMode(), maximised ? 1 : 0) << c.w;
    }
    // No picture: no zoom controls and no saving.
    Viewer none;
    none.model.DisplayPicture(nullptr, u"Empty", 0, true);
    EXPECT_FALSE(none.model.ZoomControlsVisible());
    EXPECT_FALSE(none.model.SaveVisible());
    EXPECT_FALSE(none.pict.EnableSave());
}

TEST(PictureViewerModel, ZoomListFollowsTheControl) {
    Viewer v;
    v.model.DisplayPicture(PicturePx(300, 300), u"Cap", 0, false);
    // 33% is not among the fixed entries, so it is inserted in order of size, with -1 as its data.
    // When 60% comes next it takes over the role of the extra entry, and the list stays at eight.
    v.model.Zoomed(0.333f, 0);
    EXPECT_EQ(v.Texts(), (std::vector<std::u16string>{u"Fit", u"Width", u"33%", u"50%", u"70%", u"80%",
                                                      u"90%", u"100%"}));
    EXPECT_EQ(v.model.ZoomList()[2].data, -1);
    EXPECT_EQ(v.model.ZoomIndex(), 2);
    v.model.Zoomed(0.6f, 0);
    EXPECT_EQ(v.Texts(), (std::vector<std::u16string>{u"Fit", u"Width", u"50%", u"60%", u"70%", u"80%",
                                                      u"90%", u"100%"}));
    EXPECT_EQ(v.model.ZoomIndex(), 3);
    // 70% is a fixed entry, so it is merely selected. Its index is 4 because the extra 60% is
    // still in the list before it.
    v.model.Zoomed(0.7f, 0);
    EXPECT_EQ(v.model.ZoomList().size(), 8u);
    EXPECT_EQ(v.model.ZoomIndex(), 4);
    // The second argument is the fit mode. Modes 1 and 2 show their names although the factor is
    // still 0.7.
    v.model.Zoomed(0.7f, 1);
    EXPECT_EQ(v.model.ZoomText(), u"Fit");
    v.model.Zoomed(0.7f, 2);
    EXPECT_EQ(v.model.ZoomText(), u"Width");
    // 150% is larger than each entry, so its place is the end: index 8 in a list of eight.
    EXPECT_EQ(PictureViewerModel::FindZoomAddPosition(v.model.ZoomList(), u"150%"), 8);

    // The buttons: enabled where the control can zoom that way, or checked.
    struct Case {
        // The rows "1" and "width" enable the same buttons and differ in which one is checked.
        // After a single step out none is checked.
        const char* action;
        bool in, out, one, oneChecked, width, widthChecked, fit, fitChecked;
    } cases[] = {
        {"1", false, true, true, true, true, false, true, false},
        {"fit", true, true, true, false, true, false, true, true},
        {"width", false, true, true, false, true, true, true, false},
        {"out", true, true, true, false, true, false, true, false},
    };
    // The cases share one viewer, so each starts from the state the one before it left.
    for (const Case& c : cases) {
        const std::string a = c.action;
        if (a == "1") v.model.Zoom1();
        if (a == "fit") v.model.ZoomFit();
        if (a == "width") v.model.ZoomWidth();
        if (a == "out") {
            // The case before leaves the width mode on. Going back to 100% first gives the step
            // out a known start.
            v.model.Zoom1();
            v.model.ZoomOut();
        }
        EXPECT_EQ(v.model.ZoomInButton().enabled, c.in) << a;
        EXPECT_EQ(v.model.ZoomOutButton().enabled, c.out) << a;
        EXPECT_EQ(v.model.Zoom1Button().enabled, c.one) << a;
        EXPECT_EQ(v.model.Zoom1Button().checked, c.oneChecked) << a;
        EXPECT_EQ(v.model.ZoomWidthButton().enabled, c.width) << a;
        EXPECT_EQ(v.model.ZoomWidthButton().checked, c.widthChecked) << a;
        EXPECT_EQ(v.model.ZoomFitButton().enabled, c.fit) << a;
        EXPECT_EQ(v.model.ZoomFitButton().checked, c.fitChecked) << a;
    }
}

TEST(PictureViewerModel, TypingAndKeys) {
    Viewer v;
    v.model.DisplayPicture(PicturePx(600, 400), u"Cap", 0, false);
    struct Case {
        std::u16string text;
        // -1 marks a text that names a mode; its factor is not checked, just the entry shown.
        float factor;
        std::u16string shown;
    } typed[] = {{u"150", 1.0f, u"100%"}, {u"1e50", 1.0f, u"100%"}, {u"1e400", 1.0f, u"100%"},
                 {u"60 %", 0.6f, u"60%"}, {u"abc", 0.01f, u"1%"},   {u"WIDTH", -1, u"Width"}};
    // Out of range input is limited, not refused. 150, and numbers too large for a float (1e50) or
    // a double (1e400), give 100%; "abc", which holds no number, gives the least zoom of 1%. Each
    // round starts at 0.5, so a text without effect would be noticed.
    for (const Case& c : typed) {
        v.pict.ZoomFactor(0.5f);
        // ComboChange hands over the typed text and Enter applies it. The 0 that comes back means
        // the key is used up.
        v.model.ComboChange(c.text);
        EXPECT_EQ(v.model.ComboKeyPress(ViewerKey::Enter, 0, 0), 0);
        if (c.factor > 0) {
            EXPECT_FLOAT_EQ(v.pict.ZoomFactor(), c.factor) << ToUtf8(c.text);
        }
        EXPECT_EQ(v.model.ZoomText(), c.shown) << ToUtf8(c.text);
    }
    EXPECT_EQ(v.model.ZoomIndex(), 1);
    // Characters: digits, % and Backspace pass; letters only f and w over the whole text.
    EXPECT_EQ(v.model.ComboKeyPress(u'x', 0, 5), 0);
    EXPECT_EQ(v.model.ComboKeyPress(u'7', 1, 0), u'7');
    EXPECT_EQ(v.model.ComboKeyPress(u'%', 1, 0), u'%');
    EXPECT_EQ(v.model.ComboKeyPress(ViewerKey::Back, 1, 0), ViewerKey::Back);
    // The two numbers are the start and length of the selection. (1, 2) covers part of the five
    // characters of "Width", so "f" is refused; (0, 5) covers them all and lets it through.
    EXPECT_EQ(v.model.ComboKeyPress(u'f', 1, 2), 0);
    EXPECT_EQ(v.model.ComboKeyPress(u'f', 0, 5), u'f');
    v.model.ComboChange(u"f");
    EXPECT_EQ(v.pict.FitMode(), 1);
    EXPECT_EQ(v.model.ZoomText(), u"Fit");
    v.model.ComboChange(u"w");
    EXPECT_EQ(v.pict.FitMode(), 2);
    // The last entry is 100%. Choosing it has to end the width mode as well as set the factor.
    v.model.ComboClick(static_cast<int32_t>(v.model.ZoomList().size()) - 1);
    EXPECT_EQ(v.pict.FitMode(), 0);
    EXPECT_EQ(v.pict.ZoomFactor(), 1.0f);

    // Window keys: Ctrl+S without saving passes untouched; Ctrl+P previews; Esc closes; F4 drops the
    // list only away from the box.
    int16_t key = 'S';
    // The key is passed by reference and comes back as 0 when it was used; 2 stands for Ctrl. The
    // picture was displayed with saving off, so the "S" is left as it is.
    v.model.FormKeyDown(key, 2);
    EXPECT_EQ(key, 'S');
    EXPECT_EQ(v.site.saves, 0);
    key = 'P';
    v.model.FormKeyDown(key, 2);
    EXPECT_EQ(key, 0);
    // The comparison stops after the "v", so the version number can change without touching this
    // test.
    EXPECT_EQ(v.site.previewTitle.substr(0, 10), u"Codrovan v");
    key = ViewerKey::F4;
    v.model.FormKeyDown(key, 0);
    EXPECT_EQ(key, ViewerKey::F4);
    // F10 with the shift value 4 maximises the window. The picture of 600 x 400 fitted without
    // that, so the "state 2" found below, just before "close", comes from this key.
    key = ViewerKey::F10;
    v.model.FormKeyDown(key, 4);
    EXPECT_EQ(key, 0);
    key = ViewerKey::Escape;
    v.model.FormKeyDown(key, 0);
    EXPECT_EQ(v.site.calls.back(), "close");
    EXPECT_EQ(v.site.calls[v.site.calls.size() - 2], "state 2");
    // Too small a window leaves the control no height, never a negative one.
    v.model.Resize(200, 100, 30, 315, false);
    // The control would begin at 390 in a window 100 high, which leaves less than nothing, so the
    // height is held at 0. The width is 200 - 2 x 30 = 140.
    EXPECT_EQ(v.model.PictHeight(), 0);
    EXPECT_EQ(v.model.PictWidth(), 140);
    EXPECT_EQ(v.model.PictTop(), 390);
}

TEST(PictureViewerModel, FilesThatCannotBeShownAndCopiesSaved) {
    const std::string folder = testing::TestTempFolder();
    std::ofstream(folder + "/picture.bmp") << "This is no picture.\r\n";
    const std::vector<uint8_t> png = PngBytes(220, 120);
    std::ofstream(folder + "/p.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());
    const struct {
        std::string file;
        std::u16string text;
    } bad[] = {{"/picture.bmp", u"Invalid picture"}, {"/missing.gif", u"File not found"}};
    for (const auto& c : bad) {
        Viewer v;
        const std::u16string path = FromUtf8(folder + c.file);
        v.model.DisplayFilename(path, u"Cap", 1, true, u"");
        // A failed load ends before the window is touched. The warning gives the reason and the
        // path, and not even the placement is restored.
        EXPECT_EQ(v.site.warned, c.text + u"\r\n" + path);
        EXPECT_EQ(v.site.warnTitle, u"Cannot display picture");
        EXPECT_TRUE(v.site.calls.empty());
    }
    // With no extension given, the copy takes that of the file, "png". A given one is passed on as
    // it is, even "dib" for a PNG file.
    for (const std::u16string ext : {u"", u"dib"}) {
        Viewer v;
        const std::u16string path = FromUtf8(folder + "/p.png");
        v.model.DisplayFilename(path, u"Cap", 1, true, ext);
        EXPECT_EQ(v.site.calls.back(), "show modal");
        int16_t key = 'S';
        v.model.FormKeyDown(key, 2);
        EXPECT_EQ(key, 0);
        // A picture shown by file name is saved as a copy of that file, so the site is given the
        // path and not the picture.
        EXPECT_EQ(v.site.copied, path);
        EXPECT_EQ(v.site.copyExtension, ext.empty() ? u"png" : ext);
    }
    // An empty picture (no handle) shows nothing and says nothing.
    for (StdPicture empty : {StdPicture(), StdPicture(Picture::OfType(PictureType::Bitmap, 100, 100))}) {
        Viewer v;
        // With the loader replaced, "/x.bmp" need not exist. The results tried are null and a
        // picture object without a handle; neither may be taken for a failed load, which would
        // warn.
        v.site.fakeLoad = true;
        v.site.loadResult = empty;
        v.model.DisplayFilename(u"/x.bmp", u"Cap", 1, true, u"");
        EXPECT_TRUE(v.site.calls.empty());
        EXPECT_TRUE(v.site.warned.empty());
    }
    // A picture handed over is saved by the picture saver.
    Viewer v;
    v.model.DisplayPicture(PicturePx(300, 300), u"Cap", 0, true);
    v.model.Save();
    EXPECT_EQ(v.site.saves, 1);
}

// Takes the place of the viewer that ViewDiagram opens and keeps what it is handed. The start
// values of modal and save differ from the values expected later, so a call that did not come
// cannot pass for a right one. DisplayFilename does nothing because a rendered diagram arrives as
// a picture.
struct RecordingOpener final : PictureViewerOpener {
    StdPicture picture;
    std::u16string caption;
    int modal = -1;
    bool save = true;
    int pointer = 0;
    void DisplayPicture(const StdPicture& p, std::u16string_view c, int m, bool s) override {
        picture = p;
        caption = c;
        modal = m;
        save = s;
    }
    void DisplayFilename(std::u16string_view, std::u16string_view, bool, bool, std::u16string_view) override {
    }
    void RestoreMousePointer() override { ++pointer; }
};

// A file that cannot be read gives an empty string, so the caller has to check for that.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(PictureViewerModel, ViewDiagramShowsTheRenderedDiagramInAViewerAndItsPreview) {
    testing_qt::App();
    const std::string dot = ReadFile(std::string(CODROVAN_FIXTURES) + "/golden/Calls/0.dot");
    ASSERT_FALSE(dot.empty());
    std::vector<uint8_t> png;
    ASSERT_TRUE(GraphvizRenderer::Create()->Render(dot, "png", png));
    // A PNG starts with 8 bytes of signature, then 4 of length and 4 of type for the header chunk,
    // so the width lies at byte 16 and the height at byte 20, highest byte first. The bytes 0, 0,
    // 1, 44 mean 256 + 44 = 300.
    const int pngWidth = (png[16] << 24) | (png[17] << 16) | (png[18] << 8) | png[19];
    const int pngHeight = (png[20] << 24) | (png[21] << 16) | (png[22] << 8) | png[23];

    // No opener is installed yet, and showing a diagram without one is an internal fault, not a
    // silent return.
    EXPECT_THROW(DotOutput::ViewDiagram(FromUtf8(dot), u"x"), InternalFault);
    RecordingOpener opener;
    {
        TestHost::Use<PictureViewerOpener> use(TestHost::Instance().pictureViewers_, opener);
        DotOutput::ViewDiagram(FromUtf8(dot), u"Enterprise Diagrams - File dependencies");
    }
    ASSERT_TRUE(opener.picture);
    EXPECT_EQ(opener.caption, u"Enterprise Diagrams - File dependencies");
    EXPECT_EQ(opener.modal, 0);
    EXPECT_FALSE(opener.save);
    // The mouse pointer is restored once for the one diagram shown.
    EXPECT_EQ(opener.pointer, 1);
    ASSERT_TRUE(opener.picture->Bitmap());
    EXPECT_EQ(opener.picture->Bitmap()->Width(), pngWidth);
    EXPECT_EQ(opener.picture->Bitmap()->Height(), pngHeight);

    // Keeps the printers of the machine out of the preview.
    NoPrinterSystem noPrinter;
    ScopedPrinterSystem installed(noPrinter);
    // The window: its print preview asks it for the image and gets that picture and the caption.
    PictureViewer viewer;
    // 100000 twips are about 6666 pixels a side, which leaves even a large diagram room in a
    // window that is not maximised.
    viewer.SetWorkAreaOverride([](int32_t& l, int32_t& t, int32_t& w, int32_t& h) {
        l = t = 0;
        w = 100000;
        h = 100000;
    });
    viewer.DisplayPicture(opener.picture, opener.caption, 0, false);
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.windowTitle().toStdU16String(), u"Enterprise Diagrams - File dependencies");
    EXPECT_FALSE(viewer.SaveButton().isVisible());
    StdPicture asked;
    std::u16string title;
    bool ran = false;
    // The runner is given the preview window that the click creates, so the test can ask for the
    // image while that window exists.
    viewer.SetPreviewRunner([&](PreviewWindow& preview) {
        ran = true;
        EXPECT_TRUE(preview.Model().DisplayPicture());
        viewer.RequireImage(asked, title, 1);
    });
    viewer.PreviewButton().Click();
    EXPECT_TRUE(ran);
    EXPECT_EQ(asked, opener.picture);
    EXPECT_EQ(title, u"Enterprise Diagrams - File dependencies");
    viewer.close();
}

// Delivers the press straight to the widget, whether or not it has the focus, and returns when it
// has been handled. Line edits insert the text and not the key code, so a character key needs
// both.
void Key(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
}

TEST(PictureViewerWindow, WidgetsKeysLimitsAndPlacement) {
    testing_qt::App();
    const auto area = [](int32_t& l, int32_t& t, int32_t& w, int32_t& h) {
        l = 0;
        t = 0;
        // 1024 x 768 pixels in twips, 15360 x 11520.
        w = 15 * 1024;
        h = 15 * 768;
    };
    std::u16string warned;
    {
        PictureViewer bad;
        bad.SetWarning(
            [&](const std::u16string& text, const std::u16string& title) { warned = title + u"|" + text; });
        const std::string path = TestTempPath("picture.bmp");
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the viewer reads it.
        std::ofstream(path) << "text";
        bad.DisplayFilename(FromUtf8(path), u"Cap", 1, true);
        EXPECT_EQ(warned, u"Cannot display picture|Invalid picture\r\n" + FromUtf8(path));
        EXPECT_FALSE(bad.isVisible());
    }
    // Lives outside the block because the first viewer is gone when the second is compared with
    // it.
    CoordSave::Rect closedAt;
    {
        PictureViewer viewer;
        viewer.SetWorkAreaOverride(area);
        // The picture is shown with mode 1, which asks for a modal window. Without the modal loop
        // DisplayPicture returns and the test can go on.
        viewer.SetModalLoop(false);
        viewer.DisplayPicture(PicturePx(400, 300), u"Picture", 1, true);
        // Lets pending show and resize events arrive before the widgets are examined.
        QApplication::processEvents();
        ASSERT_TRUE(viewer.isVisible());
        EXPECT_TRUE(viewer.ZoomBox().isVisible());
        EXPECT_TRUE(viewer.SaveButton().isVisible());
        // Fit, Width, 50%, 70%, 80%, 90% and 100%, with no extra entry yet.
        EXPECT_EQ(viewer.ZoomBox().count(), 7);
        EXPECT_EQ(viewer.ZoomBox().currentText(), "100%");
        EXPECT_TRUE(viewer.Zoom1Button().Checked());
        // Typing "f" over the whole text fits at once; "x" is swallowed; "70" and Enter zoom.
        QLineEdit* edit = viewer.ZoomBox().lineEdit();
        edit->setFocus();
        edit->selectAll();
        Key(edit, Qt::Key_F, Qt::NoModifier, "f");
        EXPECT_EQ(viewer.Pict().View().FitMode(), 1);
        EXPECT_EQ(viewer.ZoomBox().currentText(), "Fit");
        EXPECT_TRUE(viewer.ZoomFitButton().Checked());
        // Selected again so that "7" replaces "Fit" instead of being added to it.
        edit->selectAll();
        Key(edit, Qt::Key_7, Qt::NoModifier, "7");
        Key(edit, Qt::Key_X, Qt::NoModifier, "x");
        Key(edit, Qt::Key_0, Qt::NoModifier, "0");
        EXPECT_EQ(edit->text(), "70");
        Key(edit, Qt::Key_Return, Qt::NoModifier, "\r");
        EXPECT_FLOAT_EQ(viewer.Pict().View().ZoomFactor(), 0.7f);
        // 70% is a fixed entry, after Fit, Width and 50%, so the list does not grow.
        EXPECT_EQ(viewer.ZoomBox().currentIndex(), 3);
        EXPECT_EQ(viewer.ZoomBox().count(), 7);
        // The window keeps its least size and the control its place under the toolbar.
        viewer.resize(10, 10);
        QApplication::processEvents();
        // The limit in twips, to the nearest whole pixel.
        EXPECT_GE(viewer.frameGeometry().width() * 15, 5000 - 7);
        // The least width, 5000 / 15 = 333.3, comes to 333 pixels or 4995 twips, which the
        // allowance of 7 covers. The least height of 3000 is 200 pixels exactly.
        EXPECT_GE(viewer.frameGeometry().height() * 15, 3000 - 7);
        EXPECT_GE(viewer.Pict().height(), 0);
        EXPECT_GT(viewer.Pict().y(), viewer.ZoomBox().geometry().bottom());
        viewer.resize(700, 500);
        viewer.move(40, 30);
        QApplication::processEvents();
        // The press goes to the picture control, so the window has to answer keys aimed at its
        // children too. Closing is what stores the placement read next.
        Key(&viewer.Pict(), Qt::Key_Escape);
        EXPECT_FALSE(viewer.isVisible());
        closedAt = {CoordSave::ReadPlacementValue(u"PictureViewer.Left", -1),
                    CoordSave::ReadPlacementValue(u"PictureViewer.Top", -1),
                    CoordSave::ReadPlacementValue(u"PictureViewer.Right", -1),
                    CoordSave::ReadPlacementValue(u"PictureViewer.Bottom", -1)};
        EXPECT_NE(CoordSave::ReadPlacementValue(u"PictureViewer.WindowState", -1), -1);
        EXPECT_NE(closedAt.Right, -1);
    }
    // A small picture: no zoom controls; the next viewer starts where the last one was saved.
    PictureViewer next;
    next.SetWorkAreaOverride(area);
    next.RestorePlacement();
    // Right names the last column inside the window, hence the + 1: edges at 40 and 739 make a
    // width of 700.
    EXPECT_EQ(next.width(), closedAt.Right - closedAt.Left + 1);
    next.DisplayPicture(PicturePx(150, 150), u"Small", 0, false);
    EXPECT_FALSE(next.ZoomBox().isVisible());
    EXPECT_FALSE(next.ZoomInButton().isVisible());
    EXPECT_FALSE(next.SaveButton().isVisible());
    // Leaves an image of the window to look at; the test does not check it.
    next.grab().save(QString::fromStdString(TestTempPath("viewer.png")));
    next.close();
}

}  // namespace
}  // namespace codrovan
