#pragma once
// The window "Dependencies view": the dependencies between the analysed projects as two trees,
// "Referred by" and "Refers to". Editable (before the analysis) it lets the user add and remove
// project-to-project dependencies; view-only it also shows the libraries and offers a report.
#include <QDialog>
#include <QIcon>
#include <QList>

#include "windows/trees/ui/ctlCallTree.h"

class QLabel;
class QPushButton;

namespace codrovan {

class ProjDeps : public QDialog {
    Q_OBJECT
  public:
    explicit ProjDeps(QWidget* owner = nullptr);

    // Prepares the window for the style (2 project references, 3 with libraries) and mode, builds
    // both trees and shows the window modally.
    void View(int32_t style, bool allowModify, const QList<QIcon>& imageList = {});
    // The same without showing: for the owner that shows the window itself.
    void Prepare(int32_t style, bool allowModify, const QList<QIcon>& imageList = {});

    ctlCallTree* TreeBackward() const { return treeBackward_; }
    ctlCallTree* TreeForward() const { return treeForward_; }

    // Twips of the window's layout in pixels of the screen.
    static int Px(int twips);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ForwardNodeClicked();
    void AddClicked();
    void RemoveClicked();
    void ReportClicked();
    void RebuildBoth();

    QLabel* label1_ = nullptr;
    ctlCallTree* treeBackward_ = nullptr;
    QLabel* lblRefersTo_ = nullptr;
    ctlCallTree* treeForward_ = nullptr;
    QPushButton *bAdd_ = nullptr, *bRemove_ = nullptr, *bReport_ = nullptr, *bOK_ = nullptr;
    QLabel* lblAllowModify_ = nullptr;
    QLabel* lblNoModify_ = nullptr;
};

}  // namespace codrovan
