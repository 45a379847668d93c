#pragma once
// The analyzer's about box: program name, version, a picture, a short description, the maker's
// logo, web address and e-mail address and the copyright notice. It has no title bar; a press
// near its left edge drags it.
#include <QDialog>
#include <QPoint>

class QLabel;
class QPushButton;

namespace codrovan {

class About : public QDialog {
    Q_OBJECT
  public:
    explicit About(QWidget* parent = nullptr);

    // Loads the box, centres it over the owner, shows it modally and unloads it.
    static void ShowModal(QWidget* owner);

    // Twips of the box's layout in pixels of the screen.
    static int Px(int twips);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool dragging_ = false;
    QPoint pressOffset_;
    QLabel* logo_ = nullptr;
};

}  // namespace codrovan
