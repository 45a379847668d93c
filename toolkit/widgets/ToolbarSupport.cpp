#include "toolkit/widgets/ToolbarSupport.h"

#include <QMetaObject>
#include <QWidget>
#include <algorithm>

namespace codrovan::ToolbarSupport {

namespace {

// The hover buttons among the form's controls, in creation order.
std::vector<QWidget*> HoverButtons(QWidget& form) {
    std::vector<QWidget*> buttons;
    for (QWidget* child : form.findChildren<QWidget*>())
        if (IsHoverButton(*child)) buttons.push_back(child);
    return buttons;
}

}  // namespace

std::vector<int> CenterTopsOn(const Extent& reference, const std::vector<Extent>& buttons) {
    std::vector<int> tops;
    tops.reserve(buttons.size());
    for (const Extent& button : buttons)
        tops.push_back(reference.Top + reference.Height / 2 - button.Height / 2);
    return tops;
}

std::vector<int> CenterRowTops(const Extent& control, const std::vector<Extent>& buttons) {
    int top = control.Top;
    int height = control.Height;
    for (const Extent& button : buttons) {
        top = std::min(top, button.Top);
        height = std::max(height, button.Height);
    }
    const int middle = top + height / 2;
    std::vector<int> tops{middle - control.Height / 2};
    for (const Extent& button : buttons) tops.push_back(middle - button.Height / 2);
    return tops;
}

std::vector<int> ArrangeLefts(std::optional<int> startRight, const std::vector<Slot>& row) {
    std::vector<int> lefts;
    lefts.reserve(row.size());
    int x = startRight ? *startRight + 20 : 6;
    for (const Slot& slot : row) {
        const int limit = slot.ContainerWidth - slot.Width + 1;
        if (x > limit) x = slot.Left + limit;
        lefts.push_back(x);
        x += slot.Width + 2;
    }
    return lefts;
}

bool IsHoverButton(const QWidget& control) {
    const QString name = QString::fromLatin1(control.metaObject()->className());
    return name == QLatin1String("HoverButton") || name.endsWith(QLatin1String("::HoverButton"));
}

bool SizeControl(QWidget& control) {
    if (control.metaObject()->indexOfMethod("Size()") < 0) return false;
    return QMetaObject::invokeMethod(&control, "Size", Qt::DirectConnection);
}

void CenterButtonsOn(QWidget& form, const QWidget& reference) {
    const Extent ref{reference.y(), reference.height()};
    for (QWidget* button : HoverButtons(form)) {
        SizeControl(*button);
        button->move(button->x(), CenterTopsOn(ref, {{button->y(), button->height()}}).front());
    }
}

void CenterToolbarRow(QWidget& form, QWidget& control) {
    std::vector<QWidget*> buttons = HoverButtons(form);
    std::vector<Extent> extents;
    for (QWidget* button : buttons) {
        SizeControl(*button);
        extents.push_back({button->y(), button->height()});
    }
    const std::vector<int> tops = CenterRowTops(Extent{control.y(), control.height()}, extents);
    control.move(control.x(), tops[0]);
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->move(buttons[i]->x(), tops[i + 1]);
}

void ArrangeButtons(const QWidget* start, const std::vector<QWidget*>& controls) {
    std::vector<Slot> row;
    for (QWidget* control : controls) {
        if (!control) {
            row.push_back({});
            continue;
        }
        SizeControl(*control);
        const QWidget* container = control->parentWidget();
        row.push_back({control->x(), control->width(), container ? container->width() : control->width()});
    }
    const std::optional<int> startRight =
        start ? std::optional<int>(start->x() + start->width()) : std::nullopt;
    const std::vector<int> lefts = ArrangeLefts(startRight, row);
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i]) controls[i]->move(lefts[i], controls[i]->y());
}

}  // namespace codrovan::ToolbarSupport
