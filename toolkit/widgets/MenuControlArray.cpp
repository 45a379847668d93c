/*
 * Maps element numbers to menu actions through a vector whose slot is the index minus first_. Make
 * creates an action and inserts it at its place, Load and Unload fill and empty slots, and the
 * setters and getters look elements up through Action. A setter on an element that is not loaded
 * does nothing, and a getter returns an empty or false value.
 */
#include "toolkit/widgets/MenuControlArray.h"

#include <QAction>
#include <QMenu>

#include "toolkit/widgets/QtText.h"

namespace codrovan {
namespace {

using QtText::Q;

}  // namespace

MenuControlArray::MenuControlArray(QMenu& menu, const QString& name, int32_t first, QAction* before,
                                   bool separator)
    : menu_(menu), name_(name), first_(first), before_(before) {
    // actions_ is still empty here, so Make finds no later element and inserts directly before
    // before_.
    actions_.push_back(Make(first, separator));
}

MenuControlArray::~MenuControlArray() {
    // The menu may have gone first (it deleted the actions then).
    for (const QPointer<QAction>& action : actions_) delete action.data();
}

// Creates the action and inserts it but does not record it; the caller must store it in its slot.
QAction* MenuControlArray::Make(int32_t index, bool separator) {
    auto* action = new QAction(&menu_);
    action->setObjectName(name_ + QStringLiteral("(%1)").arg(index));
    action->setSeparator(separator);
    // Each element comes after the ones before it, all of them before the layout's next item.
    QAction* next = before_;
    // Looks for the nearest loaded element after this one: with first_ 0 and elements 0, 1 and 4
    // loaded, element 2 is inserted before 4.
    for (size_t i = static_cast<size_t>(index - first_) + 1; i < actions_.size(); ++i)
        if (actions_[i]) {
            next = actions_[i];
            break;
        }
    menu_.insertAction(next, action);
    // Clicked is read at the time of the click, so it may be set or replaced after the elements
    // are made.
    QObject::connect(action, &QAction::triggered, [this, index] {
        if (Clicked) Clicked(index);
    });
    return action;
}

// Unloading leaves empty slots at the end, so the highest loaded element is searched for: with
// first_ 0 and slots 0 and 2 filled out of 4, the result is 2. With none left it is first_ - 1.
int32_t MenuControlArray::UBound() const {
    for (size_t i = actions_.size(); i-- > 0;)
        if (actions_[i]) return first_ + static_cast<int32_t>(i);
    return first_ - 1;
}

void MenuControlArray::Load(int32_t index) {
    // The first element exists from construction and a loaded one is kept, so loading twice makes
    // no second action.
    if (index <= first_ || Action(index)) return;
    const size_t slot = static_cast<size_t>(index - first_);
    // Skipped indexes get null slots, which count as not loaded.
    if (actions_.size() <= slot) actions_.resize(slot + 1);
    QAction* action = Make(index, false);
    // A new element stays hidden until SetVisible shows it, so its caption can be set first.
    action->setVisible(false);
    actions_[slot] = action;
}

void MenuControlArray::Unload(int32_t index) {
    // The layout's own element is never unloaded.
    if (index == first_) return;
    if (QAction* action = Action(index)) {
        actions_[static_cast<size_t>(index - first_)] = nullptr;
        delete action;
    }
}

QAction* MenuControlArray::Action(int32_t index) const {
    // The lower bound is tested first, so the slot number is not negative when it is compared and
    // cast.
    if (index < first_ || index - first_ >= static_cast<int32_t>(actions_.size())) return nullptr;
    return actions_[static_cast<size_t>(index - first_)].data();
}

void MenuControlArray::SetCaption(int32_t index, std::u16string_view caption) {
    if (QAction* action = Action(index)) action->setText(Q(caption));
}

void MenuControlArray::SetTag(int32_t index, std::u16string_view tag) {
    if (QAction* action = Action(index)) action->setData(Q(tag));
}

void MenuControlArray::SetVisible(int32_t index, bool visible) {
    if (QAction* action = Action(index)) action->setVisible(visible);
}

void MenuControlArray::SetEnabled(int32_t index, bool enabled) {
    if (QAction* action = Action(index)) action->setEnabled(enabled);
}

void MenuControlArray::SetChecked(int32_t index, bool checked) {
    // Only a checked item is checkable: styles draw an empty box beside checkable items, which a
    // menu of names should not show.
    if (QAction* action = Action(index)) {
        action->setCheckable(checked);
        action->setChecked(checked);
    }
}

std::u16string MenuControlArray::Caption(int32_t index) const {
    QAction* action = Action(index);
    return action ? action->text().toStdU16String() : std::u16string();
}

std::u16string MenuControlArray::Tag(int32_t index) const {
    QAction* action = Action(index);
    return action ? action->data().toString().toStdU16String() : std::u16string();
}

bool MenuControlArray::Visible(int32_t index) const {
    QAction* action = Action(index);
    return action && action->isVisible();
}

bool MenuControlArray::Enabled(int32_t index) const {
    QAction* action = Action(index);
    return action && action->isEnabled();
}

bool MenuControlArray::Checked(int32_t index) const {
    QAction* action = Action(index);
    return action && action->isChecked();
}

}  // namespace codrovan
