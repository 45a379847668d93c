/*
 * Computes the start page's rectangles from its size and from label measurements. Fonts are set
 * first, because the reported size gives the line unit that scales the rest. The labels are then
 * stacked downwards, the Analyze button follows them, and the illustration takes the room left
 * above the logo or the bottom margin.
 */
#include "toolkit/logic/StartPageLayout.h"

#include <algorithm>
#include <cmath>

namespace codrovan {

double StartPageFontFactor(double height) {
    // The limits take effect below about 6479 and above about 9256 twips; a height of 8330 gives
    // 9.
    return std::clamp(0.9 * height / 833, 7.0, 10.0);
}

StartPageLayout LayOutStartPage(const StartPageInput& in, StartPageMeasurer& labels) {
    StartPageLayout out;
    const double W = in.Width, H = in.Height;
    // Returns before any label is touched, so the fonts also stay as they were.
    if (300 * in.TwipsPerPixelX > W) return out;
    out.LaidOut = true;

    out.Tutorial = {W - 120 - in.TutorialWidth - in.TutorialHeight / 2, H - 120 - 1.5 * in.TutorialHeight,
                    in.TutorialWidth, in.TutorialHeight};
    // The distance from the page's bottom to the lower edge of the tutorial button, rounded.
    const double B = std::nearbyint(0.5 * in.TutorialHeight + 120);
    out.Tips = {out.Tutorial.Left - in.TipsWidth - in.TipsHeight / 2, out.Tutorial.Top, in.TipsWidth,
                in.TipsHeight};

    const double u = StartPageFontFactor(H);
    out.FontFactor = u;
    labels.SetFontSize(0, 1.4 * u);
    double lineSize = u;
    for (int i = 1; i <= 5; ++i) lineSize = labels.SetFontSize(i, u);

    const double G = lineSize * 20;  // points to twips
    const double s = lineSize / 10;
    double T = W - 840 - 20 * in.TwipsPerPixelX;
    T = std::min(T, 6800 * s);
    const double L = W / 2 - T / 2;
    const double D = std::min(T, W - L - 120);

    out.Labels[0] = {L, std::max(360.0, 0.05 * H), 0, labels.LabelHeight(0, 0)};
    for (int i = 1; i <= 5; ++i) {
        const TwipRect& previous = out.Labels[i - 1];
        out.Labels[i] = {L, previous.Top + previous.Height + G, D, 0};
        out.Labels[i].Height = labels.LabelHeight(i, D);
    }
    const double E = out.Labels[5].Bottom();
    const double K = std::max(labels.CaptionWidth(0), labels.CaptionWidth(1));

    out.Analyze.Width = std::max(2475 * s, in.TipsWidth);
    // Centred under the wider of the first two captions, not under the whole column.
    out.Analyze.Left = K / 2 + L - out.Analyze.Width / 2;
    out.Analyze.Top = E + G;
    out.Analyze.Height = std::max(3 * G, in.TipsHeight);

    out.Logo = {420, H - B - labels.LineHeight(1) - in.LogoHeight - 60, in.LogoWidth, in.LogoHeight};
    out.LogoVisible = out.Analyze.Bottom() <= out.Logo.Top;

    const double M = out.Analyze.Bottom() + 2 * G;
    const double R = std::nearbyint(out.Logo.Right() > L ? out.Logo.Top - M : H - B - M);
    double height = in.IllustrationHeight;
    out.IllustrationVisible = true;
    if (in.IllustrationHeight > R) {
        // Whole pixels only: 2000 twips of room at 15 per pixel give 133 pixels, so 1995 twips. At
        // 64 pixels or fewer the picture is hidden.
        const double P = std::trunc(R / in.TwipsPerPixelY);
        if (P > 64) {
            out.IllustrationPixels = static_cast<int32_t>(P);
            height = P * in.TwipsPerPixelY;
        } else {
            out.IllustrationVisible = false;
        }
    }
    out.Illustration.Height = height;
    out.Illustration.Width = height;
    out.Illustration.Left =
        std::nearbyint(out.Analyze.Left + out.Analyze.Width / 2 - height / 2 - 0.005 * height);
    out.Illustration.Top = M;
    return out;
}

}  // namespace codrovan
