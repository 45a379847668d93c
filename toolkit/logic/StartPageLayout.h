#pragma once
// Where the start page puts its title, description lines, buttons, logo and illustration for a
// size, without the window: all lengths in twips. Labels are numbered as the page has them: 0 the
// title (font factor 1.4), 1 to 5 the description lines (factor 1).
#include <array>
#include <cstdint>

#include "toolkit/logic/TwipRect.h"

namespace codrovan {

// What the layout asks of the labels, which only the window can measure.
class StartPageMeasurer {
  public:
    virtual ~StartPageMeasurer() = default;
    // Sets the label's font size and answers the size the label reports afterwards (a font may
    // not have every size).
    virtual double SetFontSize(int label, double points) = 0;
    // The label's height when wrapped at the width (the title: on one line, the width ignored).
    virtual double LabelHeight(int label, double width) = 0;
    // The caption's width on one line in the label's font.
    virtual double CaptionWidth(int label) = 0;
    // The height of one line of the label's font.
    virtual double LineHeight(int label) = 0;
};

struct StartPageInput {
    double Width = 0, Height = 0;  // the page's extent
    double TwipsPerPixelX = 15, TwipsPerPixelY = 15;
    double TutorialWidth = 975, TutorialHeight = 375;
    double TipsWidth = 975, TipsHeight = 375;
    double LogoWidth = 0, LogoHeight = 0;  // the logo's picture (0 once released)
    double IllustrationHeight = 3840;      // the square source picture
};

struct StartPageLayout {
    bool LaidOut = false;  // false: narrower than 300 pixels, the page keeps its previous layout
    double FontFactor = 0;
    std::array<TwipRect, 6> Labels{};  // Width of the title: 0 (auto-size)
    TwipRect Tutorial, Tips, Analyze, Logo, Illustration;
    bool LogoVisible = false;
    bool IllustrationVisible = false;
    // The illustration scaled to this many pixels square; 0 when the source picture is shown as it is.
    int32_t IllustrationPixels = 0;
};

// The description lines' font size for a page height: 0.9 * height / 833, from 7 to 10.
double StartPageFontFactor(double height);

StartPageLayout LayOutStartPage(const StartPageInput& input, StartPageMeasurer& labels);

}  // namespace codrovan
