/*
 * Turns picture data compiled into the program into a pixmap and passes it, with the title and
 * description constants, to the toolkit's about box. ShowAbout takes its image from AddInPicture,
 * which can also be called alone for the bare picture. No state is kept between calls, so each
 * call builds the pixmap again.
 */
#include "passes/naming/ui/NamewardenAbout.h"

#include "passes/naming/Namewarden.h"
#include "toolkit/dialogs/ui/AboutAddIn.h"

namespace codrovan::Namewarden {
namespace {

// The length goes along with the pointer, so the view needs no terminating null. Without it,
// fromUtf16 would read on until it met a zero character.
QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The "NW" picture: a name tag with the letters NW, 32 by 32 pixels, drawn here as XPM data.
const char* const kNWPicture[] = {"32 32 5 1",
                                  "  c None",
                                  ". c #1F3F7F",
                                  "+ c #FFFFFF",
                                  "@ c #3F7FBF",
                                  "# c #FFD700",
                                  "                                ",
                                  "                                ",
                                  "   ##########################   ",
                                  "  #@@@@@@@@@@@@@@@@@@@@@@@@@@#  ",
                                  "  #@@@@@@@@@@@@@@@@@@@@@@@@@@#  ",
                                  "  #@@@@@@@@@@@@@@@@@@@@@@@@@@#  ",
                                  "  #@@++++++++++++++++++++++@@#  ",
                                  "  #@@++++++++++++++++++++++@@#  ",
                                  "  #@@+..+++..+..++++++++..+@@#  ",
                                  "  #@@+...++..+..++++++++..+@@#  ",
                                  "  #@@+...++..+..++++++++..+@@#  ",
                                  "  #@@+....+..+..++++++++..+@@#  ",
                                  "  #@@+..+..+.+..+++..+++..+@@#  ",
                                  "  #@@+..+..+.+..+++..+++..+@@#  ",
                                  "  #@@+..++....+..+....+..++@@#  ",
                                  "  #@@+..+++...+..+....+..++@@#  ",
                                  "  #@@+..+++...++...++...+++@@#  ",
                                  "  #@@+..++++..++...++...+++@@#  ",
                                  "  #@@+..++++..+++.++++.++++@@#  ",
                                  "  #@@++++++++++++++++++++++@@#  ",
                                  "  #@@++++++++++++++++++++++@@#  ",
                                  "  #@@+++..................+@@#  ",
                                  "  #@@++++++++++++++++++++++@@#  ",
                                  "  #@@+++.............++++++@@#  ",
                                  "  #@@++++++++++++++++++++++@@#  ",
                                  "  #@@@@@@@@@@@@@@@@@@@@@@@@@@#  ",
                                  "  #@@@@@@@@@@@@@@@@@@@@@@@@@@#  ",
                                  "   ##########################   ",
                                  "                                ",
                                  "                                ",
                                  "                                ",
                                  "                                "};

}  // namespace

// QPixmap parses the strings at run time. The header "32 32 5 1" announces width, height, five
// colours and one character per pixel, so five colour lines and then 32 rows of 32 characters must
// follow it. A change of size or palette has to change the header too. A QPixmap needs a running
// QGuiApplication, so this must not initialise a static object before one exists.
QPixmap AddInPicture() {
    return QPixmap(kNWPicture);
}

void ShowAbout(QWidget* ownerForm) {
    AboutAddIn::Display(ToQString(kAboutTitle), ToQString(kAboutDescription), AddInPicture(), ownerForm);
}

}  // namespace codrovan::Namewarden
