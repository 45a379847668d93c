#pragma once
// The one output device every report is written to. The report facade (StdOutModule) owns the
// current device, creates it when an output file starts and drives it; reports never talk to a
// device directly. Devices: XDisplay (screen, text and RTF files), CHTML (HTML file, site page,
// MHT part), CSV, PaperDevice (printer, PDF).
//
// Order of calls a device may rely on: StartDoc; InitializeMargins and InitializeFont right after a
// successful StartDoc; content in any order (tables always between TableStart and TableEnd); at
// the end of a file two empty PrintLine calls, the end text and EndFile; EndDoc once at the end of
// the report. Only StartDoc reports failure (False, or an error); a device ignores what it has no
// use for.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

// Where reports go. 0 is accepted wherever a device is set and means Display.
enum class ReportDevice : int32_t {
    Printer = 1,
    File = 2,  // the file type says which
    Display = 5,
};

// The kind of report file of the file device. 3 is not assigned.
enum class ReportFileType : int32_t {
    Text = 0,
    PDF = 1,
    RTF = 2,
    HTML = 4,
    HTMLSite = 5,
    CSV = 6,
    MHT = 7,
};

// The cells of one table row, first column first.
using ColumnText = std::vector<std::u16string>;

class IStdOutDevice {
  public:
    virtual ~IStdOutDevice() = default;

    // Marks the current position as a link target.
    virtual void Anchor(std::u16string_view AnchorName) = 0;
    // The document is complete (after the last EndFile).
    virtual void EndDoc() = 0;
    virtual void NewPage() = 0;
    // A whole line; an empty text prints an empty line or ends a line begun with PrintPart.
    virtual void PrintLine(std::u16string_view Text = {}) = 0;
    virtual void Bold(bool bBold) = 0;
    // False lets the following text pass without the device's escaping (markup on HTML devices).
    virtual void Escaped(bool bEscaped) = 0;
    virtual void Italics(bool bItalics) = 0;
    // HeadingType 1 (the title's level, largest) to 4; body text follows.
    virtual void Heading(int32_t HeadingType, std::u16string_view Text) = 0;
    virtual void Ruler() = 0;
    virtual void FontSizeReset() = 0;
    // Size code: 0 smaller than normal, 1 normal, 2 a level-4 heading's size, 3 larger.
    virtual void FontSize(int32_t NewSize) = 0;
    // An RGB value 0x00BBGGRR; none restores the default text colour.
    virtual void Color(std::optional<int32_t> Color = std::nullopt) = 0;
    // True when the output is ready. KillOld True moves an existing file out of the way first.
    virtual bool StartDoc(std::u16string_view ReportFilename, bool KillOld) = 0;
    // Page margins in twips.
    virtual void InitializeMargins(int32_t Top, int32_t Bottom, int32_t Left, int32_t Right) = 0;
    // The three report fonts; DefaultFontSize (points) is the base of the size codes.
    virtual void InitializeFont(float DefaultFontSize, std::u16string_view FixedFontname,
                                int32_t FixedFontCharset, std::u16string_view ProportionalFontname,
                                int32_t ProportionalFontCharset, std::u16string_view CodeFontname,
                                int32_t CodeCharset) = 0;
    // Paragraph style: 0 normal proportional text, 2 code, 3 fixed-width text.
    virtual void Style(int32_t Style) = 0;
    // A piece of the current line; Title is a tooltip where the device can show one.
    virtual void PrintPart(std::u16string_view Text, std::u16string_view Title = {}) = 0;
    // LinkText as a link to LinkName (a topic page, or in single-file output the anchor); AnchorTarget
    // is an anchor inside the target (replacing LinkName in single-file output), Target a browser
    // frame, LinkTitle a tooltip. (A pop-up flag exists in callers' vocabulary; every device ignores
    // it, so it is not passed.)
    virtual void InternalLink(std::u16string_view LinkName, std::u16string_view LinkText,
                              std::u16string_view Target = {}, std::u16string_view AnchorTarget = {},
                              std::u16string_view LinkTitle = {}) = 0;
    // With a URL starts a link (the next PrintPart is its text); without one ends it.
    virtual void ExternalLink(std::optional<std::u16string_view> URL = std::nullopt) = 0;
    virtual void StrikeOut(bool bStrikeOut) = 0;
    // One cell of the current row; only devices that take cells receive it.
    virtual void TableCellPrint(std::u16string_view Text, bool IsHeader) = 0;
    virtual void TableRowEnd() = 0;
    // A documentation topic: its title enters the outline at Level (none when negative).
    virtual void TopicStart(std::u16string_view TopicName, std::u16string_view TopicTitle,
                            std::u16string_view Keywords, int16_t Level) = 0;
    virtual void TableStart(bool GridLines) = 0;
    virtual void TableEnd() = 0;
    // A whole row.
    virtual void TablePrint(bool IsHeader, const ColumnText& ColumnText) = 0;
    // The current output file is complete (the end text is printed).
    virtual void EndFile() = 0;
    // The report title and subtitle (normally the project).
    virtual void Title(std::u16string_view Title, std::u16string_view Dazavaz) = 0;
    // Continuation lines of the current paragraph return to the current position; only the paper
    // device wraps paragraphs.
    virtual void SetWrapPoint() {}
    // A picture of the program's resources that the device draws itself (the paper device, on the
    // printer and in PDF files), with its size in pixels; a page of HTML registers its pictures as
    // files of its own, and the other devices show the text alternative.
    virtual void PrepareDevicePicture(int32_t ResourceID, int16_t PixelsX, int16_t PixelsY) {}
    // A prepared picture; Textual is its text alternative, TextualDingbat a one-character symbol.
    virtual void InsertPicture(int32_t Pict, std::u16string_view Textual,
                               std::u16string_view TextualDingbat = {}) = 0;
};

}  // namespace codrovan
