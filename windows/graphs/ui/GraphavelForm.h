#pragma once
// The graph window on screen: toolbar band, the three root lists, the kind tabs with the depth
// box, the truncated label and the legend, the graph control and the menus. A thin widget over
// GraphavelWindow: it shows the lists, tabs and item states the logic holds and hands on clicks,
// menu commands and keys.
#include <QMainWindow>
#include <map>
#include <memory>

#include "windows/graphs/GraphavelWindow.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;

namespace codrovan {

class HoverButton;
class LinkGraphWidget;
class QuilTab;

class GraphavelForm final : public QMainWindow, private GraphavelView, private LinkGraphOwner {
  public:
    GraphavelForm(GraphavelMainWindow& main, QWidget* mainWindow);
    ~GraphavelForm() override;

    GraphavelWindow& Logic() { return *logic_; }
    LinkGraphWidget& GraphWidget() { return *graph_; }
    QComboBox& ListBox(GraphavelList list) { return *lists_[int(list)]; }
    QuilTab& Tabs() { return *tabs_; }
    QAction* Action(const std::u16string& item) const;

    // The one window of the program run, made on first use.
    static GraphavelForm& Instance(GraphavelMainWindow& main, QWidget* mainWindow);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // GraphavelView
    bool IsVisible() const override { return isVisible(); }
    void ShowModeless() override;
    void RestorePlacement() override;
    void SavePlacement() override;
    void HideWindow() override;
    void SetCaption(const std::u16string& caption) override;
    void Refresh() override;
    void SetTruncatedVisible(bool visible) override;
    void Beep() override;
    void ShowHourglass() override;
    void RestoreMousePointer() override;
    void ApplyFonts(bool compressed) override;
    void ShowAbout() override;
    void ShowHelp(const std::u16string& topic) override;
    void ShowPopup(bool byKeyboard) override;
    void SetToolTip(const std::u16string& text) override;
    // LinkGraphOwner
    void DblClick() override;
    void KeyDown(int16_t& keyCode, int16_t& shift) override;
    void KeyPress(int16_t& keyAscii) override;
    void MouseDown(int16_t& button, int16_t& shift, float& x, float& y) override;
    void MouseMove(int16_t& button, int16_t& shift, float& x, float& y) override;

    void BuildMenus();
    void Layout();
    QAction* AddItem(QMenu* menu, const std::u16string& name, const QString& caption,
                     const QKeySequence& keys = {});

    QWidget* mainWindow_;
    QWidget* band_;
    std::map<std::u16string, HoverButton*> buttons_;
    QComboBox* lists_[4] = {};
    QuilTab* tabs_;
    QLabel* truncated_;
    QLabel* legend_;
    LinkGraphWidget* graph_;
    LinkGraphWidget* legendCanvas_ = nullptr;
    QMenu* popup_ = nullptr;
    std::map<std::u16string, QAction*> actions_;
    std::unique_ptr<GraphavelWindow> logic_;
    bool refreshing_ = false;
    bool limiting_ = false;
    bool closing_ = false;
};

}  // namespace codrovan
