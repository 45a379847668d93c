/*
 * Builds the tutorial window and keeps it in step with its TutorialLogic, which holds the current
 * page, the status texts and the enabled state of the buttons. The constructor creates all pages
 * up front in one stack. After that, each change goes first to the logic and then through Refresh,
 * which copies the logic's state into the widgets. Feature buttons don't act themselves: they send
 * a TutorialCommand to the owner, which must outlive the window. The menu item is checked when the
 * window becomes active and unchecked when it closes.
 */
#include "windows/main/ui/Tutorial.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "startup/StartupServices.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {

namespace {

using QtText::Q;

// The window's size in twips and the colour of its foot buttons.
constexpr int32_t kWidthTwips = 4815, kHeightTwips = 3720;
// Shared by the foot buttons and the buttons AddButton puts on the pages.
const char* const kButtonStyle = "QPushButton { background-color: rgb(255, 224, 192); }";

// What each page explains; pages 2 and 3 add their run-time labels.
constexpr std::array<const char*, TutorialLogic::kPageCount> kTexts{
    "Welcome! This tutorial walks you through a first analysis. A printable tutorial is available too.",
    "The analyzer reads Visual Basic source code and never changes it. Open a project with File, "
    "Analyze or with the button here.",
    "The analysis runs in two phases:\n1. Gathering basic data about subs, variables etc.\n2. Finding "
    "cross-references\nMost features wait for the analysis to complete.",
    "",
    "Select a procedure in the tree on the left. The code view is hypertext: a left click goes to a "
    "definition, a right click shows more.",
    "The problem list at the bottom of the main window reviews the code. Configure the problem filter; "
    "right-click a problem for its description.",
    "Dead code is unused code that can be removed. The problem list shows it, and",
    "Procedures form call trees; files form dependency trees.",
    "See the project as an interactive graph, or draw diagrams of it.",
    "Tomewright, the documentation generator, writes the project's documentation. The Report menu "
    "holds more reports.",
    "Metrics find code that is overly large or complex.",
    "The menus and buttons offer much more. The tutorial article tells the whole story.",
};

}  // namespace

Tutorial::Tutorial(QWidget* main, TutorialOwner& owner, MenuItemHandle* menuItem)
    : QWidget(main, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      owner_(owner),
      menuItem_(menuItem) {
    setObjectName(QStringLiteral("Tutorial"));
    setWindowTitle(QStringLiteral("Tutorial"));
    // Closing destroys the window, so it must be created with new, and a pointer to it is no
    // longer valid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    // The window background takes the colour of text fields instead of the usual dialog colour.
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    setPalette(palette);
    // Twips become pixels here: at 15 twips per pixel, 4815 by 3720 gives 321 by 248. A fraction
    // is cut off.
    const int width = static_cast<int>(kWidthTwips / VISUALFX::TwipsPerPixelX());
    const int height = static_cast<int>(kHeightTwips / VISUALFX::TwipsPerPixelY());
    setFixedSize(width, height);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    pages_ = new QStackedWidget(this);
    layout->addWidget(pages_, 1);
    // The pages go in by ascending number, so the stack index equals the page number. The code
    // below and Refresh rely on that when they call pages_->widget(n).
    for (int page = 0; page < TutorialLogic::kPageCount; ++page)
        AddPage(page, QString::fromUtf8(kTexts[size_t(page)]));

    QWidget* p = pages_->widget(0);
    AddButton(p, QStringLiteral("lnkTutorialPDF"), QStringLiteral("Read tutorial.pdf"),
              TutorialCommand::ReadTutorialPDF);
    AddButton(pages_->widget(1), QStringLiteral("hbOpen"), QStringLiteral("Open file to analyze"),
              TutorialCommand::FileOpen);
    // Starts without text; Refresh fills it from the logic.
    anaReady_ = new QLabel(pages_->widget(2));
    anaReady_->setObjectName(QStringLiteral("AnaReady"));
    anaReady_->setAlignment(Qt::AlignCenter);
    pages_->widget(2)->layout()->addWidget(anaReady_);
    // Page 3: the title is the status; the summary or the advice below it.
    QWidget* page3 = pages_->widget(3);
    // The status label is the title label of page 3 under a second pointer. Its object name
    // changes from "Title(3)" to "ReadyStatus", so a search by the old name finds nothing.
    readyStatus_ = titles_[3];
    readyStatus_->setObjectName(QStringLiteral("ReadyStatus"));
    summaryIntro_ = new QLabel(QStringLiteral("Here is a short summary."), page3);
    page3->layout()->addWidget(summaryIntro_);
    ready3_ = new QFrame(page3);
    ready3_->setObjectName(QStringLiteral("Ready3"));
    auto* grid = new QGridLayout(ready3_);
    grid->setContentsMargins(0, 0, 0, 0);
    // The order of captions and names must match the indexes Refresh writes: 0 size, 1 procedures,
    // 2 variables and constants, 3 problems.
    const std::array<const char*, 4> captions{
        "Code size:", "Procedures:", "Variables and constants:", "Problems:"};
    const std::array<const char*, 4> names{"Size", "Procedures", "VarConsts", "ProblemCount"};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(captions[size_t(i)]), ready3_), i, 0);
        summary_[size_t(i)] = new QLabel(ready3_);
        summary_[size_t(i)]->setObjectName(QString::fromUtf8(names[size_t(i)]));
        grid->addWidget(summary_[size_t(i)], i, 1);
    }
    page3->layout()->addWidget(ready3_);
    // Takes the place of the summary: Refresh shows either this advice or the summary widgets,
    // never both.
    notComplete_ =
        new QLabel(QStringLiteral("The analysis is not complete. You won't see all the results. Try to "
                                  "analyze again! You can also try another project."),
                   page3);
    notComplete_->setWordWrap(true);
    page3->layout()->addWidget(notComplete_);
    auto* longSummary = new QLabel(
        QStringLiteral("You can get a long summary by pressing this Summary report button:"), page3);
    // No member points to this label. Refresh finds it by this object name, so the two strings
    // must stay equal.
    longSummary->setObjectName(QStringLiteral("SummaryHint"));
    longSummary->setWordWrap(true);
    page3->layout()->addWidget(longSummary);
    // Refresh hides and shows this button through PageButton, so its name must match the one used
    // there.
    AddButton(page3, QStringLiteral("hbSummaryReport"), QStringLiteral("Summary report"),
              TutorialCommand::SummaryReport);
    AddButton(pages_->widget(5), QStringLiteral("hbOptions(0)"), QStringLiteral("Problem options"),
              TutorialCommand::ProblemOptions);
    AddButton(pages_->widget(5), QStringLiteral("hbHelp"), QStringLiteral("?"),
              TutorialCommand::ProblemListHelp);
    auto* overstrike = new QLabel(
        QStringLiteral("<span style=\"color:#ff0000; text-decoration:line-through\">Overstrike</span> "
                       "means dead code in the hypertext view."),
        pages_->widget(6));
    pages_->widget(6)->layout()->addWidget(overstrike);
    // Runs the same command as the button on page 5; the number in the name keeps the two apart
    // for PageButton.
    AddButton(pages_->widget(6), QStringLiteral("hbOptions(1)"), QStringLiteral("Problem options"),
              TutorialCommand::ProblemOptions);
    AddButton(pages_->widget(7), QStringLiteral("hbCallTree"), QStringLiteral("Call tree"),
              TutorialCommand::ShowCallTree);
    AddButton(pages_->widget(8), QStringLiteral("hbGraphavel"), QStringLiteral("Graphavel"),
              TutorialCommand::Graphavel);
    AddButton(pages_->widget(8), QStringLiteral("hbEnterpriseDiagrams"),
              QStringLiteral("Enterprise Diagrams"), TutorialCommand::EnterpriseDiagrams);
    AddButton(pages_->widget(9), QStringLiteral("hbTomesmith"), QStringLiteral("Tomewright"),
              TutorialCommand::Tomewright);
    AddButton(pages_->widget(9), QStringLiteral("cmdModuleMembers"), QStringLiteral("&Module members"),
              TutorialCommand::ModuleMembers);
    AddButton(pages_->widget(9), QStringLiteral("cmdProcedureList"), QStringLiteral("P&rocedure list"),
              TutorialCommand::ProcedureList);
    AddButton(pages_->widget(9), QStringLiteral("cmdLibraryReport"), QStringLiteral("&Library report"),
              TutorialCommand::LibraryReport);
    AddButton(pages_->widget(10), QStringLiteral("hbMetrovan"), QStringLiteral("Tallyscope Viewer"),
              TutorialCommand::RunTallyscope);
    AddButton(pages_->widget(10), QStringLiteral("hbQualityReport"), QStringLiteral("Design quality report"),
              TutorialCommand::QualityReport);
    AddButton(pages_->widget(11), QStringLiteral("cmdTutorialPDF"), QStringLiteral("&Read tutorial.pdf"),
              TutorialCommand::ReadTutorialPDF);
    AddButton(pages_->widget(11), QStringLiteral("cmdHelp"), QStringLiteral("&View help file"),
              TutorialCommand::ViewHelpFile);
    // The stretch comes last and pushes each page's content to the top; a widget added later would
    // land below it. The cast holds because AddPage gives each page a QVBoxLayout.
    for (int page = 0; page < TutorialLogic::kPageCount; ++page)
        static_cast<QVBoxLayout*>(pages_->widget(page)->layout())->addStretch(1);

    auto* foot = new QHBoxLayout;
    previous_ = new QPushButton(QStringLiteral("< &Previous"), this);
    next_ = new QPushButton(QStringLiteral("&Next >"), this);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    for (QPushButton* button : {previous_, next_, close_}) {
        button->setStyleSheet(QString::fromLatin1(kButtonStyle));
        foot->addWidget(button);
    }
    layout->addLayout(foot);
    QObject::connect(previous_, &QPushButton::clicked, this, [this] {
        logic_.Previous();
        Refresh();
    });
    QObject::connect(next_, &QPushButton::clicked, this, [this] {
        logic_.Next();
        Refresh();
    });
    // Goes through close() and so through closeEvent, which also clears the menu mark.
    QObject::connect(close_, &QPushButton::clicked, this, &QWidget::close);
    // The general font is set before the title fonts, so that the larger bold type of the titles
    // is not overwritten.
    VISUALFX::SetDialogFont(*this);
    for (QLabel* title : titles_) {
        QFont font(QStringLiteral("Verdana"));
        font.setPointSizeF(11.25);
        font.setBold(true);
        title->setFont(font);
    }

    // The lower right corner of the main window, kept on the screen.
    if (main) {
        // The frame is in pixels and the position is worked out in twips. With a right edge at
        // pixel 1200 and 15 twips per pixel, left is 18000 - 4815 = 13185 twips, or pixel 879. The
        // 321 pixel wide window then ends at 1200.
        const QRect frame = main->frameGeometry();
        const double tx = VISUALFX::TwipsPerPixelX(), ty = VISUALFX::TwipsPerPixelY();
        const auto left = static_cast<int32_t>((frame.x() + frame.width()) * tx) - kWidthTwips;
        const auto top = static_cast<int32_t>((frame.y() + frame.height()) * ty) - kHeightTwips;
        move(static_cast<int>(left / tx), static_cast<int>(top / ty));
        // Takes the position in twips, unlike move() above, which needs pixels.
        VISUALFX::MoveFormOnScreen(*this, left, top, -1, -1);
    }
    // Comes last because Refresh writes to nearly all widgets created above and would meet null
    // pointers earlier.
    logic_.Load();
    Refresh();
}

Tutorial::~Tutorial() = default;

// Adds one page with its title and, unless the text is empty, a wrapped paragraph. Page 3 has an
// empty text and gets only the title here; the constructor adds the rest.
QWidget* Tutorial::AddPage(int page, const QString& text) {
    auto* frame = new QFrame(pages_);
    frame->setObjectName(QStringLiteral("Page(%1)").arg(page));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    titles_[size_t(page)] = new QLabel(Q(TutorialLogic::Title(page)), frame);
    titles_[size_t(page)]->setObjectName(QStringLiteral("Title(%1)").arg(page));
    titles_[size_t(page)]->setAlignment(Qt::AlignHCenter);
    layout->addWidget(titles_[size_t(page)]);
    if (!text.isEmpty()) {
        auto* label = new QLabel(text, frame);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    // The stack appends the page and becomes its parent, so page only gives the right index while
    // the calls run in order.
    pages_->addWidget(frame);
    return frame;
}

// Buttons are appended to the page's layout, so the order of the calls is their order from top to
// bottom. The click passes the command to the owner and changes nothing in the window itself.
void Tutorial::AddButton(QWidget* page, const QString& name, const QString& caption,
                         TutorialCommand command) {
    auto* button = new QPushButton(caption, page);
    button->setObjectName(name);
    button->setToolTip(caption);
    button->setStyleSheet(QString::fromLatin1(kButtonStyle));
    page->layout()->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, this,
                     [this, command] { owner_.RunTutorialCommand(command); });
    // The list serves the lookup by name only; the page owns the button and deletes it.
    buttons_.push_back(button);
}

// Searches the buttons of all pages, not just the current one, and whether or not they are
// visible. The foot buttons are not in the list, so their names give null.
QWidget* Tutorial::PageButton(const QString& name) const {
    for (QWidget* button : buttons_)
        if (button->objectName() == name) return button;
    return nullptr;
}

int Tutorial::CurrentIndex() const {
    return pages_->currentIndex();
}

// The number goes to the logic, and the window then shows whatever CurrentPage() answers.
void Tutorial::ShowPage(int32_t page) {
    logic_.ShowPage(page);
    Refresh();
}

void Tutorial::EnablePage(int32_t page) {
    logic_.EnablePage(page);
    Refresh();
}

// Refresh runs before the focus is set because Qt gives no focus to a disabled button, and Next
// may only be enabled by this refresh. A hidden window leaves the focus alone.
void Tutorial::AnalysisReady() {
    logic_.AnalysisReady();
    Refresh();
    if (logic_.TakeFocusNext() && isVisible()) next_->setFocus();
}

// Copies the whole state at once instead of tracking single changes, so it can be called after any
// step and as often as needed.
void Tutorial::Refresh() {
    pages_->setCurrentIndex(logic_.CurrentPage());
    anaReady_->setText(Q(logic_.AnaReady()));
    readyStatus_->setText(Q(logic_.ReadyStatus()));
    // One flag switches page 3: the introduction, the figures, the hint and the report button
    // appear together, and the advice to analyze again appears when they are hidden.
    const bool summary = logic_.SummaryShown();
    summaryIntro_->setVisible(summary);
    ready3_->setVisible(summary);
    if (QWidget* hint = pages_->widget(3)->findChild<QWidget*>(QStringLiteral("SummaryHint")))
        hint->setVisible(summary);
    if (QWidget* report = PageButton(QStringLiteral("hbSummaryReport"))) report->setVisible(summary);
    notComplete_->setVisible(!summary);
    // The figures are written even while their frame is hidden, so they are current when it
    // appears.
    const TutorialSummary& s = logic_.Summary();
    summary_[0]->setText(Q(s.Size));
    summary_[1]->setText(Q(s.Procedures));
    summary_[2]->setText(Q(s.VarConsts));
    summary_[3]->setText(Q(s.ProblemCount));
    previous_->setEnabled(logic_.PreviousEnabled());
    next_->setEnabled(logic_.NextEnabled());
}

// The mark is cleared before the base class handles the event. The item may be null, and otherwise
// must live at least as long as the window.
void Tutorial::closeEvent(QCloseEvent* event) {
    if (menuItem_) menuItem_->Checked(false);
    QWidget::closeEvent(event);
}

// Qt sends ActivationChange both when a window gains and when it loses activation;
// isActiveWindow() keeps only the gain. The mark is thus set again at each return to the window
// and stays while another one is active.
void Tutorial::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && menuItem_) menuItem_->Checked(true);
    QWidget::changeEvent(event);
}

void Tutorial::keyPressEvent(QKeyEvent* event) {
    // "Close" is the cancel button.
    if (event->key() == Qt::Key_Escape) {
        // A plain QWidget does not close on Escape as a QDialog does, so it is done here. The
        // return keeps the key from travelling on to the base class.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace codrovan
