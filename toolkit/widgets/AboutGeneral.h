#pragma once
// The about box of the metrics viewer and the Office exporter, thin over AboutGeneralLogic: the
// program's name shrunk to fit left of the maker's logo, its version and description, the
// copyright, the maker's web and e-mail addresses, and OK, on white with an orange band down the
// left edge. It has no title bar once shown.
#include <QDialog>
#include <QPixmap>

#include "toolkit/widgets/AboutGeneralLogic.h"

class QLabel;
class QPushButton;

namespace codrovan {

class AboutGeneral : public QDialog {
    Q_OBJECT
  public:
    // Loads the box for a screen of colourCount colours, with the logo the program hands it.
    AboutGeneral(const QPixmap& logo, double colourCount, QWidget* owner = nullptr);

    // Shows the program's texts in a modal box on the screen's colours.
    static void Display(const AboutGeneralRequest& request, const QPixmap& logo, QWidget* owner);
    // Sets the texts and the caption, as Display does before it shows the box.
    void SetTexts(const AboutGeneralRequest& request);

    const AboutGeneralLogic& Logic() const { return logic_; }
    QLabel* ProgName() const { return progName_; }
    QLabel* VersionString() const { return version_; }
    QLabel* Description() const { return description_; }
    QLabel* Copyright() const { return copyright_; }
    QLabel* Logo() const { return logo_; }
    QLabel* URL() const { return url_; }
    QLabel* Email() const { return email_; }
    QPushButton* OK() const { return ok_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void FitName();

    AboutGeneralLogic logic_;
    QLabel* progName_;
    QLabel* version_;
    QLabel* description_;
    QLabel* copyright_;
    QLabel* logo_;
    QLabel* url_;
    QLabel* email_;
    QPushButton* ok_;
};

}  // namespace codrovan
