/*
 * Shows three modal dialogs whose state and decisions sit in controller objects, while the widgets
 * only display that state and pass on what the user does. In the limit-set window a button runs a
 * controller action through Act, and Sync then copies the controller's list, captions and enabled
 * states back into the widgets. The metric picker fills its combo boxes once and reports choices
 * by box and index. The pair dialog reports the item data of both lists to learn whether OK is
 * allowed, and takes its layout from the controller in twips.
 */
#include "tallyscope/ui/LimitWindows.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "toolkit/widgets/ListBoxFunc.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {

namespace {

using namespace VISUALFX;

using QtText::Q;

// Puts a list model's entries and choice into a combo box, as the user is to see them.
void Mirror(const ListModel& model, QComboBox& box) {
    box.clear();
    for (const ListEntry& entry : model.Entries())
        ListBoxFunc::AddItemWithData(box, Q(entry.Text), entry.Data);
    // The choice is set after the entries, because a combo box that gets its first item selects it
    // by itself. Entries and items share the same order, so the model's index fits the box.
    box.setCurrentIndex(model.Selected());
}

void Place(QWidget& control, const TwipRect& r) {
    MoveControl(control, static_cast<float>(r.Left), static_cast<float>(r.Top), static_cast<float>(r.Width),
                static_cast<float>(r.Height));
}

}  // namespace

LimitMaintenanceWindow::LimitMaintenanceWindow(SettingsStore& store, QWidget* parent)
    : QDialog(parent), logic_(store) {
    setWindowTitle(QStringLiteral("Metric limits"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("LimitList"));
    auto* buttons = new QVBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in the list would
        // then press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    add_ = button("bAdd", "&Add...");
    edit_ = button("bEdit", "&Edit...");
    remove_ = button("bRemove", "&Delete...");
    export_ = button("bExport", "E&xport...");
    import_ = button("bImport", "&Import...");
    // The order of these calls is the order on screen; the stretch pushes Select and Close to the
    // bottom.
    buttons->addStretch();
    select_ = button("bSelect", "&Select");
    close_ = button("bClose", "&Close");
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    SetDialogFont(*this);

    // Sync itself changes the current row, so the flag keeps its changes from coming back as
    // choices of the user and from calling Sync again.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (syncing_) return;
        logic_.Choose(row);
        Sync();
    });
    connect(add_, &QPushButton::clicked, this, [this] { Act(&LimitMaintenance::Add); });
    connect(edit_, &QPushButton::clicked, this, [this] { Act(&LimitMaintenance::EditOrView); });
    connect(remove_, &QPushButton::clicked, this, [this] { Act(&LimitMaintenance::Remove); });
    connect(export_, &QPushButton::clicked, this, [this] { Act(&LimitMaintenance::Export); });
    connect(import_, &QPushButton::clicked, this, [this] { Act(&LimitMaintenance::Import); });
    connect(select_, &QPushButton::clicked, this, [this] { Act(&LimitMaintenance::Select); });
    connect(close_, &QPushButton::clicked, this, [this] { Act(&LimitMaintenance::Close); });
    Sync();
}

void LimitMaintenanceWindow::Display(SettingsStore& store, QWidget* parent) {
    LimitMaintenanceWindow window(store, parent);
    window.exec();
}

// Each button takes this path, so the widgets are brought up to date after the action, whatever it
// changed in the controller.
void LimitMaintenanceWindow::Act(void (LimitMaintenance::*action)()) {
    (logic_.*action)();
    Sync();
}

void LimitMaintenanceWindow::Sync() {
    syncing_ = true;
    const ListModel& model = logic_.List();
    // The list is rebuilt only when a text or an item data differs. Sync also runs inside the
    // list's own row signal, where a plain change of choice should keep the items. With 3 rows and
    // 4 entries the counts differ, so the loop is not entered and no index can run past the end.
    bool same = list_->count() == static_cast<int>(model.Entries().size());
    for (int i = 0; same && i < list_->count(); ++i)
        same = list_->item(i)->text() == Q(model.Entries()[size_t(i)].Text) &&
               list_->item(i)->data(Qt::UserRole).toInt() == model.Entries()[size_t(i)].Data;
    if (!same) {
        list_->clear();
        for (const ListEntry& entry : model.Entries())
            ListBoxFunc::AddItemWithData(*list_, Q(entry.Text), entry.Data);
    }
    // The row is set even when the items stayed, since the controller may have moved the choice;
    // -1 leaves no current row.
    list_->setCurrentRow(model.Selected());
    syncing_ = false;

    const LimitMaintenance::Buttons& b = logic_.GetButtons();
    add_->setEnabled(b.Add);
    edit_->setEnabled(b.Edit);
    edit_->setText(Q(b.EditCaption));
    remove_->setEnabled(b.Remove);
    export_->setEnabled(b.Export);
    import_->setEnabled(b.Import);
    select_->setEnabled(b.Select);
    // The controller counts its requests for the focus and the window remembers the last count it
    // followed. A count that went from 2 to 4 between two calls moves the focus once.
    if (logic_.ListFocusRequests() != focusRequests_) {
        focusRequests_ = logic_.ListFocusRequests();
        list_->setFocus();
    }
    // Ends the exec() in Display once an action has closed the controller.
    if (logic_.Closed()) done(QDialog::Accepted);
}

MetricPickerWindow::MetricPickerWindow(const MetricPicker::BoxFiller& filler, int32_t metric, QWidget* parent)
    : QDialog(parent), logic_(filler, metric) {
    setWindowTitle(QStringLiteral("Select metrics to plot"));
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < MetricPicker::kBoxes; ++i) {
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("cboMetric%1").arg(i));
        // The box is filled before its signal is connected, so filling it is not reported to the
        // controller as a choice.
        Mirror(logic_.Box(i), *box);
        layout->addWidget(box);
        // An index of -1 means that the box has no current item, and is not passed on.
        connect(box, &QComboBox::currentIndexChanged, this, [this, i](int index) {
            if (index >= 0) logic_.Choose(i, index);
        });
        boxes_[size_t(i)] = box;
    }
    auto* row = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    row->addStretch();
    row->addWidget(ok_);
    row->addWidget(cancel_);
    layout->addLayout(row);
    SetDialogFont(*this);
    // When Ok() refuses, the dialog stays open and the focus goes to the box the controller names,
    // if it names one.
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (logic_.Ok()) {
            accept();
        } else if (logic_.FocusBox() >= 0) {
            boxes_[size_t(logic_.FocusBox())]->setFocus();
        }
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        logic_.Cancel();
        reject();
    });
}

bool MetricPickerWindow::Display(const MetricPicker::BoxFiller& filler, int32_t metric,
                                 std::vector<int32_t>& selected, QWidget* parent) {
    MetricPickerWindow window(filler, metric, parent);
    // The result code of exec() is not used: whether there is a selection is the controller's
    // answer, which OK and Cancel have set before the dialog closes.
    window.exec();
    return window.Logic().Result(selected);
}

ProjectPairWindow::ProjectPairWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select 2 projects"));
    label1_ = new QLabel(QStringLiteral("&Main project:"), this);
    main_ = new QListWidget(this);
    compareTo_ = new QLabel(QStringLiteral("&Compare to project:"), this);
    compare_ = new QListWidget(this);
    label1_->setBuddy(main_);
    compareTo_->setBuddy(compare_);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    SetDialogFont(*this);
    resize(TwipsToPixelsX(ProjectPairPicker::kClientWidth), TwipsToPixelsY(ProjectPairPicker::kClientHeight));
    // A hidden window gets its resize event only when it is shown, so the controls are placed here
    // once by hand.
    Place();
    // The row in the signal is ignored, as ListClicked reads both lists each time: OK depends on
    // the pair.
    connect(main_, &QListWidget::currentRowChanged, this, [this] { ListClicked(); });
    connect(compare_, &QListWidget::currentRowChanged, this, [this] { ListClicked(); });
    connect(ok_, &QPushButton::clicked, this, [this] {
        logic_.Ok();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        logic_.Cancel();
        reject();
    });
}

void ProjectPairWindow::ListClicked() {
    logic_.ListClicked(ListBoxFunc::GetSelectedItemData(*main_), ListBoxFunc::GetSelectedItemData(*compare_));
    ok_->setEnabled(logic_.OkEnabled());
}

void ProjectPairWindow::showEvent(QShowEvent* event) {
    // The caller has filled the lists by now: OK waits for two different databases.
    ListClicked();
    QDialog::showEvent(event);
}

void ProjectPairWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A minimised window has no useful size to lay out, so the controls keep their places until
    // the next resize.
    if (isMinimized()) return;
    LimitFormSize(*this, static_cast<float>(ProjectPairPicker::kMinWidth), 0,
                  static_cast<float>(ProjectPairPicker::kMinHeight), 0);
    // The size is read after LimitFormSize, so that a size corrected there is the one used, and is
    // turned from pixels into twips for the controller.
    logic_.Resize(width() * TwipsPerPixelX(), height() * TwipsPerPixelY(), isMinimized());
    Place();
}

// Each call starts again from the controller's rectangles, so the widening of the two labels at
// the end is decided afresh and does not add up.
void ProjectPairWindow::Place() {
    const ProjectPairPicker::Layout& l = logic_.GetLayout();
    // The qualified name is needed because the member Place() hides the function of the same name
    // that moves a control.
    codrovan::Place(*label1_, l.Label1);
    codrovan::Place(*main_, l.List0);
    codrovan::Place(*compareTo_, l.CompareTo);
    codrovan::Place(*compare_, l.List1);
    codrovan::Place(*ok_, l.Ok);
    codrovan::Place(*cancel_, l.Cancel);
    // The labels were sized for a narrower font; the text is not cut in a wider one.
    for (QLabel* label : {label1_, compareTo_})
        if (label->width() < label->sizeHint().width())
            label->resize(label->sizeHint().width(), label->height());
}

}  // namespace codrovan
