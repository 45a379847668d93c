/*
 * Mirrors a ChooseFiles in a list widget and passes the user's ticks back to it. Input handlers
 * change the chooser and do not redraw the other rows themselves; the owner calls Sync to bring
 * the rows in line, for instance from the chooser's SelectionChanged. The flag syncing_ keeps the
 * two directions apart. The property setters store or apply a value first and then notify the
 * host.
 */
#include "phase1/input/ui/ChooseFilesList.h"

#include <QKeyEvent>

#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/QtText.h"
#include "vbruntime/Colors.h"

namespace codrovan {

namespace {
using QtText::Q;
QColor ToQColor(int32_t color) {
    int red = 0, green = 0, blue = 0;
    // System colours such as 0x80000005 hold an index, not a colour, so they are resolved before
    // the split.
    Colors::SplitRGB(Colors::SysColorToRGB(color), red, green, blue);
    return QColor(red, green, blue);
}
}  // namespace

ChooseFilesList::ChooseFilesList(ChooseFiles& files, QWidget* parent) : QListWidget(parent), files_(files) {
    setFrameShape(QFrame::NoFrame);
    ApplyColors();
    UpdateFonts();
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Sync's own writes to the rows also raise itemChanged; without this test they would go
        // back into the chooser while the rows are half updated.
        if (syncing_) return;
        files_.SetItemSelected(static_cast<size_t>(row(item)), item->checkState() == Qt::Checked);
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        size_t at = static_cast<size_t>(row(item));
        if (at < files_.Items().size()) files_.SetItemSelected(at, !files_.Items()[at].Selected);
    });
}

void ChooseFilesList::UpdateFonts() {
    FontSettings::Show(1, *this, 0);
}

void ChooseFilesList::Sync() {
    syncing_ = true;
    const auto& items = files_.Items();
    // The current row is remembered by file number because rows are reused. If file 7 was current
    // in row 2 and an earlier file is dropped, row 1 becomes current.
    const QString currentFile = currentItem() ? currentItem()->data(Qt::UserRole).toString() : QString();
    while (count() > static_cast<int>(items.size())) delete takeItem(count() - 1);
    for (size_t i = 0; i < items.size(); ++i) {
        QListWidgetItem* entry = item(static_cast<int>(i));
        if (!entry) {
            // Constructing with the list as parent appends the item, so it lands in row i.
            entry = new QListWidgetItem(this);
            entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        }
        entry->setText(Q(items[i].Text));
        entry->setData(Qt::UserRole, QString::number(items[i].FileNr));
        entry->setCheckState(items[i].Selected ? Qt::Checked : Qt::Unchecked);
        if (!currentFile.isEmpty() && entry->data(Qt::UserRole).toString() == currentFile)
            setCurrentItem(entry);
    }
    syncing_ = false;
}

void ChooseFilesList::keyPressEvent(QKeyEvent* event) {
    // Handled before the base class, whose Ctrl+A would highlight rows instead of ticking files.
    if (event->key() == Qt::Key_A && event->modifiers() == Qt::ControlModifier) {
        files_.SelectAll();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ChooseFilesList::ApplyColors() {
    QPalette colors = palette();
    colors.setColor(QPalette::Base, ToQColor(backColor_));
    colors.setColor(QPalette::Text, ToQColor(foreColor_));
    setPalette(colors);
}

void ChooseFilesList::Changed(std::u16string_view property) {
    if (PropertyChanged) PropertyChanged(property);
}

void ChooseFilesList::SetBackColor(int32_t color) {
    backColor_ = color;
    ApplyColors();
    Changed(u"BackColor");
}

void ChooseFilesList::SetForeColor(int32_t color) {
    foreColor_ = color;
    ApplyColors();
    Changed(u"ForeColor");
}

void ChooseFilesList::SetEnabled(bool enabled) {
    // Nothing is stored: Enabled() asks the widget, so it also reads false while a parent is
    // disabled.
    setEnabled(enabled);
    Changed(u"Enabled");
}

void ChooseFilesList::SetBorderStyle(int16_t style) {
    borderStyle_ = style;
    // Any style but 0 draws a box, while borderStyle_ keeps the number given.
    setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::Box);
    Changed(u"BorderStyle");
}

}  // namespace codrovan
