#include "windows/codeview/ui/CodeViewWidget.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "devices/formats/RTF.h"
#include "devices/formats/SaveFileModule.h"
#include "devices/formats/Viewer.h"
#include "driver/AnalysisSetup.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ChooseFilesHelper.h"
#include "phase1/text/VBParse.h"
#include "phase2/resolution/Phase2Services.h"
#include "platform/Clipboard.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/dialogs/ProjectDialogs.h"
#include "toolkit/logic/FontLogic.h"
#include "toolkit/widgets/Cursor.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/KeyMap.h"
#include "toolkit/widgets/Resources.h"
#include "toolkit/widgets/ScrollBarLib.h"
#include "toolkit/widgets/VISUALFX.h"
#include "toolkit/widgets/WheelMouse.h"
#include "vbruntime/Colors.h"
#include "vbruntime/ExtFilesave.h"
#include "vbruntime/Filename.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/ShellAPI.h"
#include "windows/codeview/CodeViewEvents.h"
#include "windows/codeview/PrintCode.h"
#include "windows/codeview/WebLink.h"
#include "windows/codeview/ui/PrintCodeDlg.h"

namespace codrovan {

namespace {

constexpr int kTwips = PictureBox::kTwipsPerPixel;
constexpr int kNoVerticalBarBelowTwips = 5000;
constexpr int kSmallBarsBelowTwips = 1500;
constexpr int kSmallBarPixels = 11;
constexpr int kWideMarginFromPixels = 500;
// Column 1 starts this far right of the code picture's left edge.
constexpr double kTextLeft = 30;
constexpr uint32_t kRulerColor = 0xC0C0C0;
constexpr int kMarginStripPixels = 5;
constexpr int kNumberRightPixels = 7;

// Windows system colour indices.
constexpr int kColorWindow = 5, kColorHighlight = 13, kColorButtonFace = 15, kColorButtonShadow = 16,
              k3DLight = 22;

uint32_t System(int index) {
    return static_cast<uint32_t>(
        Colors::SysColorToRGB(static_cast<int32_t>(Colors::kSystemColorBase) + index));
}

QColor FromBGR(uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// The description of the error being handled; a fault of the program is recorded as an internal
// error of where and described as "Internal error". Painting and copying go on (they must not throw).
std::u16string CurrentDescription(std::string_view where) {
    return FromUtf8(InternalError::TranslateAndLog(where).Description);
}

// The margin as the problem marks draw on it, in pixels.
class MarginPainter final : public ProblemMarginPainter {
  public:
    MarginPainter(PictureBox& box, int rowHeight, const ProblemImageList& images)
        : box_(box), rowHeight_(rowHeight), images_(images) {}
    double LineHeight() const override { return rowHeight_; }
    double IconHeight() const override { return images_.Size; }
    void DrawImage(int32_t image, int32_t x, int32_t y) override {
        if (image >= 1 && image <= 4) box_.DrawPixmap(x, y, images_.Images[static_cast<size_t>(image - 1)]);
    }

  private:
    PictureBox& box_;
    int rowHeight_;
    const ProblemImageList& images_;
};

}  // namespace

CodeViewWidget::CodeViewWidget(QWidget* parent) : QWidget(parent) {
    CodeViewModel::Host host;
    host.VisibleRows = [this] { return GetVisibleRowCount(); };
    host.PaintFirstScreen = [this] {
        // The formatter reports its first screen from inside the build, which holds Busy.
        model_->SetBusy(false);
        PaintCode();
        repaint();
        model_->SetBusy(true);
    };
    host.ShowError = [](std::u16string_view text) {
        TheHost().Prompts().MsgBox(std::u16string(text), MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                   std::u16string(ProgramInfo::kTitle));
    };
    host.FileSelected = [this](int32_t nr) {
        interaction_->GeneralUpdate();
        if (events_) events_->FileSelected(nr);
    };
    host.ModuleSelected = [this](int32_t nr) {
        if (events_) events_->ModuleSelected(nr);
    };
    host.ProcedureSelected = [this](int32_t nr) {
        if (events_) events_->ProcedureSelected(nr);
    };
    model_ = std::make_unique<CodeViewModel>(CodeViewModel::OptionsLinkFormat(), host);
    interaction_ = std::make_unique<CodeViewInteraction>(*model_, static_cast<CodeViewSurface&>(*this),
                                                         CodeViewModel::Options());
    mouse_.SetEvents(this);
    WheelMouse::Init(mouse_, this, this);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    code_.SetScrollSource([this] { return model_->VScrollValue(); });
    vScroll_ = new QScrollBar(Qt::Vertical, this);
    hScroll_ = new QScrollBar(Qt::Horizontal, this);
    hScroll_->setPageStep(16);
    vScroll_->setPageStep(10);
    vScroll_->hide();
    hScroll_->hide();
    ApplyCodeFont(code_);
    ApplyCodeFont(margin_);
    connect(vScroll_, &QScrollBar::valueChanged, this, [this](int v) {
        if (syncing_) return;
        model_->SetVScrollValue(v);
        PaintCode();
    });
    connect(hScroll_, &QScrollBar::valueChanged, this, [this](int v) {
        if (syncing_) return;
        model_->SetHScrollValue(v);
        PaintCode();
    });
    // The help page: a label and five links to the help file.
    helpLabel_ = new QLabel(QStringLiteral("A few useful links to the help file."), this);
    for (const char* text : {"Help contents", "Introduction", "Tour", "Main window", "Can't view help?"}) {
        auto* link = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(QString::fromLatin1(text)), this);
        const auto index = static_cast<int32_t>(helpLinks_.size());
        connect(link, &QLabel::linkActivated, this, [this, index] { ClickHelpLink(index); });
        helpLinks_.push_back(link);
    }
    // The control starts on the help page, laid out: its labels are children shown with the view,
    // at its top left corner one over the other until placed.
    code_.SetBackColor(0xFFFFFF);
    Resize();
    PlaceHelpPage();
}

CodeViewWidget::~CodeViewWidget() {
    WheelMouse::Terminate(mouse_);
}

void CodeViewWidget::SetEvents(CodeViewEvents* events) {
    events_ = events;
    interaction_->SetEvents(events);
}

QFont CodeViewWidget::GetCodeFont() const {
    QFont font;
    FontSettings::Apply(0, font, 0);
    if (model_ && model_->IsHexView()) {
        // A hex dump needs columns that line up.
        const QString local = QString::fromStdU16String(DazavazMainModule::LoadLocalResString(202));
        if (!QFontInfo(font).fixedPitch() ||
            (!local.isEmpty() && font.family().compare(local, Qt::CaseInsensitive) == 0))
            font.setFamily(QStringLiteral("Courier New"));
    }
    return font;
}

void CodeViewWidget::ApplyCodeFont(PictureBox& box) const {
    box.SetFont(GetCodeFont());
}

uint32_t CodeViewWidget::BackgroundColor() const {
    return CodeViewModel::BackgroundColor();
}

uint32_t CodeViewWidget::MarginShadeColor() const {
    const int32_t c = Colors::BlendColorsWeighted(static_cast<int32_t>(System(k3DLight)), 1,
                                                  static_cast<int32_t>(BackgroundColor()), 3);
    return Colors::NearestColor(c) == c ? static_cast<uint32_t>(c) : System(kColorWindow);
}

void CodeViewWidget::SetCurrentView(int32_t value, int32_t viewType, std::u16string_view highlight,
                                    int32_t lineNr, int32_t numLinesToSelect, bool highlightMargin) {
    const int64_t builds = model_->Builds();
    model_->SetCurrentView(value, viewType, highlight, lineNr, numLinesToSelect, highlightMargin);
    if (model_->Builds() != builds) interaction_->GeneralUpdate();
    if (model_->SelectedRowCount() > 0) {
        const int32_t first = model_->SelectedFirstRow();
        interaction_->SelectRows(first, first + model_->SelectedRowCount() - 1);
    }
    if (model_->Builds() != builds) {
        // A rebuilt view may have a new font (hex dumps), row count and longest row.
        ApplyCodeFont(code_);
        ApplyCodeFont(margin_);
        PaintHyperMargin();
    }
    LayoutScrollBars();
    PaintCode();
}

int32_t CodeViewWidget::GetVisibleRowCount() const {
    PictureBox& box = const_cast<PictureBox&>(code_);
    const auto rowH = static_cast<int64_t>(std::nearbyint(box.TextHeight(u"W")));
    if (rowH <= 0) return 0;
    return static_cast<int32_t>(static_cast<int64_t>(std::nearbyint(code_.ScaleHeight())) / rowH);
}

void CodeViewWidget::SetMode(int32_t mode) {
    if (mode != mode_) {
        mode_ = mode;
        // The help page's links and label are those of the commands Part; the page itself is the
        // white code picture without scroll bars.
        if (mode == 0) code_.SetBackColor(0xFFFFFF);
        Resize();
        PaintHyperMargin();
    }
    inCodeMode_ = mode == 1;
    PlaceHelpPage();
}

void CodeViewWidget::PlaceHelpPage() {
    if (!helpLabel_) return;
    int y = 16;
    helpLabel_->setVisible(mode_ == 0);
    helpLabel_->move(marginWidth_ + 12, y);
    for (QLabel* link : helpLinks_) {
        y += 22;
        link->setVisible(mode_ == 0);
        link->move(marginWidth_ + 24, y);
    }
}

void CodeViewWidget::Resize() {
    const int W = width(), H = height();
    // 1. Bar thickness: a low control gets thin bars.
    if (H * kTwips >= kSmallBarsBelowTwips) {
        ScrollBarLib::SizeVScrollBar(*vScroll_);
        ScrollBarLib::SizeHScrollBar(*hScroll_);
    } else {
        const int thin = std::min(kSmallBarPixels, ScrollBarLib::SystemThickness());
        vScroll_->resize(thin, vScroll_->height());
        hScroll_->resize(hScroll_->width(), thin);
    }
    // 2. One pixel of frame on every side.
    const int tx = 1, ty = 1;
    if (H - hScroll_->height() <= 0) {
        picturesVisible_ = false;
    } else {
        // 3. The margin: room for the icons, and for line numbers when they are on.
        ApplyCodeFont(margin_);
        const int rowPixels = static_cast<int>(std::nearbyint(margin_.TextHeight(u"W") / kTwips));
        const int iconColumnWidth = Resources::GetProblemImages(rowPixels - 4).Size + 3;
        const double icons = static_cast<double>(kTwips) * (iconColumnWidth + 10);
        double widthTwips = icons;
        if (CodeViewModel::LineNumbers()) {
            const double five = margin_.TextWidth(u"00000"), three = margin_.TextWidth(u"000");
            widthTwips = W >= kWideMarginFromPixels ? five + icons : std::max(five, three + icons);
        }
        marginWidth_ = static_cast<int>(std::nearbyint(widthTwips / kTwips));
        marginRect_ = QRect(0, ty, marginWidth_, std::max(0, H - 2 * ty));
        // 4. The code picture.
        const int codeHeight = mode_ == 1 ? H - hScroll_->height() - 2 * ty : H - 2 * ty;
        codeRect_ = QRect(marginWidth_, ty, std::max(0, W - marginWidth_ - tx), std::max(0, codeHeight));
        margin_.Resize(marginRect_.width(), marginRect_.height());
        code_.Resize(codeRect_.width(), codeRect_.height());
        picturesVisible_ = true;
    }
    // 6.
    LayoutScrollBars();
    const int32_t rows = GetVisibleRowCount();
    syncing_ = true;
    vScroll_->setPageStep(rows < 2 ? 1 : rows - 1);
    syncing_ = false;
    PaintHyperMargin();
    PaintCode();
}

void CodeViewWidget::LayoutScrollBars() {
    if (mode_ == 0) {
        vScroll_->hide();
        hScroll_->hide();
        return;
    }
    SyncScrollBars();
    const int32_t n = model_->CountLinesToShow(), rows = GetVisibleRowCount();
    ApplyCodeFont(code_);
    const int W = width(), H = height(), tx = 1, ty = 1;
    const bool showV = W * kTwips >= kNoVerticalBarBelowTwips && n > rows;
    if (showV) {
        const int vw = vScroll_->width();
        vScroll_->setGeometry(codeRect_.x() + codeRect_.width() - vw, codeRect_.y(), vw, codeRect_.height());
        vScroll_->raise();
        vScroll_->show();
    } else {
        vScroll_->hide();
    }
    const int hh = hScroll_->height();
    if (hh != 0) {
        const int left = tx;
        const int barWidth = showV ? vScroll_->x() - left : W - 2 * left;
        hScroll_->setGeometry(left, H - hh - ty, std::max(0, barWidth), hh);
        hScroll_->raise();
        hScroll_->show();
    } else {
        hScroll_->hide();
    }
}

void CodeViewWidget::SyncScrollBars() {
    syncing_ = true;
    vScroll_->setRange(0, model_->VScrollMax());
    vScroll_->setValue(model_->VScrollValue());
    hScroll_->setRange(0, model_->HScrollMax());
    hScroll_->setValue(model_->HScrollValue());
    syncing_ = false;
}

void CodeViewWidget::UpdateFonts() {
    ApplyCodeFont(margin_);
    Resize();
    LayoutScrollBars();
    UpdateHypertext(false);
}

void CodeViewWidget::UpdateHypertext(bool forceAnalyze) {
    if (forceAnalyze) {
        model_->ApplyOptionsLinkFormat();
        model_->BuildView(0);
        LayoutScrollBars();
    }
    if (picturesVisible_) {
        PaintCode();
        PaintHyperMargin();
    }
}

void CodeViewWidget::ClearToInitState() {
    interaction_->ClearSelection();
    model_->ClearView();
    PaintHyperMargin();
    code_.Cls();
    SetMode(0);
    update();
}

void CodeViewWidget::PaintLineLimit(double spaceW) {
    const int32_t limit = Problems::Current().GetLineTooLongLimit();
    if (limit == 0) return;
    // A proportional font has no column width: its average character stands in.
    const double width = code_.FontIsFixed() ? spaceW : code_.AverageCharWidth();
    const double x = std::nearbyint(width * (limit - model_->HScrollValue()) + kTextLeft);
    const double cx = code_.CurrentX(), cy = code_.CurrentY();
    const uint32_t shade = MarginShadeColor();
    if (x < 1) {
        code_.Box(0, 0, code_.ScaleWidth(), code_.ScaleHeight(), shade, true);
    } else {
        code_.Box(x, 0, code_.ScaleWidth(), code_.ScaleHeight(), shade, true);
        code_.SetDrawStyle(PictureBox::DrawStyle::Dotted);
        code_.Line(x, 0, x, code_.ScaleHeight(), System(kColorButtonShadow));
        code_.SetDrawStyle(PictureBox::DrawStyle::Solid);
    }
    code_.SetCurrentX(cx);
    code_.SetCurrentY(cy);
}

void CodeViewWidget::PaintCode() {
    if (model_->Busy()) return;
    bool cleared = false;
    std::u16string error;
    try {
        if (model_->ViewFileNr() > 0) {
            SetMode(1);
            ApplyCodeFont(code_);
            const uint32_t back = BackgroundColor();
            if (code_.BackColor() != back) code_.SetBackColor(back);
            const uint32_t plain = model_->LinkFormat().Colors[0];
            code_.SetForeColor(plain);
            code_.SetUnderline(false);
            code_.SetStrikeThrough(false);
            code_.SetBold(false);
            code_.SetItalic(false);
            const double rowH = std::nearbyint(code_.TextHeight(u"W"));
            const double spaceW = code_.TextWidth(u" ");
            code_.SetCurrentX(kTextLeft);
            code_.SetCurrentY(0);
            const double x0 = kTextLeft - spaceW * model_->HScrollValue();
            if (model_->PendingScrollSet()) {
                model_->SetBusy(true);
                model_->TakePendingScroll();
                SyncScrollBars();
                model_->SetBusy(false);
            }
            const int32_t top = model_->VScrollValue();
            HypertextFX& links = model_->Links();
            // The store a rebuild made prints into this picture and reads its scroll position.
            links.Init(&code_, &code_);
            const int64_t readBefore = model_->RowsRead();
            lastPaintLinks_ = 0;
            // Every row whose top lies inside the picture.
            const int32_t fit = rowH >= 1 ? static_cast<int32_t>(code_.ScaleHeight() / rowH) + 1 : 1;
            std::vector<std::u16string_view> shown;
            model_->GetRows(top + 1, fit, shown);
            if (!shown.empty()) {
                code_.Cls();
                cleared = true;
                if (model_->ViewFileIsParsedCode()) PaintLineLimit(spaceW);
            }
            const CodeSelection selection = interaction_->OrderedSelection();
            // The first link of the top row by binary search: links are stored in row order.
            int32_t k = model_->FirstLinkOfRow(top + 1);
            for (size_t i = 0; i < shown.size(); ++i) {
                const int32_t r = top + 1 + static_cast<int32_t>(i);
                std::u16string_view row = shown[i];
                const bool italic = links.GetLineItalic(r), bold = links.GetLineBold(r);
                if (code_.Italic() != italic) code_.SetItalic(italic);
                if (code_.Bold() != bold) code_.SetBold(bold);
                if (r != top + 1 && links.GetLineRuler(r))
                    code_.Line(x0, code_.CurrentY(), width() * static_cast<double>(kTwips), code_.CurrentY(),
                               kRulerColor);
                code_.SetCurrentX(x0);
                size_t printed = 0;
                if (bold) {
                    // The indentation keeps the normal weight's space width.
                    const auto n = static_cast<size_t>(std::max(0, VBParse::CountLeadingBlanks(row)));
                    code_.SetCurrentX(code_.CurrentX() + spaceW * static_cast<double>(n));
                    printed = std::min(n, row.size());
                }
                for (; k < links.Hyperlinks; ++k) {
                    const int32_t linkRow = links.HyperlinkRow(k);
                    if (linkRow > r) break;
                    ++lastPaintLinks_;
                    if (linkRow < r) continue;
                    const auto col = static_cast<size_t>(std::max(1, links.HyperlinkCol(k)));
                    if (col > printed + 1) {
                        code_.PrintUnicode(row.substr(std::min(printed, row.size()), col - printed - 1));
                    }
                    printed = static_cast<size_t>(std::max(0, links.PrintHyperlink(k)));
                    code_.SetForeColor(plain);
                    if (code_.CurrentX() > code_.ScaleWidth()) {
                        ++k;
                        break;
                    }
                }
                if (code_.CurrentX() <= code_.ScaleWidth() && printed < row.size())
                    code_.PrintUnicode(row.substr(printed));
                code_.SetCurrentY(code_.CurrentY() + rowH);
                if (selection.On && r >= selection.First.Line && r <= selection.Last.Line)
                    PaintSelectionRow(r, selection, rowH, spaceW);
            }
            lastPaintRows_ = model_->RowsRead() - readBefore;
        }
    } catch (const std::exception&) {
        error = u"Error in PaintCode: " + CurrentDescription("CodeView.PaintCode");
    }
    try {
        if (!cleared) code_.Cls();
        PaintHyperMargin();
        code_.SetBold(false);
    } catch (const std::exception&) {
        const std::u16string description = CurrentDescription("CodeView.PaintMargin");
        if (error.empty()) error = u"Error in PaintCode: " + description;
    }
    paintError_ = error;
    if (!error.empty()) {
        code_.SetCurrentX(0);
        code_.SetCurrentY(0);
        try {
            code_.PrintUnicode(error);
        } catch (...) {
            // No kept image to print into: the window shows the text itself.
            InternalError::PassOverInHandler("CodeViewWidget.PaintCode");
        }
    } else {
        if (updateHistory_) updateHistory_(model_->VScrollValue());
        if (events_) events_->UpdateHistory(model_->VScrollValue());
    }
    update();
}

void CodeViewWidget::PaintHyperMargin() {
    ApplyCodeFont(margin_);
    margin_.SetDrawStyle(PictureBox::DrawStyle::Solid);
    if (!margin_.HasImage()) return;
    const double sw = margin_.ScaleWidth(), sh = margin_.ScaleHeight();
    const double strip = static_cast<double>(kMarginStripPixels) * kTwips;
    margin_.Box(0, 0, 0, sh, System(kColorButtonFace), true);
    margin_.Box(0, sh, sw - strip, 0, MarginShadeColor(), true);
    margin_.Box(margin_.CurrentX(), margin_.CurrentY(), sw, sh,
                mode_ == 1 ? BackgroundColor() : System(kColorWindow), true);
    margin_.Line(0, 0, 0, sh, System(kColorButtonShadow));
    margin_.SetDrawStyle(PictureBox::DrawStyle::Dotted);
    margin_.Line(sw - strip, 0, sw - strip, sh, System(kColorButtonShadow));
    margin_.SetDrawStyle(PictureBox::DrawStyle::Solid);
    if (mode_ == 1) {
        int32_t topLine = 0, lastLine = 0;
        code_.SetBold(false);
        const double h = std::nearbyint(code_.TextHeight(u"W"));
        if (model_->LineNumbersApply() && h >= 1) {
            const auto rowsHigh = static_cast<int32_t>(std::ceil(code_.ScaleHeight() / h));
            model_->GetVisibleLineRange(rowsHigh, topLine, lastLine);
        }
        const int32_t highlight = model_->HighlightRow();
        if (highlight >= 0 && highlight < lastLine) {
            margin_.SetDrawWidth(1);
            margin_.SetFillSolid(true);
            margin_.SetFillColor(highlightBarColor_);
            const double y = h * (highlight - model_->VScrollValue());
            margin_.Box(0, y, sw, y + h, System(kColorHighlight), false);
        }
        if (model_->ViewFileNr() > 0 && lastLine >= topLine && topLine > 0) {
            const int rowPixels = static_cast<int>(std::nearbyint(margin_.TextHeight(u"W") / kTwips));
            MarginPainter painter(margin_, static_cast<int>(std::nearbyint(h / kTwips)),
                                  Resources::GetProblemImages(rowPixels - 4));
            Problems::Current().ShowProblemIcons(painter, model_->ViewFileNr(), topLine, lastLine);
        }
        if (model_->LineNumbersApply() && CodeViewModel::LineNumbers() && topLine > 0 && lastLine > 0) {
            margin_.SetCurrentY(0);
            margin_.SetForeColor(model_->LinkFormat().Colors[18]);
            const double lineH = margin_.TextHeight(u"W");
            for (int32_t i = topLine; i <= lastLine; ++i) {
                const std::u16string number = FromUtf8(std::to_string(i));
                margin_.SetCurrentX(sw - margin_.TextWidth(number) -
                                    static_cast<double>(kNumberRightPixels) * kTwips);
                margin_.PrintUnicode(number);
                margin_.SetCurrentY(margin_.CurrentY() + lineH);
            }
        }
    }
    update();
}

void CodeViewWidget::resizeEvent(QResizeEvent*) {
    Resize();
}

void CodeViewWidget::wheelEvent(QWheelEvent* event) {
    // Reached only when the Mouse hook did not take the turn.
    mouse_.Wheel(event->angleDelta().y(), 0, 0);
    event->accept();
}

void CodeViewWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (picturesVisible_) {
        if (margin_.HasImage()) p.drawImage(marginRect_.topLeft(), margin_.Image());
        if (code_.HasImage()) {
            p.drawImage(codeRect_.topLeft(), code_.Image());
        } else if (!paintError_.empty()) {
            p.setPen(Qt::black);
            p.drawText(codeRect_, Qt::AlignLeft | Qt::AlignTop, QString::fromStdU16String(paintError_));
        }
    }
    // The control's outline.
    p.setPen(FromBGR(System(kColorButtonShadow)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace codrovan

// ---- Interaction: the surface of the Qt-free controller

namespace codrovan {

namespace {

int32_t ShiftOf(Qt::KeyboardModifiers m) {
    return KeyMap::ShiftBits(m);
}

int32_t ButtonsOf(Qt::MouseButtons b) {
    int32_t buttons = 0;
    if (b & Qt::LeftButton) buttons |= CodeViewInteraction::kLeft;
    if (b & Qt::RightButton) buttons |= CodeViewInteraction::kRight;
    return buttons;
}

// The Windows virtual-key code of a key the handler knows; 0 for others.
int16_t VirtualKey(const QKeyEvent& event) {
    return KeyMap::AnsweredKey(event, {32, 33, 34, 35, 36, 37, 38, 39, 40, 17, 18, 93, 121});
}

}  // namespace

double CodeViewWidget::RowHeight() {
    code_.SetBold(false);
    return std::nearbyint(code_.TextHeight(u"W"));
}

double CodeViewWidget::SpaceWidth() {
    const bool bold = code_.Bold();
    code_.SetBold(false);
    const double w = code_.TextWidth(u" ");
    code_.SetBold(bold);
    return w;
}

double CodeViewWidget::TextWidth(std::u16string_view text, bool bold) {
    const bool was = code_.Bold();
    if (was != bold) code_.SetBold(bold);
    const double w = code_.TextWidth(text);
    if (was != bold) code_.SetBold(was);
    return w;
}

void CodeViewWidget::SetCodePointer(CodePointer pointer) {
    switch (pointer) {
        case CodePointer::Hand:
            Cursor::SetHandCursor(*this);
            break;
        case CodePointer::IBeam:
            setCursor(Qt::IBeamCursor);
            break;
        case CodePointer::Hourglass:
            setCursor(Qt::WaitCursor);
            break;
        case CodePointer::SizeWE:
            setCursor(Qt::SizeHorCursor);
            break;
        case CodePointer::Default:
            unsetCursor();
            break;
    }
}

void CodeViewWidget::SetMarginPointer(CodePointer pointer) {
    SetCodePointer(pointer);
}

void CodeViewWidget::SetMarginToolTip(std::u16string_view text) {
    const QString tip = QString::fromStdU16String(std::u16string(text));
    if (tip == marginTip_) return;
    marginTip_ = tip;
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), tip, this, marginRect_);
}

void CodeViewWidget::ScrollChanged() {
    SyncScrollBars();
    PaintCode();
}

int32_t CodeViewWidget::VLargeChange() {
    return vScroll_->pageStep();
}

int32_t CodeViewWidget::HLargeChange() {
    return hScroll_->pageStep();
}

int32_t CodeViewWidget::VSmallChange() {
    return vScroll_->singleStep();
}

double CodeViewWidget::IconColumnWidth() {
    const int rowPixels = static_cast<int>(std::nearbyint(margin_.TextHeight(u"W") / kTwips));
    return static_cast<double>(Resources::GetProblemImages(rowPixels - 4).Size + 3) * kTwips;
}

QPoint CodeViewWidget::CodePointAt(double xTwips, double yTwips) const {
    return codeRect_.topLeft() + QPoint(static_cast<int>(xTwips / kTwips), static_cast<int>(yTwips / kTwips));
}

void CodeViewWidget::Scroll(int32_t XSteps, int32_t YSteps, bool ScrollPage) {
    interaction_->Scroll(XSteps, YSteps, ScrollPage);
}

void CodeViewWidget::BackwardForwardMove(int32_t Steps) {
    interaction_->BackwardForwardMove(Steps);
}

void CodeViewWidget::MouseEvent(QMouseEvent* event, int kind) {
    const QPoint p = event->position().toPoint();
    const int32_t shift = ShiftOf(event->modifiers());
    const int32_t button = kind == 1 ? ButtonsOf(event->buttons()) : ButtonsOf(event->button());
    if (kind == 1 && !marginRect_.contains(p)) SetMarginToolTip(u"");
    if (codeRect_.contains(p) || (kind != 0 && interaction_->Selecting())) {
        const double x = static_cast<double>(p.x() - codeRect_.x()) * kTwips;
        const double y = static_cast<double>(p.y() - codeRect_.y()) * kTwips;
        if (kind == 0) interaction_->MouseDown(button, shift, x, y);
        if (kind == 1) interaction_->MouseMove(button, shift, x, y);
        if (kind == 2) interaction_->MouseUp(button, shift, x, y);
    } else if (marginRect_.contains(p)) {
        const double x = static_cast<double>(p.x() - marginRect_.x()) * kTwips;
        const double y = static_cast<double>(p.y() - marginRect_.y()) * kTwips;
        if (kind == 0) interaction_->MarginMouseDown(button, shift, x, y);
        if (kind == 1) interaction_->MarginMouseMove(button, shift, x, y);
    }
}

void CodeViewWidget::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    MouseEvent(event, 0);
}

void CodeViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click is one more press: the second press of it arrives only as this event.
    MouseEvent(event, 0);
}

void CodeViewWidget::mouseMoveEvent(QMouseEvent* event) {
    MouseEvent(event, 1);
}

void CodeViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    MouseEvent(event, 2);
}

void CodeViewWidget::keyPressEvent(QKeyEvent* event) {
    const int16_t key = VirtualKey(*event);
    const auto shift = static_cast<int16_t>(ShiftOf(event->modifiers()));
    interaction_->KeyDownNotify(key, shift);
    if (key != 0 && interaction_->HandleKey(key, shift)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CodeViewWidget::keyReleaseEvent(QKeyEvent* event) {
    const int16_t key = VirtualKey(*event);
    const QPoint p = mapFromGlobal(QCursor::pos()) - codeRect_.topLeft();
    interaction_->KeyUpNotify(key, static_cast<int16_t>(ShiftOf(event->modifiers())),
                              ButtonsOf(QGuiApplication::mouseButtons()), static_cast<double>(p.x()) * kTwips,
                              static_cast<double>(p.y()) * kTwips);
    QWidget::keyReleaseEvent(event);
}

void CodeViewWidget::contextMenuEvent(QContextMenuEvent* event) {
    // The mouse's right button is handled on its press; this is the context-menu key.
    if (event->reason() == QContextMenuEvent::Mouse) return;
    const QPoint p = event->pos() - codeRect_.topLeft();
    interaction_->ContextMenuKey(static_cast<double>(p.x()) * kTwips, static_cast<double>(p.y()) * kTwips);
}

void CodeViewWidget::PaintSelectionRow(int32_t row, const CodeSelection& selection, double rowH,
                                       double spaceW) {
    const double y = code_.CurrentY() - rowH;
    const double endX = code_.CurrentX();
    const double scrolled = spaceW * model_->HScrollValue();
    double e = 0;
    if (row == selection.First.Line && selection.First.X - scrolled > 0)
        e = selection.First.X - scrolled + kTextLeft;
    double r = row == selection.Last.Line ? std::min(selection.Last.X - scrolled + kTextLeft, endX)
                                          : std::max(endX, e);
    const uint32_t color = System(kColorHighlight);
    if (row == selection.First.Line || row == model_->VScrollValue() + 1) {
        code_.Line(e, y, r, y, color);
    } else if (selLeft_ > r) {
        code_.Line(selLeft_, y, selRight_, y, color);
        code_.Line(e, y, r, y, color);
    } else {
        code_.Line(e, y, selLeft_, y, color);
        code_.Line(selRight_, y, r, y, color);
    }
    code_.Line(e, y, e, y + rowH + kTwips, color);
    code_.Line(r, y, r, y + rowH + kTwips, color);
    if (row == selection.Last.Line) code_.Line(e, y + rowH, r, y + rowH, color);
    selLeft_ = e;
    selRight_ = r;
    code_.SetCurrentX(0);
    code_.SetCurrentY(y + rowH);
}

void CodeViewWidget::ShowLinkPopup(const LinkPopup& popup) {
    delete linkMenu_;
    linkMenu_ = new QMenu(this);
    QMenu& m = *linkMenu_;
    auto item = [&](const QString& caption, LinkPopupItem what, int32_t index = 0) {
        QAction* a = m.addAction(caption);
        connect(a, &QAction::triggered, this,
                [this, what, index] { interaction_->RunPopupItem(what, index); });
        return a;
    };
    QAction* defaultAction = nullptr;
    for (size_t i = 0; i < popup.Declarations.size(); ++i) {
        // The place follows a TAB, which the menu shows right-aligned as a Windows menu does.
        QAction* a = item(QString::fromStdU16String(popup.Declarations[i]), LinkPopupItem::Declaration,
                          static_cast<int32_t>(i));
        if (static_cast<int32_t>(i) == popup.DefaultItem) defaultAction = a;
    }
    if (popup.DeclarationSeparator) m.addSeparator();
    if (popup.HighlightVisible) {
        QAction* a = item(QString::fromStdU16String(popup.HighlightCaption), LinkPopupItem::Highlight);
        if (popup.DefaultItem == LinkPopup::kDefaultHighlight) defaultAction = a;
    }
    if (popup.ReportVisible) item(QString::fromStdU16String(popup.ReportCaption), LinkPopupItem::Report);
    if (popup.ReferencesVisible)
        item(QStringLiteral("&References"), LinkPopupItem::References)->setEnabled(popup.ReferencesEnabled);
    if (popup.Separator1) m.addSeparator();
    item(QStringLiteral("&Back"), LinkPopupItem::Back)->setEnabled(popup.BackEnabled);
    item(QStringLiteral("&Forward"), LinkPopupItem::Forward)->setEnabled(popup.ForwardEnabled);
    m.addSeparator();
    QAction* copy = item(QStringLiteral("&Copy"), LinkPopupItem::Copy);
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    copy->setEnabled(popup.CopyEnabled);
    item(QStringLiteral("Copy &as HTML"), LinkPopupItem::CopyHTML)->setEnabled(popup.CopyEnabled);
    m.addSeparator();
    item(QStringLiteral("&Export..."), LinkPopupItem::Export)->setEnabled(popup.ExportEnabled);
    item(QStringLiteral("Export as PD&F..."), LinkPopupItem::ExportPDF)->setEnabled(popup.ExportPDFEnabled);
    QAction* print = item(QStringLiteral("&Print..."), LinkPopupItem::Print);
    print->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    print->setEnabled(popup.PrintEnabled);
    m.addSeparator();
    QAction* nums = item(QStringLiteral("&Line numbering"), LinkPopupItem::LineNums);
    nums->setCheckable(true);
    nums->setChecked(popup.LineNumsChecked);
    QAction* copyNums = item(QStringLiteral("Line &numbering in copy"), LinkPopupItem::CopyLineNums);
    copyNums->setCheckable(true);
    copyNums->setChecked(popup.CopyLineNumsChecked);
    if (defaultAction) m.setDefaultAction(defaultAction);
    const QPoint at =
        popup.AtTextCorner ? mapToGlobal(QPoint(marginRect_.left() + 1, codeRect_.top())) : QCursor::pos();
    m.popup(at);
}

void CodeViewWidget::ShowProblemPopup(const std::vector<std::u16string>& captions,
                                      const std::vector<int32_t>& problems) {
    delete problemMenu_;
    problemMenu_ = new QMenu(this);
    for (size_t i = 0; i < captions.size() && i < problems.size(); ++i) {
        QAction* a = problemMenu_->addAction(QString::fromStdU16String(captions[i]));
        const int32_t nr = problems[i];
        connect(a, &QAction::triggered, this, [this, nr] { interaction_->RunProblemItem(nr); });
    }
    problemMenu_->popup(QCursor::pos());
}

void CodeViewWidget::OpenWebAddress(std::u16string_view address) {
    // The address passed the web-link check; QUrl checks it once more in strict mode before it
    // reaches the desktop's opener as one argument.
    const QUrl url(QString::fromStdU16String(std::u16string(address)), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid()) return;
    if (scheme == QStringLiteral("mailto")
            ? url.path().isEmpty()
            : (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) || url.host().isEmpty())
        return;
    TheHost().TheLauncher().OpenDocument(url.toString(QUrl::FullyEncoded).toStdString());
}

void CodeViewWidget::RunCommand(LinkPopupItem item) {
    switch (item) {
        case LinkPopupItem::Copy:
            CopyToClipboard();
            break;
        case LinkPopupItem::CopyHTML:
            CopyHTMLToClipboard();
            break;
        case LinkPopupItem::Export:
            ExportCode();
            break;
        case LinkPopupItem::ExportPDF:
            PrintCode(1);
            break;
        case LinkPopupItem::Print:
            PrintCode(0);
            break;
        case LinkPopupItem::LineNums:
            Resize();
            break;
        default:
            break;
    }
}

// ---- Copies

CodeCopySource CodeViewWidget::CopySource() const {
    CodeCopySource source;
    source.Text = model_->Text();
    source.Range = model_->GetViewRange();
    source.Links = &model_->Links();
    source.Selection = interaction_->OrderedSelection();
    const QFont font = GetCodeFont();
    source.Font.Name = font.family().toStdU16String();
    source.Font.Size = font.pointSizeF() > 0 ? font.pointSizeF() : 10;
    source.Font.Fixed = QFontInfo(font).fixedPitch();
    source.Font.Measurable = true;
    source.Font.DefaultName = FontSettings::DefaultFontname(0);
    source.Font.MarginTwips = static_cast<double>(marginWidth_) * kTwips;
    source.Font.MarginSpaceTwips = margin_.TextWidth(u" ");
    source.NumberColor = model_->LinkFormat().Colors[18];
    return source;
}

void CodeViewWidget::PutOnClipboard(bool selectionOnly) {
    const bool nums = CodeViewModel::CopyLineNumbers();
    const CodeCopySource source = CopySource();
    const std::u16string text =
        selectionOnly ? CodeCopy::GetSelectedText(source, nums) : CodeCopy::GetViewText(source, nums);
    std::u16string error;
    std::vector<ClipboardItem> items;
    auto step = [&](auto&& put) {
        try {
            put();
        } catch (const std::exception&) {
            error = CurrentDescription("CodeView.PutOnClipboard");
        }
    };
    step([&] { TheHost().TheClipboard().SetItems({}); });
    step([&] {
        const std::string rtf = RTF::ToAnsi(CodeCopy::BuildRTF(source, selectionOnly, nums));
        std::vector<ClipboardItem> with = items;
        with.push_back({"text/rtf", rtf});
        with.push_back({"application/rtf", rtf});
        TheHost().TheClipboard().SetItems(with);
        items = std::move(with);
    });
    step([&] {
        // What earlier steps put stays; a failed step adds nothing.
        std::vector<ClipboardItem> with = items;
        with.push_back({"text/plain;charset=utf-8", ToUtf8(text)});
        TheHost().TheClipboard().SetItems(with);
    });
    if (!error.empty())
        TheHost().Prompts().MsgBox(error, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                   u"Error copying to Clipboard");
}

void CodeViewWidget::CopyToClipboard() {
    if (!IsCopyToClipboardEnabled()) return;
    PutOnClipboard(interaction_->HasSelection());
}

void CodeViewWidget::CopyHTMLToClipboard() {
    TheHost().TheClipboard().SetItems({});
    const std::u16string html =
        CodeCopy::BuildHTML(CopySource(), interaction_->HasSelection(), CodeViewModel::CopyLineNumbers(), 1);
    // The markup as text, for an editor that takes the HTML code, and as HTML, for a program that
    // pastes it formatted (a word processor, a mail editor).
    TheHost().TheClipboard().SetItems(
        {{"text/html", "<html><head><meta charset=\"utf-8\"></head><body>" + ToUtf8(html) + "</body></html>"},
         {"text/plain;charset=utf-8", ToUtf8(html)}});
}

void CodeViewWidget::ExportCode() {
    const std::u16string filename = DazavazMainModule::AskSaveFilename(
        u"",
        u"HTML file (*.html;*.htm)|*.html;*.htm|RTF file (*.rtf)|*.rtf|UTF-8 text file (*.txt)|*.txt|"
        u"Plain text file (*.txt)|*.txt",
        exportFilterIndex_, u"Export code as", 0x8806);
    if (filename.empty()) return;
    const bool selection = interaction_->HasSelection();
    const bool nums = CodeViewModel::LineNumbers();
    const CodeCopySource source = CopySource();
    auto text = [&] {
        return selection ? CodeCopy::GetSelectedText(source, nums) : CodeCopy::GetViewText(source, nums);
    };
    bool saved = false;
    ReportFileType type = ReportFileType::Text;
    switch (exportFilterIndex_) {
        case 1:
            saved = ExtFilesave::SaveTextFile(
                filename,
                u"<HTML><BODY>" + CodeCopy::BuildHTML(source, selection, nums, 0) + u"</BODY></HTML>", 65001);
            type = ReportFileType::HTML;
            break;
        case 2:
            saved = SaveFileModule::SaveTextFile(filename, CodeCopy::BuildRTF(source, selection, nums));
            type = ReportFileType::RTF;
            break;
        case 3:
            saved = ExtFilesave::SaveTextFile(filename, text(), 65001);
            break;
        case 4:
            saved = SaveFileModule::SaveTextFile(filename, text());
            break;
        default:
            return;
    }
    if (saved) Viewer::OpenReport(filename, type);
}

}  // namespace codrovan

// ---- Printing

namespace codrovan {

void CodeViewWidget::PrintCode(int32_t device) {
    const bool shown = inCodeMode_ && model_->TextIsCode();
    const bool selected = interaction_->HasSelection();
    PrintCodeDlg dialog(this, printServices_);
    const bool enableView = shown && model_->ViewType() != 1;
    const bool enableBrackets = AnalysisState().AnalysisPhase == 2;
    const bool confirmed =
        printDialogRunner_ ? printDialogRunner_(dialog, device, shown, selected, enableView, enableBrackets)
                           : dialog.Display(device, shown, selected, enableView, enableBrackets, true);
    if (!confirmed) return;
    VISUALFX::ShowHourglass();
    const PrintCodeDlgLogic& chosen = dialog.Logic();
    const bool selectedCode = chosen.Chosen() == PrintCodeDlgLogic::Selected;
    const bool several = chosen.Chosen() == PrintCodeDlgLogic::Files;
    const std::u16string title = several ? u"Source code" : model_->ViewFileName();
    ::codrovan::PrintCode job;
    if (job.Start(title, device, chosen.Linenums, static_cast<uint8_t>(std::max(1, chosen.Columns())),
                  chosen.Monochrome, chosen.Filename())) {
        if (several) {
            const StringList<int64_t> files = ChooseFilesHelper::GetSelectedFilesList(chosen.FileChooser());
            for (int32_t i = 1; i <= files.Count(); ++i) {
                SetCurrentView(static_cast<int32_t>(files.Data(i)), 1, u"");
                PrintView(job, false, chosen.Brackets(), chosen.Highlight, device);
            }
            job.PrintTOC();
        } else {
            if (chosen.Chosen() == PrintCodeDlgLogic::FullFile) SetCurrentView(model_->ViewFileNr(), 1, u"");
            PrintView(job, selectedCode, chosen.Brackets(), chosen.Highlight, device);
        }
        job.EndJob();
        if (device == 1) Viewer::OpenReport(chosen.Filename(), ReportFileType::PDF);
    }
    VISUALFX::RestoreMousePointer();
}

bool CodeViewWidget::PrintView(::codrovan::PrintCode& job, bool selectedOnly, bool brackets, bool highlight,
                               int32_t device) {
    const CodeViewRange range = model_->GetViewRange();
    if (range.StartPos <= 0 || range.EndPos < range.StartPos) {
        TheHost().Prompts().MsgBox(u"Error, nothing to print.", MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbCritical, std::u16string(ProgramInfo::kTitle));
        return false;
    }
    const CodeCopySource source = CopySource();
    std::u16string text;
    int32_t firstNr = range.FirstLine, firstIndex = 1;
    if (selectedOnly && interaction_->HasSelection()) {
        const CodeSelection s = interaction_->OrderedSelection();
        text = CodeCopy::GetSelectedText(source, false);
        firstNr = range.FirstLine + s.First.Line - 1;
        firstIndex = s.First.Line;
        // The first line keeps its columns.
        if (s.First.Column > 0) text.insert(0, static_cast<size_t>(s.First.Column), u' ');
    } else {
        text = CodeCopy::GetViewText(source, false);
    }
    Indentation* blocks = brackets ? &CurrentPhase2Services().FileIndentation(model_->ViewFileNr()) : nullptr;
    HypertextFX plain(model_->LinkFormat());
    const HypertextFX& links = highlight ? model_->Links() : plain;
    (void)device;
    return job.PrintIt(model_->ViewFileName(), model_->ViewFileDateText(), text, links, firstNr, firstIndex,
                       blocks);
}

}  // namespace codrovan

namespace codrovan {

void CodeViewWidget::ClickHelpLink(int32_t index) {
    static constexpr std::u16string_view kTopics[] = {u"index.html", u"introduction.html", u"tour1.html",
                                                      u"mainwin.html"};
    if (index >= 0 && index < 4) {
        htmlhelp::ShowProgramHelp(kTopics[index]);
        return;
    }
    std::u16string path = htmlhelp::GetHelpFile();
    if (path.empty()) {
        const QString folder = QCoreApplication::applicationDirPath();
        path = (folder + QStringLiteral("/codrovan.chm")).toStdU16String();
    }
    if (std::filesystem::exists(std::filesystem::path(ToUtf8(path)))) {
        const std::u16string name = Filename::GetFilenameParts(path).Name;
        if (TheHost().Prompts().MsgBox(u"If help doesn't work, right-click the help file " + name +
                                           u" and select Properties. Choose Unblock. Try now?",
                                       MsgBoxButtons::vbOKCancel, MsgBoxIcon::vbQuestion,
                                       std::u16string(ProgramInfo::kTitle)) == MsgBoxResult::vbOK)
            ShellAPI::ShellExecuteFile(path, true, u"properties");
    } else {
        TheHost().Prompts().MsgBox(u"Help file is missing:\r\n" + path, MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbExclamation, std::u16string(ProgramInfo::kTitle));
    }
}

}  // namespace codrovan
