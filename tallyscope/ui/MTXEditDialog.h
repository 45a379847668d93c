#pragma once
// The header editor dialog ("Edit <file>"): thin over its controller (tallyscope/MTXEdit).
#include <QDialog>
#include <string>

#include "tallyscope/MTXEdit.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace codrovan {

class MTXEditDialog final : public QDialog {
    Q_OBJECT
  public:
    explicit MTXEditDialog(MTXEdit::Services services, QWidget* parent = nullptr);
    ~MTXEditDialog() override;
    // Opens the database and shows the dialog modally; true when the header was saved. A database
    // that cannot be opened gives its warning and no dialog.
    static bool Display(const std::u16string& path, MTXEdit::Services services, QWidget* parent = nullptr);
    // Fills the dialog for the database without showing it; false as Display.
    bool Prepare(const std::u16string& path);

    MTXEdit& Logic() { return logic_; }
    QLineEdit* txtTitle() const { return title_; }
    QLineEdit* txtDazavaz() const { return dazavaz_; }
    QLineEdit* txtDate() const { return date_; }
    QLabel* lblSaved() const { return saved_; }
    QLabel* lblVersion() const { return version_; }
    QLabel* lblFileDate() const { return fileDate_; }
    QLabel* lblFileFlags() const { return flags_; }
    QPushButton* bSave() const { return save_; }
    QPushButton* bCancel() const { return cancel_; }

  private:
    void Show();
    void SaveClicked();

    MTXEdit logic_;
    QLineEdit *title_, *dazavaz_, *date_;
    QLabel *saved_, *version_, *fileDate_, *flags_;
    QPushButton *save_, *cancel_;
};

}  // namespace codrovan
