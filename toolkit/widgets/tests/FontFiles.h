#pragma once
// The font files of the font tests: DejaVu and Liberation from fontconfig's folders, and raster
// faces of fonts-wine (MS Sans Serif, Courier, Small Fonts), which fontconfig does not list.
#include <QFontDatabase>
#include <QString>

namespace codrovan::testing_fonts {

// Loads the raster faces once; false when a file is missing (fonts-wine not installed).
inline bool LoadFontFiles() {
    static const bool loaded = [] {
        bool all = true;
        for (const char* file :
             {"/usr/share/wine/fonts/sserife.fon", "/usr/share/wine/fonts/coure.fon",
              "/usr/share/wine/fonts/smalle.fon", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
              "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"})
            all = QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0 && all;
        return all;
    }();
    return loaded;
}

}  // namespace codrovan::testing_fonts
