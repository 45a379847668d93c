#pragma once
// The small modeless "Find" dialog a window owns and reuses: it collects a search text, "&Match
// case" and "&Whole word only" and hands them to its owner through FindEvent; it searches nothing
// itself. Hidden, it keeps its text and options until the owner deletes it.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace codrovan {

class FindFrm final : public QDialog {
    Q_OBJECT
  public:
    explicit FindFrm(QWidget* parent = nullptr);

    // Shows the dialog modeless, owned by parentForm, when it is not visible (after fitting its
    // layout); in any case the search text gets the focus, all of it selected.
    void Find(QWidget* parentForm);
    // With a search text: raises FindEvent without showing the dialog; otherwise as Find.
    void FindAgain(QWidget* parentForm);

    QLineEdit& FindText() { return *text_; }
    QCheckBox& CaseSensitive() { return *caseSensitive_; }
    QCheckBox& WholeWord() { return *wholeWord_; }
    QPushButton& FindNextButton() { return *findNext_; }
    QPushButton& CancelButton() { return *cancel_; }

  signals:
    // The Find event of the owner: each search request.
    void FindEvent(const QString& findText, bool caseSensitive, bool wholeWord);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FitLayout();
    void RaiseFind();

    QLabel* label_ = nullptr;
    QLineEdit* text_ = nullptr;
    QCheckBox* caseSensitive_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QPushButton* findNext_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace codrovan
