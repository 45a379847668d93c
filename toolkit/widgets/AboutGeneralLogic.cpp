/*
 * Holds the about box's state and decisions apart from any window: the owner passes the texts in
 * with Display, reads the caption back, and supplies the measure by which the name is fitted.
 */
#include "toolkit/widgets/AboutGeneralLogic.h"

#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ShellAPI.h"

#ifndef CODROVAN_MAKER_WEB_ADDRESS
#define CODROVAN_MAKER_WEB_ADDRESS "www.codrovan.example"
#endif
#ifndef CODROVAN_MAKER_EMAIL_ADDRESS
#define CODROVAN_MAKER_EMAIL_ADDRESS "support@codrovan.example"
#endif

namespace codrovan {

std::u16string_view AboutGeneralLogic::WebAddress() {
    // The u prefix of the first literal carries over to the macro joined to it, so a build setting
    // must be a plain quoted string.
    return u"" CODROVAN_MAKER_WEB_ADDRESS;
}

std::u16string_view AboutGeneralLogic::EmailAddress() {
    return u"" CODROVAN_MAKER_EMAIL_ADDRESS;
}

std::u16string_view AboutGeneralLogic::Copyright() {
    return ProgramInfo::kCopyright;
}

AboutGeneralLogic::AboutGeneralLogic(double colourCount)
    : okColour_(colourCount <= 256 ? kButtonFace : kBandColour) {}

void AboutGeneralLogic::Display(const AboutGeneralRequest& request) {
    shown_ = request;
    caption_ = request.ProgramName;
}

int AboutGeneralLogic::FitNamePoints(const std::function<double(int points)>& nameRightEdge,
                                     double logoLeft) {
    // Size 8 is returned without being measured. With right edges of 310, 290 and 265 at 14, 13
    // and 12 points and the logo at 270, the answer is 12.
    for (int points = kLargestNamePoints; points > kSmallestNamePoints; --points)
        if (nameRightEdge(points) < logoLeft) return points;
    // Too long even at the smallest size: it stays at 8 points and may run under the logo.
    return kSmallestNamePoints;
}

bool AboutGeneralLogic::OpenWebAddress() {
    return ShellAPI::ShellExecuteFile(u"https://" + std::u16string(WebAddress()), true, u"open");
}

}  // namespace codrovan
