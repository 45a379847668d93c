#pragma once
// The super project window (form Super): the loaded projects, the list of files, procedures or
// variables of the super project with its filters and counts, the stop button and gauge of loads,
// and the File, Dazavaz, Report and Help menus. Its rules are SuperWindow's; the form shows what
// that asks and passes clicks and keys on. One window at a time, opened through SuperWindows.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

#include "windows/superproject/SuperProjectOpener.h"
#include "windows/superproject/SuperWindow.h"

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QRadioButton;
class QTreeWidget;

namespace codrovan {

class HoverButton;
class LinkLabel;
class MenuControlArray;
class QuilGaugeWidget;

class Super final : public QMainWindow, private SuperView {
    Q_OBJECT
  public:
    // centreOver: the main window the new window is centred over (none: left where it is).
    explicit Super(QWidget* centreOver = nullptr);
    ~Super() override;

    SuperWindow& Logic() { return *logic_; }

    // Super.Start: shows the window modeless (and the super project when it was hidden).
    void Start();
    void LoadSUP(const std::u16string& path) { logic_->LoadSUP(path); }
    void LoadSUD(const std::u16string& path) { logic_->LoadSUD(path); }
    // The list view and the project list take the font of the code in dialog fields.
    void UpdateFonts();
    // Adds to the gauge and lets pending events run.
    void Gauge_ADD(int32_t amount);
    void ShowList() { logic_->ShowList(); }

    // The picture of the super project feature (the add-in image "SCv").
    static QPixmap AddInPicture();
    // Shows the about box; tests replace it, since the box is modal.
    static std::function<void(QWidget* over)>& AboutBox();

    // The controls, for tests.
    QListWidget& DazavazList() const { return *dazavazList_; }
    QTreeWidget& SuperListView() const { return *listView_; }
    QRadioButton& ListOption(int index) const { return *options_[index]; }
    QCheckBox& DeadOnlyBox() const { return *deadOnly_; }
    QCheckBox& SharedOnlyBox() const { return *sharedOnly_; }
    QLabel& ListName() const { return *listName_; }
    QLabel& ModuleCount() const { return *moduleCount_; }
    QLabel& ModuleReuse() const { return *moduleReuse_; }
    QLabel& Hint() const { return *hint_; }
    QLabel& Loading() const { return *loading_; }
    HoverButton& StopButtonControl() const { return *stop_; }
    QuilGaugeWidget& GaugeControl() const { return *gauge_; }
    LinkLabel& TerminologyLink() const { return *terminology_; }
    QAction* MenuItem(const QString& name) const;
    QMenu* Menu(const QString& name) const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // SuperView.
    QuilGauge& Gauge() override;
    void StopButton(bool shown) override;
    void StopButtonEnabled(bool enabled) override;
    void LoadingLabel(const std::u16string& text) override;
    void Caption(const std::u16string& caption) override;
    void BusyPointer(bool busy) override;
    void ProjectList(const std::vector<std::u16string>& lines) override;
    void ShowList(const SuperList& list) override;
    void DeadOnlyVisible(bool visible) override;
    void FocusProjectList() override;
    void ShowAbout() override;
    void ShowHelp(const std::u16string& topic) override;
    MenuItemArray& FileListMenu() override;
    void ProcessMessages() override;
    void CloseWindow() override;

    void BuildMenus();
    void BuildControls();
    void ApplyMenus(QMenu* menu);
    void Arrange();
    QAction* Item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key,
                  const std::function<void()>& run);

    QListWidget* dazavazList_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* hint_ = nullptr;
    HoverButton* stop_ = nullptr;
    QuilGaugeWidget* gauge_ = nullptr;
    QRadioButton* options_[3] = {nullptr, nullptr, nullptr};
    QCheckBox* deadOnly_ = nullptr;
    QCheckBox* sharedOnly_ = nullptr;
    QLabel* listName_ = nullptr;
    QTreeWidget* listView_ = nullptr;
    QWidget* bottomFrame_ = nullptr;
    QLabel* moduleCount_ = nullptr;
    QLabel* moduleReuse_ = nullptr;
    LinkLabel* terminology_ = nullptr;
    QLabel* loading_ = nullptr;
    std::unique_ptr<MenuControlArray> fileListMenu_;
    bool busy_ = false;
    bool unloaded_ = false;
    // Last: its destructor takes the recent files out of the menu above.
    std::unique_ptr<SuperWindow> logic_;
};

// The opener the program installs: one window at a time, made on the first Start, gone when it
// closes.
class SuperWindows final : public SuperProjectOpener {
  public:
    // mainWindow: the window a new super project window is centred over.
    explicit SuperWindows(std::function<QWidget*()> mainWindow = {});
    ~SuperWindows() override;
    SuperWindows(const SuperWindows&) = delete;
    SuperWindows& operator=(const SuperWindows&) = delete;

    void Start() override;
    void LoadSUP(const std::u16string& path) override;
    void LoadSUD(const std::u16string& path) override;
    // The window when it is loaded.
    Super* Window() const { return window_.data(); }

  private:
    std::function<QWidget*()> mainWindow_;
    QPointer<Super> window_;
};

}  // namespace codrovan
