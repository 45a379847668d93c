/*
 * Shows a chart of one metric against another in a Qt window with two lists, a button that swaps
 * them and a picture view. The window holds no choices itself: it passes selections, clicks,
 * Escape and size changes to its model, and the model calls back to refill the lists, show a
 * picture or resize the view. Sizes are exchanged with the model in twips and converted to or from
 * pixels here.
 */
#include "tallyscope/charts/ui/CorrelationWindow.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "tallyscope/charts/ui/MetaView.h"
#include "toolkit/widgets/ListBoxFunc.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {

namespace {

void Place(QWidget& control, const CorrelationControlRect& r) {
    VISUALFX::MoveControl(control, static_cast<float>(r.Left), static_cast<float>(r.Top),
                          static_cast<float>(r.Width), static_cast<float>(r.Height));
}

// Designed in "MS Sans Serif" 8.25, which the dialog font replaces.
void DesignFont(QWidget& control) {
    // QFont takes a whole point size, hence 8 for 8.25.
    control.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
}

}  // namespace

// The model receives this window before any control exists, so its callbacks must wait until Load
// at the end, when the lists and the view are in place.
CorrelationWindow::CorrelationWindow(const CorrelationMetricList& metrics, CorrelationChartMaker chartMaker,
                                     QWidget* OwnerForm)
    : QWidget(OwnerForm, Qt::Window), model_(*this, metrics, std::move(chartMaker)) {
    // Qt deletes the window once it closes, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmCorrelation"));
    setWindowTitle(QString::fromStdU16String(CorrelationWindowModel::kCaption));
    for (int list : {CorrelationWindowModel::kX, CorrelationWindowModel::kY}) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("cboMetric%1").arg(list));
        DesignFont(*combo);
        lists_[static_cast<size_t>(list)] = combo;
        // This signal also fires when code changes the list, not just the user, so the handler
        // checks mirroring_ first.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, list](int index) {
            if (!mirroring_) model_.Choose(list, index);
        });
    }
    labels_[0] = new QLabel(QStringLiteral("&X:"), this);
    labels_[0]->setObjectName(QStringLiteral("Label1"));
    labels_[0]->setBuddy(lists_[0]);
    labels_[1] = new QLabel(QStringLiteral("&Y:"), this);
    labels_[1]->setObjectName(QStringLiteral("Label2"));
    labels_[1]->setBuddy(lists_[1]);
    for (QLabel* label : labels_) DesignFont(*label);
    switch_ = new QPushButton(QStringLiteral("<->"), this);
    switch_->setObjectName(QStringLiteral("cmdSwitch"));
    switch_->setAutoDefault(false);
    DesignFont(*switch_);
    connect(switch_, &QPushButton::clicked, this, [this] { model_.Switch(); });
    view_ = new MetaView(this);
    view_->setObjectName(QStringLiteral("MetaView"));

    Place(*labels_[1], CorrelationWindowModel::kYLabel);
    Place(*lists_[1], CorrelationWindowModel::kYList);
    Place(*switch_, CorrelationWindowModel::kSwitch);
    Place(*labels_[0], CorrelationWindowModel::kXLabel);
    Place(*lists_[0], CorrelationWindowModel::kXList);
    Place(*view_, CorrelationWindowModel::kView);
    // The design size: the view with its margins.
    const auto& v = CorrelationWindowModel::kView;
    // The left margin serves for the right and bottom edges too.
    resize(VISUALFX::TwipsToPixelsX(v.Left + v.Width + v.Left),
           VISUALFX::TwipsToPixelsY(v.Top + v.Height + v.Left));

    // Escape closes the window from whichever control has the focus.
    installEventFilter(this);
    // The search covers nested children as well, but widgets created later get no filter.
    for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
    model_.Load();
}

// Members such as model_ are destroyed right after this body, but child widgets go later, in the
// base class destructor. The view would outlive the picture it points to.
CorrelationWindow::~CorrelationWindow() {
    // The view must let go of the picture before the model's chart goes.
    view_->Model().Metafile(nullptr);
}

// The returned pointer is valid until the window closes and deletes itself.
CorrelationWindow* CorrelationWindow::Display(const CorrelationMetricList& metrics,
                                              CorrelationChartMaker chartMaker, int32_t XMetric,
                                              int32_t YMetric, QWidget* OwnerForm) {
    auto* window = new CorrelationWindow(metrics, std::move(chartMaker), OwnerForm);
    window->model_.Display(XMetric, YMetric);
    return window;
}

// Rebuilds both lists from the model. While mirroring_ is set, the signals from clear, which
// reports index -1, and from setCurrentIndex are not taken for choices; otherwise they would
// change the model in the middle of the copy.
void CorrelationWindow::ListsChanged() {
    mirroring_ = true;
    for (int list : {CorrelationWindowModel::kX, CorrelationWindowModel::kY}) {
        QComboBox& combo = *lists_[static_cast<size_t>(list)];
        const MetricCombo& shown = model_.List(list);
        combo.clear();
        for (const MetricListEntry& entry : shown.Entries)
            ListBoxFunc::AddItemWithData(combo, QString::fromStdU16String(entry.Caption), entry.MetricId);
        combo.setCurrentIndex(shown.Selected);
    }
    mirroring_ = false;
}

void CorrelationWindow::ShowPicture(DrawingSurface* picture) {
    view_->Model().Metafile(picture);
}

void CorrelationWindow::ApplyDialogFont() {
    VISUALFX::SetDialogFont(*this);
}

void CorrelationWindow::ShowModeless() {
    show();
}

// width() leaves out the window frame. At 96 dots per inch a pixel is 15 twips, so 400 pixels give
// 6000.
int32_t CorrelationWindow::InnerWidth() const {
    return static_cast<int32_t>(std::lround(width() * VISUALFX::TwipsPerPixelX()));
}

int32_t CorrelationWindow::InnerHeight() const {
    return static_cast<int32_t>(std::lround(height() * VISUALFX::TwipsPerPixelY()));
}

void CorrelationWindow::LimitSize(int32_t minWidth, int32_t minHeight) {
    VISUALFX::LimitFormSize(*this, static_cast<float>(minWidth), 0, static_cast<float>(minHeight), 0);
}

void CorrelationWindow::ResizeView(int32_t w, int32_t h) {
    VISUALFX::ResizeControl(*view_, static_cast<float>(w), static_cast<float>(h));
}

// Returning true stops Escape at the first filter, so neither the focused control nor its parents
// handle it again. The type is tested before the cast, which holds for key events alone.
bool CorrelationWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        int16_t ascii = 27;
        model_.KeyPress(ascii);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Qt holds back the resize event of a hidden widget until it is shown, so the resize in the
// constructor arrives here after Load.
void CorrelationWindow::resizeEvent(QResizeEvent*) {
    model_.Resize();
}

}  // namespace codrovan
