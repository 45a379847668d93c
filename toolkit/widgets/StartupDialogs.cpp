/*
 * Builds two fixed-size dialogs from coordinates in twips and wires their buttons. Both
 * constructors place their controls, set the dialog font and only then call FitLabels, which
 * measures text in the font in force. BrowserRun is normally used through Display, which fills a
 * temporary dialog, runs it modally and reports its opened_ flag. ErrorStarting reuses that call
 * for its download button and starts a helper program from the folder it was given, staying open
 * after either action.
 */
#include "toolkit/widgets/StartupDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "toolkit/widgets/ProgramEnd.h"
#include "toolkit/widgets/VISUALFX.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/Shell3.h"

namespace codrovan {
namespace {

// Layout numbers are twips and go through Px across and Py down, since the two axes may have
// different scales. At 15 twips per pixel, 120 twips become 8 pixels.
int Px(double twips) {
    return VISUALFX::TwipsToPixelsX(twips);
}

int Py(double twips) {
    return VISUALFX::TwipsToPixelsY(twips);
}

// The parent given to the label owns it, so callers need not keep the pointer. Wrapping has to
// stay on: FitLabels relies on a height that depends on the width.
QLabel* MakeLabel(QWidget* parent, const QString& text, const char* name, double left, double top,
                  double width, double height) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(Px(left), Py(top), Px(width), Py(height));
    return label;
}

// Takes twips like MakeLabel. An ampersand in the caption marks the shortcut letter and is not
// shown as such.
QPushButton* MakeButton(QWidget* parent, const QString& caption, const char* name, double left, double top,
                        double width, double height) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(Px(left), Py(top), Px(width), Py(height));
    return button;
}

// The designer sizes were made for an 8-point dialog font; with the desktop's font a wrapped label
// may need more lines. Each label grows to its text and everything below it moves down by as much,
// the dialog with it; no label reaches past the dialog's right margin.
void FitLabels(QDialog& dialog) {
    // Runs once per dialog, after the fonts are set. A second run would measure labels already
    // enlarged and moved.
    const int margin = Px(120);
    std::vector<QWidget*> controls;
    // Direct children only: a control inside another control is placed relative to it and moves
    // along with it, so shifting it too would count the growth twice.
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        controls.push_back(child);
    // findChildren does not list by position, but the running total in grown is right only when
    // controls are visited from top to bottom.
    std::sort(controls.begin(), controls.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    int grown = 0;
    for (QWidget* control : controls) {
        control->move(control->x(), control->y() + grown);
        auto* label = qobject_cast<QLabel*>(control);
        if (!label) continue;
        // At 15 twips per pixel the "Solutions:" label is 309 pixels wide and starts at 8 in a
        // dialog of 312. The limit is 312 - 8 - 4 = 300, so it is narrowed to 300 before its
        // height is asked for.
        const int width = std::min(label->width(), dialog.width() - label->x() - margin / 2);
        const int needed = label->heightForWidth(width);
        label->resize(width, label->height());
        // Labels never shrink. One that is 37 pixels high and needs 51 adds 14 to grown, and each
        // control later in the order moves down by those 14 pixels on top of earlier growth.
        if (needed > label->height()) {
            grown += needed - label->height();
            label->resize(width, needed);
        }
    }
    // The size was fixed by the constructor, so it has to be fixed anew; a plain resize could not
    // go past the old limits.
    dialog.setFixedSize(dialog.width(), dialog.height() + grown);
}

// The close button ends in reject, just as Esc does. The fixed-size hint concerns Windows only,
// which is why both constructors also call setFixedSize.
const Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

}  // namespace

BrowserRun::BrowserRun(QWidget* parent) : QDialog(parent, kDialogFlags) {
    setObjectName(QStringLiteral("BrowserRun"));
    setWindowTitle(QStringLiteral("Run browser"));
    setFixedSize(Px(5145), Py(2100));
    text_ = MakeLabel(this, QString(), "Text", 120, 60, 4935, 1155);
    url_ = new QLineEdit(this);
    url_->setObjectName(QStringLiteral("URL"));
    url_->setGeometry(Px(120), Py(1320), Px(4935), Py(315));
    open_ = MakeButton(this, QStringLiteral("&Open"), "OpenURL", 1320, 1680, 975, 375);
    open_->setDefault(true);
    cancel_ = MakeButton(this, QStringLiteral("&Continue"), "Cancel", 2760, 1680, 975, 375);
    // The font comes first, because FitLabels would otherwise measure the text in a font that is
    // not the one shown.
    VISUALFX::SetDialogFont(*this);
    FitLabels(*this);
    // Opens whatever the address field holds at that moment, including the user's edits. The
    // dialog stays up, so the button can be pressed again; opened_ remains true until the next
    // Prepare.
    connect(open_, &QPushButton::clicked, this, [this] {
        VISUALFX::ShowHourglass();
        Shell3::ShellOpen(url_->text().toStdU16String());
        opened_ = true;
        VISUALFX::RestoreMousePointer();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void BrowserRun::Prepare(const QString& title, const QString& message, const QString& url,
                         const QString& cancelName) {
    setWindowTitle(title);
    text_->setText(message);
    url_->setText(url);
    cancel_->setText(cancelName);
    opened_ = false;
}

bool BrowserRun::Display(const QString& title, const QString& message, const QString& url,
                         const QString& cancelName, QWidget* owner) {
    // The dialog lives on the stack for this one call. exec blocks until it is closed, and opened_
    // is read before the dialog is destroyed. Without an owner no centring is done here.
    BrowserRun dialog(owner);
    dialog.Prepare(title, message, url, cancelName);
    if (owner) VISUALFX::CenterFormOver(*owner, dialog);
    dialog.exec();
    return dialog.opened_;
}

ErrorStarting::ErrorStarting(const std::u16string& programFolder, QWidget* parent)
    : QDialog(parent, kDialogFlags), programFolder_(programFolder) {
    setObjectName(QStringLiteral("ErrorStarting"));
    setWindowTitle(QStringLiteral("Error starting Codrovan"));
    setFixedSize(Px(4680), Py(4440));
    errMsg_ = MakeLabel(this, QStringLiteral("Error"), "ErrMsg", 120, 60, 4455, 555);
    MakeLabel(
        this,
        QStringLiteral("A required run-time file seems to be missing. Potential reason: Run-time library "
                       "package not installed."),
        "Label4", 120, 660, 4455, 495);
    QLabel* solutions = MakeLabel(this, QStringLiteral("Solutions:"), "Label1", 120, 1440, 4635, 375);
    MakeLabel(this, QStringLiteral("1. Download and install required run-time library package."), "Label2",
              120, 1800, 4515, 315);
    download_ = MakeButton(this, QStringLiteral("&Download"), "Download", 1560, 2100, 1455, 435);
    MakeLabel(this, QStringLiteral("2. If problems continue, run vettomat to troubleshoot."), "Label3", 120,
              2820, 4515, 315);
    vettomat_ = MakeButton(this, QStringLiteral("&Vettomat"), "Vettomat", 1560, 3120, 1455, 435);
    exit_ = MakeButton(this, QStringLiteral("E&xit"), "Exit", 1560, 3900, 1455, 435);
    VISUALFX::SetDialogFont(*this);
    // The bold copy is made after SetDialogFont and set before FitLabels, so that the label is
    // measured in the face it is shown in.
    QFont bold = solutions->font();
    bold.setBold(true);
    solutions->setFont(bold);
    FitLabels(*this);
    // Centring follows FitLabels because that may have made the dialog taller.
    VISUALFX::CenterOnScreen(*this);

    // Runs a second modal dialog on top of this one. Its result is ignored: this dialog stays open
    // whether or not the page was opened.
    connect(download_, &QPushButton::clicked, this, [this] {
        BrowserRun::Display(
            QStringLiteral("Download"),
            QStringLiteral("Download run-time library package. Before installing it, please close "
                           "Codrovan."),
            QString::fromStdU16String(kDownloadPage), QStringLiteral("Cancel"), this);
    });
    connect(vettomat_, &QPushButton::clicked, this, &ErrorStarting::StartVettomat);
    // Exit and Esc close the dialog; the start-up that showed it ends the program.
    connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
}

void ErrorStarting::SetErrorMessage(const QString& message) {
    errMsg_->setText(message);
}

void ErrorStarting::StartVettomat() {
    // Only the copy beside the program runs, by its full path: the current folder is a project
    // folder by now, and a program planted there must never start.
    const std::u16string path = programFolder_ + u"/vettomat";
    // The result is 0 on success, otherwise an error number that strerror can word; on Linux, 2
    // reads "No such file or directory". The message puts the full path above that text, and the
    // dialog stays open in both cases.
    const int error = TheHost().TheLauncher().Start({ToUtf8(path)}, ToUtf8(programFolder_));
    if (error == 0) return;
    TheHost().Prompts().MsgBox(path + u"\r\n" + FromUtf8(std::strerror(error)), MsgBoxButtons::vbOKOnly,
                               MsgBoxIcon::vbExclamation, std::u16string(ProgramInfo::kTitle));
}

}  // namespace codrovan
