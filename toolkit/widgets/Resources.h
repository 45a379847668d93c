#pragma once
// Images the program draws itself instead of loading them from files, and the toolbar pictures
// compiled into it.
#include <QImage>
#include <QPixmap>
#include <array>
#include <cstdint>

namespace codrovan {

// Images 1 to 4 show the severities Info, Warning, Critical and Limitation (image n is
// Images[n - 1]); every image is Size × Size pixels.
struct ProblemImageList {
    int Size = 0;
    std::array<QPixmap, 4> Images;
};

namespace Resources {
// The severity icons for an icon size in pixels: 44 above 43, 30 from 30, 22 above 21, 15 above
// 14, 13 for 13 and 14, 10 below 13. One list per size lives as long as the program, so callers
// may tell lists apart by address.
const ProblemImageList& GetProblemImages(int size);

// The toolbar pictures, 16 x 16 pixels, drawn and converted by tools/draw-toolbar-pictures.py;
// each is a null image when the name or number has none.
// A main-window toolbar button's picture by the button's name ("hbOpen" ... "hbForward", the
// indexed buttons as "hbThings0" ... "hbThings3"): a 24-bit bitmap on the mask colour &HFFFF00.
QImage ToolbarBitmap(const QString& button);
// The report-format picture of the report options button, 200 to 209: an 8-bit palette bitmap on
// the mask colour.
QImage ReportFormatBitmap(int32_t number);
// An icon with its own transparency: the status bar's "StopButton" and "Up", the problem panel's
// "hbOptions", "hbProblemReport", "imgSelectFiles0" and "imgSelectFiles1", the graph window's
// "graphSave", "graphPrint", "graphCopy", "graphBrowse" and "graphCompress".
QImage ToolbarIcon(const QString& name);
}  // namespace Resources

}  // namespace codrovan
