#pragma once
// A menu control array over a Qt menu: the elements are actions of the menu, in index order, placed
// before a given action of the menu (or at its end). The first element belongs to the layout and
// stays; elements loaded later are unloaded again as the list asks, in any order. A click on an element calls
// Clicked with its index.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "toolkit/logic/MenuItemArray.h"

class QAction;
class QMenu;

namespace codrovan {

class MenuControlArray final : public MenuItemArray {
  public:
    // The array `name` ("mFileList") in menu, from element `first` (an action of the layout, made
    // here: a separator when `separator` is set) before the action `before` (nullptr: at the end).
    // Each action is named name + "(" + index + ")".
    MenuControlArray(QMenu& menu, const QString& name, int32_t first, QAction* before,
                     bool separator = false);
    ~MenuControlArray() override;
    MenuControlArray(const MenuControlArray&) = delete;
    MenuControlArray& operator=(const MenuControlArray&) = delete;

    int32_t LBound() const { return first_; }
    int32_t UBound() const override;
    void Load(int32_t index) override;
    void Unload(int32_t index) override;
    void SetCaption(int32_t index, std::u16string_view caption) override;
    void SetTag(int32_t index, std::u16string_view tag) override;
    void SetVisible(int32_t index, bool visible) override;
    void SetEnabled(int32_t index, bool enabled) override;
    void SetChecked(int32_t index, bool checked) override;
    std::u16string Caption(int32_t index) const override;
    std::u16string Tag(int32_t index) const override;
    bool Visible(int32_t index) const override;
    bool Enabled(int32_t index) const override;
    bool Checked(int32_t index) const override;

    // The element's action; nullptr when it does not exist.
    QAction* Action(int32_t index) const;

    std::function<void(int32_t index)> Clicked;

  private:
    QAction* Make(int32_t index, bool separator);

    QMenu& menu_;
    QString name_;
    int32_t first_;
    QAction* before_;
    // Element first_ + i; null where an element is not loaded.
    std::vector<QPointer<QAction>> actions_;
};

}  // namespace codrovan
