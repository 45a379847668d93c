#pragma once
// The metrics window: the procedures or files of the finished analysis whose value of one classic
// metric reaches a minimum, largest first, with statistics of the metric over all candidates. It
// raises ShowProc and ShowFile for the main window, and prints the list or all lists as a report.
#include <QDialog>
#include <QIcon>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tables/metricdata/CStats.h"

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

// One listed item. Procedure numbers exceed 16 bits in large analyses, so the number is 32-bit.
struct MetricListItem {
    int32_t Nr = 0;  // a procedure number or a file number
    std::u16string Text;
    int32_t Value = 0;
};

class Metrics : public QDialog {
    Q_OBJECT
  public:
    static constexpr const char16_t* kLimitsSection = u"Options\\Metric limits";

    // The usage counter of the window grows at each load.
    explicit Metrics(QWidget* owner = nullptr, UsageData* usage = nullptr);
    ~Metrics() override;

    // Selects the metric (0 means 1) and recomputes the list.
    void ShowList(int32_t metric);
    void UpdateFonts();
    // Takes the icons of the items, shows metric 1, centres the window over its owner and shows
    // it modeless.
    void Display(MetricsImages* images);

    // The help topic opener of "More info".
    void SetHelpHandler(std::function<void(const QString& topic)> handler) { help_ = std::move(handler); }

    int32_t CurrentMetric() const { return metric_; }
    const std::vector<MetricListItem>& Items() const { return items_; }
    const CStats& Statistics() const { return stats_; }
    // The minima are read from the settings on the first load of a program run; this forgets
    // them, as a new run would.
    static void ForgetLimits();

    // Values descending; among equal values the order of a selection sort that swaps the first
    // largest entry into each position in turn (not stable: 5, 5, 7 gives 7, the second 5, the
    // first 5), found in n log n.
    static void SortItems(std::vector<MetricListItem>& items);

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
    void PrepareList();
    void AddProcItem(int32_t procNr, int32_t value);
    void AddFileItem(int32_t fileNr, int32_t value);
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

    int32_t metric_ = 1;
    bool fileList_ = false;
    std::vector<MetricListItem> items_;
    int32_t minimum_ = 1;
    int32_t candidates_ = 0;
    bool loaded_ = false;
    bool loading_ = false;
    bool minimumChanged_ = false;
    CStats stats_;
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
