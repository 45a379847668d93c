#pragma once
// The references window of one program element: four hover buttons over the list of references.
// XRefModule::ShowReferences makes a new one for every call (ReferencesWindows); its logic
// is RefsLogic's.
#include <QWidget>
#include <functional>
#include <memory>

#include "windows/tools/RefsLogic.h"

class QMenu;
class QAction;
class QStandardItemModel;
class QTreeView;

namespace codrovan {

class HoverButton;

class Refs final : public QWidget {
  public:
    // Fills the window from the listing; browser shows a chosen reference (may be null: nothing
    // to show it in).
    Refs(XRefModule::ReferenceListing listing, XRefModule::XRefBrowser* browser, QWidget* owner = nullptr);
    ~Refs() override;

    // Placement, cascade and column widths (the form's load), then shows the window modeless.
    void Display();
    void UpdateFonts();
    void SavePlacement();

    RefsLogic& Logic() { return logic_; }
    QTreeView* List() const { return list_; }
    HoverButton* Button(int index) const;
    QMenu* Popup() const { return popup_; }
    QAction* PopupView() const { return popupView_; }

    void ViewReference();
    void TabularReport();
    void SourceReport();
    void CopyList();
    // The popup at the mouse, or under the selected row; returns whether it opened.
    bool ShowPopup(bool atMouse);
    // Where ShowPopup opened the menu last (list coordinates).
    QPoint LastPopupPoint() const { return lastPopupPoint_; }
    int SelectedRow() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void ShowRows();
    void UpdateButtons();
    void Arrange();

    RefsLogic logic_;
    XRefModule::XRefBrowser* browser_ = nullptr;
    HoverButton* hbBrowse_ = nullptr;
    HoverButton* hbReport_ = nullptr;
    HoverButton* hbSourceReport_ = nullptr;
    HoverButton* hbCopy_ = nullptr;
    QTreeView* list_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* popupView_ = nullptr;
    QPoint lastPopupPoint_;
};

// The opener of XRefModule::ShowReferences: each call makes a new window owned by the owner that
// shows references through the browser. Both are asked for at each call, since the main window
// builds its code view after the program's host exists; without a browser yet, asking is an
// an internal fault (InternalFault).
class ReferencesWindows final : public XRefModule::ReferencesOpener {
  public:
    ReferencesWindows(std::function<QWidget*()> owner, std::function<XRefModule::XRefBrowser*()> browser)
        : owner_(std::move(owner)), browser_(std::move(browser)) {}
    void OpenReferences(int32_t targetNr, int32_t targetKind) override;

  private:
    std::function<QWidget*()> owner_;
    std::function<XRefModule::XRefBrowser*()> browser_;
};

}  // namespace codrovan
