/*
 * Draws and lays out the start page, with the layout reckoned in twips and Qt's widgets in pixels.
 * The constructor creates the labels, buttons and pictures once; a resize then gathers their
 * sizes, asks LayOutStartPage for positions through a Measurer that tries fonts on the real
 * labels, and moves the controls. The same pass renders the gradient into a cached image, which
 * paintEvent copies to the screen. Analyze and Tutorial clicks leave as signals, while Tips and
 * the two pictures are handled here.
 */
#include "toolkit/widgets/AdPicture.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "platform/CodePage.h"
#include "toolkit/widgets/Cursor.h"
#include "toolkit/widgets/FontEnumeratorModule.h"
#include "toolkit/widgets/TipOfTheDay.h"
#include "toolkit/widgets/VISUALFX.h"
#include "toolkit/widgets/Zuzavezo.h"
#include "vbruntime/Colors.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/Shell3.h"
#include "vbruntime/Symbols.h"

namespace codrovan {
namespace {

// The first four go into labels 1 to 4 as they stand. The constructor cuts the last into bulleted
// lines by searching for exact pieces of it ("classic", " and VB.NET", ". Office", "- requires"),
// so a change of wording here needs the same change there.
constexpr const char16_t* kDescriptions[5] = {
    u"Optimize, document and understand your Visual Basic code.",
    u"Understand spaghetti code written by others.",
    u"Improve your project by removing bad code with automated code review.",
    u"Document with reports, print-outs and diagrams.",
    // One description split over two lines: the brackets tell the compiler the joining is meant.
    (u"Codrovan reads Visual Basic source code: classic VB 3.0, 4.0, 5.0 and 6.0 and VB.NET 2002, 2003, "
     u"2005, 2008, 2010, 2012 and 2013. Office VBA - requires Plugvale"),
};

const QColor kLightOrange(255, 224, 192);

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    for (size_t p = text.find(from); p != std::u16string::npos; p = text.find(from, p + to.size()))
        text.replace(p, from.size(), to);
}

QColor ToQColor(int32_t color) {
    int r = 0, g = 0, b = 0;
    Colors::SplitRGB(color, r, g, b);
    return QColor(r, g, b);
}

double Tx() {
    return VISUALFX::TwipsPerPixelX();
}

double Ty() {
    return VISUALFX::TwipsPerPixelY();
}

// Position and size are rounded separately, so a right edge can differ by a pixel from the rounded
// sum. At 15 twips a pixel, left 22 and width 22 give 1 and 1, an edge at 2, while 44 twips would
// round to 3.
QRect ToPixels(const TwipRect& r) {
    return QRect(static_cast<int>(std::lround(r.Left / Tx())), static_cast<int>(std::lround(r.Top / Ty())),
                 static_cast<int>(std::lround(r.Width / Tx())),
                 static_cast<int>(std::lround(r.Height / Ty())));
}

// Width and height are in twips: 2475 by 735 gives 165 by 49 pixels at 15 twips a pixel. The
// parent owns the button.
QPushButton* MakeButton(QWidget* parent, const QString& caption, const char* name, double points,
                        double width, double height) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, kLightOrange);
    button->setPalette(palette);
    button->setAutoFillBackground(true);
    button->resize(VISUALFX::TwipsToPixelsX(width), VISUALFX::TwipsToPixelsY(height));
    return button;
}

}  // namespace

// Measures the page's labels in twips with their fonts.
class AdPicture::Measurer final : public StartPageMeasurer {
  public:
    explicit Measurer(AdPicture& page) : page_(page) {}
    // This changes the label itself, not a copy, so after a layout the label keeps the last size
    // tried. The other measures read that font and depend on this call coming first.
    double SetFontSize(int label, double points) override {
        QFont font = page_.labels_[label]->font();
        font.setPointSizeF(points);
        page_.labels_[label]->setFont(font);
        return page_.labels_[label]->font().pointSizeF();
    }
    double LabelHeight(int label, double width) override {
        QLabel& l = *page_.labels_[label];
        const QFontMetrics metrics(l.font());
        // The title does not wrap, so its height is one line whatever the width.
        if (label == 0) return metrics.height() * Ty();
        // The width is cut down to whole pixels, so the text is not measured wider than its room,
        // and is at least 1. The height of 100000 below merely leaves the wrapped text space to
        // grow.
        const int pixels = std::max(1, static_cast<int>(width / Tx()));
        return metrics.boundingRect(QRect(0, 0, pixels, 100000), Qt::TextWordWrap, l.text()).height() * Ty();
    }
    double CaptionWidth(int label) override {
        // The caption measured on one line after copying the label's font to the page.
        QFont font;
        FontApply::CopyFont(&page_.labels_[label]->font(), font);
        return QFontMetrics(font).horizontalAdvance(page_.labels_[label]->text()) * Tx();
    }
    double LineHeight(int label) override {
        return QFontMetrics(page_.labels_[label]->font()).height() * Ty();
    }

  private:
    AdPicture& page_;
};

AdPicture::AdPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AdPicture"));
    // Qt does not clear the widget before painting, so paintEvent has to fill the background
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);

    focusControl_ = new QWidget(this);
    focusControl_->setObjectName(QStringLiteral("FocusControl"));
    focusControl_->setFocusPolicy(Qt::StrongFocus);
    focusControl_->resize(VISUALFX::TwipsToPixelsX(555), VISUALFX::TwipsToPixelsY(495));
    // Placed wholly beyond the top left corner, the control cannot be seen but still takes the
    // focus. The button handlers move the focus here so that it does not stay on the clicked
    // button.
    focusControl_->move(-focusControl_->width(), -focusControl_->height());

    analyze_ = MakeButton(this, QStringLiteral("&Analyze"), "Analyze", 9.75, 2475, 735);
    tips_ = MakeButton(this, QStringLiteral("T&ips"), "Tips", 9, 975, 375);
    tutorial_ = MakeButton(this, QStringLiteral("&Tutorial"), "ShowTutorial", 9, 975, 375);

    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("AdLabel%1").arg(i));
        label->setAttribute(Qt::WA_TranslucentBackground);
        QFont font(i == 0 ? QStringLiteral("Georgia") : QStringLiteral("Microsoft Sans Serif"));
        font.setPointSizeF(i == 0 ? 14.25 : 8.25);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, i == 0 ? QColor(0, 0, 64) : QColor(0, 0, 0));
        label->setPalette(palette);
        // Label 0 is the title on a single line; the descriptions, 1 to 5, wrap.
        label->setWordWrap(i > 0);
        labels_[static_cast<size_t>(i)] = label;
    }
    labels_[0]->setText(QString::fromStdU16String(DazavazMainModule::ProgramTitle()));
    for (int i = 1; i <= 4; ++i)
        labels_[static_cast<size_t>(i)]->setText(QString::fromStdU16String(kDescriptions[i - 1]));
    std::u16string platforms = kDescriptions[4];
    // The three breaks come first because they bring in the asterisks that are turned into bullets
    // afterwards. The result is four lines: the introduction, then "Classic VB 3.0, 4.0, 5.0 and
    // 6.0", the VB.NET versions, and Office VBA.
    ReplaceAll(platforms, u"classic", u"\r\n* Classic");
    ReplaceAll(platforms, u" and VB.NET", u"\r\n* VB.NET");
    ReplaceAll(platforms, u". Office", u"\r\n* Office");
    // The symbols must be set up for the code page before Current is read below.
    Symbols::InitSymbols(CodePage::SystemAnsiCodePage());
    ReplaceAll(platforms, u"*", Symbols::Current().Bullet);
    ReplaceAll(platforms, u"- requires", Symbols::Current().EnDash + u" requires");
    ReplaceAll(platforms, u"\r\n", u"\n");  // a label breaks its lines at LF
    labels_[5]->setText(QString::fromStdU16String(platforms));

    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("Logo"));
    logo_->setPixmap(QPixmap(QStringLiteral(":/gui/start/logo%1.png").arg(Zuzavezo::GetZuzavezoIndex())));
    logo_->adjustSize();
    Cursor::SetHandCursor(*logo_);
    logo_->installEventFilter(this);

    // The picture is kept at full size so that each layout scales from the original and not from
    // an already scaled copy.
    magnifierImage_ = QImage(QStringLiteral(":/gui/start/magnifier.png"));
    magnifier_ = new QLabel(this);
    magnifier_->setObjectName(QStringLiteral("Magnifier"));
    magnifier_->setScaledContents(true);
    Cursor::SetHandCursor(*magnifier_);
    magnifier_->installEventFilter(this);

    connect(analyze_, &QPushButton::clicked, this, [this] {
        // The focus moves before the signal goes out, so the slots run with it already off the
        // button.
        focusControl_->setFocus();
        emit AnalyzeClick();
    });
    connect(tutorial_, &QPushButton::clicked, this, [this] {
        focusControl_->setFocus();
        emit TutorialClick();
    });
    connect(tips_, &QPushButton::clicked, this, [this] {
        focusControl_->setFocus();
        TipOfTheDay::Display(true, window());
    });
}

bool AdPicture::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == logo_) Shell3::ShellOpen(kMakerPage);
        if (watched == magnifier_) Shell3::ShellOpen(kProgramPage);
    }
    // A click that opened a page is not swallowed; the label still gets the event.
    return QWidget::eventFilter(watched, event);
}

void AdPicture::hideEvent(QHideEvent* event) {
    // The logo's picture is released when the page is hidden and not loaded again.
    logo_->setPixmap(QPixmap());
    // Later layouts find the null pixmap and pass on a logo of 0 by 0.
    logo_->resize(0, 0);
    QWidget::hideEvent(event);
}

void AdPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize raised while the page is being laid out gets no layout of its own, which keeps
    // LayOut from running inside itself.
    if (resizing_) return;
    resizing_ = true;
    LayOut();
    resizing_ = false;
}

void AdPicture::LayOut() {
    StartPageInput in;
    in.Width = width() * Tx();
    in.Height = height() * Ty();
    in.TwipsPerPixelX = Tx();
    in.TwipsPerPixelY = Ty();
    in.TutorialWidth = tutorial_->width() * Tx();
    in.TutorialHeight = tutorial_->height() * Ty();
    in.TipsWidth = tips_->width() * Tx();
    in.TipsHeight = tips_->height() * Ty();
    // The logo is measured by its pixmap and not by its label, whose geometry is overwritten
    // further down.
    in.LogoWidth = logo_->pixmap().isNull() ? 0 : logo_->pixmap().width() * Tx();
    in.LogoHeight = logo_->pixmap().isNull() ? 0 : logo_->pixmap().height() * Ty();
    in.IllustrationHeight = magnifierImage_.height() * Ty();
    Measurer measurer(*this);
    const StartPageLayout out = LayOutStartPage(in, measurer);
    // Without a layout, the controls, the background and layout_ stay as the last successful pass
    // left them.
    if (!out.LaidOut) return;
    layout_ = out;
    PaintBackground();

    tutorial_->move(ToPixels(out.Tutorial).topLeft());
    tips_->move(ToPixels(out.Tips).topLeft());
    labels_[0]->move(ToPixels(out.Labels[0]).topLeft());
    // The layout gives just the title's position; its size comes from the text in the font the
    // measurer left on the label.
    labels_[0]->adjustSize();
    for (int i = 1; i <= 5; ++i)
        labels_[static_cast<size_t>(i)]->setGeometry(ToPixels(out.Labels[static_cast<size_t>(i)]));
    analyze_->setGeometry(ToPixels(out.Analyze));
    logo_->setGeometry(ToPixels(out.Logo));
    logo_->setVisible(out.LogoVisible);
    if (out.IllustrationVisible) {
        // A positive value is the side of a square, and the picture is smoothly scaled to it;
        // otherwise the full-size picture is used and the label stretches it to its geometry.
        if (out.IllustrationPixels > 0)
            magnifier_->setPixmap(
                QPixmap::fromImage(magnifierImage_.scaled(out.IllustrationPixels, out.IllustrationPixels,
                                                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        else
            magnifier_->setPixmap(QPixmap::fromImage(magnifierImage_));
        magnifier_->setGeometry(ToPixels(out.Illustration));
    }
    magnifier_->setVisible(out.IllustrationVisible);
    update();
}

void AdPicture::PaintBackground() {
    // An image with a side of 0 would be null and could not be painted on, so both sides are at
    // least 1.
    const int w = std::max(1, width()), h = std::max(1, height());
    background_ = QImage(w, h, QImage::Format_RGB32);
    QPainter p(&background_);
    const int32_t base = Colors::AdjustHSV(Colors::RGB(255, 174, 94), 0, 2, 0.7);
    const int32_t top = Colors::AdjustHSV(base, -20, 1, 2);
    const int32_t bottom = Colors::BlendColorsWeighted(base, 2, Colors::RGB(0, 0, 0), 1);
    const int inner = h;
    const int z = (inner + 1) / 3;
    for (int y = 0; y <= inner; ++y) {
        const int32_t color =
            y <= z ? Colors::BlendColorsWeighted(top, float(z - y), base, float(y))
                   : Colors::BlendColorsWeighted(base, float((inner - z) - (y - z)), bottom, float(y - z));
        p.setPen(ToQColor(color));
        p.drawLine(0, y, w, y);
    }
    const int fx = static_cast<int>(std::lround(120 / Tx())), fy = static_cast<int>(std::lround(120 / Ty()));
    // A QRect made from two points includes both, hence the - 1. At 15 twips a pixel the frame is
    // 8 wide, so on a page 400 pixels wide the white runs from 8 to 391.
    p.fillRect(QRect(QPoint(fx, fy), QPoint(w - 1 - fx, h - 1 - fy)), Qt::white);
}

void AdPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // No background exists until a layout has succeeded; until then the page is filled with the
    // plain base colour.
    if (background_.isNull())
        p.fillRect(rect(), palette().color(QPalette::Base));
    else
        p.drawImage(0, 0, background_);
}

}  // namespace codrovan
