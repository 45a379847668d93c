#pragma once
// The program's modal folder picker: a folder list (the ancestors of the folder shown, the folder and
// its subfolders), the mount points as drives, the name box and the buttons. Its logic is
// SelectFolderLogic; this window only shows it and passes on what the user does.
#include <QDialog>
#include <memory>
#include <string>

#include "toolkit/dialogs/SelectFolderLogic.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace codrovan {

class SelectFolderDialog final : public QDialog {
    Q_OBJECT
  public:
    SelectFolderDialog(QWidget* owner, bool requireEmpty, bool requireWritable,
                       SelectFolderCalls calls = SelectFolderCalls::Real());
    ~SelectFolderDialog() override;

    SelectFolderLogic& Logic() { return logic_; }
    // Shows the logic's state in the controls.
    void Refresh();

    QListWidget* DirList() const { return dirList_; }
    QComboBox* DriveList() const { return driveList_; }
    QLineEdit* DirName() const { return dirName_; }
    QLabel* WarnNotEmpty() const { return warnNotEmpty_; }
    QPushButton* ViewButton() const { return view_; }
    QPushButton* CreateButton() const { return create_; }
    QPushButton* KillButton() const { return kill_; }
    QPushButton* SelectButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FillList();
    void FillDrives();
    void OpenEntry(QListWidgetItem* item);

    SelectFolderLogic logic_;
    bool refreshing_ = false;
    QListWidget* dirList_;
    QComboBox* driveList_;
    QLineEdit* dirName_;
    QLabel* warnNotEmpty_;
    QPushButton* view_;
    QPushButton* create_;
    QPushButton* kill_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

namespace SelectFolder {

// Any existing folder; with suggestNewDirectory the default stays proposed for "&Create" when it
// does not exist yet. Empty when cancelled.
std::u16string GetAnyFolder(const std::u16string& defaultPath, const std::u16string& caption,
                            bool requireWritable, bool suggestNewDirectory, QWidget* owner = nullptr);
// A folder without files and subfolders; its files can be moved to the Trash from the dialog.
std::u16string GetEmptyFolder(const std::u16string& defaultPath, bool deleteFiles,
                              const std::u16string& caption, bool requireWritable, QWidget* owner = nullptr);

}  // namespace SelectFolder
}  // namespace codrovan
