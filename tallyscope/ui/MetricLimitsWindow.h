/*
 * Declares one dialog with two faces: callers use it as a LimitSetEditor to add rules, display the
 * set and read the rules back, while its logic drives it as a MetricLimitsEditorView. The caller's
 * side is forwarded inline to logic_, which holds the rules; the view's side is implemented over
 * the Qt controls.
 */
#pragma once
// The limit set editor window on screen (frmMetricLimits): the controls of MetricLimitsEditor, the
// rule grid an owner-drawn grid. MetricLimits.Edit and View open one per call (MetricLimitsWindows).
#include <QDialog>
#include <array>
#include <memory>

#include "tallyscope/MetricLimitsEditor.h"
#include "tallyscope/grid/GridDevice.h"

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace codrovan {

class OwnerGridWidget;

class MetricLimitsWindow final : public QDialog, public MetricLimitsEditorView, public LimitSetEditor {
    Q_OBJECT
  public:
    explicit MetricLimitsWindow(QWidget* parent = nullptr);
    ~MetricLimitsWindow() override;

    MetricLimitsEditor& Logic() { return logic_; }
    QComboBox& MetricClassList() { return *cboMetricClass_; }
    QComboBox& MetricNameList() { return *cboMetricName_; }
    QComboBox& ConditionList() { return *cboCondition_; }
    // Takes 0 or 1; at() throws std::out_of_range for other values, including negative ones, which
    // become huge in the cast.
    QLineEdit& Limit(int field) { return *limits_.at(static_cast<size_t>(field)); }
    QLineEdit& NameField() { return *txtName_; }
    QPushButton& Button(const QString& objectName);
    OwnerGridWidget& Grid() { return *grid_; }

    // LimitSetEditor.
    void AddRule(const LimitRule& rule) override { logic_.AddRule(rule); }
    bool Display(std::u16string_view name, bool editable) override { return logic_.Display(name, editable); }
    int32_t GetRules() const override { return logic_.GetRules(); }
    LimitRule GetRule(int32_t position) const override { return logic_.GetRule(position); }
    std::u16string Name() const override { return logic_.Name(); }

    // MetricLimitsEditorView.
    void RunModal() override;
    void EndModal() override;
    void Changed() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Defined in the .cpp file. The unique_ptr to it needs the complete type when it is destroyed,
    // so the window's destructor must be defined there too.
    class GridRows;

    MetricLimitsEditor logic_;
    std::unique_ptr<GridRows> gridRows_;
    // The widget pointers below do not own anything: Qt's parent-child tree deletes the controls
    // with the window.
    QLineEdit* txtName_ = nullptr;
    QFrame* frameEdit_ = nullptr;
    std::array<QLineEdit*, 2> limits_{};
    QComboBox* cboMetricName_ = nullptr;
    QComboBox* cboCondition_ = nullptr;
    QComboBox* cboMetricClass_ = nullptr;
    QPushButton* bSave_ = nullptr;
    QPushButton* bDiscard_ = nullptr;
    QLabel* rangeLine_ = nullptr;
    QLabel* lblMetricName_ = nullptr;
    QPushButton* bEdit_ = nullptr;
    QPushButton* bDelete_ = nullptr;
    QPushButton* bAdd_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QPushButton* bOK_ = nullptr;
    QHBoxLayout* closeRow_ = nullptr;
    OwnerGridWidget* grid_ = nullptr;
    QLabel* lblReadOnly_ = nullptr;
    // True while Changed() runs; GridRows reads it to ignore row changes made by the window
    // itself.
    bool mirroring_ = false;
};

// The viewer's limit set editors: a new window owned by the active window for each call.
class MetricLimitsWindows final : public LimitSetEditors {
  public:
    std::unique_ptr<LimitSetEditor> NewEditor() override;
};

}  // namespace codrovan
