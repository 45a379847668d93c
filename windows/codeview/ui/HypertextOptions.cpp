#include "windows/codeview/ui/HypertextOptions.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "toolkit/dialogs/ui/ColorDlg.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"
#include "vbruntime/Colors.h"

namespace codrovan {

namespace {

using QtText::Q;

QColor ToQColor(int32_t color) {
    int red = 0, green = 0, blue = 0;
    Colors::SplitRGB(Colors::SysColorToRGB(color), red, green, blue);
    return {red, green, blue};
}

}  // namespace

// The palette: 16 x 2 cells on white, the cell of the class's colour carrying a check mark.
class HypertextOptions::PaletteBox final : public QWidget {
  public:
    explicit PaletteBox(HypertextOptions& owner) : QWidget(&owner), owner_(owner) {
        setFixedSize(16 * 15 + 2, 2 * 15 + 2);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const int width = this->width(), height = this->height();
        const int h = (height - 2) / 2 - 1;
        const int marked = owner_.logic_.MarkedCell();
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 16; ++column) {
                const int cell = column + 16 * row;
                const int x0 = 1 + column * width / 16, y0 = 1 + row * height / 2;
                const int x1 = (column + 1) * width / 16 - 1, y1 = y0 + h;
                const int32_t color = HypertextOptionsLogic::PaletteColor(cell);
                painter.fillRect(QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)), ToQColor(color));
                if (cell != marked) continue;
                // The check mark of the symbol font, drawn as its outline would look.
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(QPen(HypertextOptionsLogic::MarkIsBlack(color) ? Qt::black : Qt::white, 2));
                const QRectF box(x0, y0, x1 - x0, y1 - y0);
                QPainterPath mark;
                mark.moveTo(box.left() + box.width() * 0.25, box.top() + box.height() * 0.5);
                mark.lineTo(box.left() + box.width() * 0.45, box.top() + box.height() * 0.75);
                mark.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.22);
                painter.drawPath(mark);
                painter.setRenderHint(QPainter::Antialiasing, false);
            }
    }
    void mousePressEvent(QMouseEvent* event) override { owner_.PickAt(event->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton) owner_.PickAt(event->position().toPoint());
    }

  private:
    HypertextOptions& owner_;
};

// The painted code sample: 18 numbered lines in the working copy's colours.
class HypertextOptions::SampleBox final : public QWidget {
  public:
    explicit SampleBox(HypertextOptions& owner) : QWidget(&owner), owner_(owner) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        const HypertextSettings& settings = owner_.logic_.Working();
        QPainter painter(this);
        painter.fillRect(rect(), ToQColor(settings.Color(-1)));
        const QFont base = font();
        const int rowHeight = owner_.SampleRowHeight();
        for (int line = 1; line <= HypertextOptionsLogic::kSampleLines; ++line) {
            const int baseline = (line - 1) * rowHeight + QFontMetrics(base).ascent();
            int x = 0;
            const auto print = [&](std::u16string_view text, const QColor& color, bool underline,
                                   bool strike) {
                QFont font = base;
                font.setUnderline(underline);
                font.setStrikeOut(strike);
                painter.setFont(font);
                painter.setPen(color);
                painter.drawText(x, baseline, Q(text));
                x += QFontMetrics(font).horizontalAdvance(Q(text));
            };
            // Without line numbers they are painted in the background colour, so the code keeps its place.
            print(HypertextOptionsLogic::LineNumberText(line),
                  ToQColor(settings.Color(settings.LineNums ? 18 : -1)), false, false);
            for (const auto& piece : HypertextOptionsLogic::SampleLine(line))
                print(piece.text, ToQColor(settings.Color(piece.linkType)),
                      piece.link && settings.UnderlinedLinks, piece.dead && settings.StrikeOutDead);
        }
    }

  private:
    HypertextOptions& owner_;
};

// The selection mark: the right-pointing triangle of the symbol font.
class HypertextOptions::MarkBox final : public QWidget {
  public:
    explicit MarkBox(QWidget* parent) : QWidget(parent) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::WindowText));
        const double w = width(), h = height();
        const QPointF points[] = {{w * 0.3, h * 0.2}, {w * 0.75, h * 0.5}, {w * 0.3, h * 0.8}};
        painter.drawPolygon(points, 3);
    }
};

HypertextOptions::HypertextOptions(QWidget* owner)
    : QDialog(owner), logic_(OptionsModule::Options().Hypertext) {
    setWindowTitle(QStringLiteral("Hypertext options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    typeList_ = new QListWidget(this);
    for (const auto& entry : HypertextOptionsLogic::TypeList()) {
        auto* item = new QListWidgetItem(Q(entry.caption), typeList_);
        item->setData(Qt::UserRole, entry.linkType);
    }
    palette_ = new PaletteBox(*this);
    colors_ = new QPushButton(QStringLiteral("&Colors..."), this);
    colors_->setToolTip(QStringLiteral("More colors to select from"));
    toDefault_ = new QPushButton(QStringLiteral("&Default"), this);
    toDefault_->setToolTip(QStringLiteral("Reset selected item to its default color"));
    sampleLabel_ = new QLabel(QStringLiteral("Sample"), this);
    sampleLabel_->setFrameShape(QFrame::Box);
    sampleLabel_->setAlignment(Qt::AlignCenter);
    sampleLabel_->setAutoFillBackground(true);
    selFont_ = new QPushButton(QStringLiteral("&Font..."), this);
    strikeOut_ = new QCheckBox(QStringLiteral("Strike &out dead"), this);
    strikeOut_->setToolTip(QStringLiteral("Display unused code using a strikeout font."));
    linenums_ = new QCheckBox(QStringLiteral("&Linenums"), this);
    linenums_->setToolTip(QStringLiteral("Display line numbers in the hypertext view"));
    underlined_ = new QCheckBox(QStringLiteral("&Underline links"), this);
    underlined_->setToolTip(QStringLiteral("Display links underlined"));
    copyLinenums_ = new QCheckBox(QStringLiteral("Line&nums in Copy"), this);
    copyLinenums_->setToolTip(
        QStringLiteral("Copy to Clipboard will include linenumbers along with the code"));
    save_ = new QPushButton(QStringLiteral("&Save"), this);
    save_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    sample_ = new SampleBox(*this);
    selMark_ = new MarkBox(this);
    auto* note =
        new QLabel(QStringLiteral("These options also affect Tomewright, code print-outs and export."), this);
    note->setAlignment(Qt::AlignRight);
    QFont small = note->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    note->setFont(small);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Color settings"), this));
    left->addWidget(typeList_);
    left->addWidget(palette_);
    auto* colorButtons = new QHBoxLayout;
    colorButtons->addWidget(colors_);
    colorButtons->addWidget(toDefault_);
    left->addLayout(colorButtons);
    left->addWidget(sampleLabel_);
    left->addWidget(selFont_);
    left->addWidget(strikeOut_);
    left->addWidget(linenums_);
    left->addWidget(underlined_);
    left->addWidget(copyLinenums_);
    auto* closeButtons = new QHBoxLayout;
    closeButtons->addWidget(save_);
    closeButtons->addWidget(cancel_);
    left->addLayout(closeButtons);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Sample code"), this));
    auto* sampleRow = new QHBoxLayout;
    // The mark stands in the gap left of the sample; it is placed by hand on the row.
    sampleRow->addSpacing(16);
    sampleRow->addWidget(sample_, 1);
    right->addLayout(sampleRow, 1);
    right->addWidget(note);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addLayout(right, 1);

    VISUALFX::SetDialogFont(*this);
    const HypertextSettings& working = logic_.Working();
    strikeOut_->setChecked(working.StrikeOutDead);
    linenums_->setChecked(working.LineNums);
    underlined_->setChecked(working.UnderlinedLinks);
    copyLinenums_->setChecked(working.CopyLineNums);

    connect(typeList_, &QListWidget::currentRowChanged, this, [this](int row) {
        logic_.Select(row);
        Refresh();
    });
    connect(colors_, &QPushButton::clicked, this, [this] {
        int32_t color = logic_.Working().Color(logic_.SelectedClass());
        if (SelectColor ? SelectColor(color) : ColorDlg::SelectColor(this, color)) {
            logic_.SetSelectedColor(color);
            Refresh();
        }
    });
    connect(toDefault_, &QPushButton::clicked, this, [this] {
        logic_.ToDefault();
        Refresh();
    });
    connect(selFont_, &QPushButton::clicked, this, [this] {
        if (SelectCodeFont ? SelectCodeFont()
                           : FontSettings::SelectFont(0, QStringLiteral("Code (hypertext)"), this)) {
            UpdateFonts();
            Refresh();
        }
    });
    const auto toggle = [this](QCheckBox* box, bool HypertextSettings::*field, bool repaint) {
        connect(box, &QCheckBox::toggled, this, [this, field, repaint](bool on) {
            logic_.Working().*field = on;
            if (repaint) Refresh();
        });
    };
    toggle(strikeOut_, &HypertextSettings::StrikeOutDead, true);
    toggle(linenums_, &HypertextSettings::LineNums, true);
    toggle(underlined_, &HypertextSettings::UnderlinedLinks, true);
    toggle(copyLinenums_, &HypertextSettings::CopyLineNums, false);
    connect(save_, &QPushButton::clicked, this, &HypertextOptions::SaveClicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    typeList_->setCurrentRow(0);
    UpdateFonts();
    Refresh();
}

HypertextOptions::~HypertextOptions() = default;

bool HypertextOptions::Display() {
    exec();
    return logic_.Applied();
}

int HypertextOptions::SampleRowHeight() const {
    return QFontMetrics(sample_->font()).height();
}

void HypertextOptions::UpdateFonts() {
    QFont code;
    FontSettings::Apply(0, code, 0);
    sampleLabel_->setFont(code);
    sample_->setFont(code);
    const QFontMetrics metrics(code);
    sample_->setMinimumSize(
        metrics.horizontalAdvance(QStringLiteral(" 18 LocalVariable = MyEnum.meValue   ")),
        metrics.height() * (HypertextOptionsLogic::kSampleLines + 1));
    // The mark is one point larger than the label's font.
    const int size = QFontMetrics(code).height() + 2;
    selMark_->setFixedSize(size * 2 / 3, size);
    Refresh();
}

void HypertextOptions::Refresh() {
    QPalette colors = sampleLabel_->palette();
    colors.setColor(QPalette::Window, ToQColor(logic_.Working().Color(-1)));
    colors.setColor(QPalette::WindowText, ToQColor(logic_.SampleTextColor()));
    sampleLabel_->setPalette(colors);
    QFont sampleFont = sample_->font();
    sampleFont.setBold(sampleLabel_->font().bold());
    sample_->setFont(sampleFont);
    palette_->update();
    sample_->update();
    // The mark stands left of the sample on the row of the selected class.
    layout()->activate();
    const int row = HypertextOptionsLogic::SelMarkRow(logic_.SelectedClass());
    selMark_->move(sample_->x() - selMark_->width(), row * SampleRowHeight() + sample_->y() + 2);
    selMark_->raise();
}

void HypertextOptions::PickAt(QPoint point) {
    logic_.Pick(HypertextOptionsLogic::CellAt(point.x(), point.y(), palette_->width(), palette_->height()));
    Refresh();
}

void HypertextOptions::SaveClicked() {
    logic_.Save();
    accept();
}

}  // namespace codrovan
