#pragma once
// The windows of the limit sets and of the two pickers, thin over their controllers: the
// limit-set window ("Metric limits"), the metric picker ("Select metrics to plot") and the pair
// dialog of two databases ("Select 2 projects").
#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "tallyscope/LimitMaintenance.h"
#include "tallyscope/MetricPicker.h"
#include "tallyscope/ProjectPairPicker.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace codrovan {

class SettingsStore;

class LimitMaintenanceWindow final : public QDialog {
    Q_OBJECT
  public:
    explicit LimitMaintenanceWindow(SettingsStore& store, QWidget* parent = nullptr);
    // Shows the window modally; the set chosen with Select becomes the current one.
    static void Display(SettingsStore& store, QWidget* parent = nullptr);

    const LimitMaintenance& Logic() const { return logic_; }
    QListWidget* LimitList() const { return list_; }
    QPushButton* bAdd() const { return add_; }
    QPushButton* bEdit() const { return edit_; }
    QPushButton* bRemove() const { return remove_; }
    QPushButton* bExport() const { return export_; }
    QPushButton* bImport() const { return import_; }
    QPushButton* bSelect() const { return select_; }
    QPushButton* bClose() const { return close_; }

  private:
    void Act(void (LimitMaintenance::*action)());
    void Sync();

    LimitMaintenance logic_;
    QListWidget* list_;
    QPushButton *add_, *edit_, *remove_, *export_, *import_, *select_, *close_;
    int32_t focusRequests_ = 0;
    bool syncing_ = false;
};

class MetricPickerWindow final : public QDialog {
    Q_OBJECT
  public:
    MetricPickerWindow(const MetricPicker::BoxFiller& filler, int32_t metric, QWidget* parent = nullptr);
    // Shows the dialog modally; True with the chosen metric IDs in box order, False (selected
    // untouched) on Cancel or when closed.
    static bool Display(const MetricPicker::BoxFiller& filler, int32_t metric, std::vector<int32_t>& selected,
                        QWidget* parent = nullptr);

    const MetricPicker& Logic() const { return logic_; }
    QComboBox* cboMetric(int index) const { return boxes_.at(size_t(index)); }
    QPushButton* bOK() const { return ok_; }
    QPushButton* bCancel() const { return cancel_; }

  private:
    MetricPicker logic_;
    std::array<QComboBox*, MetricPicker::kBoxes> boxes_{};
    QPushButton *ok_, *cancel_;
};

// The caller fills List(0) and List(1) (item data identify the databases), shows the dialog
// modally and reads Tag(): "OK" when the user confirmed.
class ProjectPairWindow final : public QDialog {
    Q_OBJECT
  public:
    explicit ProjectPairWindow(QWidget* parent = nullptr);

    QListWidget* List(int index) const { return index == 0 ? main_ : compare_; }
    QPushButton* OK() const { return ok_; }
    QPushButton* Cancel() const { return cancel_; }
    QLabel* lblCompareTo() const { return compareTo_; }
    const std::u16string& Tag() const { return logic_.Tag(); }
    const ProjectPairPicker& Logic() const { return logic_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void ListClicked();
    void Place();

    ProjectPairPicker logic_;
    QLabel *label1_, *compareTo_;
    QListWidget *main_, *compare_;
    QPushButton *ok_, *cancel_;
};

}  // namespace codrovan
