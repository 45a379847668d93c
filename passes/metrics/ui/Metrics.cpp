/*
 * Builds the metrics dialog and keeps its widgets in step with the list logic, which does the
 * computing. A choice of metric goes through ShowList: SelectMetric puts the texts and the stored
 * minimum into the widgets, then RefreshList computes from the text of the minimum box and fills
 * the list, the count and the statistics. The widgets are therefore part of the state: the reports
 * print the title, labels and statistics as they stand in the window. An edited minimum takes
 * effect when the box loses the focus or Enter is pressed.
 */
#include "passes/metrics/ui/Metrics.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <array>

#include "devices/formats/StdOutModule.h"
#include "passes/metrics/values/MetricsFunc.h"
#include "platform/Utf.h"
#include "toolkit/widgets/Hourglass.h"
#include "toolkit/widgets/QtText.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/UsageData.h"

namespace codrovan {
namespace {

using QtText::Q;
using QtText::U;
std::u16string Number(int64_t value) {
    return FromUtf8(std::to_string(value));
}

// Places in twips, as the window was laid out; 15 twips make a pixel at 96 dots per inch.
constexpr int Px(int twips) {
    // The division drops the remainder: the window's 7575 by 6105 twips become 505 by 407 pixels
    // exactly, while a left edge of 1520 twips becomes 101.
    return twips / 15;
}
// Returns the widget it was given, so that creating, placing and keeping it fit in one expression.
template <class W>
W* Place(W* widget, int left, int top, int width, int height) {
    widget->setGeometry(Px(left), Px(top), Px(width), Px(height));
    return widget;
}

// Gives -1 when no entry carries the number; setting that as the current index leaves the box
// without a selection.
int FindItemData(const QComboBox* box, int32_t data) {
    return box->findData(data);
}

}  // namespace

Metrics::Metrics(MetricLimits& limits, QWidget* owner, UsageData* usage)
    : QDialog(owner), list_(limits), usage_(usage) {
    setObjectName("Metrics");
    setFixedSize(Px(7575), Px(6105));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto label = [this](const char* name, const QString& text, int left, int top, int width, int height,
                        Qt::Alignment alignment) {
        auto* l = Place(new QLabel(text, this), left, top, width, height);
        l->setObjectName(name);
        l->setAlignment(alignment | Qt::AlignVCenter);
        return l;
    };
    auto combo = [this](const char* name, int top) {
        auto* c = Place(new QComboBox(this), 2580, top, 3135, 315);
        c->setObjectName(name);
        return c;
    };
    auto* label2 = label("Label2", "&List:", 1860, 120, 675, 255, Qt::AlignRight);
    mainType_ = combo("MainType", 60);
    // The data of the two entries, 0 and 1, is what OnMainType tests to choose between the boxes
    // below.
    mainType_->addItem("Procedures", 0);
    mainType_->addItem("Files", 1);
    label2->setBuddy(mainType_);
    auto* label1 = label("Label1", "List &type:", 1380, 480, 1155, 255, Qt::AlignRight);
    type_ = combo("Type", 420);
    // The data of each entry is the metric number passed to ShowList: 1 to 8 for procedures here,
    // 10 to 12 for files in TypeF. SelectMetric finds the entry by this number, not by its
    // position.
    type_->addItem("Logical lines of code", 1);
    type_->addItem("Structural fan-in = Calling procedures", 2);
    type_->addItem("Structural fan-out = Called procedures", 3);
    type_->addItem("Informational fan-in/fan-out", 4);
    type_->addItem("Informational complexity", 5);
    type_->addItem("Cyclomatic complexity", 6);
    type_->addItem("Depth of looping", 7);
    type_->addItem("Depth of conditional nesting", 8);
    // Shares its place with Type; SelectMetric shows one of the two and hides the other.
    typeF_ = combo("TypeF", 420);
    typeF_->addItem("Logical lines of code", 10);
    typeF_->addItem("Structural fan-in = Calling modules", 11);
    typeF_->addItem("Structural fan-out = Called modules", 12);
    label1->setBuddy(type_);
    minLabel1_ = label("MinLabel1", "", 0, 840, 2535, 255, Qt::AlignRight);
    min_ = Place(new QLineEdit(this), 2580, 795, 555, 285);
    min_->setObjectName("Min");
    minLabel1_->setBuddy(min_);
    minLabel2_ = label("MinLabel2", "", 3180, 840, 2835, 255, Qt::AlignLeft);

    listView_ = new QTreeWidget(this);
    listView_->setObjectName("ListView");
    listView_->setColumnCount(2);
    listView_->setHeaderLabels({"Name", "Metric value"});
    listView_->setRootIsDecorated(false);
    listView_->setUniformRowHeights(true);
    listView_->header()->resizeSection(0, Px(5400));
    nr_ = new QLabel(this);
    nr_->setObjectName("Nr");
    nr_->move(Px(120), Px(4500));
    infoText_ = label("InfoText", "", 1620, 4500, 5835, 315, Qt::AlignRight);
    // The list fills the width inside its left margin and reaches down to the count.
    const int left = Px(60);
    // In pixels: left is 4, so the width is 505 - 8 = 497, and the height is 300 - 80 - 4 = 216,
    // which ends the list 4 pixels above the count.
    listView_->setGeometry(left, Px(1200), width() - 2 * left, Px(4500) - Px(1200) - left);

    auto* frame = Place(new QGroupBox(this), 90, 4740, 7395, 855);
    frame->setObjectName("Statistics");
    const std::array<const char*, 5> captions{"Mean", "Std. deviation", "Median", "Range", "5%...95%"};
    const std::array<const char*, 5> names{"lblMean", "lblStdDev", "lblMedian", "lblRange", "lblQ5Q95"};
    std::array<QLabel*, 5> values{};
    for (size_t i = 0; i < captions.size(); ++i) {
        const int x = 60 + static_cast<int>(i) * 1460;
        Place(new QLabel(captions[i], frame), x, 180, 1400, 255);
        values[i] = Place(new QLabel(frame), x, 480, 1400, 255);
        values[i]->setObjectName(names[i]);
    }
    lblMean_ = values[0];
    lblStdDev_ = values[1];
    lblMedian_ = values[2];
    lblRange_ = values[3];
    lblQ5Q95_ = values[4];

    auto button = [this](const char* name, const QString& text, int left) {
        auto* b = Place(new QPushButton(text, this), left, 5700, 1200, 315);
        b->setObjectName(name);
        // Buttons in a QDialog are auto-default unless told otherwise, and would take over Enter
        // when focused. Without it, Browse stays the default button.
        b->setAutoDefault(false);
        return b;
    };
    view_ = button("View", "&Browse", 660);
    view_->setDefault(true);
    auto* showReport = button("ShowReport", "&Report", 1920);
    auto* showReportAll = button("ShowReportAll", "Report &all", 3180);
    auto* close = button("Close", "&Close", 4440);
    auto* showInfo = button("ShowInfo", "&More info...", 5700);

    // The activated signal comes only from a choice by the user, so setting an index in code does
    // not start these handlers.
    connect(mainType_, &QComboBox::activated, this, [this] { OnMainType(); });
    connect(type_, &QComboBox::activated, this, [this] { ShowList(type_->currentData().toInt()); });
    connect(typeF_, &QComboBox::activated, this, [this] { ShowList(typeF_->currentData().toInt()); });
    // textEdited, unlike textChanged, is not sent for setText, so the minimum written back by the
    // window does not count as an edit.
    connect(min_, &QLineEdit::textEdited, this, [this] { minimumChanged_ = true; });
    min_->installEventFilter(this);
    listView_->installEventFilter(this);
    connect(listView_, &QTreeWidget::itemClicked, this, [this] { view_->setEnabled(true); });
    connect(listView_, &QTreeWidget::itemDoubleClicked, this, [this] { Browse(); });
    connect(view_, &QPushButton::clicked, this, [this] { Browse(); });
    connect(showReport, &QPushButton::clicked, this, [this] { ReportCurrent(); });
    connect(showReportAll, &QPushButton::clicked, this, [this] { ReportAll(); });
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    connect(showInfo, &QPushButton::clicked, this, [this] {
        // Until the program has its help, the topic opens nothing.
        if (help_) help_("enterprise-metrics.html");
    });
    // Comes last because it uses the boxes made above. It also sets loaded_, so the first Display
    // does not load, and count the use, a second time.
    Load();
}

Metrics::~Metrics() = default;

void Metrics::done(int result) {
    loaded_ = false;
    QDialog::done(result);
}

void Metrics::Load() {
    loaded_ = true;
    if (usage_) usage_->Incr();
    UpdateFonts();
    loading_ = true;
    type_->setCurrentIndex(0);
    typeF_->setCurrentIndex(0);
    mainType_->setCurrentIndex(0);
    // Both boxes must have the same place, as they take turns being visible.
    typeF_->move(type_->pos());
    loading_ = false;
    list_.LoadLimits();
}

void Metrics::UpdateFonts() {
    // The code font of dialog fields comes with the font settings of the user interface.
}

void Metrics::Display(MetricsImages* images) {
    if (!loaded_) Load();
    // Set before ShowList, which already asks for the icons of the rows. The pointer is kept for
    // later refreshes, so the images must live as long as the window shows lists; with null the
    // rows have no icons.
    images_ = images;
    ShowList(0);
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
    show();
}

// The order matters: SelectMetric writes the stored minimum of the metric into the box, and
// RefreshList reads it from there. Refreshing first would apply the minimum of the previous
// metric.
void Metrics::ShowList(int32_t metric) {
    SelectMetric(metric == 0 ? 1 : metric);
    RefreshList();
}

void Metrics::SelectMetric(int32_t metric) {
    // Selected first, because FileList answers for the metric now current.
    list_.Select(metric);
    const bool fileList = list_.FileList();
    type_->setVisible(!fileList);
    typeF_->setVisible(fileList);
    {
        // The selections follow the metric; their handlers would only select it again.
        QSignalBlocker blockType(type_), blockTypeF(typeF_), blockMain(mainType_);
        QComboBox* visible = fileList ? typeF_ : type_;
        visible->setCurrentIndex(FindItemData(visible, metric));
        mainType_->setCurrentIndex(fileList ? 1 : 0);
    }
    if (const MetricTexts* texts = MetricsListLogic::TextsOf(metric)) {
        minLabel1_->setText(Q(texts->minLabel1));
        minLabel2_->setText(Q(texts->minLabel2));
        infoText_->setText(Q(u"This metric " + std::u16string(texts->estimates)));
    } else {
        infoText_->setText(QString());
    }
    setWindowTitle(Q(MetricsFunc::GetMetricName(metric)));
    // Replaces whatever was typed in the box; ComputeList reads this text back as the minimum.
    min_->setText(QString::number(list_.StoredMinimum()));
}

void Metrics::RefreshList() {
    // Load holds this flag while it resets the boxes, before the minima have been loaded.
    if (loading_) return;
    Hourglass hourglass;
    ComputeList();
    FillListView();
    ShowStatistics();
}

void Metrics::ComputeList() {
    // Cleared before the list is computed, so that a later loss of focus does not compute the same
    // list again.
    minimumChanged_ = false;
    list_.Compute(U(min_->text()));
    // Shows the minimum really used, which can differ from the typed text. ApplyMinimum relies on
    // this when it stores the text.
    min_->setText(QString::number(list_.Minimum()));
    nr_->setText(Q(list_.CountText()));
    // The count label has no fixed size, so it must grow or shrink with its text.
    nr_->adjustSize();
}

void Metrics::FillListView() {
    listView_->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(list_.Items().size()));
    for (const MetricListItem& item : list_.Items()) {
        auto* row = new QTreeWidgetItem({Q(item.Text), QString::number(item.Value)});
        // Browse takes the number of the procedure or file from here, not from the row's text.
        row->setData(0, Qt::UserRole, item.Nr);
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        if (images_)
            row->setIcon(0,
                         list_.FileList() ? images_->GetFileImage(item.Nr) : images_->GetProcImage(item.Nr));
        rows.push_back(row);
    }
    if (rows.isEmpty()) {
        // This row carries no number, so Browse would read 0 and do nothing. Disabling the list
        // also tells eventFilter that Enter cannot move the focus there.
        listView_->addTopLevelItem(new QTreeWidgetItem({"None"}));
        listView_->setEnabled(false);
    } else {
        listView_->addTopLevelItems(rows);
        listView_->setEnabled(true);
    }
    // The new rows have no chosen item yet; a click on a row enables the button again.
    view_->setEnabled(false);
}

// Mean, deviation and median get one decimal, the ranges none: a minimum of 3 and a maximum of 48
// read "3...48". PrintStatistics prints these same texts.
void Metrics::ShowStatistics() {
    auto whole = [](double v) { return FormatNum::FormatFixed(v, 0); };
    lblMean_->setText(Q(FormatNum::FormatFixed(list_.Statistics().Mean(), 1)));
    lblStdDev_->setText(Q(FormatNum::FormatFixed(list_.Statistics().StdDev(), 1)));
    lblMedian_->setText(Q(FormatNum::FormatFixed(list_.Statistics().Median(), 1)));
    lblRange_->setText(Q(whole(list_.Statistics().Min()) + u"..." + whole(list_.Statistics().Max())));
    lblQ5Q95_->setText(Q(whole(list_.Statistics().Q5()) + u"..." + whole(list_.Statistics().Q95())));
}

void Metrics::Browse() {
    const QTreeWidgetItem* item = listView_->currentItem();
    if (!item) return;
    const int32_t nr = item->data(0, Qt::UserRole).toInt();
    if (nr <= 0) return;
    // The number alone does not tell procedures from files; the kind of the current list decides
    // which signal carries it.
    if (list_.FileList())
        emit ShowFile(nr);
    else
        emit ShowProc(nr);
}

void Metrics::ApplyMinimum() {
    if (!minimumChanged_) return;
    // Refreshing comes first because it puts the corrected minimum into the box. Storing before it
    // would keep the text as typed.
    RefreshList();
    list_.StoreMinimum(U(min_->text()));
}

void Metrics::OnMainType() {
    const int data = mainType_->currentData().toInt();
    if (data != 0 && data != 1) return;
    QComboBox* shown = data == 0 ? type_ : typeF_;
    type_->setVisible(data == 0);
    typeF_->setVisible(data == 1);
    // The hidden box keeps its selection, so going from metric 6 to Files and back shows metric 6
    // again. Only a box without a selection starts at its first entry.
    if (shown->currentIndex() < 0) shown->setCurrentIndex(0);
    ShowList(shown->currentData().toInt());
}

// Watches the minimum box and the list. Enter is consumed in both, since the dialog would
// otherwise pass it to its default button; focus events are only observed and still reach the box.
bool Metrics::eventFilter(QObject* watched, QEvent* event) {
    const bool enter =
        event->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                                              static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    if (watched == min_) {
        switch (event->type()) {
            case QEvent::FocusIn:
                view_->setDefault(false);
                break;
            case QEvent::FocusOut:
                view_->setDefault(true);
                ApplyMinimum();
                break;
            default:
                if (enter) {
                    // With an empty list the focus cannot move on, so the minimum is applied
                    // here; it is stored as when the focus leaves the box.
                    if (listView_->isEnabled())
                        listView_->setFocus();
                    else
                        ApplyMinimum();
                    return true;
                }
        }
    } else if (watched == listView_ && enter) {
        // Consuming the key afterwards keeps the default button from browsing a second time.
        Browse();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Prints the list as it stands, without computing it again.
void Metrics::ReportCurrent() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Metrics");
    PrintList();
    PrintStatistics();
    StdOutModule::EndReport(false);
}

// Shows the 8 procedure metrics and then the 3 file metrics in the window one after the other,
// because PrintList and PrintStatistics take their texts from its widgets. Each list uses the
// stored minimum of its metric.
void Metrics::ReportAll() {
    Hourglass hourglass;
    // Remembered now, since each ShowList below changes the current metric; the last call brings
    // this one back.
    const int32_t current = list_.Metric();
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Metrics");
    for (QComboBox* box : {type_, typeF_}) {
        for (int i = 0; i < box->count(); ++i) {
            ShowList(box->itemData(i).toInt());
            PrintList();
            PrintStatistics();
        }
    }
    StdOutModule::EndReport(false);
    ShowList(current);
}

void Metrics::PrintList() {
    StdOutModule::MainHeading(U(windowTitle()));
    StdOutModule::Italics(true);
    QString label = minLabel1_->text();
    // The ampersand only marks the shortcut key of the label and has no place in a report.
    label.remove('&');
    StdOutModule::PrintLine(U(label + " " + QString::number(list_.Minimum()) + " " + minLabel2_->text()));
    StdOutModule::Italics(false);
    StdOutModule::PrintLine();
    // An empty list prints no table, only the count below.
    if (!list_.Items().empty()) {
        StdOutModule::TableStart({60, 8});
        StdOutModule::SetColumnAlignment({0, 1});
        for (const MetricListItem& item : list_.Items())
            StdOutModule::TablePrint(false, {item.Text, Number(item.Value)});
        StdOutModule::TableEnd();
        StdOutModule::PrintLine();
    }
    StdOutModule::Bold(true);
    StdOutModule::PrintLine(U(nr_->text()));
    StdOutModule::Bold(false);
}

void Metrics::PrintStatistics() {
    StdOutModule::PrintLine();
    // The captions carry their own separators, so the parts join into one run such as "Mean: 12.5,
    // StdDev: 4.0, Median: 11.0".
    const std::array<std::pair<const char16_t*, QLabel*>, 5> parts{{{u"Mean: ", lblMean_},
                                                                    {u", StdDev: ", lblStdDev_},
                                                                    {u", Median: ", lblMedian_},
                                                                    {u", Range: ", lblRange_},
                                                                    {u", 5%...95%: ", lblQ5Q95_}}};
    for (const auto& [caption, value] : parts) {
        StdOutModule::PrintPart(std::u16string_view(caption));
        StdOutModule::PrintPart(U(value->text()));
    }
    StdOutModule::PrintPart();
}

}  // namespace codrovan
