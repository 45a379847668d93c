#pragma once
// The file type association window (the Associate window, named apart from the start-up
// routine's Associate interface, which the program links too): the types its owner adds, each with a check
// box ticked when the program's command is registered; "&Save" registers the ticked types for the current
// user and removes the registrations of the types unticked. The decisions are AssociateLogic's.
#include <QDialog>
#include <functional>

#include "toolkit/logic/AssociateLogic.h"

class QCheckBox;
class QPushButton;
class QTreeWidget;

namespace codrovan {

class AssociateWindow final : public QDialog {
    Q_OBJECT

  public:
    // Over the registry's classes, titled with the analyzer's name.
    explicit AssociateWindow(QWidget* owner = nullptr);
    // Over the logic's classes and settings; "this program" in the title is programTitle.
    AssociateWindow(QWidget* owner, AssociateLogic logic, std::u16string_view programTitle);

    AssociateLogic& Logic() { return logic_; }
    // Adds the type to the logic and, when it was listed, its item.
    void AddFiletype(std::u16string_view ext, std::u16string_view className, std::u16string_view verb,
                     std::u16string_view commandline, std::u16string_view iconFilename,
                     int16_t iconResourceNr, std::u16string_view noOpen, std::u16string_view description,
                     std::u16string_view defaultVerb, std::u16string_view additionalVerb = {},
                     std::u16string_view additionalCommandline = {}, std::u16string_view additionalVerb2 = {},
                     std::u16string_view additionalCommandline2 = {});
    void SetAutoVerifyVisible(bool visible);
    // Called after a save that changed registrations (the desktop's caches are told).
    std::function<void()> AssociationsChanged;

    QTreeWidget& List() const { return *list_; }
    QCheckBox& AutoVerify() const { return *autoVerify_; }
    QPushButton& AllButton() const { return *all_; }
    QPushButton& NoneButton() const { return *none_; }
    QPushButton& SaveButton() const { return *save_; }
    QPushButton& CancelButton() const { return *cancel_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void SyncTicks();
    void SaveClicked();

    AssociateLogic logic_;
    QTreeWidget* list_;
    QPushButton* all_;
    QPushButton* none_;
    QCheckBox* autoVerify_;
    QPushButton* save_;
    QPushButton* cancel_;
    bool filling_ = false;
};

}  // namespace codrovan
