/*
 * Puts a line edit inside a widget and leaves the decisions to NumBoxLogic. Typed keys pass the
 * event filter before the line edit sees them, while each change of the text ends in the
 * textChanged handler, which emits Change and then recolours. The number is not stored: Value
 * parses the text on each call.
 */
#include "toolkit/widgets/NumBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace codrovan {

NumBox::NumBox(QWidget* parent) : QWidget(parent), textBox_(new QLineEdit(QStringLiteral("Text1"), this)) {
    textBox_->setObjectName(QStringLiteral("TextBox"));
    textBox_->installEventFilter(this);
    setFocusProxy(textBox_);
    connect(textBox_, &QLineEdit::textChanged, this, [this] {
        emit Change();
        Recolour();
    });
    resize(textBox_->sizeHint());
    ApplyRange();
}

void NumBox::SetMin(int32_t min) {
    logic_.SetMin(min);
    ApplyRange();
}

void NumBox::SetMax(int32_t max) {
    logic_.SetMax(max);
    ApplyRange();
}

void NumBox::ApplyRange() {
    Recolour();
}

int32_t NumBox::Value() const {
    return NumBoxLogic::ValueOfText(textBox_->text().toStdU16String());
}

void NumBox::SetValue(int32_t value) {
    SetText(QString::fromStdU16String(NumBoxLogic::ValueText(value)));
}

QString NumBox::Text() const {
    return textBox_->text();
}

void NumBox::SetText(const QString& text) {
    textBox_->setText(text);
    // QLineEdit emits textChanged only for a text that differs, so this call covers writing the
    // same text again.
    Recolour();
}

bool NumBox::ShowsValid() const {
    return logic_.IsValid(textBox_->text().toStdU16String());
}

void NumBox::Recolour() {
    QPalette palette = textBox_->palette();
    palette.setColor(QPalette::Text,
                     ShowsValid() ? QApplication::palette().color(QPalette::Text) : QColor(255, 0, 0));
    textBox_->setPalette(palette);
}

void NumBox::resizeEvent(QResizeEvent*) {
    textBox_->setGeometry(0, 0, width(), height());
}

bool NumBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == textBox_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Only typed characters pass the filter; keys without one (arrows, Delete) and
            // shortcuts with Ctrl edit as usual.
            if (text.size() == 1 && !(key->modifiers() & Qt::ControlModifier)) {
                char16_t c = text.at(0).unicode();
                // The host gets the character by reference and before the filter, so what it puts
                // there is still checked.
                emit KeyPress(c);
                c = logic_.FilterKey(c);
                if (c == 0) return true;
                // The length limit holds for typing, as the system's edit limit does; texts that
                // the program writes keep all their characters (a loaded "Text1" in a 0..0 box).
                if (c >= u' ' &&
                    textBox_->text().size() - textBox_->selectedText().size() >= logic_.MaxLength())
                    return true;
                // A replaced character is inserted here and the event swallowed; an unchanged one
                // goes on to the line edit.
                if (c != text.at(0).unicode()) {
                    textBox_->insert(QString(QChar(c)));
                    return true;
                }
            }
        } else if (event->type() == QEvent::FocusOut) {
            // In a 5..10 box an empty text counts as 0 and becomes "5"; a number within range is
            // not rewritten, so "007" keeps its zeros.
            if (const std::optional<int32_t> value = logic_.OnLostFocus(textBox_->text().toStdU16String()))
                SetValue(*value);
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace codrovan
