/*
 * Builds a fixed-size modal dialog in code and keeps its controls in step with the state held by
 * the controller. The constructor creates the controls, loads the settings and shows them through
 * FromState. Each action that needs the current input, namely copying the CSS, browsing and
 * confirming, first calls ToState, so the controller works on what is on screen. The index 0, 1 or
 * 2 means built-in, embedded or linked throughout: it selects the radio button, the file box and
 * the CSSType value.
 */
#include "devices/formats/ui/HTMLOpt.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/InternalError.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

using QtText::Q;

using QtText::U;

// The items keep the order of the controller's list, because for the fixed lists the state stores
// the selected index and not the text. Editable lists are stored by their text, so the user may
// enter a font list that is not offered.
QComboBox* List(const char* name, const std::vector<std::u16string>& items, bool editable, const char* tip,
                QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(editable);
    for (const std::u16string& item : items) box->addItem(Q(item));
    box->setToolTip(QString::fromUtf8(tip));
    return box;
}

QPushButton* Button(const char* name, const char* caption, const char* tip, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // whichever of them has the focus. Switching it off leaves Enter to the OK button.
    button->setAutoDefault(false);
    if (tip) button->setToolTip(QString::fromUtf8(tip));
    return button;
}

// The embed box is filled only by its browse button: typed keys are dropped.
class NoTyping final : public QObject {
  public:
    using QObject::QObject;
    // Returning true ends the event here, so the line edit never sees the key. Tab, Backtab,
    // Escape, Return and Enter are let through, so that moving the focus, cancelling and
    // confirming still work from this box.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Escape &&
                key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

// The dialog lives on the stack and exec blocks until it closes. Accepted is reached through
// Confirm, so Cancel and the close button both give false.
bool HTMLOpt::Edit(QWidget* owner) {
    HTMLOpt dialog(owner);
    if (owner) VISUALFX::CenterFormOver(*owner, dialog);
    return dialog.exec() == QDialog::Accepted;
}

HTMLOpt::HTMLOpt(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("HTMLOpt"));
    setWindowTitle(QStringLiteral("HTML report options"));
    setModal(true);

    auto* intro = new QLabel(
        QStringLiteral(
            "Customize HTML and MHT report files with these settings. You may also write a custom CSS file."),
        this);
    intro->setWordWrap(true);
    optCSS_[0] = new QRadioButton(QStringLiteral("Built-in &options"), this);
    optCSS_[0]->setToolTip(
        QStringLiteral("Reports will use the selected font and color settings (built-in CSS settings)."));
    fontNormal_ =
        List("FontNormal", HTMLOptController::FontNormalList(), true,
             "Comma-separated list of fonts in CSS syntax. Font names containing a space must be enclosed "
             "in 'single quotation marks'.",
             this);
    fontFixed_ =
        List("FontFixed", HTMLOptController::FontFixedList(), true,
             "Comma-separated list of monospace fonts in CSS syntax. Font names containing a space must be "
             "enclosed in 'single quotation marks'.",
             this);
    fSize_ = List("fSize", HTMLOptController::SizeList(), false,
                  "Font size in points. The size affects both the normal and the fixed font.", this);
    style_ = List("Style", HTMLOptController::StyleList(), false, "Color style", this);
    auto* copyClip = Button(
        "CopyClip", "&CSS to Clipboard",
        "Copy the built-in CSS code to the Clipboard for building an external custom .css file.", this);
    auto* customLabel = new QLabel(QStringLiteral("Custom CSS:"), this);
    // All three radio buttons have the dialog as parent, which makes them one exclusive group
    // although they sit in different layouts. Giving one another parent would let two be checked
    // together.
    optCSS_[1] = new QRadioButton(QStringLiteral("&Embed file"), this);
    optCSS_[1]->setToolTip(QStringLiteral("Advanced: Copy an external custom .css file into HTML reports."));
    optCSS_[2] = new QRadioButton(QStringLiteral("&Link file"), this);
    optCSS_[2]->setToolTip(
        QStringLiteral("Advanced: Link to an external custom .css file. All reports will share the "
                       "same .css file, allowing centralized style control."));
    for (int i = 0; i < 3; ++i) optCSS_[i]->setObjectName(QStringLiteral("optCSS(%1)").arg(i));
    // Slot 0 stays null, as the built-in choice has no file. The rows can then use the same
    // numbers as the radio buttons.
    QPushButton* btnFile[3] = {};
    for (int i = 1; i <= 2; ++i) {
        cssFilename_[i] = new QLineEdit(this);
        cssFilename_[i]->setObjectName(QStringLiteral("CSSFilename(%1)").arg(i));
        btnFile[i] = Button(i == 1 ? "btnFile(1)" : "btnFile(2)", "...", nullptr, this);
        // The row number is captured by value, since the loop variable is gone by the time of a
        // click.
        connect(btnFile[i], &QPushButton::clicked, this, [this, i] { Browse(i); });
    }
    cssFilename_[1]->setToolTip(
        QStringLiteral("Select a CSS file whose contents are copied to each HTML report."));
    cssFilename_[2]->setToolTip(QStringLiteral(
        "Relative path+filename or URL to a .css file. This is the HREF parameter of the <LINK> tag."));
    // Grey: the box shows the chosen file but takes no typing.
    cssFilename_[1]->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
    // The filter is a child of the box it watches and is deleted along with it.
    cssFilename_[1]->installEventFilter(new NoTyping(cssFilename_[1]));

    auto* ok = Button("OK", "OK", nullptr, this);
    ok->setDefault(true);
    auto* cancel = Button("Cancel", "Cancel", nullptr, this);

    auto* grid = new QGridLayout;
    auto label = [this](const char* caption, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        // The buddy takes the focus when the label's Alt key is pressed.
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label("&Normal font:", fontNormal_), 0, 0);
    grid->addWidget(fontNormal_, 0, 1, 1, 2);
    grid->addWidget(label("&Fixed font:", fontFixed_), 1, 0);
    grid->addWidget(fontFixed_, 1, 1, 1, 2);
    grid->addWidget(label("Font &size:", fSize_), 2, 0);
    grid->addWidget(fSize_, 2, 1);
    grid->addWidget(label("S&tyle:", style_), 3, 0);
    grid->addWidget(style_, 3, 1);
    grid->addWidget(copyClip, 3, 2);
    auto* files = new QGridLayout;
    for (int i = 1; i <= 2; ++i) {
        files->addWidget(optCSS_[i], i, 0);
        files->addWidget(cssFilename_[i], i, 1);
        files->addWidget(btnFile[i], i, 2);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(optCSS_[0]);
    layout->addLayout(grid);
    layout->addWidget(customLabel);
    layout->addLayout(files);
    layout->addLayout(buttons);
    // Holds the dialog at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(copyClip, &QPushButton::clicked, this, [this] {
        // Without this the copied CSS would follow the settings last moved to the state, not the
        // fonts and style now selected.
        ToState();
        controller_.CopyClip();
    });
    connect(ok, &QPushButton::clicked, this, &HTMLOpt::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    VISUALFX::SetDialogFont(*this);
    // Checked before loading, so that one choice stands even if the loaded CSSType is outside 0 to
    // 2. FromState comes last because it writes to the controls made above.
    optCSS_[0]->setChecked(true);
    controller_.Load();
    FromState();
}

// Writes the whole state over the controls, so input not yet taken over by ToState is lost. If a
// step throws, the controls after it keep their contents and the error is passed over, which lets
// the dialog open all the same.
void HTMLOpt::FromState() {
    const HTMLOptController::Controls& c = controller_.State();
    // A control that cannot show a value keeps what it shows.
    try {
        style_->setCurrentIndex(c.StyleIndex);
        fontNormal_->setEditText(Q(c.FontNormal));
        fontFixed_->setEditText(Q(c.FontFixed));
        fSize_->setCurrentIndex(c.SizeIndex);
        // The check guards the array index: a CSSType of 3 changes no button, and the one already
        // checked stays.
        if (c.CSSType >= 0 && c.CSSType <= 2) optCSS_[c.CSSType]->setChecked(true);
        cssFilename_[1]->setText(Q(c.EmbedFile));
        cssFilename_[2]->setText(Q(c.LinkFile));
    } catch (...) {
        InternalError::PassOverInHandler("HTMLOpt.Load");
    }
}

// Takes the input as it is, without checking it. CSSType is written only for a checked button, and
// a list with nothing selected gives the index -1.
void HTMLOpt::ToState() {
    HTMLOptController::Controls& c = controller_.State();
    c.StyleIndex = style_->currentIndex();
    c.FontNormal = U(fontNormal_->currentText());
    c.FontFixed = U(fontFixed_->currentText());
    c.SizeIndex = fSize_->currentIndex();
    for (int i = 0; i < 3; ++i)
        if (optCSS_[i]->isChecked()) c.CSSType = i;
    c.EmbedFile = U(cssFilename_[1]->text());
    c.LinkFile = U(cssFilename_[2]->text());
}

void HTMLOpt::Browse(int32_t index) {
    // FromState rewrites all the controls after a successful choice, so fonts and names entered so
    // far must be in the state first. When BrowseFile returns false the controls stay untouched.
    ToState();
    if (controller_.BrowseFile(index)) FromState();
}

// The dialog closes only when the controller agrees. Otherwise focus may name the file row to
// correct: 2 puts the cursor in the link box, while 0 leaves the focus where it is.
void HTMLOpt::Confirm() {
    ToState();
    int32_t focus = 0;
    if (controller_.Confirm(focus)) {
        accept();
        return;
    }
    if (focus == 1 || focus == 2) cssFilename_[focus]->setFocus();
}

}  // namespace codrovan
