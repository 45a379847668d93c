/*
 * Turns a stored font role into a real QFont and gives the user a window to change it. Apply is
 * the common step: Show, IsFixedFont and the window's sample all go through it, so a role is read
 * the same way in each. In the window, a row change sets role_ and then calls Refresh, while
 * Choose and the reset button change the stored choice first and call Refresh afterwards to read
 * it back.
 */
#include "toolkit/widgets/FontSettings.h"

#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "toolkit/widgets/FontEnumeratorModule.h"
#include "toolkit/widgets/FontPick.h"
#include "toolkit/widgets/ListBoxFunc.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {

namespace FontSettings {

void Apply(FontRole role, QFont& font, double maxSize) {
    // Qt fonts carry no character set: the script follows the text drawn.
    const FontChoice choice = LoadFont(role);
    // A role without a face keeps the family already on the font; likewise a size of 0 or less
    // leaves the size alone, since setPointSizeF needs a value above 0.
    if (!choice.Name.empty()) font.setFamily(QString::fromStdU16String(choice.Name));
    const double size = CappedSize(choice.Size, maxSize);
    if (size > 0) font.setPointSizeF(size);
    font.setBold(false);
    font.setItalic(false);
}

void Show(FontRole role, QWidget& control, double maxSize) {
    QFont font = control.font();
    Apply(role, font, maxSize);
    control.setFont(font);
}

bool IsFixedFont(FontRole role) {
    // For a role with no face the checks below look at the default family QFont starts with, as
    // Apply leaves it unchanged.
    QFont font;
    Apply(role, font, 0);
    if (!FontModule::IsFontInstalled(font.family())) {
        // A stand-in face (Liberation Mono for Courier New) answers for the name.
        return QFontInfo(font).fixedPitch() && !LoadFont(role).Name.empty();
    }
    return FontEnumeratorModule::IsFixedPitch(font.family());
}

bool SelectFont(FontRole role, const QString& title, QWidget* parent) {
    const FontChoice stored = LoadFont(role);
    FontChoice font = stored;
    const bool onlyFixed = role == 2;
    const bool forPrinter = role == 4;
    const QString caption = QStringLiteral("Select font: ") + title;
    if (!CanSelectFontSize(role)) {
        // The 9 only gives the picker a size to start from: the role's default size is what gets
        // saved, whatever the picker leaves in font.Size.
        font.Size = 9;
        if (!FontPick::Display(font, 6, 14, true, onlyFixed, true, caption, forPrinter, parent)) return false;
        SaveFont(role, font.Name, DefaultFont(role).Size, font.CharSet);
        return true;
    }
    // The picker works on the local copy, so a cancel returns before SaveFont and the stored
    // choice stays.
    if (!FontPick::Display(font, 6, 14, true, onlyFixed, false, caption, forPrinter, parent)) return false;
    SaveFont(role, font.Name, font.Size, font.CharSet);
    return true;
}

}  // namespace FontSettings

namespace {

// Positions are in twips; at 15 twips per pixel the 1095 by 375 of a button becomes 73 by 25
// pixels.
void Place(QWidget& control, int left, int top, int width, int height) {
    control.setGeometry(VISUALFX::TwipsToPixelsX(left), VISUALFX::TwipsToPixelsY(top),
                        VISUALFX::TwipsToPixelsX(width), VISUALFX::TwipsToPixelsY(height));
}

QPushButton* Button(QWidget* parent, const char* caption, const char* tip, int left, int top) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    if (tip) button->setToolTip(QString::fromUtf8(tip));
    Place(*button, left, top, 1095, 375);
    return button;
}

}  // namespace

FontOptions::FontOptions(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Font options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(VISUALFX::TwipsToPixelsX(6780), VISUALFX::TwipsToPixelsY(2940));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("FList"));
    Place(*list_, 120, 120, 1815, 1380);
    for (const FontOptionsLogic::RoleItem& item : FontOptionsLogic::RoleList())
        ListBoxFunc::AddItemWithData(*list_, QString::fromStdU16String(item.Text), item.Role);
    select_ = Button(this, "&Select...", "Select font", 2040, 120);
    reset_ = Button(this, "&Reset", "Reset to default font", 3240, 120);
    demo_ = new FontSampleBox(this);
    demo_->setObjectName(QStringLiteral("FontDemo"));
    Place(*demo_, 2040, 600, 4635, 915);
    description_ = new QLabel(this);
    description_->setObjectName(QStringLiteral("Description"));
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(*description_, 180, 1620, 6480, 735);
    close_ = Button(this, "&Close", nullptr, 3240, 2460);
    close_->setDefault(true);
    VISUALFX::SetDialogFont(*this);

    connect(list_, &QListWidget::currentRowChanged, this, [this] { ListClicked(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
    connect(select_, &QPushButton::clicked, this, [this] { Choose(); });
    connect(reset_, &QPushButton::clicked, this, [this] {
        FontSettings::ResetFont(role_);
        Refresh();
    });
    // Rejecting loses nothing: a chosen or reset font was stored at that moment.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // Comes after the connections and after the sample and description exist, because the row
    // change runs ListClicked, which fills both for the first role.
    list_->setCurrentRow(0);
}

void FontOptions::DisplayFont(FontSettings::FontRole role) {
    SelectRole(role);
    exec();
}

void FontOptions::SelectRole(FontSettings::FontRole role) {
    const int row = ListBoxFunc::FindItemData(*list_, role);
    // A role that is not in the list leaves the current row and role_ as they are.
    if (row >= 0) list_->setCurrentRow(row);
}

void FontOptions::ListClicked() {
    role_ = static_cast<FontSettings::FontRole>(ListBoxFunc::GetSelectedItemData(*list_));
    Refresh();
}

void FontOptions::Choose() {
    if (FontSettings::SelectFont(role_, ListBoxFunc::GetSelectedText(*list_), this)) Refresh();
}

void FontOptions::Refresh() {
    description_->setText(QString::fromStdU16String(FontOptionsLogic::RoleDescription(role_)));
    QFont font = demo_->font();
    FontSettings::Apply(role_, font, 0);
    demo_->Draw(font, QString::fromStdU16String(FontSettings::FontNameSize(role_)),
                QStringLiteral("abcdefgh123ABCDEFGH"));
}

}  // namespace codrovan
