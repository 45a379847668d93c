/*
 * Builds a four-page dialog around logic_ and moves state in both directions between the two.
 * Handlers write the user's choice into logic_, and where a choice can affect other controls they
 * call Sync, which copies the logic's state back into the widgets. Sync blocks the signals of the
 * boxes and scope buttons it sets, so a refresh does not count as input. The logic reaches the
 * window through its Hide and Close hooks. Closing by the title bar, by Esc or by the logic passes
 * through closeEvent, where closing_ tells whether Cancel still has to run.
 */
#include "reports/documentation/ui/Tomewright.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "phase1/input/ui/ChooseFilesList.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/widgets/LinkLabel.h"
#include "toolkit/widgets/QtText.h"

namespace codrovan {
namespace {

using QtText::Q;
using QtText::U;

// 4680 x 5085 twips at 15 twips a pixel.
constexpr int kWidth = 4680 / 15, kHeight = 5085 / 15;

// Shows one option of the logic in its box. Without the blocker setChecked would emit toggled and
// run the handler that writes the option, although the user changed nothing.
void Apply(QCheckBox* box, const TomewrightLogic::Check& check) {
    const QSignalBlocker block(box);
    box->setEnabled(check.Enabled);
    box->setChecked(check.Value);
}

}  // namespace

// The order matters: first the widgets and their handlers, then the hooks, then Load, and at the
// end the size, the placement and a Sync that shows what was loaded. Sync uses the controls of all
// pages without testing for null, so it must not run before they exist.
Tomewright::Tomewright(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Tomewright"));
    setWindowTitle(Q(TomewrightLogic::kTitle));
    // setWindowFlags replaces the whole set of flags, so the title bar and close button have to be
    // named again. Minimise and maximise buttons are left out because the size is fixed.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    pages_ = new QStackedWidget(this);
    layout->addWidget(pages_, 1);

    // Step 1: the files.
    auto* page0 = new QGroupBox(QStringLiteral("Step 1 of 4 - Select files to report"));
    auto* grid0 = new QVBoxLayout(page0);
    files_ = new ChooseFilesList(logic_.Files, page0);
    files_->setObjectName(QStringLiteral("ChooseFiles"));
    grid0->addWidget(files_, 1);
    auto* row0 = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("&All"));
    auto* none = new QPushButton(QStringLiteral("&None"));
    all->setObjectName(QStringLiteral("bSelectAll"));
    none->setObjectName(QStringLiteral("bDeselectAll"));
    row0->addWidget(all);
    row0->addWidget(none);
    row0->addStretch();
    grid0->addLayout(row0);
    // Sync of the wizard does not refresh the file list, so a change made to the selection in the
    // logic needs the list's own Sync to become visible.
    connect(all, &QPushButton::clicked, this, [this] {
        logic_.SelectAll();
        files_->Sync();
    });
    connect(none, &QPushButton::clicked, this, [this] {
        logic_.DeselectAll();
        files_->Sync();
    });
    pages_->addWidget(page0);

    // Step 2: the kind of document.
    auto* page1 = new QGroupBox(QStringLiteral("Step 2 of 4 - Report type"));
    auto* grid1 = new QVBoxLayout(page1);
    const char* kindNames[] = {"optSource", "optComments", "optCommentsOnly"};
    const char* kindCaptions[] = {"&Full source code", "Comment &manual using a special comment syntax",
                                  "Comment manual with &unformatted comments"};
    // The index is cast to TomewrightLogic::Kind, so the names and captions must stay in the order
    // of that enum.
    for (int i = 0; i < 3; ++i) {
        kinds_[i] = new QRadioButton(QString::fromLatin1(kindCaptions[i]));
        kinds_[i]->setObjectName(QString::fromLatin1(kindNames[i]));
        grid1->addWidget(kinds_[i]);
        connect(kinds_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // A change of choice emits toggled twice, once for the button going off and once for
            // the one going on. Just the second carries the new kind.
            if (on) logic_.SetKind(static_cast<TomewrightLogic::Kind>(i));
        });
    }
    // Checked after the handlers are connected, so that SetKind runs for the first kind too. Sync
    // does not set these buttons.
    kinds_[0]->setChecked(true);
    linkCommentManual_ = new LinkLabel(page1);
    linkCommentManual_->setObjectName(QStringLiteral("LinkCommentmanual"));
    linkCommentManual_->SetCaption(QStringLiteral("Read about Comment manual"));
    grid1->addWidget(linkCommentManual_);
    grid1->addStretch();
    connect(linkCommentManual_, &LinkLabel::Click, this,
            [] { htmlhelp::ShowProgramHelp(u"tomesmith-commentmanual.html"); });
    pages_->addWidget(page1);

    // Step 3: output and target.
    auto* page2 = new QGroupBox(QStringLiteral("Step 3 of 4 - Output format"));
    auto* grid2 = new QGridLayout(page2);
    // Listed in the order shown, not in the order of the numbers. The option is at once the Output
    // value, the index into outputs_ and the end of the object name, so each must be unique and
    // lie within 0 to 7. PDF, for example, stands in the fourth row but is outputs_[6] and
    // "oDevice6". A null group leaves the first column of the row blank.
    const struct {
        int option;
        const char* caption;
        const char* group;
    } outputs[] = {{3, "&HTML directory", "Surf site:"},
                   {4, "&MHT", nullptr},
                   {5, "HTML p&age", "Surf document:"},
                   {6, "&PDF", nullptr},
                   {2, "&RTF", "Plain document:"},
                   {7, "T&XT", nullptr},
                   {1, "Pr&inter", nullptr},
                   {0, "&Display", nullptr}};
    int row = 0;
    for (const auto& o : outputs) {
        if (o.group) grid2->addWidget(new QLabel(QString::fromLatin1(o.group)), row, 0);
        auto* option = new QRadioButton(QString::fromLatin1(o.caption));
        option->setObjectName(QStringLiteral("oDevice%1").arg(o.option));
        outputs_[static_cast<size_t>(o.option)] = option;
        grid2->addWidget(option, row++, 1);
        // The entry is captured by value because the handler outlives both the loop and the local
        // table.
        connect(option, &QRadioButton::toggled, this, [this, o](bool on) {
            if (!on) return;
            logic_.SelectOutput(static_cast<TomewrightLogic::Output>(o.option));
            Sync();
        });
    }
    targetLabel_ = new QLabel(QStringLiteral("Filename:"));
    target_ = new QLineEdit;
    target_->setObjectName(QStringLiteral("Filename"));
    targetLabel_->setBuddy(target_);
    selectFile_ = new QPushButton(QStringLiteral("..."));
    selectFile_->setObjectName(QStringLiteral("SelectFile"));
    automatic_ = new QCheckBox(QStringLiteral("&Automatic target"));
    automatic_->setObjectName(QStringLiteral("chkDefaultFilename"));
    grid2->addWidget(targetLabel_, row++, 0, 1, 2);
    // The row is not advanced here, so that the browse button lands beside the field.
    grid2->addWidget(target_, row, 0, 1, 2);
    grid2->addWidget(selectFile_, row++, 2);
    grid2->addWidget(automatic_, row++, 0, 1, 2);
    auto* note = new QLabel(
        QStringLiteral("Options on the next page change according to the selections made this far."));
    note->setWordWrap(true);
    grid2->addWidget(note, row++, 0, 1, 3);
    // textEdited reports typing but not setText, so Sync can write the target without coming back
    // here.
    connect(target_, &QLineEdit::textEdited, this, [this](const QString& text) {
        logic_.SetTarget(U(text));
        Sync();
    });
    connect(automatic_, &QCheckBox::toggled, this, [this](bool on) {
        logic_.SetAutomatic(on);
        Sync();
    });
    connect(selectFile_, &QPushButton::clicked, this, [this] {
        logic_.BrowseTarget();
        Sync();
    });
    pages_->addWidget(page2);

    // Step 4: options.
    auto* page3 = new QGroupBox(QStringLiteral("Step 4 of 4 - Options"));
    auto* grid3 = new QVBoxLayout(page3);
    // Adds a titled group to the page and returns its layout, into which the controls of that
    // group then go.
    auto box = [&](const char* title) {
        auto* frame = new QGroupBox(QString::fromLatin1(title));
        grid3->addWidget(frame);
        return new QVBoxLayout(frame);
    };
    // Creates a box that writes straight into one option of the logic. The handler keeps a
    // reference to state, so state must outlive the handler's use; the callers pass members of
    // logic_. There is no Sync afterwards, so a tick here does not change other controls.
    auto check = [this](QVBoxLayout* in, const char* name, const char* caption,
                        TomewrightLogic::Check& state) {
        auto* c = new QCheckBox(QString::fromLatin1(caption));
        c->setObjectName(QString::fromLatin1(name));
        in->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [&state](bool on) { state.Value = on; });
        return c;
    };
    QVBoxLayout* calls = box("Procedure call tree options");
    calledBy_ = check(calls, "cIncoming", "Called &by", logic_.CalledBy);
    calls_ = check(calls, "cOutgoing", "&Calls", logic_.Calls);
    QVBoxLayout* comments = box("Options for comment reports");
    const char* scopeCaptions[] = {"&All members: Private to Public", "&Non-private members only",
                                   "Cross-project &exposed members only"};
    // The index is stored as ScopeChoice and also picks the entry of logic_.Scope in Sync, so
    // captions, buttons and that array share one order.
    for (int i = 0; i < 3; ++i) {
        scopes_[i] = new QRadioButton(QString::fromLatin1(scopeCaptions[i]));
        scopes_[i]->setObjectName(QStringLiteral("optScope%1").arg(i));
        comments->addWidget(scopes_[i]);
        connect(scopes_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) logic_.ScopeChoice = i;
        });
    }
    unescaped_ = check(comments, "cUnescaped", "Allow &HTML tags in comments", logic_.Unescaped);
    unescaped_->setToolTip(
        QStringLiteral("You can include custom HTML tags in comments by selecting this option. Leaving it "
                       "unchecked will report "
                       "the tags so that they will show up literally (good for XML)."));
    QVBoxLayout* source = box("Options for source code reports");
    problems_ = check(source, "cProblems", "Show &problems in code", logic_.Problems);
    lineNumbers_ = check(source, "cLineNums", "&Line numbers", logic_.LineNumbers);
    QVBoxLayout* web = box("Option for project web site");
    reports_ = check(web, "cDoReports", "Create &reports", logic_.Reports);
    pages_->addWidget(page3);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("F1 for help")));
    buttons->addStretch();
    back_ = new QPushButton(QStringLiteral("<-- &Back"));
    continue_ = new QPushButton(QStringLiteral("&Continue -->"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    back_->setObjectName(QStringLiteral("Back"));
    continue_->setObjectName(QStringLiteral("Continue"));
    cancel_->setObjectName(QStringLiteral("Cancel"));
    // The default button also answers to Enter, so the wizard can be walked through from the
    // keyboard.
    continue_->setDefault(true);
    for (QPushButton* b : {back_, continue_, cancel_}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(back_, &QPushButton::clicked, this, [this] { Go(false); });
    connect(continue_, &QPushButton::clicked, this, [this] { Go(true); });
    connect(cancel_, &QPushButton::clicked, this, [this] { logic_.Cancel(); });

    logic_.Hide = [this] { hide(); };
    // closing_ is set before close() so that closeEvent takes this as a finished decision and does
    // not call Cancel on top of it.
    logic_.Close = [this] {
        closing_ = true;
        close();
    };
    // Comes after the hooks are set and after the first kind was checked, so Load works on a logic
    // that is already connected.
    logic_.Load();
    files_->Sync();
    {
        // The logic already holds this output. With signals on, checking the button would select
        // it a second time and start a Sync before the window has its size.
        const QSignalBlocker block(outputs_[static_cast<size_t>(logic_.SelectedOutput())]);
        outputs_[static_cast<size_t>(logic_.SelectedOutput())]->setChecked(true);
    }
    // A fixed size: the form's own where the fonts allow, else what the pages need.
    setFixedSize(sizeHint().expandedTo(QSize(kWidth, kHeight)));
    // The placement of the last time, but never minimised or maximised: a wizard has one size.
    CoordSave::RestoreWindowPlacement(*this, true, 0);
    // Has to follow the restore, so that it overrides a window state applied there.
    setWindowState(Qt::WindowNoState);
    Sync();
}

Tomewright::~Tomewright() = default;

// exec starts its own event loop and returns when the dialog has ended.
void Tomewright::Display() {
    exec();
}

// Each call uses a fresh object, which matters because closing_ is not reset once set. Without an
// active window the parent is null and the wizard stands alone.
void TomewrightWizard::Show() {
    Tomewright wizard(QApplication::activeWindow());
    wizard.Display();
}

// Lets the logic take the step in the given direction. When it returns true nothing more is done
// here; when it returns false the widgets are refreshed to show the step it is on now.
void Tomewright::Go(bool forward) {
    if (forward ? logic_.Continue() : logic_.Back()) return;
    Sync();
}

// Copies the logic's state to the widgets and decides nothing itself. It can be called repeatedly,
// and a handler that changes something other controls depend on has to call it. The file list and
// the kind and output buttons are not covered.
void Tomewright::Sync() {
    pages_->setCurrentIndex(logic_.Step());
    back_->setEnabled(logic_.BackEnabled());
    continue_->setText(Q(logic_.ContinueCaption()));
    targetLabel_->setText(Q(logic_.TargetLabel()));
    // setText moves the cursor to the end and drops the selection, so the field is left alone when
    // it already shows the target.
    if (target_->text() != Q(logic_.Target())) target_->setText(Q(logic_.Target()));
    target_->setEnabled(logic_.TargetEnabled());
    selectFile_->setEnabled(logic_.TargetEnabled());
    {
        // Without the blocker, setting the box would run its handler, which calls SetAutomatic and
        // then Sync again from within this one.
        const QSignalBlocker block(automatic_);
        automatic_->setChecked(logic_.Automatic());
    }
    QPalette palette = target_->palette();
    switch (logic_.Color()) {
        case TomewrightLogic::TargetColor::Grey:
            palette.setColor(QPalette::Text, palette.color(QPalette::Disabled, QPalette::Text));
            break;
        case TomewrightLogic::TargetColor::Normal:
            // Read from the application's palette, because the field's own text colour may have
            // been replaced by an earlier call.
            palette.setColor(QPalette::Text, QApplication::palette().color(QPalette::Text));
            break;
        case TomewrightLogic::TargetColor::Red:
            palette.setColor(QPalette::Text, Qt::red);
            break;
    }
    target_->setPalette(palette);
    Apply(calledBy_, logic_.CalledBy);
    Apply(calls_, logic_.Calls);
    Apply(problems_, logic_.Problems);
    Apply(lineNumbers_, logic_.LineNumbers);
    Apply(reports_, logic_.Reports);
    Apply(unescaped_, logic_.Unescaped);
    for (size_t i = 0; i < scopes_.size(); ++i) {
        // Checking one of these buttons unchecks the one chosen before. That one may still emit
        // toggled, which its handler ignores because it acts on a button going on. ScopeChoice 1,
        // for example, leaves optScope1 checked.
        const QSignalBlocker block(scopes_[i]);
        scopes_[i]->setEnabled(logic_.Scope[i].Enabled);
        scopes_[i]->setChecked(logic_.ScopeChoice == static_cast<int32_t>(i));
    }
    if (continue_->isVisible() && continue_->isEnabled()) continue_->setFocus();
}

// Runs at each show, also when the window returns after the logic hid it, so Update and Sync bring
// the controls up to date with what changed in between.
void Tomewright::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    logic_.Update();
    Sync();
}

void Tomewright::keyPressEvent(QKeyEvent* event) {
    // Esc closes the wizard without switching the output back.
    if (event->key() == Qt::Key_Escape) {
        // With closing_ set, closeEvent still saves the placement but leaves out Cancel.
        closing_ = true;
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tomewright::closeEvent(QCloseEvent* event) {
    // Saved before anything else and on each path through this event, whether the close is a
    // cancel or not.
    CoordSave::SaveWindowPlacement(*this);
    // The control menu's close cancels as the button does.
    if (!closing_) {
        closing_ = true;
        // The hook is emptied while Cancel runs, so that the logic cannot call close() on a window
        // already handling its close event. It is put back afterwards.
        const std::function<void()> close = std::exchange(logic_.Close, {});
        logic_.Cancel();
        logic_.Close = close;
    }
    QDialog::closeEvent(event);
}

}  // namespace codrovan
