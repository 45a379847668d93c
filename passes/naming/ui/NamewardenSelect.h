#pragma once
// The manager of the stored naming standards: it lists them, adds, modifies, removes, renames,
// imports and exports them, and returns the standard the user selects. Every change is stored at
// once.
#include <QDialog>
#include <string>
#include <string_view>

class QAction;
class QLabel;
class QListWidget;
class QPushButton;

namespace codrovan {

class NamewardenSelect : public QDialog {
    Q_OBJECT
  public:
    explicit NamewardenSelect(QWidget* owner = nullptr);

    // Shows the selector modally with stdName preselected; the chosen standard's name, or empty
    // when the user closed it without choosing.
    static std::u16string Display(std::u16string_view stdName, QWidget* owner = nullptr);

    // The steps of Display, for callers that show the window themselves.
    void Prepare(std::u16string_view stdName);
    std::u16string Result() const;

    // Imports a standard from a ".std" file.
    void Import();

    QListWidget* List() const { return list_; }
    QLabel* CurStdName() const { return curStdName_; }
    QAction* CloseAction() const { return closeAction_; }

  private:
    void FillList(std::u16string_view selectName);
    void OnListClick();
    void Choose();
    void CloseWithoutChoosing();
    void AddStandard();
    void ModifyStandard();
    void RemoveStandard();
    void Rename();
    void Export();
    void ShowCurrent(std::u16string_view name);

    QListWidget* list_ = nullptr;
    QLabel* curStdName_ = nullptr;
    QPushButton* bAdd_ = nullptr;
    QPushButton* bModify_ = nullptr;
    QPushButton* bRemove_ = nullptr;
    QPushButton* bRename_ = nullptr;
    QPushButton* bExport_ = nullptr;
    QPushButton* bImport_ = nullptr;
    QPushButton* bSelect_ = nullptr;
    QPushButton* bClose_ = nullptr;
    QAction* closeAction_ = nullptr;
    bool selected_ = false;
};

}  // namespace codrovan
