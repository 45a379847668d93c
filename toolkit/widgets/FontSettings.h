#pragma once
// The font roles applied to fonts and controls, the picker that chooses a role's font, and the
// font options window that lists the roles with a sample of each. The stored choices and their
// texts are in FontLogic.h.
#include <QDialog>
#include <QFont>
#include <QString>

#include "toolkit/logic/FontLogic.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace codrovan {

class FontSampleBox;

namespace FontSettings {

// The role's face (when it has one), its size (capped at maxSize when maxSize is above 0), not
// bold, not italic; underline, strike-out and weight otherwise stay.
void Apply(FontRole role, QFont& font, double maxSize);
// Apply on the control's font.
void Show(FontRole role, QWidget& control, double maxSize);
// Whether the role's font is fixed-pitch; False when its face is not installed.
bool IsFixedFont(FontRole role);
// Lets the user choose the role's font in the picker, captioned "Select font: " and the title,
// and stores it; True when the user confirmed.
bool SelectFont(FontRole role, const QString& title, QWidget* parent = nullptr);

}  // namespace FontSettings

class FontOptions : public QDialog {
    Q_OBJECT
  public:
    explicit FontOptions(QWidget* parent = nullptr);
    // Selects the role's item and shows the window modally.
    void DisplayFont(FontSettings::FontRole role);
    // Selects the role's item as a click would.
    void SelectRole(FontSettings::FontRole role);
    FontSettings::FontRole CurrentRole() const { return role_; }

    QListWidget& List() const { return *list_; }
    QPushButton& SelectButton() const { return *select_; }
    QPushButton& ResetButton() const { return *reset_; }
    QLabel& Description() const { return *description_; }
    FontSampleBox& Sample() const { return *demo_; }

  private:
    void ListClicked();
    void Choose();
    void Refresh();

    QListWidget* list_;
    QPushButton* select_;
    QPushButton* reset_;
    FontSampleBox* demo_;
    QLabel* description_;
    QPushButton* close_;
    FontSettings::FontRole role_ = 1;
};

}  // namespace codrovan
