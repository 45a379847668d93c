#pragma once
// The one about box of the metrics viewer and the Office exporter without its window: the texts
// each program hands it, the OK button's colour for the screen's colour count, where the maker's
// logo goes, the point size the program name is shrunk to, the caption that goes once the box is
// shown, and the maker's web address that the logo and the address open.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace codrovan {

// What a program shows of itself in the box.
struct AboutGeneralRequest {
    std::u16string ProgramName;
    std::u16string VersionText;
    std::u16string Description;
    bool operator==(const AboutGeneralRequest&) const = default;
};

class AboutGeneralLogic {
  public:
    // The band down the left edge and the OK button on screens of more than 256 colours: RGB 255,
    // 174, 94 (a Windows colour value, blue in the high byte).
    static constexpr std::uint32_t kBandColour = 6205183;
    // The system's button face, which OK keeps on screens of 256 colours or fewer.
    static constexpr std::uint32_t kButtonFace = 0x8000000F;
    static constexpr double kBandWidthTwips = 600;
    static constexpr int kLargestNamePoints = 14;
    static constexpr int kSmallestNamePoints = 8;

    // The maker's web address as the box shows it (no scheme) and its e-mail address: build
    // settings of the program.
    static std::u16string_view WebAddress();
    static std::u16string_view EmailAddress();
    // The copyright text of the running programs' version information.
    static std::u16string_view Copyright();

    // Loading the box on a screen of that many colours.
    explicit AboutGeneralLogic(double colourCount);

    std::uint32_t OkColour() const { return okColour_; }
    // The logo's left edge so that its right edge lines up with OK's.
    static double LogoLeft(double okLeft, double okWidth, double logoWidth) {
        return okLeft + okWidth - logoWidth;
    }

    // The texts shown; the caption becomes the program name.
    void Display(const AboutGeneralRequest& request);
    const AboutGeneralRequest& Shown() const { return shown_; }
    const std::u16string& Caption() const { return caption_; }
    // Every resize, the first when the box is shown, takes the caption away: the box has no title.
    void Resized() { caption_.clear(); }

    // The largest size from 14 down to 8 points at which the name label's right edge (in the
    // measure's units) lies left of the logo's left edge; 8 when none does.
    static int FitNamePoints(const std::function<double(int points)>& nameRightEdge, double logoLeft);

    // A click on the logo or the address: "https://" and the address, opened by the desktop's
    // browser (a failure is told). True when started.
    static bool OpenWebAddress();

  private:
    std::uint32_t okColour_;
    AboutGeneralRequest shown_;
    std::u16string caption_;
};

}  // namespace codrovan
