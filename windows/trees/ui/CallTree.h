#pragma once
// The call-tree window: a tool window of the main window with the build type's combo, the Browse,
// Report and Copy buttons and the tree of CallTreeLogic. The window sees keys before its
// controls; its placement is restored on load and saved when it closes.
#include <QIcon>
#include <QList>
#include <QWidget>

#include "windows/trees/CallTreeLogic.h"

class QComboBox;
class QMenu;
class QTreeView;

namespace codrovan {

class HoverButton;
class TreeItemModel;

class CallTree : public QWidget, private CallTreeWindowView {
    Q_OBJECT
  public:
    explicit CallTree(QWidget* owner = nullptr);
    ~CallTree() override;

    CallTreeLogic& Logic() { return logic_; }
    TreeItemModel& Model() const { return *model_; }
    QTreeView* Tree() const { return tree_; }
    QComboBox* Style() const { return cStyle_; }
    HoverButton* BrowseButton() const { return hbBrowse_; }
    QMenu* PopupMenu() const { return popup_; }

    // The public members of the window.
    void Build(int32_t buildType, int32_t index) { logic_.Build(buildType, index); }
    void SelectProcedure(int32_t procNr) { logic_.SelectProcedure(procNr); }
    void SelectFile(int32_t fileNr) { logic_.SelectFile(fileNr); }
    void UpdateFonts();
    void InitImageList(const QList<QIcon>& images);

  signals:
    void ShowFile(int32_t fileNr);
    void ShowProc(int32_t procNr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // CallTreeWindowView
    void SetHourglass(bool on) override;
    void LockDrawing(bool locked) override;
    void SetCaption(std::u16string_view caption) override;
    void ShowBuildType(int32_t buildType) override;
    void ShowSelection(KeyedTree::NodeId node) override;
    void ScrollIntoView(KeyedTree::NodeId node) override;
    void FocusTree() override;
    bool IsVisible() const override { return isVisible(); }
    void SetBrowseEnabled(bool enabled) override;
    void ShowPopup(bool browseEnabled, float xTwips, float yTwips) override;
    void CursorPosition(float& x, float& y) const override;
    void CloseWindow() override { close(); }
    // The window's events become its signals.
    struct Events final : CallTreeOwner {
        CallTree* self = nullptr;
        void ShowFile(int32_t fileNr) override { emit self->ShowFile(fileNr); }
        void ShowProc(int32_t procNr) override { emit self->ShowProc(procNr); }
    };
    bool HandleKey(QKeyEvent* key);

    CallTreeLogic logic_;
    Events events_;
    QComboBox* cStyle_ = nullptr;
    HoverButton* hbBrowse_ = nullptr;
    HoverButton* hbSourceReport_ = nullptr;
    HoverButton* hbCopy_ = nullptr;
    QTreeView* tree_ = nullptr;
    TreeItemModel* model_ = nullptr;
    QMenu* popup_ = nullptr;
    bool syncing_ = false;
};

}  // namespace codrovan
