#pragma once
// The look of HTML and MHT reports: a style sheet built from one of three templates with the
// user's fonts and size, or a style sheet file of the user's own, embedded or linked. One record
// per read of the settings (HTMLCSS::LoadSettings).
#include <cstdint>
#include <string>

namespace codrovan {

struct StyleSheetSettings {
    // Font lists in style-sheet syntax, for body text and tables, and for preformatted text and code.
    std::u16string FontNormal = u"Verdana,Arial,sans-serif";
    std::u16string FontFixed = u"'Courier New',monospace";
    // Base size in points.
    int16_t FontSize = 9;
    // Template: 0 Monochrome, 1 Normal, 2 Colorful.
    int32_t Style = 1;
    // 0 built-in (the template), 1 embed EmbedFilename, 2 link LinkFilename, 3 text from the report
    // host (never stored).
    int32_t CSSType = 0;
    // A style-sheet file whose text is copied into each report.
    std::u16string EmbedFilename;
    // The HREF of the reports' style-sheet link: a relative path, a URL or a "file://" address.
    std::u16string LinkFilename;
    // The style-sheet text: the filled template, or the host's text when CSSType is 3.
    std::u16string CSSText;
};

}  // namespace codrovan
