/*
 * Shows the entries of one binary property file in a tool window. It is the widget side of a pair:
 * user actions go to logic_, which answers through the FRXFormView overrides, and those change the
 * widgets. List rows count from 0 here but entries count from 1 in the logic, so one is added on
 * the way over. Pictures are decoded by Qt or, for metafiles, drawn onto an image, both under size
 * limits. OpenBinaryPropertyFile ties this together: it checks the owner, builds the window, hands
 * its logic a reader and starts the listing.
 */
#include "windows/tools/ui/FRXFormWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "readers/projects/FRX.h"
#include "tables/FileModule.h"
#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/drawing/EnhMetafile.h"
#include "toolkit/drawing/RasterContext.h"
#include "toolkit/drawing/WMF2EMF.h"
#include "toolkit/drawing/WinMetafile.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {

namespace {

QString ToQ(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A picture of a binary file is small; a hostile header must not make the reader allocate more.
constexpr int kAllocationLimitMb = 64;

// Draws list lines with tab stops at 160 and 210 dialog units (a quarter of the average character
// width each), as the entry's name, kind and size columns need.
class TabStopDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // A copy is needed because initStyleOption writes the item's text and state into it, and
        // the option passed in is const.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // With the text removed, the style draws just the background, selection and focus.
        // Otherwise the line would appear twice, once without the tab stops.
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        // For an average character width of 8 pixels the unit is 2, so the stops fall at 320 and
        // 420 pixels. The unit follows the item's font, so the columns move with it.
        const qreal unit = QFontMetricsF(opt.font).averageCharWidth() / 4.0;
        QTextOption textOption;
        textOption.setTabArray({160 * unit, 210 * unit});
        textOption.setWrapMode(QTextOption::NoWrap);
        painter->save();
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                             : QPalette::Text));
        painter->drawText(opt.rect.adjusted(2, 0, 0, 0), text, textOption);
        painter->restore();
    }
};

// Draws a Windows or enhanced metafile of the file at its own size on white, through the
// program's metafile player; a null image when the bytes are neither. The size comes from the
// file and is bounded, so a hostile frame cannot ask for a huge picture.
QImage RenderMetafile(const QString& path) {
    QFile file(path);
    // The size is checked before readAll, so an oversized file costs no memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > qint64(kAllocationLimitMb) * 1024 * 1024) return {};
    const QByteArray raw = file.readAll();
    std::vector<uint8_t> bytes(raw.begin(), raw.end());
    // The enhanced format is tried first with the bytes kept, because a failure means they are
    // needed again; the second attempt may give them up.
    EnhMetafileHandle emf = EnhMetafile::FromBytes(bytes);
    if (!emf) {
        WinMetafileHandle wmf = WinMetafile::FromBytes(std::move(bytes));
        // Without the placeable header a Windows metafile says nothing of its size.
        if (!wmf || wmf->UnitsPerInch() == 0) return {};
        // After the conversion there is one kind of handle, so the sizing and drawing below serve
        // both formats.
        emf = WMF2EMF::ConvertWMFToEMF(wmf, nullptr, 0, 0);
        if (!emf) return {};
    }
    const EmfRect32& frame = emf->Header().frame;  // 0.01 mm, inclusive
    // An inch is 2540 units and 96 pixels. Since both edges count, a frame from 0 to 2539 gives
    // 2540 * 96 / 2540 = 96 pixels. The 64-bit parameters keep the subtraction of two 32-bit edges
    // from overflowing.
    const auto pixels = [](int64_t from, int64_t to) {
        return static_cast<int>(std::llround(double(to - from + 1) * 96.0 / 2540.0));
    };
    constexpr int kMaxSide = 8192;
    // An empty or reversed frame gives zero or less and becomes one pixel; a huge one stops at
    // kMaxSide.
    const int width = std::clamp(pixels(frame.left, frame.right), 1, kMaxSide);
    const int height = std::clamp(pixels(frame.top, frame.bottom), 1, kMaxSide);
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    image.fill(Qt::white);
    RasterContext dc(image, RasterContext::ImageCaps(image));
    // The target rectangle names its last pixel, not the one after it: an image 96 pixels wide is
    // played into 0 to 95.
    emf->Play(dc, {0, 0, double(width - 1), double(height - 1)});
    return image;
}

}  // namespace

// logic_ receives this view before the widget pointers are set, so its constructor must not call
// back into the view. The widgets are children of the window, which deletes them.
FRXFormWindow::FRXFormWindow(PictureViewerOpener& pictureViewer, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      logic_(*this, pictureViewer),
      list_(new QListWidget(this)),
      save_(new QPushButton(QStringLiteral("&Save..."), this)),
      text_(new QPlainTextEdit(this)),
      picture_(new QLabel(this)) {
    setObjectName(QStringLiteral("FRXForm"));
    setWindowTitle(QStringLiteral("FRX"));
    // At 96 dots per inch a pixel is 15 twips, which makes the minimum 433 by 273 pixels.
    setMinimumSize(6500 / 15, 4100 / 15);  // twips at 96 dots per inch
    list_->setItemDelegate(new TabStopDelegate(list_));
    save_->setEnabled(false);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The box takes the disabled text colour but stays enabled, so its text can still be selected
    // and scrolled.
    QPalette grey = text_->palette();
    grey.setColor(QPalette::Text, grey.color(QPalette::Disabled, QPalette::Text));
    text_->setPalette(grey);
    text_->hide();
    picture_->setCursor(Qt::PointingHandCursor);
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture_->hide();
    // A QLabel has no clicked signal, so eventFilter picks up the mouse release instead.
    picture_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(save_);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);
    layout->addWidget(text_, 1);
    layout->addWidget(picture_, 1);
    // The row is -1 when no line is current, for instance after the list is emptied, and then
    // there is no entry to show.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) logic_.ShowEntry(row + 1);
    });
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { logic_.DoubleClickLine(list_->row(item) + 1); });
    connect(save_, &QPushButton::clicked, this, [this] { logic_.Save(); });
    VISUALFX::SetDialogFont(*this);
    // The entries and texts are the form's code: they take the font chosen for code in dialogs.
    FontSettings::Show(1, *list_, 0);
    FontSettings::Show(1, *text_, 0);
    CoordSave::RestoreWindowPlacement(*this, false, -1);
}

void FRXFormWindow::SetWindowCaption(std::u16string_view caption) {
    setWindowTitle(ToQ(caption));
}

void FRXFormWindow::ClearList() {
    list_->clear();
}

void FRXFormWindow::AddListLine(std::u16string_view line) {
    list_->addItem(ToQ(line));
}

// setCurrentRow emits no signal when the row is already current, so in that case the entry is
// shown directly. An index of -1 leaves no line current.
void FRXFormWindow::SelectLine(int32_t index) {
    if (list_->currentRow() == index && index >= 0)
        logic_.ShowEntry(index + 1);
    else
        list_->setCurrentRow(index);
}

void FRXFormWindow::SetSaveEnabled(bool enabled) {
    save_->setEnabled(enabled);
}

// Answers the picture's size and, for a bitmap file, its colour depth; for other formats the depth
// stays 0. On failure the picture box is emptied as well, so no earlier picture remains next to
// the new entry.
std::optional<FRXPictureInfo> FRXFormWindow::LoadPicture(std::u16string_view path) {
    const int previous = QImageReader::allocationLimit();
    // The limit is global to QImageReader, so the previous value is put back as soon as the read
    // is over.
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    QImageReader reader(ToQ(path));
    // The format is judged by the file's bytes, so a wrong or missing extension does not matter.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    QImage image;
    static const QList<QByteArray> readable = {"bmp", "ico", "cur", "gif", "jpeg", "jpg"};
    // Qt decodes just the listed formats, whatever other plugins are installed. A listed format
    // that fails to decode is not tried as a metafile; anything else is.
    if (readable.contains(format)) image = reader.read();
    QImageReader::setAllocationLimit(previous);
    if (image.isNull() && !readable.contains(format)) image = RenderMetafile(ToQ(path));
    if (image.isNull()) {
        HidePicture();
        return std::nullopt;
    }
    picture_->setPixmap(QPixmap::fromImage(image));
    // The label takes exactly the size of the image, so the layout cannot stretch the clickable
    // area beyond it.
    picture_->setFixedSize(image.size());
    picture_->show();
    FRXPictureInfo info{image.width(), image.height(), 0};
    // The depth of the file, not of the decoded image (Qt widens an 8-bit bitmap to 32 bits).
    if (format == "bmp") {
        QFile file(ToQ(path));
        if (file.open(QIODevice::ReadOnly)) {
            // The bit count sits at bytes 28 and 29, low byte first: 24 and 0 mean 24 bits. A
            // shorter file leaves the depth at 0.
            const QByteArray head = file.read(30);
            if (head.size() == 30)
                info.depth = static_cast<uint8_t>(head[28]) | (static_cast<uint8_t>(head[29]) << 8);
        }
    }
    return info;
}

void FRXFormWindow::HidePicture() {
    picture_->clear();
    picture_->hide();
}

// No value hides the box, while an empty string shows it empty.
void FRXFormWindow::ShowText(std::optional<std::u16string> text) {
    if (!text) {
        text_->hide();
        return;
    }
    text_->setPlainText(ToQ(*text));
    text_->show();
}

// Qt keeps override cursors on a stack, so each call with true needs one with false, or the wait
// cursor stays.
void FRXFormWindow::SetBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// The argument is unused, since the window got its parent in the constructor.
void FRXFormWindow::ShowModeless(void*) {
    show();
    raise();
}

void FRXFormWindow::closeEvent(QCloseEvent* event) {
    // The placement is stored before the logic is unloaded and before the base class accepts the
    // event, after which the window may be deleted.
    CoordSave::SaveWindowPlacement(*this);
    logic_.Unload();
    QWidget::closeEvent(event);
}

void FRXFormWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // Going through close() runs closeEvent, so Escape also stores the placement and unloads
        // the logic.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FRXFormWindow::eventFilter(QObject* watched, QEvent* event) {
    // The release of any mouse button counts. The event is not consumed, so the label still
    // receives it.
    if (watched == picture_ && event->type() == QEvent::MouseButtonRelease) logic_.ShowInViewer();
    return QWidget::eventFilter(watched, event);
}

FRXFormWindow* OpenBinaryPropertyFile(int32_t fileNr, PictureViewerOpener& pictureViewer, QWidget* owner) {
    if (!FRX::IsOwnerAnalysed(fileNr)) {
        const int32_t ownerFile = FRX::OwnerFile(fileNr);
        // When no owner is recorded (0), the message names the file numbered just before: for file
        // 8 that is file 7.
        const std::u16string ownerName =
            ownerFile != 0 ? FileModule::GetDisplayName(ownerFile) : FileModule::GetDisplayName(fileNr - 1);
        TheHost().Prompts().MsgBox(ownerName + u" has not been analyzed.", MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbExclamation,
                                   u"Cannot show " + FileModule::GetDisplayName(fileNr));
        return nullptr;
    }
    // The window deletes itself on closing, so a caller must not keep the returned pointer beyond
    // that.
    auto* window = new FRXFormWindow(pictureViewer, owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The logic must own the reader before the next line asks for it, and it keeps the reader for
    // as long as the window lives.
    window->Logic().OwnReader(std::make_unique<FRXReader>(TheHost().Prompts()));
    window->Logic().Reader()->ShowFRX(fileNr, window->Logic(), owner);
    return window;
}

}  // namespace codrovan
