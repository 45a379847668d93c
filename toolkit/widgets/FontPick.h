#pragma once
// The program's font dialog: the faces that suit a font role (only names the system keeps, fixed
// pitch when asked, no symbol or OEM faces, raster faces with a size in range), their scripts,
// their sizes and a sample. Display shows it modally; Prepare and Finish are its two halves
// around the modal loop, which tests drive without one.
#include <QDialog>
#include <QImage>
#include <QString>

#include "toolkit/logic/FontLogic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace codrovan {

class NumBox;

// A box that keeps its drawing: two centred lines, the first at (height - 2 x line height) / 2.
class FontSampleBox : public QWidget {
    Q_OBJECT
  public:
    explicit FontSampleBox(QWidget* parent = nullptr);
    void Draw(const QFont& font, const QString& first, const QString& second);
    const QFont& SampleFont() const { return font_; }
    const QString& FirstLine() const { return first_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

  private:
    QImage image_;
    QFont font_;
    QString first_, second_;
};

class FontPick : public QDialog {
    Q_OBJECT
  public:
    explicit FontPick(QWidget* parent = nullptr);

    // True when the user confirmed with a face selected; the font then has the face, the size of
    // the size box and the selected script; otherwise it is left as it was.
    static bool Display(FontChoice& selectionFont, float minSize, float maxSize, bool noOEMOrSymbol,
                        bool onlyFixed, bool noSizeSel, const QString& title, bool forPrinter,
                        QWidget* parent = nullptr);
    // Fills the lists and selects the font's face, script and size.
    void Prepare(const FontChoice& selectionFont, float minSize, float maxSize, bool noOEMOrSymbol,
                 bool onlyFixed, bool noSizeSel, const QString& title, bool forPrinter);
    // After the modal loop: writes the choice into the font when the dialog was confirmed.
    bool Finish(FontChoice& selectionFont) const;

    QListWidget& FontList() const { return *fontList_; }
    QCheckBox& FixedOnly() const { return *chkFixed_; }
    NumBox& SizeBox() const { return *size_; }
    QListWidget& SizeList() const { return *sizeList_; }
    QComboBox& Scripts() const { return *charSet_; }
    FontSampleBox& Sample() const { return *demo_; }
    QPushButton& OkButton() const { return *ok_; }
    QPushButton& CancelButton() const { return *cancel_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool FontPassesFilter(const QString& name) const;
    void FillFonts();
    void RefillFonts();
    void FontClicked();
    void FillScripts(const QString& name);
    void FillSizes(const QString& name, int32_t charSet);
    void SelectNearestSize(float size);
    void DrawSample();
    void SizeChanged();
    void SizeListClicked();
    void Confirm();

    QListWidget* fontList_;
    QCheckBox* chkFixed_;
    QLabel* sizeLabel_;
    NumBox* size_;
    QListWidget* sizeList_;
    QComboBox* charSet_;
    FontSampleBox* demo_;
    QPushButton* ok_;
    QPushButton* cancel_;

    bool result_ = false;
    FontPickLogic::SizeLimits limits_;
    bool onlyFixed_ = false;
    bool noOEMOrSymbol_ = false;
    bool noSizeSel_ = false;
    float initialSize_ = 0;
    bool forPrinter_ = false;
};

}  // namespace codrovan
