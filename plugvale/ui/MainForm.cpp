#include "plugvale/ui/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTextCursor>

#include "toolkit/dialogs/ui/SelectFolder.h"
#include "toolkit/widgets/AboutGeneral.h"
#include "toolkit/widgets/Cursor.h"
#include "toolkit/widgets/IconLib.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"
#include "toolkit/widgets/Zuzavezo.h"

namespace codrovan {
namespace {

// A colour as the log and the fields show it: system colours from the palette, others as RGB.
QColor ShownColour(std::uint32_t colour, const QPalette& palette) {
    if (colour == MainFormLogic::kWindowText) return palette.color(QPalette::Active, QPalette::WindowText);
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

void SetTextColour(QWidget& box, std::uint32_t colour) {
    QPalette palette = box.palette();
    palette.setColor(QPalette::Text, ShownColour(colour, QApplication::palette()));
    box.setPalette(palette);
}

using QtText::Q;

}  // namespace

void ShowExporterAbout(const ExporterAboutRequest& request, QWidget* owner) {
    AboutGeneral::Display({request.title, request.version, request.description}, Zuzavezo::GetZuzavezo(),
                          owner);
}

ExporterMainForm::ExporterMainForm(MainFormLogic& logic, QWidget* parent)
    : QMainWindow(parent),
      logic_(logic),
      client_(new QWidget(this)),
      frame1_(new QGroupBox("1. Input", client_)),
      readFile_(new QRadioButton("&Read Office file:", frame1_)),
      filename_(new QLineEdit(frame1_)),
      selectFile_(new QPushButton("...", frame1_)),
      connect_(new QRadioButton("&Connect to running application:", frame1_)),
      connectTo_(new QComboBox(frame1_)),
      multiproject_(new QCheckBox("&Include all referenced VBA projects (multi-project analysis)", frame1_)),
      frame2_(new QGroupBox("&2. Output directory", client_)),
      outputDir_(new QLineEdit(frame2_)),
      selectDir_(new QPushButton("...", frame2_)),
      export_(new QPushButton("&Export", client_)),
      exportAnalyze_(new QPushButton("Export && &Analyze", client_)),
      line1_(new QFrame(client_)),
      line2_(new QFrame(client_)),
      log_(new QPlainTextEdit(client_)) {
    setObjectName("MainForm");
    setCentralWidget(client_);
    // The separator: a highlight line with a shadow line one pixel to its left.
    for (QFrame* line : {line1_, line2_}) {
        line->setFrameShape(QFrame::NoFrame);
        line->setAutoFillBackground(true);
    }
    QPalette light = line1_->palette();
    light.setColor(QPalette::Window, light.color(QPalette::Light));
    line1_->setPalette(light);
    QPalette dark = line2_->palette();
    dark.setColor(QPalette::Window, dark.color(QPalette::Dark));
    line2_->setPalette(dark);
    log_->setReadOnly(true);
    log_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Layout();

    QMenu* file = menuBar()->addMenu("&File");
    connect(file->addAction("&File associations..."), &QAction::triggered, this,
            [this] { logic_.FileAssociationsClick(); });
    connect(file->addAction("&Output directory..."), &QAction::triggered, this,
            [this] { logic_.FileOutputDirClick(); });
    file->addSeparator();
    connect(file->addAction("E&xit"), &QAction::triggered, this, [this] { logic_.FileExitClick(); });
    QMenu* options = menuBar()->addMenu("&Options");
    const char* constants[] = {"Assume #Const &Win64 = True", "Assume #Const &Mac = True"};
    for (int i = 0; i < ExporterOptions::kConstantCount; ++i) {
        constActions_[i] = options->addAction(constants[i]);
        constActions_[i]->setCheckable(true);
        connect(constActions_[i], &QAction::triggered, this, [this, i] {
            logic_.OptionsConstClick(i);
            constActions_[i]->setChecked(logic_.ConstChecked(i));
        });
    }
    QMenu* help = menuBar()->addMenu("&Help");
    connect(help->addAction("&Plugvale help"), &QAction::triggered, this,
            [this] { logic_.HelpContentsClick(); });
    connect(help->addAction("&Troubleshooting"), &QAction::triggered, this,
            [this] { logic_.HelpTroubleshootingClick(); });
    help->addSeparator();
    connect(help->addAction("&About Plugvale"), &QAction::triggered, this, [this] { logic_.ShowAbout(); });

    connect(readFile_, &QRadioButton::toggled, this, [this](bool on) {
        if (refreshing_) return;
        logic_.VBASourceClick(on ? MainFormModel::Source::ReadOfficeFile
                                 : MainFormModel::Source::ConnectToRunning);
        Refresh();
    });
    connect(filename_, &QLineEdit::textEdited, this, [this](const QString& text) {
        logic_.FilenameChange(text.toStdU16String());
        Refresh();
    });
    connect(connectTo_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) logic_.Form().SelectApplication(connectTo_->itemText(index).toStdU16String());
    });
    connect(multiproject_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_) logic_.Form().SetMultiprojectByUser(on);
    });
    connect(selectFile_, &QPushButton::clicked, this, [this] {
        logic_.SelectFileClick();
        Refresh();
    });
    connect(selectDir_, &QPushButton::clicked, this, [this] {
        logic_.OutputDirChosen(SelectFolder::GetEmptyFolder(logic_.Form().OutputDirTag(), false,
                                                            u"Select output directory", false, this));
        ShowOutputDir();
    });
    connect(export_, &QPushButton::clicked, this, [this] {
        std::u16string text;
        logic_.ExportClick(TypedOutputDir(text));
        ShowOutputDir();
    });
    connect(exportAnalyze_, &QPushButton::clicked, this, [this] {
        std::u16string text;
        logic_.ExportAnalyzeClick(TypedOutputDir(text));
        ShowOutputDir();
    });
    outputDir_->installEventFilter(this);
    for (QPushButton* button : {selectFile_, selectDir_, export_, exportAnalyze_})
        Cursor::SetHandCursor(*button);

    VISUALFX::SetDialogFont(*this);
    IconLib::SetFormIcons(*this, IconLib::Program::Plugvale, 101, false);
    setWindowTitle(Q(logic_.Caption()));
    for (const std::u16string& name : logic_.Form().ConnectTo()) connectTo_->addItem(Q(name));
    log_->setPlainText(Q(logic_.LogText()));
    logic_.SetView(this);
    Refresh();
    resize(VISUALFX::TwipsToPixelsX(8700), VISUALFX::TwipsToPixelsY(6600));
}

ExporterMainForm::~ExporterMainForm() {
    logic_.SetView(nullptr);
}

void ExporterMainForm::Layout() {
    // Pixels at 96 dpi: the frames on the left, the buttons right of the separator, the log below.
    frame1_->setGeometry(8, 6, 436, 102);
    readFile_->setGeometry(10, 22, 214, 22);
    filename_->setGeometry(226, 22, 172, 22);
    selectFile_->setGeometry(402, 22, 26, 22);
    connect_->setGeometry(10, 48, 214, 22);
    connectTo_->setGeometry(226, 48, 202, 22);
    multiproject_->setGeometry(10, 74, 418, 22);
    frame2_->setGeometry(8, 112, 436, 54);
    outputDir_->setGeometry(10, 24, 386, 22);
    selectDir_->setGeometry(402, 24, 26, 22);
    line1_->setGeometry(453, 10, 1, 156);
    line2_->setGeometry(line1_->x() - 1, 10, 1, 156);
    export_->setGeometry(462, 16, 110, 28);
    exportAnalyze_->setGeometry(462, 52, 110, 28);
    log_->setGeometry(8, 176, 564, 140);
}

int ExporterMainForm::LogTopTwips() const {
    return int(log_->geometry().top() * VISUALFX::TwipsPerPixelY() + 0.5);
}

void ExporterMainForm::Refresh() {
    refreshing_ = true;
    const MainFormModel& form = logic_.Form();
    const bool readFile = form.VBASource() == MainFormModel::Source::ReadOfficeFile;
    readFile_->setChecked(readFile);
    connect_->setChecked(!readFile);
    // Only an installed Office application runs to be connected to; this system may have none.
    connect_->setEnabled(form.CanConnect() || !readFile);
    connect_->setToolTip(form.CanConnect() ? QString()
                                           : QStringLiteral("No Office application is installed on this "
                                                            "system: read the document's file instead"));
    if (filename_->text().toStdU16String() != form.Filename()) filename_->setText(Q(form.Filename()));
    connectTo_->setCurrentIndex(form.ConnectToIndex());
    multiproject_->setChecked(form.Multiproject());
    multiproject_->setEnabled(form.MultiprojectEnabled());
    ShowInputColours();
    ShowOutputDir();
    export_->setEnabled(logic_.ExportButtonsEnabled());
    exportAnalyze_->setEnabled(logic_.ExportButtonsEnabled());
    refreshing_ = false;
}

void ExporterMainForm::ShowInputColours() {
    // The chosen input's box has the window colours, the other the button face.
    const bool readFile = logic_.Form().VBASource() == MainFormModel::Source::ReadOfficeFile;
    filename_->setEnabled(readFile);
    connectTo_->setEnabled(!readFile);
    SetTextColour(*filename_, logic_.FilenameColour());
}

void ExporterMainForm::ShowOutputDir() {
    const MainFormModel& form = logic_.Form();
    if (outputDir_->text().toStdU16String() != form.OutputDirText())
        outputDir_->setText(Q(form.OutputDirText()));
    SetTextColour(*outputDir_, form.OutputDirColour());
}

const std::u16string* ExporterMainForm::TypedOutputDir(std::u16string& text) const {
    if (QApplication::focusWidget() != outputDir_) return nullptr;
    text = outputDir_->text().toStdU16String();
    return &text;
}

bool ExporterMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == outputDir_) {
        if (event->type() == QEvent::FocusIn) {
            logic_.OutputDirGotFocus();
            ShowOutputDir();
        } else if (event->type() == QEvent::FocusOut) {
            logic_.OutputDirLostFocus(outputDir_->text().toStdU16String());
            ShowOutputDir();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void ExporterMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (windowState() & Qt::WindowMinimized) return;
    VISUALFX::LimitFormSize(*this, 8700, 0, float(LogTopTwips() + 2000), 0);
    const int left = log_->x();
    const QSize inner = client_->size();
    log_->resize(std::max(0, inner.width() - 2 * left), std::max(0, inner.height() - log_->y() - left));
    line2_->move(line1_->x() - 1, line2_->y());
}

void ExporterMainForm::FocusFilename() {
    filename_->setFocus();
}

void ExporterMainForm::LogChanged() {
    log_->setPlainText(Q(logic_.LogText()));
    if (log_->isVisible()) {
        log_->moveCursor(QTextCursor::End);
        log_->ensureCursorVisible();
    }
}

}  // namespace codrovan
