#pragma once
// The screen report document: the report device behind the screen report window, plain text
// files and RTF files. It writes nothing while the report runs; it keeps the report as a list of
// lines, each with the formatting in force when it was added. When the report ends, the end
// action decides: show it in the report window, or save it as an RTF or a text file. The same
// document serves the window's commands later (saving, copying).
//
// The facade joins line parts, turns links into their text and collects cells into rows for
// this device, so it only ever receives whole lines, headings, rules and rows.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devices/formats/IStdOutDevice.h"
#include "vbruntime/CString.h"
#include "vbruntime/HugeString.h"

namespace codrovan {

class RTF;
class ReportCanvas;
class TextSurface;

// The formatting of one document line.
struct ReportLine {
    bool Bold = false;
    bool Italic = false;
    float FontSize = 0;  // whole points; 0: no explicit size (the size in force, or the base size)
    std::u16string FontName;
    int32_t Charset = 0;
    int32_t Color = 0;  // 0x00BBGGRR; the high bit set names a system colour by its index
    bool Rule = false;  // a horizontal rule, not text
    int32_t HeadingLevel = 0;
    bool KeepWithNext = false;
    int16_t PageNumber = 0;  // set while printing
    bool ScreenBold = false;
};

enum class XDisplayEndAction : int32_t {
    Show = 0,  // in the report window
    SaveRTF = 2,
    SaveText = 4,
};

class XDisplay final : public IStdOutDevice, public std::enable_shared_from_this<XDisplay> {
  public:
    // The system's window-text colour (index 8 with the high bit set), the default text colour.
    static constexpr int32_t kDefaultColor = static_cast<int32_t>(0x80000008u);
    static constexpr int32_t kTitleColor = 93 << 16 | 54 << 8 | 23;      // RGB (23, 54, 93)
    static constexpr int32_t kHeading2Color = 145 << 16 | 95 << 8 | 54;  // RGB (54, 95, 145)
    static constexpr int32_t kAccentColor = 189 << 16 | 129 << 8 | 79;   // RGB (79, 129, 189)
    // A text report never holds more lines than this: full blocks move out as text.
    static constexpr size_t kSpillBlock = 1024;

    XDisplay();
    ~XDisplay() override;
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // IStdOutDevice
    void Anchor(std::u16string_view AnchorName) override {}
    void EndDoc() override;
    void NewPage() override;
    void PrintLine(std::u16string_view Text = {}) override;
    void Bold(bool bBold) override;
    void Escaped(bool bEscaped) override {}
    void Italics(bool bItalics) override;
    void Heading(int32_t HeadingType, std::u16string_view Text) override;
    void Ruler() override;
    void FontSizeReset() override;
    void FontSize(int32_t NewSize) override;
    void Color(std::optional<int32_t> Color = std::nullopt) override;
    bool StartDoc(std::u16string_view ReportFilename, bool KillOld) override;
    void InitializeMargins(int32_t Top, int32_t Bottom, int32_t Left, int32_t Right) override;
    void InitializeFont(float DefaultFontSize, std::u16string_view FixedFontname, int32_t FixedFontCharset,
                        std::u16string_view ProportionalFontname, int32_t ProportionalFontCharset,
                        std::u16string_view CodeFontname, int32_t CodeCharset) override;
    void Style(int32_t Style) override;
    void PrintPart(std::u16string_view Text, std::u16string_view Title = {}) override {}
    void InternalLink(std::u16string_view LinkName, std::u16string_view LinkText,
                      std::u16string_view Target = {}, std::u16string_view AnchorTarget = {},
                      std::u16string_view LinkTitle = {}) override {}
    void ExternalLink(std::optional<std::u16string_view> URL = std::nullopt) override {}
    void StrikeOut(bool bStrikeOut) override {}
    void TableCellPrint(std::u16string_view Text, bool IsHeader) override {}
    void TableRowEnd() override {}
    void TopicStart(std::u16string_view TopicName, std::u16string_view TopicTitle,
                    std::u16string_view Keywords, int16_t Level) override {}
    void TableStart(bool GridLines) override;
    void TableEnd() override;
    void TablePrint(bool IsHeader, const ColumnText& ColumnText) override;
    void EndFile() override;
    void Title(std::u16string_view Title, std::u16string_view Dazavaz) override;
    void InsertPicture(int32_t Pict, std::u16string_view Textual,
                       std::u16string_view TextualDingbat = {}) override;

    // Called by the facade right after creating the device.
    void SetEndAction(XDisplayEndAction EA, std::u16string_view Filename);
    void SetTOCMinPages(uint8_t Minimum) { tocMinPages_ = Minimum; }
    // Shows the document in the report window (an InternalFault when the program has no report window);
    // a parked document is read back first.
    void DisplayDoc();
    // A document of at least kParkChars characters whose window closed leaves memory: its lines go
    // to a file of the program's private temporary folder, read back when it is shown again and
    // removed with the document. A program that keeps the last screen report for "Reopen previous
    // report" would otherwise hold hundreds of megabytes no window shows. False when it stays.
    static constexpr size_t kParkChars = size_t{1} << 20;
    bool Park();
    bool Parked() const { return !parkFile_.empty(); }
    // Copies the report to the clipboard; the steps go on past errors, and the description of the
    // error that stopped a step is returned for the caller to show (empty when copied).
    [[nodiscard]] std::u16string CopyClip();

    // The document: lines 1..LineCount() (after a text spill, the lines still held).
    int32_t LineCount() const { return static_cast<int32_t>(lines_.size()); }
    const std::u16string& LineText(int32_t n) const { return lines_[static_cast<size_t>(n - 1)].text; }
    const ReportLine& LineFormat(int32_t n) const { return lines_[static_cast<size_t>(n - 1)].format; }
    // The plain-text form of line n (possibly several physical lines, without the final CR LF).
    std::u16string PlainTextLine(int32_t n) const;
    // The plain text of every line, each followed by CR LF.
    CString GetPlainText() const;
    // The document as RTF text; with UseStyles a style sheet and style words for the headings
    // (files), without for the clipboard.
    std::u16string XMessageToRTF(bool UseStyles);
    // The RTF formatting words of line n, or of its style-sheet entry, against the font table of
    // the export under way (font 1 outside one).
    std::u16string GetFormatRTF(int32_t LineNr, const RTF& Rtf, bool UseStyles, bool ForStylesheet) const;

    const std::u16string& DocTitle() const { return title_; }
    const std::u16string& DocSubtitle() const { return subtitle_; }
    float BaseSize() const { return baseSize_; }
    uint8_t TOCMinPages() const { return tocMinPages_; }
    XDisplayEndAction EndAction() const { return endAction_; }
    // True after EndFile could not save the file of a save end action.
    bool SaveFailed() const { return saveFailed_; }
    // Lines moved out to the spill buffer so far (text files only).
    int64_t SpilledLines() const { return spilledLines_; }
    // ---- The report window and paper ----
    // Draws the lines from FirstLine down to the canvas bottom, text shifted left by B pixels per
    // horizontal scroll unit; the number of lines drawn.
    int32_t PaintGDI(ReportCanvas& Canvas, int32_t FirstLine, int32_t HScroll);
    // The lines one page-scroll moves on the canvas.
    int16_t VScrollLargeChange(ReportCanvas& Canvas);
    // Marks the bold lines that can be drawn bold on the surface without changing their widths.
    void ComputeScreenBold(TextSurface& Canvas);
    // The line formats the printing code writes (PageNumber).
    ReportLine& MutableLineFormat(int32_t n) { return lines_[static_cast<size_t>(n - 1)].format; }
    // The margins in twips: 0 top, 1 bottom, 2 left, 3 right.
    int32_t Margin(int index) const { return margins_[index]; }
    // The fonts: 0 fixed-width, 1 proportional.
    const std::u16string& FontName(int index) const { return fonts_[index].name; }
    int32_t FontCharset(int index) const { return fonts_[index].charset; }
    // Appends the table of contents of a print-out of Pages pages (when it is long enough and has
    // enough headings); RemoveTOC takes it away again after the job.
    void AppendTOC(int32_t Pages);
    void RemoveTOC();
    bool TOCAppended() const { return tocAppended_; }

    // Whether bold text keeps the widths of a font on a surface (null: no metrics, True).
    static bool BoldKeepsWidth(TextSurface* Surface, std::u16string_view FontName, float Size, bool Italic,
                               int32_t Charset);

  private:
    struct Line {
        std::u16string text;
        ReportLine format;
    };
    struct FontEntry {
        std::u16string name;
        int32_t charset = 0;
        bool boldKeepsWidth = true;
    };

    void ResetDocument(bool KillOld);
    // False when the document could not grow and the line was dropped.
    bool AddLine(std::u16string_view Text);
    void AddRule();
    void SetColor(std::optional<int32_t> Color);
    void SetSize(float Size);
    void SelectFont(int index);
    void SetHeadingStyle(int32_t Level);
    void SetBaseSize(float Size);
    void SetFonts(std::u16string_view FixedName, int32_t FixedCharset, std::u16string_view PropName,
                  int32_t PropCharset);
    void SpillLines();
    // Reads a parked document back; false (the file's error said to the user) when it cannot.
    bool Unpark();
    void RemoveParkFile();
    bool SaveText(std::u16string& error);
    // The export's font-table number of a font; 1 for an empty name or one not in the table.
    int32_t FindFont(std::u16string_view FontName, int32_t Charset) const;
    float LineFontSize(int32_t LineNr) const;
    void AppendRTFPageHeader(RTF& Rtf) const;
    // The plain text of a line whose predecessor (if any) is a level-1 heading or not.
    static std::u16string PlainText(const Line& line, bool afterTitle);

    std::vector<Line> lines_;
    // current format
    bool bold_ = false;
    bool italic_ = false;
    float size_ = 0;
    std::u16string fontName_;
    int32_t charset_ = 0;
    int32_t color_ = kDefaultColor;
    bool keepWithNext_ = false;

    float baseSize_ = 10;
    FontEntry fonts_[2];
    int currentFont_ = 0;
    std::u16string title_, subtitle_;
    XDisplayEndAction endAction_ = XDisplayEndAction::Show;
    std::u16string endFile_;
    int32_t tableRowNumber_ = 0;
    uint8_t tocMinPages_ = 20;
    int32_t margins_[4] = {0, 0, 0, 0};
    HugeString spill_;
    int64_t spilledLines_ = 0;
    bool spilledLastWasTitle_ = false;
    bool saveFailed_ = false;
    // The font table of the RTF export under way: entry 1 the fixed-width font, 2 the
    // proportional one, then the others in order of first use.
    std::vector<FontEntry> rtfFonts_;
    bool tocAppended_ = false;
    size_t linesBeforeTOC_ = 0;
    std::u16string parkFile_;
    size_t parkedLines_ = 0;
};

}  // namespace codrovan
