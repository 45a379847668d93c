/*
 * Runs a font dialog in which the selected face drives everything else: selecting one refills the
 * scripts, then the sizes, then redraws the sample. Prepare stores the filter settings and limits,
 * fills the face list and selects the caller's font; Finish writes the choice back only after
 * Confirm has set the result flag. The size box and the size list follow each other, by text in
 * one direction and by clicks or arrow keys in the other. The sample is drawn once into an image
 * and repainted from there.
 */
#include "toolkit/widgets/FontPick.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <cmath>
#include <vector>

#include "toolkit/widgets/FontEnumeratorModule.h"
#include "toolkit/widgets/Hourglass.h"
#include "toolkit/widgets/ListBoxFunc.h"
#include "toolkit/widgets/NumBox.h"
#include "toolkit/widgets/VISUALFX.h"
#include "vbruntime/CharSetInfo.h"

namespace codrovan {

namespace {

constexpr char kSecondLine[] = "abcdefgh123ABCDEFGH";

// All positions and sizes of the dialog are given in twips and converted here, so the layout
// scales with the screen's twips per pixel.
void Place(QWidget& control, int left, int top, int width, int height) {
    control.setGeometry(VISUALFX::TwipsToPixelsX(left), VISUALFX::TwipsToPixelsY(top),
                        VISUALFX::TwipsToPixelsX(width), VISUALFX::TwipsToPixelsY(height));
}

QLabel* Label(QWidget* parent, const char* caption, int left, int top) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    Place(*label, left, top, 735, 255);
    return label;
}

}  // namespace

FontSampleBox::FontSampleBox(QWidget* parent) : QWidget(parent) {}

// Draws into image_ and keeps the font and both lines, so that paintEvent only copies the image
// and resizeEvent can draw it anew at the new size.
void FontSampleBox::Draw(const QFont& font, const QString& first, const QString& second) {
    font_ = font;
    first_ = first;
    second_ = second;
    // At least one pixel each way: a zero size would give a null image, on which no painter can
    // work.
    image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image_.fill(palette().color(QPalette::Base));
    QPainter painter(&image_);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::Text));
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height();
    // In a box 85 pixels high with lines of 20, the first line starts at 22. Lines of 50 give -7,
    // so the text is cut at the top and bottom alike.
    int y = (height() - 2 * lineHeight) / 2;
    for (const QString& line : {first, second}) {
        // A line wider than the box starts at 0, so its beginning stays readable.
        const int x = std::max(0, (width() - metrics.horizontalAdvance(line)) / 2);
        // drawText takes the baseline, not the top of the line, hence the added ascent.
        painter.drawText(x, y + metrics.ascent(), line);
        y += lineHeight;
    }
    update();
}

void FontSampleBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (!image_.isNull()) painter.drawImage(0, 0, image_);
}

void FontSampleBox::resizeEvent(QResizeEvent*) {
    // Before the first Draw there is nothing to repeat; paintEvent then shows only the background.
    if (!image_.isNull()) Draw(font_, first_, second_);
}

FontPick::FontPick(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select font"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(VISUALFX::TwipsToPixelsX(6750), VISUALFX::TwipsToPixelsY(4995));
    QLabel* fontLabel = Label(this, "&Font:", 120, 120);
    fontList_ = new QListWidget(this);
    fontList_->setObjectName(QStringLiteral("FontList"));
    fontList_->setSortingEnabled(true);
    Place(*fontList_, 120, 360, 3135, 4140);
    chkFixed_ = new QCheckBox(QStringLiteral("Fi&xed fonts only"), this);
    chkFixed_->setObjectName(QStringLiteral("chkFixed"));
    Place(*chkFixed_, 120, 4620, 1815, 315);
    sizeLabel_ = Label(this, "&Size:", 3480, 120);
    size_ = new NumBox(this);
    size_->setObjectName(QStringLiteral("Size"));
    size_->SetMin(6);
    size_->SetMax(14);
    size_->SetText(QStringLiteral("8"));
    Place(*size_, 3480, 360, 855, 315);
    sizeList_ = new QListWidget(this);
    sizeList_->setObjectName(QStringLiteral("SizeList"));
    Place(*sizeList_, 3480, 660, 855, 1320);
    QLabel* scriptLabel = Label(this, "S&cript:", 3480, 2040);
    charSet_ = new QComboBox(this);
    charSet_->setObjectName(QStringLiteral("CharSet"));
    Place(*charSet_, 3480, 2280, 2055, 315);
    Label(this, "Sample:", 3480, 2940);
    demo_ = new FontSampleBox(this);
    demo_->setObjectName(QStringLiteral("FontDemo"));
    Place(*demo_, 3480, 3240, 3195, 1275);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    Place(*ok_, 5580, 360, 1095, 375);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    Place(*cancel_, 5580, 840, 1095, 375);
    // The access keys of the labels reach their controls.
    fontLabel->setBuddy(fontList_);
    // The buddy is the edit inside the size box, the same widget whose events are filtered below.
    sizeLabel_->setBuddy(&size_->TextBox());
    scriptLabel->setBuddy(charSet_);
    // The size list sits just below the size box.
    sizeList_->move(sizeList_->x(), size_->y() + size_->height() + VISUALFX::TwipsToPixelsY(15));
    VISUALFX::SetDialogFont(*this);

    // The signals are connected last, so the starting values set above run no handler on a
    // half-built dialog.
    connect(fontList_, &QListWidget::currentRowChanged, this, [this] { FontClicked(); });
    connect(fontList_, &QListWidget::itemDoubleClicked, this, [this] { Confirm(); });
    // clicked, unlike toggled, fires for the user's action and not for setChecked, so Prepare can
    // set the box without refilling the list.
    connect(chkFixed_, &QCheckBox::clicked, this, [this](bool checked) {
        if (!chkFixed_->isEnabled()) return;
        onlyFixed_ = checked;
        RefillFonts();
    });
    connect(size_, &NumBox::Change, this, [this] { SizeChanged(); });
    // itemClicked does not fire when the code moves the current row, so SizeChanged can select a
    // row without writing back to the size box.
    connect(sizeList_, &QListWidget::itemClicked, this, [this] { SizeListClicked(); });
    connect(ok_, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    size_->TextBox().installEventFilter(this);
}

bool FontPick::Display(FontChoice& selectionFont, float minSize, float maxSize, bool noOEMOrSymbol,
                       bool onlyFixed, bool noSizeSel, const QString& title, bool forPrinter,
                       QWidget* parent) {
    FontPick dialog(parent);
    dialog.Prepare(selectionFont, minSize, maxSize, noOEMOrSymbol, onlyFixed, noSizeSel, title, forPrinter);
    // The return value of exec is not needed: Finish reads the flag that Confirm sets.
    dialog.exec();
    return dialog.Finish(selectionFont);
}

// The order matters. The filter settings and limits must be in place before FillFonts, which reads
// them. Selecting a face then fills the scripts and sizes through FontClicked, so the font's own
// script can be looked up only after that, and its size is set last.
void FontPick::Prepare(const FontChoice& font, float minSize, float maxSize, bool noOEMOrSymbol,
                       bool onlyFixed, bool noSizeSel, const QString& title, bool forPrinter) {
    Hourglass hourglass;
    setWindowTitle(title);
    forPrinter_ = forPrinter;
    chkFixed_->setEnabled(!onlyFixed);
    chkFixed_->setChecked(onlyFixed);
    onlyFixed_ = onlyFixed;
    noOEMOrSymbol_ = noOEMOrSymbol;
    noSizeSel_ = noSizeSel;
    if (noSizeSel) {
        size_->hide();
        sizeList_->hide();
        sizeLabel_->hide();
        sizeList_->clear();
        // Holds the caller's size until a face is selected; FillSizes then replaces the entry.
        ListBoxFunc::AddItemWithData(*sizeList_, QString::number(font.Size),
                                     static_cast<int>(std::nearbyint(font.Size)));
    }
    initialSize_ = static_cast<float>(font.Size);
    limits_ = FontPickLogic::SettleLimits(minSize, maxSize);
    FillFonts();
    result_ = false;
    // A face that is missing or filtered out gives way to the first in the list; an empty list
    // selects none.
    int row = ListBoxFunc::FindText(*fontList_, QString::fromStdU16String(font.Name));
    if (row < 0 && fontList_->count() > 0) row = 0;
    if (row >= 0) fontList_->setCurrentRow(row);
    int script = ListBoxFunc::FindItemData(*charSet_, font.CharSet);
    // The default set (1) names no script of its own: it stands for the system's.
    if (script < 0 && font.CharSet == 1)
        script = ListBoxFunc::FindItemData(*charSet_, CharSetInfo::GetSystemCharset());
    if (script < 0 && charSet_->count() > 0) script = 0;
    charSet_->setCurrentIndex(script);
    // The size box works in whole points, so 8.25 becomes 8.
    size_->SetValue(static_cast<int32_t>(std::nearbyint(font.Size)));
}

// On false the font is untouched. With size selection turned off its size stays as given even on
// true, since the hidden size box holds only a rounded value.
bool FontPick::Finish(FontChoice& font) const {
    if (!result_ || ListBoxFunc::GetSelectedText(*fontList_).isEmpty()) return false;
    font.Name = ListBoxFunc::GetSelectedText(*fontList_).toStdU16String();
    if (!noSizeSel_) font.Size = size_->Value();
    font.CharSet = ListBoxFunc::GetSelectedItemData(*charSet_);
    return true;
}

// Shared by the OK button and a double click on a face. The flag is set before accept ends the
// modal loop.
void FontPick::Confirm() {
    result_ = true;
    accept();
}

// Reads onlyFixed_, noOEMOrSymbol_ and limits_, so these must be set before the list is filled.
bool FontPick::FontPassesFilter(const QString& name) const {
    if (!FontModule::IsFontInstalled(name)) return false;
    if (onlyFixed_ && !FontEnumeratorModule::IsFixedPitch(name)) return false;
    if (noOEMOrSymbol_) {
        std::vector<int32_t> charsets;
        std::vector<std::u16string> names;
        // A face is a symbol or OEM face when that is the set it is made in.
        if (FontEnumeratorModule::GetCharsets(name, charsets, names) == 0) return false;
        // Only the first set decides: a face with 0 and 2, in that order, passes, while one with 2
        // alone is left out.
        if (charsets.front() == 2 || charsets.front() == 255) return false;
    }
    if (FontEnumeratorModule::IsVectorFont(name)) return true;
    // Only raster faces get this far. With limits of 8 to 12, one made in 10 points passes and one
    // made only in 24 does not.
    return FontEnumeratorModule::HasSizeInRange(QFont(name), limits_.Min, limits_.Max);
}

void FontPick::FillFonts() {
    // Keeps FontClicked from running while the list is being rebuilt; the caller selects a row
    // afterwards.
    const QSignalBlocker blocker(fontList_);
    fontList_->clear();
    for (const QString& family : QFontDatabase::families())
        if (FontPassesFilter(family)) fontList_->addItem(family);
}

// Keeps the selected face across a change of the fixed-pitch filter if it still passes, else takes
// the first one.
void FontPick::RefillFonts() {
    Hourglass hourglass;
    const QString selected = ListBoxFunc::GetSelectedText(*fontList_);
    FillFonts();
    int row = ListBoxFunc::FindText(*fontList_, selected);
    if (row < 0 && fontList_->count() > 0) row = 0;
    if (row >= 0) {
        fontList_->setCurrentRow(row);
        // currentRowChanged reports only a change of row, so the direct call makes sure that
        // scripts, sizes and sample match the new list.
        FontClicked();
    }
    if (fontList_->isVisible()) fontList_->setFocus();
}

void FontPick::FontClicked() {
    const QString name = ListBoxFunc::GetSelectedText(*fontList_);
    FillScripts(name);
    FillSizes(name, ListBoxFunc::GetSelectedItemData(*charSet_));
    DrawSample();
}

// Keeps the chosen script across faces where it can. With system set 0, a choice of 204 from a
// list that also had 0 is tried first on the next face, then 0. If the old list had no 0, as with
// a face offering only 2, the order turns round and 0 is tried first. Failing both, the first
// entry is taken.
void FontPick::FillScripts(const QString& name) {
    const int32_t system = CharSetInfo::GetSystemCharset();
    int32_t wanted = system;
    bool systemFirst = false;
    // The old selection and list have to be read before clear empties them.
    if (charSet_->currentIndex() >= 0) {
        wanted = ListBoxFunc::GetSelectedItemData(*charSet_);
        systemFirst = ListBoxFunc::FindItemData(*charSet_, system) < 0;
    }
    charSet_->clear();
    std::vector<int32_t> charsets;
    std::vector<std::u16string> names;
    FontEnumeratorModule::GetCharsets(name, charsets, names);
    for (size_t i = 0; i < charsets.size(); ++i)
        ListBoxFunc::AddItemWithData(*charSet_, QString::fromStdU16String(names[i]), charsets[i]);
    // After sorting, the rows no longer match the order of charsets, so the lookups below go by
    // item data and not by index.
    charSet_->model()->sort(0);
    const int32_t first = systemFirst ? system : wanted;
    const int32_t second = systemFirst ? wanted : system;
    int index = ListBoxFunc::FindItemData(*charSet_, first);
    if (index < 0) index = ListBoxFunc::FindItemData(*charSet_, second);
    if (index < 0 && charSet_->count() > 0) index = 0;
    charSet_->setCurrentIndex(index);
}

// Refills the list around the value in the size box, which is not changed here. A wanted size of
// 11 in a list of 10 and 12 leaves no row selected; a value of 0 selects the first row.
void FontPick::FillSizes(const QString& name, int32_t charSet) {
    const int32_t wanted = size_->Value();
    // A name that is not installed takes its sizes from Arial.
    QFont font(FontModule::IsFontInstalled(name) ? name : QStringLiteral("Arial"));
    sizeList_->clear();
    std::vector<int16_t> sizes;
    FontEnumeratorModule::GetFontSizes(font, sizes, limits_.Min, limits_.Max, forPrinter_);
    for (const int16_t s : sizes) {
        ListBoxFunc::AddItemWithData(*sizeList_, QString::number(s), s);
        if (wanted != 0 && s == wanted) sizeList_->setCurrentRow(sizeList_->count() - 1);
    }
    // With size selection turned off, the row nearest to the caller's original, unrounded size is
    // selected instead.
    if (noSizeSel_ && !sizes.empty())
        SelectNearestSize(initialSize_);
    else if (wanted == 0 && sizeList_->count() > 0)
        sizeList_->setCurrentRow(0);
}

// The sizes are collected in row order, so the index that comes back is also the row.
void FontPick::SelectNearestSize(float size) {
    std::vector<int16_t> sizes;
    for (int i = 0; i < sizeList_->count(); ++i)
        sizes.push_back(static_cast<int16_t>(sizeList_->item(i)->data(Qt::UserRole).toInt()));
    sizeList_->setCurrentRow(FontPickLogic::NearestSizeIndex(sizes, size));
}

void FontPick::DrawSample() {
    // Limits only the sample: with limits of 6 to 14, a value of 72 is drawn at 14 while the box
    // keeps 72. std::clamp needs Min to be no greater than Max.
    int32_t size = std::clamp<int32_t>(size_->Value(), limits_.Min, limits_.Max);
    QFont font;
    const QString name = ListBoxFunc::GetSelectedText(*fontList_);
    if (!name.isEmpty()) font.setFamily(name);
    if (size > 0) font.setPointSize(size);
    demo_->Draw(font, name, QString::fromLatin1(kSecondLine));
}

// Matches the list by the text of the box. A size that is not listed stays in the box, and the
// list shows no selection.
void FontPick::SizeChanged() {
    const int row = ListBoxFunc::FindText(*sizeList_, size_->Text());
    if (row >= 0) {
        sizeList_->setCurrentRow(row);
    } else {
        sizeList_->setCurrentRow(-1);
        sizeList_->clearSelection();
    }
    DrawSample();
}

void FontPick::SizeListClicked() {
    const QListWidgetItem* item = sizeList_->currentItem();
    // Ctrl+click can deselect a row that remains the current one; the size box then keeps its
    // value.
    if (!item || !item->isSelected()) return;
    size_->SetText(item->text());
    if (sizeList_->hasFocus()) size_->TextBox().selectAll();
}

// Lets Up and Down walk the size list while the focus stays in the size box.
bool FontPick::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &size_->TextBox()) {
        if (event->type() == QEvent::FocusIn) {
            size_->TextBox().selectAll();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Down || key == Qt::Key_Up) {
                const int row = sizeList_->currentRow();
                const bool selected = row >= 0 && sizeList_->item(row)->isSelected();
                int next = -1;
                // With no row selected, Down starts at row 0 and Up does nothing. At the last row
                // Down leaves next at -1, and Up does the same at row 0, so the selection stops at
                // both ends.
                if (key == Qt::Key_Down && (!selected || row < sizeList_->count() - 1))
                    next = selected ? row + 1 : 0;
                if (key == Qt::Key_Up && selected && row > 0) next = row - 1;
                if (next >= 0 && next < sizeList_->count()) {
                    sizeList_->setCurrentRow(next);
                    SizeListClicked();
                }
                // The whole text is selected again, so that typing replaces the size.
                size_->TextBox().selectAll();
                // The key is consumed even when no row changed, so the size box's own edit does
                // not act on it.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace codrovan
