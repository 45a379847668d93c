/*
 * Lets the user search for repeated code and look at the matches, with an options page and a
 * results page of which one is visible at a time. The search runs inside the click handler on the
 * window's own thread; a yield hook processes window events meanwhile, so the handler can be
 * entered again and the same button then cancels. A finished search fills the list in the
 * controller's order, and the viewing commands rely on that order to name a row.
 */
#include "windows/code/ui/FindDuplicates.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/QuilGauge.h"
#include "platform/UserYield.h"
#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/widgets/ListViewFunc.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {

namespace {
using QtText::Q;
}  // namespace

// The progress bar of the options page as the search's gauge.
class FindDuplicates::Gauge final : public QuilGauge {
  public:
    // Keeps only a reference, so the progress bar must outlive the gauge.
    explicit Gauge(QProgressBar& bar) : bar_(bar) {}
    void Add(std::int32_t amount) override { Value(value_ + amount); }
    std::int32_t Value() const override { return value_; }
    void Value(std::int32_t value) override {
        // Capped at the maximum: with a maximum of 10 and a value of 8, Add(5) gives 10 and not
        // 13.
        value_ = std::min(value, max_);
        bar_.setValue(value_);
    }
    std::int32_t Max() const override { return max_; }
    void Max(std::int32_t max) override {
        // At least 1, because a progress bar with the range 0 to 0 shows a moving busy mark
        // instead of a value.
        max_ = std::max(max, 1);
        bar_.setMaximum(max_);
    }
    std::uint32_t ForeColor() const override { return color_; }
    // The colour is only stored. What the bar shows comes from the style sheet set in the
    // FindDuplicates constructor.
    void ForeColor(std::uint32_t color) override { color_ = color; }
    std::u16string Caption() const override { return caption_; }
    void Caption(const std::u16string& caption) override { caption_ = caption; }
    bool Working() const override { return working_; }
    void Start() override {
        working_ = true;
        Value(0);
        bar_.setVisible(true);
    }
    void Halt() override {
        working_ = false;
        Value(0);
    }

  private:
    QProgressBar& bar_;
    std::int32_t value_ = 0, max_ = 1;
    std::uint32_t color_ = 0x0080FF;  // orange
    std::u16string caption_;
    bool working_ = false;
};

FindDuplicates::FindDuplicates(QWidget* owner) : QWidget(owner, Qt::Tool) {
    setObjectName(QStringLiteral("FindDuplicates"));
    setWindowTitle(Q(std::u16string(FindDuplicatesController::kCaption)));
    // Passes the controller's request to show code on as a signal, so the window needs no
    // knowledge of who displays it.
    controller_.ShowCode = [this](int32_t file, int32_t start, int32_t count) {
        emit ShowCode(file, start, count);
    };

    pageOptions_ = new QWidget(this);
    pageOptions_->setObjectName(QStringLiteral("PageOptions"));
    // A label without a buddy shows "&" as it stands.
    auto* label3 =
        new QLabel(QStringLiteral("Find identical pieces of code (copy & paste coding)."), pageOptions_);
    label3->setObjectName(QStringLiteral("Label3"));
    auto* label1 = new QLabel(QStringLiteral("Minimum number of lines to match:"), pageOptions_);
    minLines_ = new QComboBox(pageOptions_);
    minLines_->setObjectName(QStringLiteral("MinLines"));
    // FindClick turns the visible text back into the number of lines, so each item has to be a
    // plain number; toInt gives 0 for anything else.
    for (const std::u16string& item : FindDuplicatesController::MinLinesItems()) minLines_->addItem(Q(item));
    minLines_->setCurrentIndex(FindDuplicatesController::kDefaultMinLinesIndex);
    ignoreComments_ = new QCheckBox(QStringLiteral("&Ignore comments"), pageOptions_);
    ignoreComments_->setObjectName(QStringLiteral("IgnoreComments"));
    ignoreComments_->setChecked(true);
    ignoreLinenum_ = new QCheckBox(QStringLiteral("Ignore &line numbers and line labels"), pageOptions_);
    ignoreLinenum_->setObjectName(QStringLiteral("IgnoreLinenum"));
    aGauge_ = new QProgressBar(pageOptions_);
    aGauge_->setObjectName(QStringLiteral("AGauge"));
    aGauge_->setTextVisible(false);
    aGauge_->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: #FF8000; }"));
    // The gauge is a member and the bar a child widget. Members are destroyed before the base
    // class deletes the children, so the gauge's reference stays valid for its whole life.
    gauge_ = std::make_unique<Gauge>(*aGauge_);
    bFind_ = new QPushButton(QStringLiteral("&Find"), pageOptions_);
    bFind_->setObjectName(QStringLiteral("bFind"));
    bFind_->setDefault(true);
    auto* lines = new QHBoxLayout;
    lines->addWidget(label1);
    lines->addWidget(minLines_);
    lines->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(aGauge_, 1);
    bottom->addWidget(bFind_);
    auto* options = new QVBoxLayout(pageOptions_);
    options->addWidget(label3);
    options->addLayout(lines);
    options->addWidget(ignoreComments_);
    options->addWidget(ignoreLinenum_);
    options->addStretch(1);
    options->addLayout(bottom);

    pageResults_ = new QWidget(this);
    pageResults_->setObjectName(QStringLiteral("PageResults"));
    resultsView_ = new QTreeView(pageResults_);
    resultsView_->setObjectName(QStringLiteral("ResultsView"));
    resultsView_->setRootIsDecorated(false);
    resultsView_->setUniformRowHeights(true);
    resultsView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultsView_->setSelectionMode(QAbstractItemView::SingleSelection);
    model_ = new QStandardItemModel(0, 4, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Location 1"), QStringLiteral("Location 2"),
                                       QStringLiteral("Lines"), QStringLiteral("Code")});
    resultsView_->setModel(model_);
    // The list can't be sorted by the user: View takes the row's position as the controller's row
    // number, and another order would open the wrong code.
    resultsView_->header()->setSectionsClickable(false);
    resultsView_->installEventFilter(this);
    auto* bTryAgain = new QPushButton(QStringLiteral("<< &Try again"), pageResults_);
    bTryAgain->setObjectName(QStringLiteral("bTryAgain"));
    auto* bView1 = new QPushButton(QStringLiteral("View &1"), pageResults_);
    bView1->setObjectName(QStringLiteral("bView1"));
    auto* bView2 = new QPushButton(QStringLiteral("View &2"), pageResults_);
    bView2->setObjectName(QStringLiteral("bView2"));
    auto* bReport = new QPushButton(QStringLiteral("&Report"), pageResults_);
    bReport->setObjectName(QStringLiteral("bReport"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {bTryAgain, bView1, bView2, bReport}) buttons->addWidget(button);
    buttons->addStretch(1);
    auto* results = new QVBoxLayout(pageResults_);
    results->addWidget(resultsView_, 1);
    results->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 6);
    layout->addWidget(pageOptions_);
    layout->addWidget(pageResults_);
    // Both pages share one layout, and a hidden widget takes no space in it, so the visible page
    // fills the window.
    pageResults_->hide();
    VISUALFX::SetDialogFont(*this);
    setMinimumSize(VISUALFX::TwipsToPixelsX(5800), VISUALFX::TwipsToPixelsY(3600));
    resize(VISUALFX::TwipsToPixelsX(6735), VISUALFX::TwipsToPixelsY(3450));
    if (owner) {
        const QRect frame = owner->geometry();
        // Puts the window's centre at a third of the owner's width. With an owner at 300 that is
        // 900 wide and an own width of 400, the left edge is 300 + 300 - 200 = 400. This comes
        // before the restore below, so that a stored placement can replace it.
        move(frame.left() + frame.width() / 3 - width() / 2, frame.top() + VISUALFX::TwipsToPixelsY(1000));
    }
    CoordSave::RestoreWindowPlacement(*this, true, -1);

    connect(bFind_, &QPushButton::clicked, this, [this] { FindClick(); });
    connect(bTryAgain, &QPushButton::clicked, this, [this] {
        controller_.TryAgain();
        pageResults_->hide();
        pageOptions_->show();
    });
    connect(bView1, &QPushButton::clicked, this, [this] { View(0); });
    connect(bView2, &QPushButton::clicked, this, [this] { View(1); });
    connect(bReport, &QPushButton::clicked, this, [this] { controller_.Report(); });
}

// Defaulted here, where Gauge is a complete type; a unique_ptr to it could not delete it
// otherwise.
FindDuplicates::~FindDuplicates() = default;

void FindDuplicates::FindClick() {
    // True when the click arrives through processEvents while an outer call of this method is
    // still inside Find. This inner call only asks for the stop and returns; the outer one puts
    // the button back.
    if (searching_) {
        // Cancel: the search stops at its next yield.
        controller_.Cancel();
        // Further clicks would add nothing while the search runs on to its next yield; the button
        // is enabled again after Find has returned.
        bFind_->setEnabled(false);
        return;
    }
    searching_ = true;
    bFind_->setText(QStringLiteral("Cancel"));
    // ShowResults only appends, so rows of an earlier search must go first.
    model_->removeRows(0, model_->rowCount());
    VISUALFX::ShowHourglass();
    bool done = false;
    {
        // Window events run between files, so that Cancel and closing reach the search.
        ScopedYieldHook hook([] {
            QApplication::processEvents();
            return false;
        });
        done = controller_.Find(minLines_->currentText().toInt(), ignoreComments_->isChecked(),
                                ignoreLinenum_->isChecked(), gauge_.get());
    }
    VISUALFX::RestoreMousePointer();
    // Reset on both ways out, finished or cancelled; otherwise the next click would be taken for a
    // cancel.
    searching_ = false;
    bFind_->setText(QStringLiteral("&Find"));
    bFind_->setEnabled(true);
    // After a cancelled search the options page simply stays, with the settings as they were.
    if (done) ShowResults();
}

void FindDuplicates::ShowResults() {
    // One list row for each controller row, in the same order, which View depends on.
    for (const DuplicateRow& row : controller_.Rows())
        model_->appendRow({new QStandardItem(Q(row.Location1)), new QStandardItem(Q(row.Location2)),
                           new QStandardItem(Q(row.Lines)), new QStandardItem(Q(row.Code))});
    pageOptions_->hide();
    pageResults_->show();
    ListViewFunc::StretchLastColumn(*resultsView_);
}

void FindDuplicates::View(int index) {
    const QModelIndexList selected = resultsView_->selectionModel()->selectedRows();
    // index picks the first (0) or second (1) location. The controller counts rows from 1, so the
    // top row is passed as 1 and no selection as 0.
    controller_.View(index, selected.isEmpty() ? 0 : selected.front().row() + 1);
}

bool FindDuplicates::eventFilter(QObject* watched, QEvent* event) {
    if (watched == resultsView_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+R is caught before the tree sees it; other keys go on to the tree, so moving
        // through the rows still works.
        if ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_R) {
            controller_.Report();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FindDuplicates::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape closes only if the controller agrees. The key is used up either way, so a refusal
        // does not pass it to the base class.
        if (controller_.ConfirmEscape()) close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FindDuplicates::closeEvent(QCloseEvent* event) {
    // The window can be closed in the middle of a search, since events are processed during it.
    // Find is then still on the call stack and has to be told to stop; the call is made without
    // checking whether a search is running.
    controller_.Cancel();
    CoordSave::SaveWindowPlacement(*this);
    QWidget::closeEvent(event);
}

}  // namespace codrovan
