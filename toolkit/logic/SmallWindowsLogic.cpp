/*
 * Builds the text and numbers that the small windows show, with no window code of its own.
 * TabMsgBoxText collects lines in one string and leaves it unchanged when Aligned produces the
 * column-aligned copy, so lines can still be added afterwards. The two find dialog functions are
 * pure arithmetic in twips: the height from FindBoxHeight is meant to be fed to FindButtonTop. The
 * legend and the companion list are constant tables handed out without copying.
 */
#include "toolkit/logic/SmallWindowsLogic.h"

#include <algorithm>

#include "vbruntime/Text.h"

namespace codrovan {

// The closing CR LF is what Aligned uses to tell lines apart, so a CR LF inside the text starts a
// new line there too.
void TabMsgBoxText::AddLine(std::u16string_view text) {
    text_ += text;
    text_ += u"\r\n";
}

// Aligned measures up to the first tab of a line, so a tab inside the first column would be taken
// for the column separator.
void TabMsgBoxText::AddTabLine(std::u16string_view first, std::u16string_view second) {
    text_ += first;
    text_ += u'\t';
    text_ += second;
    text_ += u"\r\n";
}

// Works in two passes: find the widest first column, then expand all tabs with one common width.
// With the lines "ab", tab, "c" and "a", tab, "d", the tabs stand at positions 3 and 2, so the
// width is 3 + 1 = 4 and both second columns start at offset 4.
std::u16string TabMsgBoxText::Aligned() const {
    size_t widest = 0;
    size_t lineStart = 0;
    // The comparison includes the end of the text, so a last line without CR LF is measured and an
    // empty text passes once without harm.
    while (lineStart <= text_.size()) {
        size_t end = text_.find(u"\r\n", lineStart);
        if (end == std::u16string::npos) end = text_.size();
        // The search may run past this line into a later one, hence the test against the line's
        // end below.
        const size_t tab = text_.find(u'\t', lineStart);
        if (tab != std::u16string::npos && tab < end) widest = std::max(widest, tab - lineStart + 1);
        // Skips the CR LF. After the last line this lies beyond the text's size, which ends the
        // loop.
        lineStart = end + 2;
    }
    if (widest == 0) return text_;
    return Text::ExpandTabs(text_, static_cast<int32_t>(widest + 1));
}

double FindBoxHeight(double fontPoints, double twipsPerPixelY, double boxTop, double boxHeight,
                     double checkTop) {
    // A point is 20 twips. For 12 points and 15 twips per pixel this gives 312 + 60 = 372.
    double h = 1.3 * fontPoints * 20 + 4 * twipsPerPixelY;
    // The room limit comes before the minimum, so with too little room the minimum of 330 wins.
    h = std::min(h, checkTop - boxTop - 90);
    h = std::max(h, 330.0);
    // A box that was enlarged earlier still gets 330 here, so it shrinks back when the font
    // becomes smaller.
    if (boxHeight <= 330 && h <= 330) return 0;
    return h;
}

// A box at 360 with height 372 puts a button of 330 at 402; a button taller than the box starts at
// the box's top.
double FindButtonTop(double boxTop, double boxHeight, double buttonHeight) {
    return std::max(boxTop + boxHeight - buttonHeight, boxTop);
}

// A row's position is not its icon index: the first row has icon 3, and the last rows leave
// numerical order. Look icons up by the Icon field.
const std::array<LegendItem, kLegendItemCount>& LegendItems() {
    // Static storage keeps the returned reference valid. The row count must match
    // kLegendItemCount: too many rows fail to compile, too few leave blank entries with icon 0.
    static constexpr std::array<LegendItem, kLegendItemCount> kItems{{
        {3, u"Form (.frm)"},
        {4, u"MDI Form"},
        {5, u"MDI Child Form"},
        {6, u"Form (.NET)"},
        {7, u"Module (.bas)"},
        {8, u"Module (.NET)"},
        {9, u"Control"},
        {10, u"Class (.cls)"},
        {11, u"Property Page"},
        {12, u"ActiveX Designer"},
        {13, u"Project"},
        {14, u"Project (VBA)"},
        {15, u"ActiveX DLL"},
        {16, u"ActiveX EXE"},
        {17, u"ActiveX Control"},
        {18, u"Project (.NET)"},
        {19, u"ActiveX Document"},
        {20, u"Library file"},
        {21, u"Control library"},
        {22, u"Resource file"},
        {23, u"Binary property file"},
        {24, u"Code file VB.NET"},
        {25, u"Auto-generated"},
        {26, u"XAML file"},
        {27, u"Private method"},
        {28, u"Public method"},
        {29, u"Public Property Set"},
        {30, u"Public Property Get"},
        {31, u"Private Property Set"},
        {32, u"Private Property Get"},
        {33, u"Operator"},
        {34, u"Event definition"},
        {35, u"Event handler"},
        {36, u"Private Declare"},
        {37, u"Public Declare"},
        {38, u"DLL procedure"},
        {39, u"DLL procedure (undeclared)"},
        {40, u"Interface"},
        {41, u"Structure"},
        {42, u"Class"},
        {43, u"Related file"},
        {95, u"Project group"},
        {96, u"Solution"},
        {58, u"Dead method"},
        {79, u"Dead method, exposed"},
        {97, u"File not found"},
    }};
    return kItems;
}

std::u16string_view CompanionFileList() {
    // Adjacent literals join with nothing between them, so commas and blanks at the breaks belong
    // to the data, and a record ends at its CR LF, not at the end of a source line. Descriptions
    // are unquoted and may contain commas, so they run to the end of the record.
    static constexpr std::u16string_view kList =
        u"DLL,\"libQt6Core.so.6\",\"6.4.2\",Qt run-time library.\r\n"
        u"DLL,\"libQt6Gui.so.6\",\"6.4.2\",Qt graphical user interface library.\r\n"
        u"DLL,\"libQt6Widgets.so.6\",\"6.4.2\",Qt widget library with the program's windows and controls.\r\n"
        u"DLL,\"libQt6PrintSupport.so.6\",\"6.4.2\",Qt printing library.\r\n"
        u"DLL,\"libQt6Network.so.6\",\"6.4.2\",Qt network library for the local connection to the viewer.\r\n"
        u"COM,\"libqxcb.so\",\"{org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3}\",\"6.4.2\","
        u"1,0,0,"
        u"Qt X11 platform plugin.\r\n"
        u"COM,\"libqgif.so\",\"{org.qt-project.Qt.QImageIOHandlerFactoryInterface}\",\"6.4.2\",1,0,0,"
        u"Qt image format plugin.\r\n"
        u"COM,\"TLBInf32.dll\",\"{8B217740-717D-11CE-AB5B-D41203C10000}\",\"1.1.81.69\",1,0,0,TypeLib "
        u"Information. "
        u"Optional file required for COM analysis.\r\n"
        u"DLL,\"imagehlp.dll\",\"\",Image Helper. Optional file required for DLL analysis. Included in "
        u"Win98/NT and "
        u"later. For Win95 get free file from Microsoft.\r\n"
        u"COM,\"WinGraphviz.DLL\",\"{052DB09C-95F7-43BD-B7F8-492373D1151E}\",\"1.0.2.17\",1,0,0,WinGraphviz "
        u"library. "
        u"Optional. Required by Enterprise Diagrams. Put in the same folder as dazavaz to install "
        u"automatically.\r\n"
        u"DLL,\"zoomlet.dll\",\"1.0.0.1\",Optional library. Enhances Enterprise Diagrams on Win95/98/ME. Put "
        u"in same "
        u"folder as dazavaz.\r\n"
        u"DLL,\"zip32vb6.dll\",\"1.1\",Zip library. Optional, required for Archive feature.\r\n"
        u"EXE,\"asmory.dll\",\"1.0.0.0\",Asmory library. Optional file required for .NET assembly "
        u"analysis.\r\n"
        u"File,\"asmory.reg\",Asmory registry entries. Optional file required for .NET assembly analysis.\r\n"
        u"EXE,\"Tallyscope.exe\",\"4.0\",Tallyscope Viewer. Optional file required to view Tallyscope (.mtx "
        u"files).\r\n"
        u"EXE,\"config.exe\",\"1.0\",Configuration helper for Windows Vista/7.\r\n"
        u"File,\"EntDiag1.vst\",Optional file. Required by Enterprise Diagrams for Visio export. Put in same "
        u"folder as dazavaz.\r\n"
        u"File,\"constant.txt\",Constants list. Required for code review rule Verify accuracy. Put in same "
        u"folder as dazavaz.\r\n";
    return kList;
}

}  // namespace codrovan
