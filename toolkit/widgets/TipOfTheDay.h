#pragma once
// The "Tip of the day" window: one tip of the series or a day note each time it opens, "&More
// info...", "&Next tip", "Close" and "&Show tips at startup". What it shows and stores is decided
// by TipOfTheDayLogic; this is the window around it. One window at a time.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/logic/TipOfTheDayLogic.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace codrovan {

class TipOfTheDay final : public QDialog {
    Q_OBJECT
  public:
    // Shows the window with a day note or the next tip; false when tips at start-up are off and the
    // display is not forced. Without an owner the window is modal; with one, modeless and owned by it.
    // A back colour (a colour value) is used on screens of more than 16 bits.
    static bool Display(bool forceDisplay, QWidget* ownerForm,
                        std::optional<int32_t> backColor = std::nullopt);
    // The "ShowAtStartup" setting, read with the given default.
    static bool ShowAtStartup(bool defaultValue);
    // The window while it is loaded, else null.
    static TipOfTheDay* Current();

    // The present moment the window uses (a local date serial); tests set a fixed one. Empty: the clock.
    static void SetClock(std::function<double()> now);

    ~TipOfTheDay() override;

    TipOfTheDayLogic& Logic() { return *logic_; }
    QLabel& TipLabel() { return *tip_; }
    QPushButton& MoreInfoButton() { return *moreInfo_; }
    QPushButton& NextTipButton() { return *nextTip_; }
    QPushButton& CloseButton() { return *close_; }
    QCheckBox& ShowAtStartupBox() { return *showAtStartup_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Esc closes the window as "Close" does (and the close ends in the dialog's own reject).
    void reject() override {
        if (closing_)
            QDialog::reject();
        else
            close();
    }

  private:
    explicit TipOfTheDay(QWidget* owner);
    void Refresh();
    void MoreInfo();
    void DrawTipBorder();

    std::unique_ptr<TipOfTheDayLogic> logic_;
    QLabel* didYouKnow_ = nullptr;
    QLabel* tip_ = nullptr;
    QWidget* backLabel_ = nullptr;
    QWidget* horizontalLine_ = nullptr;
    QLabel* bulb_ = nullptr;
    QPushButton* moreInfo_ = nullptr;
    QPushButton* nextTip_ = nullptr;
    QPushButton* close_ = nullptr;
    QCheckBox* showAtStartup_ = nullptr;
    int32_t borderColor_ = 0;
    bool unloaded_ = false;
    bool closing_ = false;
};

}  // namespace codrovan
