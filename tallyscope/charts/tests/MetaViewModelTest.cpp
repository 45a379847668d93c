// The chart view control and the chart viewer window without windows: menus, commands, save
// filters, sizes, zoom and keys, on a surface that records its calls.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "tallyscope/charts/MetaFormModel.h"
#include "tallyscope/charts/MetaViewModel.h"
#include "testsupport/FakePrinterSystem.h"
#include "testsupport/RecordingDrawingSurface.h"
#include "testsupport/ScopedServices.h"
#include "testsupport/TestHost.h"
#include "toolkit/dialogs/FileDlg.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/PrintContext.h"

namespace codrovan {
namespace {

// Notes what the view model asks of its control. The size is 400 by 300 unless a test changes it,
// and the sizes and positions expected below follow from that.
class RecordingViewSite final : public MetaViewSite {
  public:
    double width = 400, height = 300;
    std::vector<std::vector<MetaViewMenuEntry>> menus;
    std::vector<std::pair<double, double>> menuAt;
    std::vector<DrawingSurface*> viewers;
    std::vector<std::u16string> changed;
    std::vector<std::u16string> gifs;
    MetaViewPointer pointer = MetaViewPointer::Default;
    // hourglass goes up and down and must end at 0; hourglassShown only goes up and tells how
    // often the pointer was set.
    int repaints = 0, hourglass = 0, hourglassShown = 0;

    double ScaleWidth() const override { return width; }
    double ScaleHeight() const override { return height; }
    void Repaint() override { ++repaints; }
    void SetPointer(MetaViewPointer p) override { pointer = p; }
    void ShowMenu(const std::vector<MetaViewMenuEntry>& entries, double x, double y) override {
        menus.push_back(entries);
        menuAt.emplace_back(x, y);
    }
    void OpenViewer(DrawingSurface& surface) override { viewers.push_back(&surface); }
    void PropertyChanged(const std::u16string& name) override { changed.push_back(name); }
    void ShowHourglass() override {
        ++hourglass;
        ++hourglassShown;
    }
    void RestoreMousePointer() override { --hourglass; }
    // Writes the size in hundreds into the text, so 400 by 300 ends in 4x3. One digit per number
    // holds only below 1000.
    bool SaveGIF(DrawingSurface&, const std::u16string& fileName, int32_t w, int32_t h) override {
        gifs.push_back(fileName + u" " + std::u16string(1, char16_t(u'0' + w / 100)) + u"x" +
                       std::u16string(1, char16_t(u'0' + h / 100)));
        return true;
    }
};

// The save dialog: records each call and gives the queued answers (none: cancelled).
class ScriptedFileDialog final : public FileDialogBackend {
  public:
    // Redirects the file dialogs to this object through use_, which is the last member and so is
    // built after the two containers and destroyed before them.
    ScriptedFileDialog() : use_(*this) {}
    std::vector<FileDialogCall> calls;
    std::deque<FileDialogOutcome> answers;
    ScriptedFileDialog& Answer(std::u16string path, int32_t filter) {
        answers.push_back({0, std::move(path), filter, 0});
        return *this;
    }
    FileDialogOutcome Show(const FileDialogCall& call) override {
        calls.push_back(call);
        // An empty path stands for Cancel, with the filter handed back as it came.
        if (answers.empty()) return {0, u"", call.filterIndex, call.flags};
        FileDialogOutcome o = answers.front();
        answers.pop_front();
        return o;
    }

  private:
    ScopedFileDialogs use_;
};

// No printer context: the surface is handed none and reports that itself.
class NoPrinterHook final : public CurrentPrinterSource {
  public:
    std::unique_ptr<PrintContext> NewContext() override { return nullptr; }

  private:
    TestHost::Use<CurrentPrinterSource> installed_{TestHost::Instance().currentPrinter_, *this};
};

struct ViewFixture {
    RecordingViewSite site;
    MetaViewModel view{site};
    RecordingDrawingSurface surface;
};

// Tries the right and left button, the menu key (93), a move and the commands with no picture set.
// None may open a menu, a viewer or a dialog, change the pointer or show the hourglass.
TEST(MetaViewModel, WithoutAPictureNothingHappens) {
    ViewFixture f;
    ScriptedFileDialog dialog;
    FakePrinterSystem printers;
    f.view.MouseDown(2, 10, 10);
    f.view.MouseDown(1, 10, 10);
    f.view.KeyDown(93);
    f.view.MouseMove();
    f.view.Save();
    f.view.PrintOut();
    f.view.CopyToClipboard(true);
    f.view.MenuCommand(MetaViewMenuItem::Zoom);
    EXPECT_TRUE(f.site.menus.empty());
    EXPECT_TRUE(f.site.viewers.empty());
    EXPECT_TRUE(dialog.calls.empty());
    EXPECT_TRUE(printers.Requests().empty());
    EXPECT_EQ(f.site.pointer, MetaViewPointer::Default);
    EXPECT_EQ(f.site.hourglassShown, 0);
}

TEST(MetaViewModel, CanZoomDecidesTheMenuThePointerTheClickAndTheCopySize) {
    ViewFixture f;
    f.view.Metafile(&f.surface);
    EXPECT_EQ(f.site.repaints, 1);
    EXPECT_EQ(f.view.Metafile(), &f.surface);
    // CanZoom starts as True, so both passes change it and each reports a change; the list changed
    // is left to collect over the loop for the check at the end.
    for (bool canZoom : {false, true}) {
        SCOPED_TRACE(canZoom);
        f.view.CanZoom(canZoom);
        f.site.menus.clear();
        f.site.viewers.clear();
        f.surface.calls.clear();
        f.view.MouseDown(2, 12, 34);
        f.view.KeyDown(93);
        // 93 is the menu key; 65 is the letter A, which must open nothing, so two menus are
        // expected.
        f.view.KeyDown(65);
        ASSERT_EQ(f.site.menus.size(), 2u);
        EXPECT_EQ(f.site.menuAt[0], std::make_pair(12.0, 34.0));
        // A menu from the keyboard has no mouse position and opens at the middle of the view.
        EXPECT_EQ(f.site.menuAt[1], std::make_pair(200.0, 150.0));
        const auto& menu = f.site.menus[0];
        ASSERT_EQ(menu.size(), 4u);
        const std::vector<std::u16string> captions = {u"&Zoom", u"&Copy", u"&Save as...", u"&Print..."};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(menu[i].caption, captions[i]);
            // The Zoom entry stays in the list and is only hidden, so the indexes of the others
            // don't move.
            EXPECT_EQ(menu[i].visible, i > 0 || canZoom);
            EXPECT_EQ(menu[i].isDefault, i == 0 && canZoom);
        }
        f.view.MouseMove();
        EXPECT_EQ(f.site.pointer, canZoom ? MetaViewPointer::Hand : MetaViewPointer::Default);
        f.view.MouseDown(1, 5, 5);
        f.view.MenuCommand(MetaViewMenuItem::Zoom);
        // With zoom, the click and the menu command each open a viewer.
        const std::vector<DrawingSurface*> opened =
            canZoom ? std::vector<DrawingSurface*>{&f.surface, &f.surface} : std::vector<DrawingSurface*>{};
        EXPECT_EQ(f.site.viewers, opened);
        // Copy: at the view's size without zoom, at the picture's own size (0 x 0) with it.
        f.view.MenuCommand(MetaViewMenuItem::Copy);
        const auto copies = f.surface.Of("CopyToClipboard");
        ASSERT_EQ(copies.size(), 1u);
        const std::vector<double> size =
            canZoom ? std::vector<double>{0, 0, 0} : std::vector<double>{0, 400, 300};
        EXPECT_EQ(copies[0].at, size);
    }
    EXPECT_EQ(f.site.changed, (std::vector<std::u16string>{u"CanZoom", u"CanZoom"}));
}

// Only values unlike the defaults, CanZoom True and Centered False, go into the bag, so an
// untouched view writes nothing. Reading the bag into a second view then checks the round trip.
TEST(MetaViewModel, ThePropertiesAreSavedWhenTheyDifferFromTheirDefaults) {
    ViewFixture f;
    EXPECT_TRUE(f.view.CanZoom());
    EXPECT_FALSE(f.view.Centered());
    PropertyBag bag;
    f.view.WriteProperties(bag);
    EXPECT_TRUE(bag.Names().empty());
    f.view.Centered(true);
    f.view.CanZoom(false);
    EXPECT_EQ(f.site.changed, (std::vector<std::u16string>{u"Centered", u"CanZoom"}));
    f.view.WriteProperties(bag);
    EXPECT_EQ(bag.Names(), (std::vector<std::u16string>{u"CanZoom", u"Centered"}));
    ViewFixture g;
    g.view.ReadProperties(bag);
    EXPECT_FALSE(g.view.CanZoom());
    EXPECT_TRUE(g.view.Centered());
}

TEST(MetaViewModel, PaintingPlaysThePictureAtTheTopLeftOrCentred) {
    ViewFixture f;
    f.view.Metafile(&f.surface);
    // Paint needs a device context, which the small bitmap lends. The size played is the view's
    // 400 by 300, not the bitmap's 10 by 10.
    Bitmap target;
    ASSERT_TRUE(target.Create(10, 10, 24));
    f.view.Paint(*target.hDC());
    f.view.Centered(true);
    f.view.Paint(*target.hDC());
    EXPECT_EQ(f.surface.Of("Play").at(0).at, (std::vector<double>{0, 0, 400, 300, 0}));
    EXPECT_EQ(f.surface.Of("PlayCentered").at(0).at, (std::vector<double>{0, 0, 400, 300}));
}

// The filter picks the writer, not the extension of the path: 1 goes to SavePlaceableWMF, 2 to
// SaveEMF, 3 to SaveBMP and 4 to the site's SaveGIF, although the last two paths both end in .png.
TEST(MetaViewModel, SavingFollowsTheChosenFilterAndKeepsIt) {
    ViewFixture f;
    f.view.Metafile(&f.surface);
    ScriptedFileDialog dialog;
    dialog.Answer(u"/tmp/a.wmf", 1)
        .Answer(u"/tmp/b.emf", 2)
        .Answer(u"/tmp/c.png", 3)
        .Answer(u"/tmp/d.png", 4);
    for (int i = 0; i < 5; ++i) f.view.Save();  // the fifth is cancelled
    ASSERT_EQ(dialog.calls.size(), 5u);
    for (size_t i = 0; i < dialog.calls.size(); ++i) {
        const FileDialogCall& call = dialog.calls[i];
        EXPECT_TRUE(call.isSave);
        EXPECT_EQ(call.flags, 34822u);
        EXPECT_EQ(call.defaultExtension, u"");
        EXPECT_EQ(call.title, u"");
        EXPECT_EQ(call.nameFilters.size(), 4u);
        // Each dialog opens on the type the one before chose.
        if (i > 0) {
            // Call i sees the answer to call i - 1: the second call (i = 1) opens on filter 1. The
            // first has no earlier answer, so its filter is not checked.
            EXPECT_EQ(call.filterIndex, int32_t(i)) << i;
        }
    }
    EXPECT_EQ(f.view.SaveFilterIndex(), 4);
    EXPECT_EQ(f.surface.Of("SavePlaceableWMF").at(0).text, u"/tmp/a.wmf");
    EXPECT_EQ(f.surface.Of("SavePlaceableWMF").at(0).at.at(0), 1.0);
    EXPECT_EQ(f.surface.Of("SaveEMF").at(0).text, u"/tmp/b.emf");
    ASSERT_EQ(f.surface.Of("SaveBMP").size(), 1u);
    EXPECT_EQ(f.surface.Of("SaveBMP")[0].text, u"/tmp/c.png");
    EXPECT_EQ(f.site.gifs, (std::vector<std::u16string>{u"/tmp/d.png 4x3"}));
    // Shown five times, so the cancelled save counts too, and each is taken back.
    EXPECT_EQ(f.site.hourglassShown, 5);
    EXPECT_EQ(f.site.hourglass, 0);
}

TEST(MetaViewModel, PrintingWaitsForThePrintDialog) {
    ViewFixture f;
    f.view.Metafile(&f.surface);
    FakePrinterSystem printers;
    NoPrinterHook hook;
    // The first request is cancelled and must not reach the surface; the second, from the menu, is
    // confirmed and prints once.
    printers.AnswerCancel().AnswerConfirm();
    f.view.PrintOut();
    EXPECT_TRUE(f.surface.Of("PrintOut").empty());
    f.view.MenuCommand(MetaViewMenuItem::Print);
    EXPECT_EQ(f.surface.Of("PrintOut").size(), 1u);
    EXPECT_EQ(printers.Requests().size(), 2u);
}

// ---- The viewer window ---------------------------------------------------------------------

// A window in twips, 15 to the pixel, without borders; resizes come back as Resize.
class RecordingFormSite final : public MetaFormSite {
  public:
    // Null until FormFixture sets it. From then on SetOuterSize calls Resize at once, even from
    // inside the model's own call, so Resize has to settle on a size or it would never end.
    MetaFormModel* model = nullptr;
    int32_t outerW = 7200, outerH = 5400;
    int32_t toolbarTop = 0, toolbarHeight = 330, viewLeft = 0;
    bool minimised = false, shown = false;
    int closes = 0;
    std::u16string caption = u"Picture viewer";
    std::vector<std::vector<int32_t>> toolbarMoves, viewMoves;

    int32_t OuterWidth() const override { return outerW; }
    int32_t OuterHeight() const override { return outerH; }
    void SetOuterSize(int32_t w, int32_t h) override {
        outerW = w;
        outerH = h;
        if (model) model->Resize();
    }
    int32_t InnerWidth() const override { return outerW; }
    int32_t InnerHeight() const override { return outerH; }
    bool Minimised() const override { return minimised; }
    int32_t ToolbarTop() const override { return toolbarTop; }
    int32_t ToolbarHeight() const override { return toolbarHeight; }
    int32_t ToolbarButtonHeight() const override { return 390; }
    void SetToolbarHeight(int32_t h) override { toolbarHeight = h; }
    void MoveToolbar(int32_t l, int32_t t, int32_t w) override { toolbarMoves.push_back({l, t, w}); }
    int32_t ViewLeft() const override { return viewLeft; }
    void MoveView(int32_t l, int32_t t, int32_t w, int32_t h) override { viewMoves.push_back({l, t, w, h}); }
    void SetCaption(const std::u16string& c) override { caption = c; }
    void ShowModeless() override { shown = true; }
    void Close() override { ++closes; }
};

// The form takes the site and the view, so both are declared before it. The model is linked before
// Load, so that a size set from there on comes back as Resize.
struct FormFixture {
    RecordingViewSite viewSite;
    MetaViewModel view{viewSite};
    RecordingFormSite site;
    MetaFormModel form{site, view};
    RecordingDrawingSurface surface;
    FormFixture() {
        site.model = &form;
        form.Load();
    }
};

TEST(MetaFormModel, LoadSwitchesZoomOffAndLaysTheWindowOut) {
    FormFixture f;
    EXPECT_FALSE(f.view.CanZoom());
    // Load raises the toolbar from 330 to the height of its buttons.
    EXPECT_EQ(f.site.toolbarHeight, 390);
    f.site.toolbarTop = 30;
    f.site.viewLeft = 60;
    f.form.Layout();
    EXPECT_EQ(f.site.toolbarMoves.back(), (std::vector<int32_t>{45, 30, 7200}));
    // Top 450 is the toolbar's top 30 + its height 390 + a gap of 30; width 7080 is 7200 less 60
    // on both sides; the height comes to 4920.
    EXPECT_EQ(f.site.viewMoves.back(), (std::vector<int32_t>{60, 450, 7080, 5400 - 450 - 30}));
    // A window lower than the band leaves the view no room, never a negative one.
    f.site.outerH = 300;
    f.site.minimised = true;
    f.form.Resize();
    EXPECT_EQ(f.site.outerH, 300);
    EXPECT_EQ(f.site.viewMoves.back()[3], 0);
    f.site.minimised = false;
    // No longer minimised, the window is raised to the least height of 2000.
    f.form.Resize();
    EXPECT_EQ(f.site.outerH, 2000);
    EXPECT_EQ(f.site.toolbarMoves.back(), (std::vector<int32_t>{45, 30, 7200}));
    const auto& buttons = MetaFormModel::Buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].key, u"Save");
    EXPECT_EQ(buttons[0].toolTip, u"Save as...  (Ctrl+S)");
    EXPECT_EQ(buttons[1].toolTip, u"Print... (Ctrl+P)");
    EXPECT_EQ(buttons[2].toolTip, u"Copy to Clipboard (Ctrl+C)");
    // Packs the three image numbers into one check: Save 3, Print 2, Copy 1.
    EXPECT_EQ(buttons[0].image * 100 + buttons[1].image * 10 + buttons[2].image, 321);
}

TEST(MetaFormModel, ZoomStepsResizeTheWindowByTenthsAndNeverToNothing) {
    FormFixture f;
    f.site.outerW = 10000;
    f.site.outerH = 8000;
    // Each step starts from the size already reached: 10000, 11000, 12100, 13310.
    for (int i = 0; i < 3; ++i) f.form.Mouse_Zoom(1);
    EXPECT_EQ(f.site.outerW, 13310);
    EXPECT_EQ(f.site.outerH, 10648);
    // The factor is 1 + step / 10. For -10 that is 0 and for -25 it is -1.5, so those steps leave
    // the size as it was, written here as 1.
    const std::vector<std::pair<int32_t, double>> steps = {{-1, 0.9}, {2, 1.2}, {-10, 1}, {-25, 1}};
    for (const auto& [step, factor] : steps) {
        f.site.outerW = 10000;
        f.site.outerH = 8000;
        f.form.Zoom(step);
        // Adding 0.5 rounds the expected size, since a floating-point product may lie just below
        // the whole number.
        EXPECT_EQ(f.site.outerW, int32_t(10000 * factor + 0.5)) << step;
        EXPECT_EQ(f.site.outerH, int32_t(8000 * factor + 0.5)) << step;
    }
}

TEST(MetaFormModel, DisplayKeysAndButtons) {
    FormFixture f;
    ScriptedFileDialog dialog;
    FakePrinterSystem printers;
    NoPrinterHook hook;
    // Without a picture: the design caption, Escape closes, Ctrl+P and Ctrl+S keep their character.
    f.form.Display(nullptr);
    EXPECT_EQ(f.site.caption, u"Picture viewer");
    EXPECT_TRUE(f.site.shown);
    // 16 and 19 are the characters of Ctrl+P and Ctrl+S; a key that is not used keeps its value.
    for (int16_t c : {16, 19}) {
        int16_t ascii = c;
        f.form.KeyPress(ascii);
        EXPECT_EQ(ascii, c);
    }
    f.form.KeyDown(67, 2);
    int16_t escape = 27;
    f.form.KeyPress(escape);
    EXPECT_EQ(escape, 0);
    EXPECT_EQ(f.site.closes, 1);
    EXPECT_TRUE(dialog.calls.empty());
    EXPECT_TRUE(printers.Requests().empty());
    // An empty title; the recording surface has no size, so the window keeps its own.
    f.form.Display(&f.surface);
    EXPECT_EQ(f.site.caption, u"Picture viewer");
    EXPECT_EQ(f.site.outerW, 7200);
    // Gives the surface a title, which Display then takes as the caption in place of the design
    // one.
    f.surface.Create(150, 112, false, u"App", u"Chart title", 2, nullptr);
    f.form.Display(&f.surface);
    EXPECT_EQ(f.site.caption, u"Chart title");
    // One cancel is for Ctrl+P and one for the Print button. The save dialog needs no answers, as
    // its empty queue cancels.
    printers.AnswerCancel().AnswerCancel();
    int16_t p = 16, s = 19;
    f.form.KeyPress(p);
    f.form.KeyPress(s);
    EXPECT_EQ(p + s, 0);
    f.form.KeyDown(67, 2);
    f.form.KeyDown(45, 2);
    f.form.KeyDown(67, 0);
    f.form.ButtonClick(u"Copy");
    f.form.ButtonClick(u"Save");
    f.form.ButtonClick(u"Print");
    // Ctrl+C, Ctrl+Insert (45) and the Copy button make three; 67 without the Ctrl bit 2 copies
    // nothing.
    EXPECT_EQ(f.surface.Of("CopyToClipboard").size(), 3u);
    // The size is the view's, since Load turned zoom off.
    EXPECT_EQ(f.surface.Of("CopyToClipboard")[0].at, (std::vector<double>{0, 400, 300}));
    EXPECT_EQ(dialog.calls.size(), 2u);
    EXPECT_EQ(printers.Requests().size(), 2u);
    // A click in the viewer's picture opens no further viewer.
    f.view.MouseDown(1, 10, 10);
    EXPECT_TRUE(f.viewSite.viewers.empty());
}

}  // namespace
}  // namespace codrovan
