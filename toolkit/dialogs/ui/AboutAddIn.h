#pragma once
// The about box that the program's larger features show from their About commands: the
// feature's name, a short description and its picture on white, an orange band down the left edge,
// and OK (Enter and Esc close it too). It has no title bar once shown.
#include <QDialog>
#include <QPixmap>
#include <QString>

class QLabel;
class QPushButton;

namespace codrovan {

class AboutAddIn : public QDialog {
    Q_OBJECT
  public:
    AboutAddIn(const QString& title, const QString& description, const QPixmap& picture, QWidget* owner);

    // Shows the box modally: centred over a visible owner, on the screen for a hidden one, at its
    // designed place without one.
    static void Display(const QString& title, const QString& description, const QPixmap& picture,
                        QWidget* owner);
    void PlaceFor(const QWidget* owner);

    QLabel* PictureLabel() const { return picture_; }
    QLabel* TitleLabel() const { return title_; }
    QLabel* DescriptionLabel() const { return description_; }
    QPushButton* OkButton() const { return ok_; }

    // The band's colour, RGB 255, 174, 94.
    static QColor BandColor() { return QColor(255, 174, 94); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QLabel* picture_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* description_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace codrovan
