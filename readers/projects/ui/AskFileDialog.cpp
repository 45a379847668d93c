/*
 * Asks the user what to do about a file: skip it, cancel, or pick another in its place. Prepare
 * fills the window and presets the answer to Cancel; Skip and Locate store theirs before closing,
 * so leaving by another way counts as Cancel. A chosen path is held in the dialog and reaches the
 * caller's variable only after the modal loop has ended. While the window is shown it holds an
 * application-wide arrow pointer, which has to be taken back exactly once.
 */
#include "readers/projects/ui/AskFileDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "toolkit/dialogs/ProjectDialogs.h"
#include "toolkit/widgets/QtText.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

// Window measures in pixels (the design sizes at 15 twips per pixel).
constexpr int kDesignWidth = 471;
constexpr int kDesignHeight = 127;
constexpr int kMinimumWidth = 400;
constexpr int kLabelLeft = 64;
constexpr int kMessageTop = 12;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 8;
constexpr int kMargin = 12;

using QtText::Q;

// The extension of a file name with its dot (".vbproj"): the text from the last "." that no
// "\", "/", "." or ":" follows; empty when there is none.
std::u16string ExtensionOf(const std::u16string& filename) {
    const size_t dot = filename.rfind(u'.');
    if (dot == std::u16string::npos) return {};
    // A dot in a folder name is no extension: for "C:\a.b\proj" the last dot is followed by a
    // backslash, so the result is empty.
    if (filename.find_first_of(u"\\/:", dot + 1) != std::u16string::npos) return {};
    return filename.substr(dot);
}

// The open-file dialog of the program: starts in the remembered project folder and remembers the
// folder of the chosen file (unless the user fixed the project folder).
std::u16string AskOpenFilename(const std::u16string& defaultExtension, const std::u16string& filter) {
    FileDialogRequest request;
    request.filter = filter;
    request.defaultExtension = defaultExtension;
    request.initialFolder = DazavazMainModule::GetDazavazDirectory();
    request.flags = FileDialogFlags::FileMustExist | FileDialogFlags::PathMustExist |
                    FileDialogFlags::HideReadOnly | FileDialogFlags::DontAddToRecent;
    const FileDialogAnswer answer = TheHost().Prompts().FileDialog(request);
    // An empty path means nothing was chosen, and then the remembered folder stays as it was.
    if (!answer.path.empty())
        DazavazMainModule::SetDazavazDirectory(Filename::GetDirectory(answer.path), false);
    return answer.path;
}

}  // namespace

// The window flags replace the default title bar buttons with a plain title, so the dialog's own
// buttons and Esc are the intended ways out.
AskFileDialog::AskFileDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("AskFileDialog"));
    setModal(true);
    setFont(QApplication::font("QMessageBox"));

    icon_ = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon_->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize, iconSize));
    icon_->resize(iconSize, iconSize);

    auto makeLabel = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::PlainText);  // "&" is shown as it is
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    message_ = makeLabel("Message");
    filename_ = makeLabel("Filename");

    auto makeButton = [this](const char* name, const QString& text) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        // Without this, a button that gets the focus would also become the default one, and Enter
        // would no longer go to Locate.
        button->setAutoDefault(false);
        return button;
    };
    bLocate_ = makeButton("bLocate", tr("&Locate..."));
    bSkip_ = makeButton("bSkip", tr("&Skip"));
    bCancel_ = makeButton("bCancel", tr("Cancel"));
    bLocate_->setDefault(true);
    connect(bLocate_, &QPushButton::clicked, this, &AskFileDialog::Locate);
    connect(bSkip_, &QPushButton::clicked, this, &AskFileDialog::Skip);
    // reject() leaves answer_ untouched, so the Cancel set by Prepare stands.
    connect(bCancel_, &QPushButton::clicked, this, &QDialog::reject);  // Esc does the same

    setMinimumWidth(kMinimumWidth);
    resize(kDesignWidth, kDesignHeight);
}

// Covers a dialog destroyed while still shown, without done(); the override would otherwise stay
// on the whole application.
AskFileDialog::~AskFileDialog() {
    RestorePointer();
}

// Must run before the window is shown. It clears the answer and the chosen file, so a dialog used
// twice cannot report the previous result, and lays out at the end because the new texts may wrap
// to other heights.
void AskFileDialog::Prepare(const std::u16string& caption, const std::u16string& message,
                            const std::u16string& filename, bool allowLocate) {
    setWindowTitle(Q(caption));
    message_->setText(Q(message));
    filename_->setText(Q(filename));
    passedFilename_ = filename;
    chosenFile_.clear();
    answer_ = AskFileAnswer::Cancel;
    bLocate_->setVisible(allowLocate);
    bLocate_->setDefault(allowLocate);
    LayOut();
}

AskFileAnswer AskFileDialog::AskSkipFile(const std::u16string& caption, const std::u16string& message,
                                         std::u16string& filename, bool allowLocate) {
    Prepare(caption, message, filename, allowLocate);
    exec();
    // filename is both input and output: it is overwritten only for Located and keeps the caller's
    // value for Skip and Cancel.
    if (answer_ == AskFileAnswer::Located) filename = chosenFile_;
    return answer_;
}

void AskFileDialog::showEvent(QShowEvent* event) {
    // The question wants the ordinary pointer even while the caller shows the hourglass.
    if (!pointerOverridden_) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        pointerOverridden_ = true;
    }
    if (QWidget* owner = parentWidget()) {
        const QRect area = owner->frameGeometry();
        // Puts the two centres on each other: with a window 471 wide the offset is 235, so over an
        // owner spanning 0 to 999 (centre 499) the left edge lands at 264.
        move(area.center() - rect().center());
    } else if (QScreen* screen = QApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

// accept() and reject() both end here, so one override covers the buttons and Esc. The caller's
// pointer is back before exec() returns.
void AskFileDialog::done(int result) {
    RestorePointer();
    QDialog::done(result);
}

// Pops one entry from the application's stack of override cursors, which brings back an hourglass
// set by the caller. The flag makes a second call, from the destructor after done(), do nothing.
void AskFileDialog::RestorePointer() {
    if (pointerOverridden_) {
        QApplication::restoreOverrideCursor();
        pointerOverridden_ = false;
    }
}

void AskFileDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOut();
}

// Works from the current width downwards: label heights follow from the width, the button row from
// the labels, and the window height from the buttons. At width 471 the labels get 471 - 64 - 30 =
// 377 pixels.
void AskFileDialog::LayOut() {
    const int innerWidth = width();
    const int labelWidth = std::max(innerWidth - kLabelLeft - 30, 50);
    message_->setGeometry(kLabelLeft, kMessageTop, labelWidth, message_->heightForWidth(labelWidth));
    filename_->setGeometry(kLabelLeft, message_->geometry().bottom() + 8, labelWidth,
                           filename_->heightForWidth(labelWidth));
    icon_->move(16, message_->y() + 6);

    // Buttons in a row at the bottom right: Locate (when shown), Skip, Cancel. The height is fixed:
    // the design height, or more when a long message wraps.
    const int buttonTop =
        std::max(filename_->geometry().bottom() + kMargin, kDesignHeight - kButtonHeight - kMargin);
    int left = innerWidth - kMargin - kButtonWidth;
    // Placed from right to left in steps of 104: at width 471 Cancel is at 363, Skip at 259 and
    // Locate at 155. Locate comes last so that hiding it leaves no gap.
    for (QPushButton* button : {bCancel_, bSkip_, bLocate_}) {
        // isHidden() reflects the setVisible() call in Prepare even before the window is shown,
        // when isVisible() would still be false.
        if (button == bLocate_ && button->isHidden()) continue;
        button->setGeometry(left, buttonTop, kButtonWidth, kButtonHeight);
        left -= kButtonWidth + kButtonGap;
    }
    const int wanted = buttonTop + kButtonHeight + kMargin;
    // A new height triggers resizeEvent and so this method again. The width is unchanged then, the
    // same height comes out, and the test ends the cycle.
    if (height() != wanted) setFixedHeight(wanted);
}

// The answer is stored before accept(), which ends the modal loop that AskSkipFile waits in.
void AskFileDialog::Skip() {
    answer_ = AskFileAnswer::Skip;
    accept();
}

void AskFileDialog::Locate() {
    const std::u16string extension = ExtensionOf(passedFilename_);
    std::u16string filter = u"All files (*.*)|*.*";
    std::u16string defaultExtension;
    if (!extension.empty()) {
        // For "Ledger.vbproj" this gives "*.vbproj|*.vbproj|All files (*.*)|*.*", so the original
        // file type comes first; the default extension is "vbproj", without the dot.
        filter = u"*" + extension + u"|*" + extension + u"|" + filter;
        defaultExtension = extension.substr(1);
    }
    const std::u16string chosen = AskOpenFilename(defaultExtension, filter);
    if (chosen.empty()) return;  // back to the question
    // Redraws at once, where update() would wait for the event loop.
    repaint();
    chosenFile_ = chosen;
    answer_ = AskFileAnswer::Located;
    accept();
}

AskFileAnswer AskFileDialogPrompt::AskSkipFile(const std::u16string& caption, const std::u16string& message,
                                               std::u16string& filename, bool allowLocate) {
    // A fresh dialog per question carries nothing over from the last one. With no active window
    // the owner is null, and the dialog centres on the primary screen.
    AskFileDialog dialog(QApplication::activeWindow());
    return dialog.AskSkipFile(caption, message, filename, allowLocate);
}

}  // namespace codrovan
