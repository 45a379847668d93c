#pragma once
// The about box of an add-in feature: its picture, title and description, and OK. Shown modally,
// centred over its owner when the owner is visible.
#include <QDialog>
#include <QPixmap>
#include <QString>

class QLabel;

namespace codrovan {

class AboutAddIn : public QDialog {
    Q_OBJECT
  public:
    AboutAddIn(const QString& title, const QString& description, const QPixmap& picture, QWidget* owner);

    static void Display(const QString& title, const QString& description, const QPixmap& picture,
                        QWidget* owner);

    QLabel* PictureLabel() const { return picture_; }
    QLabel* TitleLabel() const { return title_; }
    QLabel* DescriptionLabel() const { return description_; }

  private:
    QLabel* picture_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* description_ = nullptr;
};

}  // namespace codrovan
