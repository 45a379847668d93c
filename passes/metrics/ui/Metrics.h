#pragma once
// The metrics window: the procedures or files of the finished analysis whose value of one classic
// metric reaches a minimum, largest first, with statistics of the metric over all candidates. It
// raises ShowProc and ShowFile for the main window, and prints the list or all lists as a report.
// The list and the minima are built by MetricsListLogic; the window shows them.
#include <QDialog>
#include <QIcon>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "passes/metrics/MetricsListLogic.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace codrovan {

class UsageData;

// The small icons of the listed items (the project tree's image list).
class MetricsImages {
  public:
    virtual ~MetricsImages() = default;
    virtual QIcon GetFileImage(int32_t fileNr) = 0;
    virtual QIcon GetProcImage(int32_t procNr) = 0;
};

class Metrics : public QDialog {
    Q_OBJECT
  public:
    // The minima are the run's, kept by limits while windows come and go. The usage counter of
    // the window grows at each load.
    explicit Metrics(MetricLimits& limits, QWidget* owner = nullptr, UsageData* usage = nullptr);
    ~Metrics() override;

    // Selects the metric (0 means 1) and recomputes the list.
    void ShowList(int32_t metric);
    void UpdateFonts();
    // Takes the icons of the items, shows metric 1, centres the window over its owner and shows
    // it modeless.
    void Display(MetricsImages* images);

    // The help topic opener of "More info".
    void SetHelpHandler(std::function<void(const QString& topic)> handler) { help_ = std::move(handler); }

    int32_t CurrentMetric() const { return list_.Metric(); }
    const std::vector<MetricListItem>& Items() const { return list_.Items(); }
    const CStats& Statistics() const { return list_.Statistics(); }

  signals:
    void ShowProc(int32_t procNr);
    void ShowFile(int32_t fileNr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing unloads the window: the next Display loads it again.
    void done(int result) override;

  private:
    void Load();
    void SelectMetric(int32_t metric);
    void RefreshList();
    void ComputeList();
    void FillListView();
    void ShowStatistics();
    void Browse();
    // Applies an edited minimum: recomputes the list and stores the corrected minimum.
    void ApplyMinimum();
    void ReportCurrent();
    void ReportAll();
    void PrintList();
    void PrintStatistics();
    void OnMainType();

    MetricsListLogic list_;
    bool loaded_ = false;
    bool loading_ = false;
    bool minimumChanged_ = false;
    MetricsImages* images_ = nullptr;
    UsageData* usage_ = nullptr;
    std::function<void(const QString&)> help_;

    QComboBox* mainType_ = nullptr;
    QComboBox* type_ = nullptr;
    QComboBox* typeF_ = nullptr;
    QLabel* minLabel1_ = nullptr;
    QLineEdit* min_ = nullptr;
    QLabel* minLabel2_ = nullptr;
    QTreeWidget* listView_ = nullptr;
    QLabel* nr_ = nullptr;
    QLabel* infoText_ = nullptr;
    QLabel* lblMean_ = nullptr;
    QLabel* lblStdDev_ = nullptr;
    QLabel* lblMedian_ = nullptr;
    QLabel* lblRange_ = nullptr;
    QLabel* lblQ5Q95_ = nullptr;
    QPushButton* view_ = nullptr;
};

}  // namespace codrovan
