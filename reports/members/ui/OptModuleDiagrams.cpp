/*
 * Shows the seventeen report types as radio buttons, with a list of parameter styles, and passes
 * the user's choice to the controller. The constructor creates the widgets, measures and places
 * them, and only then loads the stored choices into them. OK goes through RunReport and a
 * double-click through eventFilter; both copy the widgets' values into the controller's state,
 * hide the form, run the report and accept the dialog.
 */
#include "reports/members/ui/OptModuleDiagrams.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "toolkit/widgets/Hourglass.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

using QtText::Q;

// The form's layout in twips, as the dialog was designed.
struct Place {
    int left, top;
};
// These serve both as left edges and as marks of the column: the layout compares a place with
// kLeft to tell which column it is in.
constexpr int kLeft = 180, kRight = 3360;
// Indexed by report type. Types 0 to 5 form the upper group, three in each column; 6 to 10 stand
// in the left column below and 11 to 16 in the right one, 360 twips apart.
constexpr Place kTypePlaces[] = {
    {kLeft, 420},   {kLeft, 780},   {kLeft, 1140},  {kRight, 420},  {kRight, 780}, {kRight, 1140},
    {kLeft, 1920},  {kLeft, 2280},  {kLeft, 2640},  {kLeft, 3000},  {kLeft, 3360}, {kRight, 1920},
    {kRight, 2280}, {kRight, 2640}, {kRight, 3000}, {kRight, 3360}, {kRight, 3720}};

}  // namespace

void OptModuleDiagrams::Choose(QWidget* owner) {
    OptModuleDiagrams dialog(owner);
    if (owner) VISUALFX::CenterFormOver(*owner, dialog);
    // Blocks until the dialog is accepted or rejected; the report has already been written when an
    // accepted dialog returns.
    dialog.exec();
}

OptModuleDiagrams::OptModuleDiagrams(QWidget* owner, OptModuleDiagramsController::Runner runner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      controller_(std::move(runner)) {
    setObjectName(QStringLiteral("OptModuleDiagrams"));
    setWindowTitle(Q(OptModuleDiagramsController::kTitle));
    setModal(true);

    const auto heading = [this](const char* text) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        QFont font = label->font();
        font.setUnderline(true);
        label->setFont(font);
        return label;
    };
    QLabel* const headings[] = {heading("Procedures and variables"),
                                heading("Data (variables and properties)"), heading("Procedures")};
    for (ModuleDiagramType t = 0; t <= kLastModuleDiagramType; ++t) {
        auto* button = new QRadioButton(Q(OptModuleDiagramsController::TypeCaption(t)), this);
        button->setObjectName(QStringLiteral("Type(%1)").arg(t));
        // A double-click is delivered to the button, not to the form, so the form has to watch
        // each button.
        button->installEventFilter(this);
        type_[t] = button;
    }
    type_[0]->setChecked(true);

    cboParamStyle_ = new QComboBox(this);
    cboParamStyle_->setObjectName(QStringLiteral("cboParamStyle"));
    for (MemberParamStyle s = 0; s <= 2; ++s)
        cboParamStyle_->addItem(Q(OptModuleDiagramsController::ParamStyleCaption(s)));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    // Otherwise Cancel would become the default button when it gets the focus, and Enter would
    // cancel.
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &OptModuleDiagrams::RunReport);
    // Cancel (and Escape) close the dialog; the stored choices stay as they were.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The designed places in twips; where this system's dialog font is wider than the one the
    // form was drawn with, the right column and the form move out so that no caption is cut.
    VISUALFX::SetDialogFont(*this);
    const auto px = [](int twips) { return VISUALFX::TwipsToPixelsX(twips); };
    const auto py = [](int twips) { return VISUALFX::TwipsToPixelsY(twips); };
    int leftWidth = headings[0]->sizeHint().width(), rightWidth = headings[2]->sizeHint().width();
    leftWidth = std::max(leftWidth, headings[1]->sizeHint().width());
    for (ModuleDiagramType t = 0; t <= kLastModuleDiagramType; ++t) {
        // A reference to the width of the button's own column, so the next statement widens only
        // that one.
        int& width = kTypePlaces[t].left == kLeft ? leftWidth : rightWidth;
        width = std::max(width, type_[t]->sizeHint().width());
    }
    const int gap = px(kLeft);
    // Worked in twips: a left column 2800 wide ends at 180 + 2800 + 180 = 3160, and the right one
    // stays at 3360. At 3300 wide the sum is 3660 and the right column moves there.
    const int right = std::max(px(kRight), px(kLeft) + leftWidth + gap);
    // The right column must hold its widest caption or the OK and Cancel pair, which takes 1155 +
    // 1380 = 2535 twips. With the column at 3360 that gives 3360 + 2535 + 180 = 6075, so the
    // designed 6150 still applies.
    const int formWidth =
        std::max(px(6150), right + std::max(rightWidth, px(1155) + px(4740 - kRight)) + gap);
    const auto column = [&](int left) { return left == kLeft ? px(kLeft) : right; };
    headings[0]->setGeometry(px(kLeft), py(120), leftWidth, headings[0]->sizeHint().height());
    headings[1]->setGeometry(px(kLeft), py(1620), leftWidth, headings[1]->sizeHint().height());
    headings[2]->setGeometry(right, py(1620), rightWidth, headings[2]->sizeHint().height());
    for (ModuleDiagramType t = 0; t <= kLastModuleDiagramType; ++t)
        type_[t]->setGeometry(column(kTypePlaces[t].left), py(kTypePlaces[t].top),
                              kTypePlaces[t].left == kLeft ? leftWidth : rightWidth, py(315));
    cboParamStyle_->setGeometry(px(kLeft), py(4440), px(2955),
                                std::max(py(315), cboParamStyle_->sizeHint().height()));
    ok->setGeometry(right, py(4440), px(1155), py(375));
    cancel->setGeometry(right + px(4740 - kRight), py(4440), px(1155), py(375));
    setFixedSize(formWidth, py(5010));

    // Load.
    controller_.Load();
    const auto& state = controller_.State();
    cboParamStyle_->setCurrentIndex(state.ParamStyle);
    for (ModuleDiagramType t = 0; t <= kLastModuleDiagramType; ++t)
        type_[t]->setEnabled(state.Enabled[static_cast<size_t>(t)]);
    // Clears type 0, which was checked above as a starting value, unless that is the type loaded.
    type_[state.Type]->setChecked(true);
}

void OptModuleDiagrams::RunReport() {
    hide();
    auto& state = controller_.State();
    state.ParamStyle = cboParamStyle_->currentIndex();
    // Type 0 stands if no button is checked.
    state.Type = 0;
    for (ModuleDiagramType t = 0; t <= kLastModuleDiagramType; ++t)
        if (type_[t]->isChecked()) {
            state.Type = t;
            break;
        }
    {
        // Lives only in this block, so it is gone before accept closes the dialog.
        Hourglass busy;
        controller_.Run();
    }
    accept();
}

// Handles only double-clicks on an enabled type button; other events take the normal path through
// QDialog.
bool OptModuleDiagrams::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (ModuleDiagramType t = 0; t <= kLastModuleDiagramType; ++t)
            if (watched == type_[t] && type_[t]->isEnabled()) {
                // Runs at once with this type and the style shown, without OK.
                type_[t]->setChecked(true);
                hide();
                // Must be copied before DoubleClick, which runs and stores the state at once;
                // otherwise the style loaded on opening would be used instead of the one shown.
                controller_.State().ParamStyle = cboParamStyle_->currentIndex();
                {
                    Hourglass busy;
                    controller_.DoubleClick(t);
                }
                accept();
                // Ends the handling here, so the button does not get the double-click as well.
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace codrovan
