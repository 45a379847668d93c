#pragma once
// The Find window: the search text, the eight kinds, the result list with Show and Report, and the
// gauge of a long code search. One instance for the program; its logic is FindLogic's.
#include <QWidget>
#include <array>
#include <memory>

#include "windows/tools/FindLogic.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace codrovan {

class Find : public QWidget, private FindView {
    Q_OBJECT
  public:
    explicit Find(QWidget* owner = nullptr);
    ~Find() override;

    // The one window, loaded on the first call; none once unloaded.
    static Find& Instance(QWidget* owner);
    static Find* Loaded();
    // Unloads the window: at once when no search runs, else once the search has ended.
    static void UnloadWindow();

    FindLogic& Logic() { return logic_; }
    void FindAgain() { logic_.FindAgain(); }
    void UpdateFonts();

    QLineEdit* TextBox() const { return text_; }
    QRadioButton* Option(int index) const { return options_[static_cast<size_t>(index)]; }
    QPushButton* FindButton() const { return bFind_; }
    QPushButton* ShowButton() const { return bShow_; }
    QPushButton* ReportButton() const { return bReport_; }
    QTreeView* Results() const { return results_; }
    QProgressBar* GaugeBar() const { return gauge_; }
    int32_t SelectedKind() const;

  signals:
    void ShowInBrowser(int32_t nr, int32_t viewType, int32_t lineNr, bool highlightLine);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    class Model;
    // FindView
    void Hourglass(bool on) override;
    void FindCaption(std::u16string_view caption) override;
    void GaugeStart(int32_t max) override;
    void GaugeAdd() override;
    void GaugeVisible(bool visible) override;
    void RowsChanged() override;
    void RowsAppended() override;
    void SelectionChanged() override;
    void FocusList() override;
    bool IsVisible() const override { return isVisible(); }
    void ShowWindow() override;
    void Unload() override;
    void UpdateButtons();
    void SelectFromView();

    FindLogic logic_;
    std::unique_ptr<Model> model_;
    QLineEdit* text_ = nullptr;
    std::array<QRadioButton*, 8> options_{};
    QPushButton* bFind_ = nullptr;
    QPushButton* bShow_ = nullptr;
    QPushButton* bReport_ = nullptr;
    QTreeView* results_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    bool hourglass_ = false;
    bool unloading_ = false;
};

}  // namespace codrovan
