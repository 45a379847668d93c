/*
 * Paints report pages with one QPainter on the device of a printer context. StartJob gets the
 * context, reads its resolution and page area and begins the painter; the drawing calls then turn
 * points into device pixels, and CloseJob ends the painter and lets go of the context. Beginning
 * the document already opens its first page, so flags track the page: EndPage only marks and
 * counts, and the next NewPage makes the real page change. Orientation and the monochrome setting
 * are read in StartJob and must be set before it, while font and colour may also change during a
 * job.
 */
#include "devices/paper/printer/PrintPrinter.h"

#include <QFontMetricsF>
#include <QPen>
#include <QPrinter>
#include <algorithm>
#include <cerrno>
#include <cmath>

#include "devices/formats/ReportMessages.h"
#include "devices/formats/StdOutModule.h"
#include "devices/paper/IPrinterSupport.h"
#include "devices/paper/PaperPictures.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "toolkit/printing/Preview.h"
#include "toolkit/printing/PrintDialog.h"
#include "toolkit/printing/ui/QtPrinterSystem.h"
#include "vbruntime/Colors.h"
#include "vbruntime/DLLError.h"
#include "vbruntime/PictureResources.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan {
namespace {

QString ToQ(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Rounds to the nearest whole number; in the default rounding mode halves go to the even one, so
// 2.5 gives 2 and 3.5 gives 4.
int32_t Whole(double value) {
    return static_cast<int32_t>(std::nearbyint(value));
}

// Red sits in the lowest byte: 0x0000FF becomes QColor(255, 0, 0).
QColor ColorOf(int32_t color) {
    const int32_t rgb = Colors::SysColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace

PrintPrinter::PrintPrinter() = default;

PrintPrinter::~PrintPrinter() {
    CloseJob(std::nullopt);
}

// The whole name must match, in any letter case: "ARIAL" is replaced, while "Arial Narrow" passes
// through unchanged.
QString PrintPrinter::FaceName(std::u16string_view name) {
    const QString face = ToQ(name);
    if (face.compare(u"Arial", Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Sans");
    if (face.compare(u"Courier New", Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Mono");
    if (face.compare(u"Times New Roman", Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Serif");
    return face;
}

QPaintDevice* PrintPrinter::Surface(QPrinter& printer) {
    return &printer;
}

// A point is 1/72 inch, so 72 points at 600 dpi are 600 pixels. Both axes have their own
// resolution, and the result is not rounded; callers do that where they need it.
double PrintPrinter::ToPixelsX(double points) const {
    return points * dpiX_ / 72.0;
}
double PrintPrinter::ToPixelsY(double points) const {
    return points * dpiY_ / 72.0;
}
double PrintPrinter::ToPointsX(double pixels) const {
    return pixels * 72.0 / dpiX_;
}
double PrintPrinter::ToPointsY(double pixels) const {
    return pixels * 72.0 / dpiY_;
}

// Tries a context made for this job's orientation and colour first, then the dialog's own, and
// last asks the user. context_ is what the rest of the class uses; ownedContext_ only decides
// whether CloseJob destroys it.
bool PrintPrinter::OpenDeviceContext() {
    PrintDialog& dialog = PrintDialog::Instance();
    ownedContext_ = dialog.GetSpecialPrinterDC(orientation_ != 0 ? PrinterOrientation::Landscape : 0,
                                               monochrome_ ? PrinterColor::Monochrome : PrinterColor::Color);
    context_ = ownedContext_ ? ownedContext_.get() : dialog.GetPrinterDC();
    if (!context_) {
        // No printer set up: the print dialog says so and offers a PDF file instead; a cancel
        // there ends the job without more words, its error box has said why.
        int32_t minPage = 0, maxPage = 0;
        if (!dialog.ShowPrintDialog(minPage, maxPage)) return false;
        context_ = dialog.GetPrinterDC();
    }
    if (!context_) {
        ReportMessages::Warning(u"No printer available.");
        return false;
    }
    // A context of another kind leaves device_ null but still counts as opened, so StartJob
    // reports the failure.
    auto* qt = dynamic_cast<QtPrinterContext*>(context_);
    device_ = qt ? &qt->Device() : nullptr;
    const DeviceCaps& caps = context_->Caps();
    // A resolution of zero or less is ignored and the value already held stays, 72 at first, so
    // the conversions never divide by zero.
    if (caps.LogPixelsX > 0) dpiX_ = caps.LogPixelsX;
    if (caps.LogPixelsY > 0) dpiY_ = caps.LogPixelsY;
    return true;
}

bool PrintPrinter::StartJob(std::u16string_view Title, std::u16string_view Subject) {
    (void)Subject;
    // Without a context the start of the document fails below, as on a system without printers.
    const bool opened = OpenDeviceContext();
    // Cleared so that no value left by an earlier call is mistaken for the cause of a failure
    // here.
    errno = 0;
    bool started = false;
    if (opened && device_) {
        std::u16string name(ProgramInfo::kTitle);
        if (!Title.empty()) name += u" - " + std::u16string(Title);
        // The name has to be set before begin, which opens the document. A title "One" gives the
        // program title followed by " - One"; an empty title gives the program title alone.
        device_->setDocName(ToQ(name));
        started = painter_.begin(Surface(*device_));
    }
    if (!started) {
        // Only a failure after opening is told here; OpenDeviceContext has dealt with the other
        // case, and the user would otherwise hear of it twice.
        if (opened) DLLError::ShowLastDllError(u"Failed to start print job");
        return false;
    }
    // From here until CloseJob, jobOpen_ means that context_ and device_ are set and the painter
    // is active. The drawing methods rely on this and test nothing else.
    jobOpen_ = true;
    areaWidthPixels_ = context_->Caps().HorzRes;
    areaHeightPixels_ = context_->Caps().VertRes;
    pageNumber_ = 1;
    // The device opened the first page with the document.
    pageOpen_ = true;
    firstPagePending_ = true;
    painter_.setBackgroundMode(Qt::TransparentMode);
    // SetFont before the job only stored the font, because its pixel size needs the resolution
    // that has just been read and its use needs an active painter.
    if (!font_.Name.empty()) MakeFont();
    painter_.setPen(ColorOf(textColor_));
    return true;
}

bool PrintPrinter::StartPage() {
    errno = 0;
    if (!device_ || !device_->newPage()) {
        DLLError::ShowLastDllError(u"Failed to start print page " + FromUtf8(std::to_string(pageNumber_)));
        return false;
    }
    pageOpen_ = true;
    painter_.setBackgroundMode(Qt::TransparentMode);
    return true;
}

// The first call after StartJob only clears the pending flag. A further call while the page is
// open changes nothing, so a real page change needs EndPage in between.
bool PrintPrinter::NewPage() {
    if (!jobOpen_) return false;
    if (firstPagePending_) {
        firstPagePending_ = false;
        return true;
    }
    if (pageOpen_) return true;
    return StartPage();
}

// Clearing the pending flag matters when the caller ends the first page without having called
// NewPage: the next NewPage must then start page 2. The number goes up here, so PageNr already
// gives the coming page before it is started.
bool PrintPrinter::EndPage() {
    if (!jobOpen_ || !pageOpen_) return false;
    // The toolkit ends a page when the next one starts or the document ends.
    firstPagePending_ = false;
    pageOpen_ = false;
    ++pageNumber_;
    return true;
}

void PrintPrinter::EndJob() {
    CloseJob(std::nullopt);
}

// May be called again once the job is closed, as the destructor does after EndJob. With an error
// the message is shown even if no job was open. Prepared images are kept, so their numbers stay
// valid in a later job.
void PrintPrinter::CloseJob(const std::optional<VBError>& pending) {
    if (pending) {
        if (StdOutModule::ReportTexts().PrintCaption.empty()) StdOutModule::InitTexts();
        TheHost().Prompts().MsgBox(u"Error #" + FromUtf8(std::to_string(pending->Number())) +
                                       u" printing report:\r\n" + FromUtf8(pending->Description()),
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                   StdOutModule::ReportTexts().PrintCaption);
        if (jobOpen_) {
            // The abort has to come before the painter ends, since ending it would complete the
            // document.
            if (device_) device_->abort();
            painter_.end();
            jobOpen_ = false;
        }
    } else if (jobOpen_) {
        errno = 0;
        if (!painter_.end()) DLLError::ShowLastDllError(u"Failed to end print job");
        jobOpen_ = false;
    }
    // The painter has ended by now, so the context may be destroyed with its device; the plain
    // pointers are cleared first so that none is left dangling.
    pageOpen_ = false;
    device_ = nullptr;
    context_ = nullptr;
    ownedContext_.reset();
}

void PrintPrinter::SetFont(const FontObject& font) {
    font_ = font;
    if (jobOpen_) MakeFont();
}

void PrintPrinter::MakeFont() {
    // A positive Windows height is the cell height (ascent plus descent); the toolkit's pixel size
    // is the em, so the em is scaled to give that cell.
    const int32_t cell = Whole(ToPixelsY(font_.Size));
    QFont font(FaceName(font_.Name));
    // A weight of zero or less means normal, 400; others are held within 1 to 1000.
    font.setWeight(
        static_cast<QFont::Weight>(std::clamp<int>(font_.Weight > 0 ? font_.Weight : 400, 1, 1000)));
    font.setItalic(font_.Italic);
    font.setUnderline(font_.Underline);
    font.setStrikeOut(font_.StrikeOut);
    font.setStyleStrategy(QFont::PreferOutline);
    // The face is measured once at a large size, so that rounding hardly affects the ratio of cell
    // to em. With 10 points at 600 dpi the cell is 83 pixels; if the probe measures 1150, the
    // ratio is 1.15 and the em becomes 72 pixels. A face without height counts as ratio 1, and the
    // size never falls below one pixel.
    constexpr int kProbe = 1000;
    font.setPixelSize(kProbe);
    const double ratio = QFontMetricsF(font).height() / kProbe;
    font.setPixelSize(std::max(1, Whole(cell / (ratio > 0 ? ratio : 1))));
    qfont_ = font;
    painter_.setFont(qfont_);
}

void PrintPrinter::SetTextColor(int32_t color) {
    textColor_ = color;
    if (jobOpen_) painter_.setPen(ColorOf(color));
}

// Y is the top of the line but drawText wants the baseline, so the ascent is added.
void PrintPrinter::PrintText(std::u16string_view Text, double X, double Y) {
    if (!jobOpen_) return;
    const QFontMetricsF metrics(qfont_);
    painter_.drawText(QPointF(Whole(ToPixelsX(X)), Whole(ToPixelsY(Y)) + metrics.ascent()), ToQ(Text));
}

void PrintPrinter::PrintLink(double X, double Y, std::u16string_view Text, std::u16string_view) {
    PrintText(Text, X, Y);
}

double PrintPrinter::TextWidth(std::u16string_view Text) {
    return ToPointsX(QFontMetricsF(qfont_).horizontalAdvance(ToQ(Text)));
}

double PrintPrinter::TextHeight(std::u16string_view) {
    // One line, whatever the text holds.
    return ToPointsY(QFontMetricsF(qfont_).height());
}

// Outside a job no font has been fitted to a device, so the point size is the answer.
double PrintPrinter::Ascent() {
    if (!jobOpen_) return font_.Size;
    return ToPointsY(QFontMetricsF(qfont_).ascent());
}

double PrintPrinter::PrintAreaWidth() {
    return ToPointsX(areaWidthPixels_);
}

double PrintPrinter::PrintAreaHeight() {
    return ToPointsY(areaHeightPixels_);
}

void PrintPrinter::DrawLine(double X1, double Y1, double X2, double Y2, double Width, int32_t DrawStyle,
                            int32_t Color) {
    if (!jobOpen_ || DrawStyle == PrinterDrawStyle::Invisible) return;
    Qt::PenStyle style = Qt::SolidLine;
    switch (DrawStyle) {
        case PrinterDrawStyle::Dash:
            style = Qt::DashLine;
            break;
        case PrinterDrawStyle::Dot:
            style = Qt::DotLine;
            break;
        case PrinterDrawStyle::DashDot:
            style = Qt::DashDotLine;
            break;
        case PrinterDrawStyle::DashDotDot:
            style = Qt::DashDotDotLine;
            break;
        default:
            break;
    }
    // The width is rounded to whole pixels: 0.8 points at 600 dpi are 6.67, drawn as 7. The square
    // cap carries the line half its width past both end points.
    QPen pen(QBrush(ColorOf(Color)), Whole(ToPixelsY(Width)), style, Qt::SquareCap);
    pen.setCosmetic(false);
    // Text is drawn in the colour of the painter's pen; without putting the old pen back, the next
    // text would take the colour of this line.
    const QPen previous = painter_.pen();
    painter_.setPen(pen);
    painter_.drawLine(QPointF(Whole(ToPixelsX(X1)), Whole(ToPixelsY(Y1))),
                      QPointF(Whole(ToPixelsX(X2)), Whole(ToPixelsY(Y2))));
    painter_.setPen(previous);
}

// Returns the number AddImageRef takes, counted from 1, or 0 if the picture is missing or cannot
// be decoded. Preparing the same picture twice stores it twice under two numbers.
int32_t PrintPrinter::PrepareImage(int32_t ResourceID) {
    PaperPictures::Register();
    // Decoded from memory: a temporary file in a shared folder is neither needed nor safe.
    const std::string_view bytes = PictureResources::Get(u"JPG", ResourceID);
    QImage image;
    if (bytes.empty() || !image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                             static_cast<int>(bytes.size()), "JPG"))
        return 0;
    // Transparent parts (none in a JPEG, but a picture may be of any kind) print white.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    // The temporary painter is gone at the end of this statement, so the image is finished before
    // it is stored.
    QPainter(&flat).drawImage(0, 0, image);
    images_.push_back(flat);
    return static_cast<int32_t>(images_.size());
}

void PrintPrinter::AddImageRef(int32_t ImageNr, double X, double Y, double W, double H, std::u16string_view) {
    // A number that was never prepared draws nothing.
    if (!jobOpen_ || ImageNr < 1 || ImageNr > static_cast<int32_t>(images_.size())) return;
    // The stretch mode is set first because the next statement reads it back to choose between
    // smooth and plain scaling.
    Preview::SetStretchMode(*context_);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform,
                           context_->GetStretchMode() == StretchMode::Halftone);
    const QRectF target(Whole(ToPixelsX(X)), Whole(ToPixelsY(Y)), Whole(ToPixelsX(W)), Whole(ToPixelsY(H)));
    painter_.drawImage(target, images_[static_cast<size_t>(ImageNr - 1)]);
}

}  // namespace codrovan
