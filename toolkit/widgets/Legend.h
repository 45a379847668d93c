#pragma once
// The "Legend" window: one line per icon of the project tree with its meaning. The Help menu's
// "Legen&d" entry toggles it; the entry's check mark is cleared whenever the window closes.
#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <vector>

class QAction;
class QListWidget;

namespace codrovan {

class Legend final : public QDialog {
    Q_OBJECT
  public:
    // Fills and shows the legend beside parentForm, its right edge 5 pixels inside the parent's;
    // checkMenuItem is unchecked when the window closes. icons: the project tree's image list by
    // icon number.
    static Legend* Init(const std::vector<QIcon>& icons, QWidget& parentForm, QAction* checkMenuItem);
    // The menu entry: closes the legend when the entry is checked, else opens it and checks it.
    static void Toggle(const std::vector<QIcon>& icons, QWidget& parentForm, QAction& menuItem);
    // The legend while it is loaded, else null.
    static Legend* Current();
    // Numbered icons standing in for the project tree's image list until the tree brings its own.
    static std::vector<QIcon> StandInIcons();

    QListWidget& IconList() { return *list_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    explicit Legend(QWidget& parent);

    QListWidget* list_ = nullptr;
    QPointer<QAction> menuItem_;
};

}  // namespace codrovan
