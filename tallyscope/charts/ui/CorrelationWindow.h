#pragma once
// The regression analysis window on screen: the model of tallyscope/charts/CorrelationWindowModel.h
// with its two metric lists, the swap button and a chart view, owned by the viewer's main window.
#include <QWidget>
#include <array>

#include "tallyscope/charts/CorrelationWindowModel.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace codrovan {

class MetaView;

class CorrelationWindow : public QWidget, public CorrelationWindowSite {
    Q_OBJECT

  public:
    // A window of its own over OwnerForm, deleted when closed. The list and the chart maker are
    // the main window's and outlive the window.
    CorrelationWindow(const CorrelationMetricList& metrics, CorrelationChartMaker chartMaker,
                      QWidget* OwnerForm = nullptr);
    ~CorrelationWindow() override;

    // Opens a window with the two metrics chosen and returns it.
    static CorrelationWindow* Display(const CorrelationMetricList& metrics, CorrelationChartMaker chartMaker,
                                      int32_t XMetric, int32_t YMetric, QWidget* OwnerForm = nullptr);

    CorrelationWindowModel& Model() { return model_; }
    // cboMetric(0) is the X list, cboMetric(1) the Y list.
    QComboBox& MetricList(int list) { return *lists_.at(static_cast<size_t>(list)); }
    QPushButton& SwitchButton() { return *switch_; }
    MetaView& View() { return *view_; }

    // Site.
    void ListsChanged() override;
    void ShowPicture(DrawingSurface* picture) override;
    void ApplyDialogFont() override;
    void ShowModeless() override;
    void Close() override { close(); }
    int32_t InnerWidth() const override;
    int32_t InnerHeight() const override;
    void LimitSize(int32_t minWidth, int32_t minHeight) override;
    void ResizeView(int32_t width, int32_t height) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::array<QComboBox*, 2> lists_{};
    std::array<QLabel*, 2> labels_{};
    QPushButton* switch_ = nullptr;
    MetaView* view_ = nullptr;
    CorrelationWindowModel model_;
    // Set while the lists show the model, whose own changes are no user's choice.
    bool mirroring_ = false;
};

}  // namespace codrovan
