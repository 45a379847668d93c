#pragma once
// The metric selection editor ("Select metrics to view"), thin over MetricSelectionEditor: the
// selection list with Add, Delete, Rename and Close, the tab strip of the five metric classes over
// the metric list with its ticks, and the read-only and description labels.
#include <QDialog>

#include "tallyscope/MetricSelectionEditor.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;
class QTreeWidget;

namespace codrovan {

class SettingsStore;

class MetricSelectionWindow final : public QDialog {
    Q_OBJECT
  public:
    explicit MetricSelectionWindow(SettingsStore& store, QWidget* parent = nullptr);
    // Shows the dialog modally; True when the viewer must reload its current selection.
    static bool Display(SettingsStore& store, QWidget* parent = nullptr);

    const MetricSelectionEditor& Logic() const { return logic_; }
    QComboBox* Selections() const { return selections_; }
    QPushButton* bAdd() const { return add_; }
    QPushButton* bDelete() const { return delete_; }
    QPushButton* bRename() const { return rename_; }
    QPushButton* bClose() const { return close_; }
    QTabBar* Tabs() const { return tabs_; }
    QTreeWidget* MetricListview() const { return list_; }
    QLabel* lblReadOnly() const { return readOnly_; }
    QLabel* lblDescription() const { return description_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void Act(void (MetricSelectionEditor::*action)());
    void Sync();

    MetricSelectionEditor logic_;
    QComboBox* selections_;
    QPushButton *add_, *delete_, *rename_, *close_;
    QTabBar* tabs_;
    QTreeWidget* list_;
    QLabel* readOnly_;
    QLabel* description_;
    bool syncing_ = false;
    bool closed_ = false;
};

}  // namespace codrovan
