/*
 * Shows the modal window in which the user picks the files, the DLL option and the build
 * configuration for an analysis. The choices live in the FileSelection object: the widgets pass
 * clicks on to it, and its Changed callback redraws the widgets from it through Refresh. Display
 * fills and restores the selection, runs the window and commits only if Analyze was pressed; the
 * settings are written earlier, in the Analyze handler. Sizes are given in twips, 1440 to the
 * inch, and Px turns them into pixels. Layout places the widgets by hand each time the window is
 * resized.
 */
#include "phase1/input/ui/AnalyzeSelect.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "phase1/input/ui/ChooseFilesList.h"
#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/widgets/QtText.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {

namespace {

using QtText::Q;

// Design size and the least size in normal window state, in twips.
constexpr int kDesignWidth = 8055, kDesignHeight = 5865;
constexpr int kMinWidth = 8175, kMinHeight = 6375;
// At 96 dpi with a normal font these come to 25, 81 and 49 pixels.
constexpr int kButtonHeight = 375, kButtonWidth = 1215, kSmallButtonWidth = 735;

// The parent owns the button. Qt makes buttons in a dialog auto-default, so one with the focus
// would take over the Enter key; switching that off leaves Enter to Analyze, the one button set as
// default.
QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Converts twips to pixels. At 96 dpi, 120 twips are 8 pixels; with a font averaging 6 pixels per
// character the scale is 1.2, and 9.6 rounds to 10. A narrower font never shrinks the layout, and
// without a screen 96 dpi is assumed.
int AnalyzeSelect::Px(int twips) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // The layout was made for a dialog font of about 5 pixels per average character; a wider
    // font widens the whole layout in proportion, so that no caption is cut.
    const double fontScale = std::max(1.0, QFontMetricsF(QApplication::font()).averageCharWidth() / 5.0);
    return static_cast<int>(std::nearbyint(twips * dpi / 1440.0 * fontScale));
}

// selection_ is created in the initializer list because the two file lists below are built on its
// Source and Lib. The window flags ask for a title bar without a close button.
AnalyzeSelect::AnalyzeSelect(FileSelectionServices& services, SettingsStore& store, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      services_(services),
      store_(store),
      selection_(std::make_unique<FileSelection>(services, store)) {
    setObjectName(QStringLiteral("AnalyzeSelect"));
    setWindowTitle(QStringLiteral("Select files to analyze"));
    if (owner) setWindowIcon(owner->window()->windowIcon());

    lblSource_ = new QLabel(QStringLiteral("&Source code files"), this);
    lblSource_->setObjectName(QStringLiteral("lblSource"));
    bAll_ = Button("bAll", QStringLiteral("A&ll"), this);
    bNone_ = Button("bNone", QStringLiteral("&None"), this);
    chooseFiles_ = new ChooseFilesList(selection_->Source, this);
    chooseFiles_->setObjectName(QStringLiteral("ChooseFiles"));
    // The buddy lets the label's access key (Alt+S) move the focus to the list, as a label cannot
    // take it itself.
    lblSource_->setBuddy(chooseFiles_);

    frame_ = new QGroupBox(this);
    frame_->setObjectName(QStringLiteral("Frame1"));
    label1_ = new QLabel(QStringLiteral("&COM files and .NET assemblies"), frame_);
    label1_->setObjectName(QStringLiteral("Label1"));
    bLibAll_ = Button("bLibAll", QStringLiteral("All"), frame_);
    bLibNone_ = Button("bLibNone", QStringLiteral("None"), frame_);
    libFiles_ = new ChooseFilesList(selection_->Lib, frame_);
    libFiles_->setObjectName(QStringLiteral("LibFiles"));
    label1_->setBuddy(libFiles_);
    cAnalyzeDLLs_ = new QCheckBox(QStringLiteral("Analyze &DLL files (Declare'd)"), frame_);
    cAnalyzeDLLs_->setObjectName(QStringLiteral("cAnalyzeDLLs"));
    cAnalyzeDLLs_->setToolTip(
        QStringLiteral("Enable analysis of DLL files that appear in Declare statements."));
    bAdd_ = Button("bAdd", QStringLiteral("Add &project(s)..."), frame_);
    bDependencies_ = Button("bDependencies", QStringLiteral("D&ependencies..."), frame_);
    bDependencies_->setToolTip(QStringLiteral("Verify project dependencies"));

    lConfig_ = new QLabel(QStringLiteral("Con&figuration:"), this);
    lConfig_->setObjectName(QStringLiteral("lConfig"));
    cboConfig_ = new QComboBox(this);
    cboConfig_->setObjectName(QStringLiteral("cboConfig"));
    // Makes the size hint follow the longest entry; FitConfigurations relies on that to work out
    // the window width.
    cboConfig_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cboConfig_->setToolTip(
        QStringLiteral("Solution or project configuration to use for conditional compilation settings"));
    lConfig_->setBuddy(cboConfig_);
    lblPartial_ = new QLabel(
        QStringLiteral("Note: Partial analysis results in excess dead code and other warnings."), this);
    lblPartial_->setObjectName(QStringLiteral("lblPartial"));
    bAnalyze_ = Button("bAnalyze", QStringLiteral("&Analyze"), this);
    bAnalyze_->setToolTip(QStringLiteral("Analyze files with current settings"));
    bAnalyze_->setDefault(true);
    bCancel_ = Button("bCancel", QStringLiteral("Cancel"), this);

    connect(bAll_, &QPushButton::clicked, this, [this] { selection_->Source.SelectAll(); });
    connect(bNone_, &QPushButton::clicked, this, [this] { selection_->Source.DeselectAll(); });
    connect(bLibAll_, &QPushButton::clicked, this, [this] { selection_->Lib.SelectAll(); });
    connect(bLibNone_, &QPushButton::clicked, this, [this] { selection_->Lib.DeselectAll(); });
    // The clicked signal comes from the user only, not from setChecked, so Refresh can set the box
    // without reporting a choice back.
    connect(cAnalyzeDLLs_, &QCheckBox::clicked, this, [this](bool on) { selection_->SetAnalyzeDLLs(on); });
    connect(bAdd_, &QPushButton::clicked, this, [this] { selection_->AddProjects(); });
    connect(bDependencies_, &QPushButton::clicked, this, [this] { services_.ViewDependencies(); });
    // This signal also fires when code changes the combo. Refresh clears and refills it, which
    // moves the index to -1 and then to 0; without the flag those steps would overwrite the user's
    // configuration.
    connect(cboConfig_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!refreshing_) selection_->SelectConfig(index);
    });
    connect(bAnalyze_, &QPushButton::clicked, this, [this] { AnalyzeClicked(); });
    // Cancel and Esc close the window with the result false.
    connect(bCancel_, &QPushButton::clicked, this, &QDialog::reject);

    // Connected once all widgets exist, since Refresh touches nearly all of them.
    selection_->Changed = [this] { Refresh(); };

    setMinimumSize(Px(kMinWidth), Px(kMinHeight));
    // The minimum exceeds the design size both ways, so the window starts at 8175 by 6375 twips,
    // or 545 by 425 pixels at 96 dpi with a normal font. A stored size is applied afterwards and
    // replaces this one.
    resize(Px(std::max(kDesignWidth, kMinWidth)), Px(std::max(kDesignHeight, kMinHeight)));
    RestorePlacement();
}

// The callback holds this window's pointer, so it is dropped before the members and widgets go.
AnalyzeSelect::~AnalyzeSelect() {
    selection_->Changed = nullptr;
}

// Runs the window and returns true only if the user pressed Analyze. The tables must already hold
// the project, because Fill reads them.
bool AnalyzeSelect::Display() {
    selection_->Fill();
    selection_->Restore();
    Refresh();
    if (parentWidget()) {
        QRect owner = parentWidget()->window()->frameGeometry();
        // rect() starts at 0,0, so its centre is half the window size. With the owner centred on
        // 800,500 a window of 545 by 425 goes to 528,288.
        move(owner.center() - rect().center());
    }
    // Reset on each call, so that a cancelled window does not return the answer of an earlier one.
    result_ = false;
    exec();
    // The window size is kept after Cancel as well; the selection is committed only after Analyze.
    SavePlacement();
    if (result_) selection_->Commit();
    return result_;
}

// Stores the choices while the window is still up, then closes it. Display goes by result_ and
// ignores the dialog's own result code. Override cursors stack, so the set and restore calls must
// stay paired.
void AnalyzeSelect::AnalyzeClicked() {
    if (!selection_->AnalyzeEnabled) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    selection_->StoreChoices();
    result_ = true;
    hide();
    QApplication::restoreOverrideCursor();
    done(QDialog::Accepted);
}

// Redraws the whole window from the selection. The flag stops a nested call and also tells the
// combo's handler that the changes are not the user's.
void AnalyzeSelect::Refresh() {
    if (refreshing_) return;
    refreshing_ = true;
    const FileSelection& s = *selection_;
    setWindowTitle(Q(s.Caption.empty() ? std::u16string(u"Select files to analyze") : s.Caption));
    QString label = Q(s.SourceLabel);
    // The selection separates the caption from its count with CR LF; the label needs a plain line
    // feed.
    label.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lblSource_->setText(label);
    lblPartial_->setVisible(s.PartialNoteVisible);
    bAnalyze_->setEnabled(s.AnalyzeEnabled);
    bDependencies_->setVisible(s.DependenciesVisible);
    cAnalyzeDLLs_->setEnabled(s.AnalyzeDLLsEnabled);
    cAnalyzeDLLs_->setChecked(s.AnalyzeDLLs);
    lConfig_->setVisible(s.ConfigVisible);
    cboConfig_->setVisible(s.ConfigVisible);
    cboConfig_->clear();
    for (const auto& entry : s.Configs) cboConfig_->addItem(Q(entry.Text), entry.ItemData);
    // Comes after the entries are added, because the index refers to them; -1 leaves the combo
    // without a choice.
    cboConfig_->setCurrentIndex(s.SelectedConfig);
    // Has to wait until the combo is filled, as its width is measured from the entries.
    if (s.ConfigVisible) FitConfigurations();
    chooseFiles_->Sync();
    libFiles_->Sync();
    refreshing_ = false;
}

void AnalyzeSelect::FitConfigurations() {
    // The combo gets the room between its label and the Analyze button of the right half: the
    // window is widened until its longest entry ("Debug|Any CPU", "Release|x86") shows whole.
    const int m = Px(120);
    const int label = std::max(Px(1035), lConfig_->sizeHint().width());
    // Doubled because these widgets share the right half. The five margins are two before the
    // label and one each after the label, the combo and the button. With a label of 69, a combo of
    // 120, a button of 81 and m = 8 the window needs 2 * 310 = 620 pixels.
    const int needed = 2 * (label + cboConfig_->sizeHint().width() + Px(kButtonWidth) + 5 * m);
    // Worked out from kMinWidth each time, so shorter entries lower the minimum again; the window
    // itself is only ever widened here.
    setMinimumWidth(std::max(Px(kMinWidth), needed));
    if (width() < needed) resize(needed, height());
}

void AnalyzeSelect::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Layout();
}

// Splits the window into two halves and clamps computed sizes at 0, so that a small window gives
// no negative ones. For a width of 545 and m = 8, half is 256: the list covers 8 to 264 and the
// frame 280 to 536.
void AnalyzeSelect::Layout() {
    const int m = Px(120);
    const int w = width(), h = height();
    const int middle = w / 2;
    const int buttonH = Px(kButtonHeight);
    const int half = w / 2 - 2 * m;

    // Left: the source files, with their label and buttons above the list.
    lblSource_->setGeometry(m, m / 2, std::max(0, half - 2 * Px(kSmallButtonWidth) - 2 * m), Px(480));
    const int listTop = m / 2 + Px(480) + m / 2;
    chooseFiles_->setGeometry(m, listTop, half, std::max(0, h - m - listTop));
    bNone_->setGeometry(m + half - Px(kSmallButtonWidth), listTop - buttonH - m / 2, Px(kSmallButtonWidth),
                        buttonH);
    bAll_->setGeometry(bNone_->x() - m - Px(kSmallButtonWidth), bNone_->y(), Px(kSmallButtonWidth), buttonH);

    // Bottom right: Cancel in the corner, Analyze above it.
    bCancel_->setGeometry(w - m - Px(kButtonWidth), h - m - buttonH, Px(kButtonWidth), buttonH);
    bAnalyze_->setGeometry(bCancel_->x(), bCancel_->y() - m - buttonH, Px(kButtonWidth), buttonH);

    // Right: the frame with the library files down to m above Analyze.
    const int frameLeft = middle + m;
    const int frameTop = m / 2;
    const int frameH = std::max(0, bAnalyze_->y() - m - frameTop);
    frame_->setGeometry(frameLeft, frameTop, half, frameH);
    const int libW = std::max(0, half - 4 * m);
    // Widgets inside the frame are placed relative to it. Taking off the frame's top puts both
    // lists at the same height in the window.
    const int libTop = listTop - frameTop;
    // The 2000 twips leave room for the caption row above the list and for the check box and the
    // buttons below it.
    const int libH = std::max(0, frameH - Px(2000));
    label1_->setGeometry(2 * m, m, std::max(0, libW - 2 * Px(kSmallButtonWidth) - 2 * m), libTop - 3 * m / 2);
    label1_->setWordWrap(true);
    libFiles_->setGeometry(2 * m, libTop, libW, libH);
    bLibNone_->setGeometry(2 * m + libW - Px(kSmallButtonWidth), libTop - buttonH - m / 2,
                           Px(kSmallButtonWidth), buttonH);
    bLibAll_->setGeometry(bLibNone_->x() - m - Px(kSmallButtonWidth), bLibNone_->y(), Px(kSmallButtonWidth),
                          buttonH);
    cAnalyzeDLLs_->setGeometry(2 * m, libTop + libH + m, libW, Px(285));
    const int addTop = cAnalyzeDLLs_->y() + cAnalyzeDLLs_->height() + m;
    bAdd_->setGeometry(2 * m, addTop, Px(1695), buttonH);
    bDependencies_->setGeometry(bAdd_->x() + bAdd_->width() + m, addTop, Px(1455), buttonH);

    // Configuration and the partial-analysis note left of the buttons.
    lConfig_->setGeometry(middle + 2 * m, bAnalyze_->y() + m,
                          std::max(Px(1035), lConfig_->sizeHint().width()), Px(255));
    cboConfig_->setGeometry(lConfig_->x() + lConfig_->width() + m, bAnalyze_->y(),
                            std::max(0, bAnalyze_->x() - m - (lConfig_->x() + lConfig_->width() + m)),
                            buttonH);
    // Placed from the configuration label even while that is hidden, so the label's geometry must
    // be set first in every case.
    lblPartial_->setGeometry(lConfig_->x(), lConfig_->y() + lConfig_->height() + Px(90),
                             std::max(0, bCancel_->x() - m - lConfig_->x()),
                             std::max(Px(480), h - (lConfig_->y() + lConfig_->height() + Px(90))));
    lblPartial_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPartial_->setWordWrap(true);
}

void AnalyzeSelect::RestorePlacement() {
    // Only the stored size is taken; the window is centred on its owner when shown.
    CoordSave::RestoreWindowPlacement(*this, false, -1, -1, true);
}

void AnalyzeSelect::SavePlacement() {
    CoordSave::SaveWindowPlacement(*this);
}

}  // namespace codrovan
