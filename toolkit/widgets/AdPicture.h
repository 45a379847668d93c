#pragma once
// The start page the main window shows while no project is open: the program's title, what the
// program does, a large "&Analyze" button, "T&ips" and "&Tutorial", the maker's logo and an
// illustration, on a white panel framed by an orange gradient. It lays itself out anew at every
// resize (StartPageLayout) and raises AnalyzeClick and TutorialClick for its owner.
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <array>

#include "toolkit/logic/StartPageLayout.h"

class QPushButton;

namespace codrovan {

class AdPicture final : public QWidget {
    Q_OBJECT
  public:
    explicit AdPicture(QWidget* parent = nullptr);

    // The maker's web page (the logo) and the program's page on it (the illustration).
    static constexpr const char16_t* kMakerPage = u"https://www.zuzavezo.example/";
    static constexpr const char16_t* kProgramPage = u"https://www.zuzavezo.example/codrovan/";

    QWidget& FocusControl() { return *focusControl_; }
    QPushButton& AnalyzeButton() { return *analyze_; }
    QPushButton& TipsButton() { return *tips_; }
    QPushButton& TutorialButton() { return *tutorial_; }
    QLabel& Label(int index) { return *labels_[static_cast<size_t>(index)]; }
    QLabel& Logo() { return *logo_; }
    QLabel& Magnifier() { return *magnifier_; }
    // The layout of the last resize that laid the page out.
    const StartPageLayout& Layout() const { return layout_; }

  signals:
    void TutorialClick();
    void AnalyzeClick();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Measurer;
    void LayOut();
    void PaintBackground();

    QWidget* focusControl_ = nullptr;
    QPushButton* analyze_ = nullptr;
    QPushButton* tips_ = nullptr;
    QPushButton* tutorial_ = nullptr;
    std::array<QLabel*, 6> labels_{};
    QLabel* logo_ = nullptr;
    QLabel* magnifier_ = nullptr;
    QImage magnifierImage_;
    QImage background_;
    StartPageLayout layout_;
    bool resizing_ = false;
};

}  // namespace codrovan
