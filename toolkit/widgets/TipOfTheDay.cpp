/*
 * Shows a single tip window whose contents come from its TipOfTheDayLogic object. Display finds or
 * creates the window, asks the logic to prepare a tip, copies the result into the controls with
 * Refresh and shows the window modally or modelessly. Button clicks go to the logic, and Refresh
 * follows when the tip changes. Closing hands the check box state to the logic and unloads it
 * once, then forgets the window so that the next Display starts afresh.
 */
#include "toolkit/widgets/TipOfTheDay.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "platform/Host.h"
#include "platform/ProgramPath.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"
#include "vbruntime/Colors.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/Shell3.h"

namespace codrovan {
namespace {

// A QPointer turns null by itself when the window is deleted, for instance along with its owner,
// so a stale pointer is never handed out.
QPointer<TipOfTheDay>& TheWindow() {
    static QPointer<TipOfTheDay> window;
    return window;
}

// An empty function means that the real time is used; the constructor's lambda makes that choice.
std::function<double()>& Clock() {
    static std::function<double()> clock;
    return clock;
}

using QtText::Q;

QColor ToQColor(int32_t color) {
    int r = 0, g = 0, b = 0;
    Colors::SplitRGB(Colors::SysColorToRGB(color), r, g, b);
    return QColor(r, g, b);
}

// A light bulb drawn at one of three sizes; the window shows the largest that fits its margin.
QPixmap Bulb(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // The outline grows with the bulb but is at least one pixel wide: 1 at size 24, 2 at size 48.
    p.setPen(QPen(QColor(160, 120, 0), std::max(1.0, s / 24)));
    p.setBrush(QColor(255, 232, 96));
    p.drawEllipse(QRectF(s * 0.2, s * 0.05, s * 0.6, s * 0.6));
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(s * 0.36, s * 0.66, s * 0.28, s * 0.24));
    return pixmap;
}

}  // namespace

bool TipOfTheDay::Display(bool forceDisplay, QWidget* ownerForm, std::optional<int32_t> backColor) {
    TipOfTheDay* window = TheWindow();
    // Remembers whether this call made the window, because only then may a refusal below delete
    // it.
    const bool created = !window;
    if (!window) window = new TipOfTheDay(ownerForm);
    if (backColor && VISUALFX::GetColorBits(window) > 16) {
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, ToQColor(*backColor));
        window->setPalette(palette);
        // The border colour is derived from the window colour, so the one worked out in the
        // constructor is out of date once the palette changes.
        window->DrawTipBorder();
    }
    // On refusal a window that was already open stays as it is. A new one is deleted without ever
    // being closed, so its destructor does the unloading.
    if (!window->logic_->Prepare(forceDisplay)) {
        if (created) delete window;
        return false;
    }
    window->Refresh();
    if (!ownerForm) {
        window->setWindowModality(Qt::ApplicationModal);
        // The window has WA_DeleteOnClose, so exec deletes it before returning; it must not be
        // touched after this line.
        window->exec();
    } else {
        // setParent without flags would turn the window into an embedded child, so its flags are
        // passed along. Reparenting also hides it, which the show below makes good.
        if (window->parentWidget() != ownerForm) window->setParent(ownerForm, window->windowFlags());
        VISUALFX::CenterFormOver(*ownerForm, *window);
        window->setModal(false);
        window->show();
        window->raise();
    }
    return true;
}

// Reads the setting without creating a window, so start-up code can ask first.
bool TipOfTheDay::ShowAtStartup(bool defaultValue) {
    return TipOfTheDayLogic::ShowAtStartup(SettingsStore::Instance(), defaultValue);
}

TipOfTheDay* TipOfTheDay::Current() {
    return TheWindow();
}

void TipOfTheDay::SetClock(std::function<double()> now) {
    Clock() = std::move(now);
}

TipOfTheDay::TipOfTheDay(QWidget* owner)
    : QDialog(owner,
              Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    // Registered here rather than in Display, so Current already finds the window while the logic
    // prepares its tip.
    TheWindow() = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TipOfTheDay"));
    setWindowTitle(QStringLiteral("Tip of the day"));
    // Clock() is looked up at each call, so a function set with SetClock also reaches a window
    // that is already open.
    const std::function<double()> now = [] { return Clock() ? Clock()() : DateFunc::NowSerial(); };
    logic_ =
        std::make_unique<TipOfTheDayLogic>(SettingsStore::Instance(), now, FromUtf8(ProgramPath::Folder()));

    const auto px = [](double twips) { return VISUALFX::TwipsToPixelsX(twips); };
    const auto py = [](double twips) { return VISUALFX::TwipsToPixelsY(twips); };
    setFixedSize(px(6840), py(3660));

    backLabel_ = new QWidget(this);
    backLabel_->setObjectName(QStringLiteral("BackLabel"));
    backLabel_->setAutoFillBackground(true);
    QPalette back = backLabel_->palette();
    back.setColor(QPalette::Window, palette().color(QPalette::Base));
    backLabel_->setPalette(back);
    backLabel_->setGeometry(px(1080), py(180), px(5580), py(2580));

    // The heading, the line and the tip are children of the panel, so their coordinates count from
    // its corner, not the window's.
    didYouKnow_ = new QLabel(QStringLiteral("Did you know..."), backLabel_);
    didYouKnow_->setObjectName(QStringLiteral("DidYouKnow"));
    QFont heading(QStringLiteral("Times New Roman"));
    heading.setPointSizeF(14.25);
    heading.setBold(true);
    didYouKnow_->setFont(heading);
    didYouKnow_->setGeometry(px(120), py(90), px(5340), py(450));

    horizontalLine_ = new QWidget(backLabel_);
    horizontalLine_->setObjectName(QStringLiteral("HorizontalLine"));
    // The line is a widget one pixel high that shows only its background, so it needs the
    // automatic fill; DrawTipBorder sets its colour.
    horizontalLine_->setAutoFillBackground(true);
    horizontalLine_->setGeometry(0, py(600), px(5580), 1);

    tip_ = new QLabel(backLabel_);
    tip_->setObjectName(QStringLiteral("Tip"));
    tip_->setWordWrap(true);
    tip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tip_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tip_->setGeometry(px(120), py(720), px(5340), py(1800));

    bulb_ = new QLabel(this);
    bulb_->setObjectName(QStringLiteral("Bulb"));
    bulb_->hide();

    moreInfo_ = new QPushButton(Q(std::u16string(TipOfTheDayLogic::kMoreInfoCaption)), this);
    moreInfo_->setObjectName(QStringLiteral("ShowHelp"));
    moreInfo_->setGeometry(px(1080), py(2940), px(1335), py(375));
    moreInfo_->hide();
    nextTip_ = new QPushButton(QStringLiteral("&Next tip"), this);
    nextTip_->setObjectName(QStringLiteral("NextTip"));
    nextTip_->setGeometry(px(3900), py(2940), px(1275), py(375));
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("Close"));
    close_->setGeometry(px(5385), py(2940), px(1275), py(375));
    close_->setDefault(true);
    showAtStartup_ = new QCheckBox(QStringLiteral("&Show tips at startup"), this);
    showAtStartup_->setObjectName(QStringLiteral("chkShowAtStartup"));
    showAtStartup_->setGeometry(px(1080), py(3330), px(3000), py(300));

    connect(nextTip_, &QPushButton::clicked, this, [this] {
        logic_->ShowNextTip();
        Refresh();
    });
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    connect(moreInfo_, &QPushButton::clicked, this, &TipOfTheDay::MoreInfo);
    connect(showAtStartup_, &QCheckBox::toggled, this, [this](bool on) { logic_->SetCheckBox(on); });

    VISUALFX::SetDialogFont(*this);
    // Set a second time so that the heading ends up in its own font whatever SetDialogFont gave
    // it.
    didYouKnow_->setFont(heading);
    // The largest bulb that fits the margin left of the panel, centred in it, 12 pixels from the top.
    const int margin = backLabel_->x() - 1 - px(180);
    // At 15 twips per pixel the panel starts at 72, so the margin is 72 - 1 - 12 = 59 and size 48
    // fits, placed at x = 12. A margin of 40 gives 32. Size 24 is the last resort and is used even
    // when the margin is smaller.
    int size = 48;
    if (size > margin) size = 32;
    if (size > margin) size = 24;
    bulb_->setPixmap(Bulb(size));
    bulb_->setGeometry((backLabel_->x() - size) / 2, 12, size, size);
    bulb_->show();
    DrawTipBorder();
}

// Covers a window deleted without a close event, such as one refused in Display. After a normal
// close, unloaded_ prevents a second Unload.
TipOfTheDay::~TipOfTheDay() {
    if (!unloaded_) logic_->Unload();
}

void TipOfTheDay::closeEvent(QCloseEvent* event) {
    // The box's state must reach the logic before Unload.
    logic_->SetCheckBox(showAtStartup_->isChecked());
    logic_->Unload();
    unloaded_ = true;
    // Unloaded: the next Display makes a new window, whenever this one is deleted.
    if (TheWindow() == this) TheWindow() = nullptr;
    // QDialog::closeEvent calls reject on a visible dialog, and the override of reject calls
    // close. The flag sends that inner call to QDialog::reject, so closing does not start over
    // from within itself.
    closing_ = true;
    QDialog::closeEvent(event);
    closing_ = false;
}

void TipOfTheDay::Refresh() {
    setWindowTitle(Q(logic_->Caption()));
    tip_->setText(Q(logic_->TipText()));
    moreInfo_->setVisible(logic_->MoreInfoVisible());
    // setChecked would otherwise emit toggled, and the handler would pass the value just read from
    // the logic back to it as if the user had clicked.
    const QSignalBlocker block(showAtStartup_);
    showAtStartup_->setChecked(logic_->CheckBox());
}

void TipOfTheDay::MoreInfo() {
    // The logic decides what the button leads to. Documents and links both go to ShellOpen, help
    // topics go to the host with a fallback, and None does nothing.
    const TipOfTheDayLogic::MoreInfoTarget target = logic_->MoreInfo();
    switch (target.kind) {
        case TipOfTheDayLogic::MoreInfoTarget::Kind::Document:
        case TipOfTheDayLogic::MoreInfoTarget::Kind::Link:
            Shell3::ShellOpen(target.target);
            break;
        case TipOfTheDayLogic::MoreInfoTarget::Kind::HelpTopic:
            TheHost().TipOfTheDayHelp().ShowTopic(target.target, target.fallback);
            break;
        case TipOfTheDayLogic::MoreInfoTarget::Kind::None:
            break;
    }
}

void TipOfTheDay::DrawTipBorder() {
    const QColor backColor = palette().color(QPalette::Window);
    const int32_t back = Colors::RGB(backColor.red(), backColor.green(), backColor.blue());
    const QColor buttonFace = QPalette().color(QPalette::Button);
    // A window in the standard button colour gets the application palette's dark shade; for
    // another colour the border is computed from that colour itself.
    borderColor_ = backColor == buttonFace ? [] {
        const QColor shadow = QPalette().color(QPalette::Dark);
        return Colors::RGB(shadow.red(), shadow.green(), shadow.blue());
    }()
                                           : Colors::AdjustHSV(back, 0, 2, 0.5);
    QPalette line = horizontalLine_->palette();
    line.setColor(QPalette::Window, ToQColor(borderColor_));
    horizontalLine_->setPalette(line);
    // The frame is painted in paintEvent, so a new colour shows only after a repaint; the line
    // takes its colour from its palette.
    update();
}

void TipOfTheDay::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    // Fifteen twips in whole pixels, but at least one: 1 at 15 twips per pixel, 2 at 7.5, and
    // still 1 at 30, where rounding gives 0.
    const int t = std::max(1, static_cast<int>(std::nearbyint(15 / VISUALFX::TwipsPerPixelX())));
    const QRect panel = backLabel_->geometry();
    // Fills the whole panel area enlarged by t on each side. The panel is a child with its own
    // background and is painted over it, so just a frame of t pixels remains visible.
    painter.fillRect(panel.adjusted(-t, -t, t, t), ToQColor(borderColor_));
}

}  // namespace codrovan
