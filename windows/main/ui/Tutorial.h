#pragma once
// The interactive tutorial window: a small modeless tool window at the main window's lower right
// corner that shows one page of TutorialLogic at a time, with "< &Previous", "&Next >" and "Close" at
// its foot. Its buttons ask the owner to start the features the pages explain; the Help menu item
// that opened it stays checked while it is open.
#include <QWidget>
#include <array>
#include <vector>

#include "windows/main/TutorialLogic.h"
#include "windows/main/ui/Dazavaz.h"

class QLabel;
class QPushButton;
class QStackedWidget;

namespace codrovan {

class MenuItemHandle;

class Tutorial final : public QWidget, public TutorialWindow {
  public:
    // Placed at the lower right corner of `main`; menuItem (may be null) is checked while open.
    Tutorial(QWidget* main, TutorialOwner& owner, MenuItemHandle* menuItem);
    ~Tutorial() override;

    // TutorialWindow.
    void ShowPage(int32_t page) override;
    void AnalysisReady() override;
    void EnablePage(int32_t page);

    const TutorialLogic& Logic() const { return logic_; }
    QPushButton& NextButton() const { return *next_; }
    QPushButton& PreviousButton() const { return *previous_; }
    QPushButton& CloseButton() const { return *close_; }
    // The page's visible buttons by object name ("hbSummaryReport"), null when none.
    QWidget* PageButton(const QString& name) const;
    QLabel& AnaReadyLabel() const { return *anaReady_; }
    QLabel& ReadyStatusLabel() const { return *readyStatus_; }
    QLabel& SummaryLabel(int index) const { return *summary_[static_cast<size_t>(index)]; }
    QLabel& TitleLabel(int page) const { return *titles_[static_cast<size_t>(page)]; }
    int CurrentIndex() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Refresh();
    QWidget* AddPage(int page, const QString& text);
    void AddButton(QWidget* page, const QString& name, const QString& caption, TutorialCommand command);

    TutorialLogic logic_;
    TutorialOwner& owner_;
    MenuItemHandle* menuItem_;
    QStackedWidget* pages_ = nullptr;
    QPushButton *previous_ = nullptr, *next_ = nullptr, *close_ = nullptr;
    QLabel *anaReady_ = nullptr, *readyStatus_ = nullptr, *notComplete_ = nullptr, *summaryIntro_ = nullptr;
    QWidget* ready3_ = nullptr;
    std::array<QLabel*, 4> summary_{};
    std::array<QLabel*, TutorialLogic::kPageCount> titles_{};
    std::vector<QWidget*> buttons_;
};

}  // namespace codrovan
