#pragma once
// The report device of printed and PDF reports: it lays the report out in pages on a page
// printer (a PDF file when it is given a file name, the system printer otherwise). Margins, the
// running header with "Page N", headings, word wrap with a grey continuation mark, squeezed runs
// of blanks, page breaks, tables with grids, pictures, links, the outline and, on paper, a table
// of contents at the end. The printers only place text, lines and pictures.
//
// Lengths are points from the top-left corner of the printable area, y downwards.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/formats/IStdOutDevice.h"
#include "devices/paper/IPrinter.h"

namespace codrovan {

struct PaperFontStyle {
    std::u16string Name;
    int16_t Size = 0;
    bool Bold = false;
    bool Italic = false;
    bool StrikeOut = false;
    int32_t Color = 0;
    int32_t Charset = 0;
};

struct PaperPicture {
    int16_t PixelsX = 0;
    int16_t PixelsY = 0;
    int32_t ResourceID = 0;
    int32_t ImageRef = 0;
};

struct TocEntry {
    std::u16string Text;
    int32_t Page = 0;
};

class PaperDevice final : public IStdOutDevice {
  public:
    // The settings value naming the address the first page's logo links to.
    static constexpr std::u16string_view kLogoLinkSection = u"Reports";
    static constexpr std::u16string_view kLogoLinkKey = u"LogoLink";

    PaperDevice();
    ~PaperDevice() override;
    PaperDevice(const PaperDevice&) = delete;
    PaperDevice& operator=(const PaperDevice&) = delete;

    // Continuation lines of the current paragraph return to the current x (when enough of the
    // line is left to the right of it).
    void SetWrapPoint() override;
    // Printed pages from which a document on paper ends with a table of contents; 0 never.
    void SetTOCMinPages(uint8_t Minimum) { tocMinPages_ = Minimum; }
    // Registers a picture resource of that size in pixels; the printer's image number.
    int32_t PreparePicture(int32_t ResourceID, int16_t PixelsX, int16_t PixelsY);
    // The report facade's preparation of a picture (StdOutModule::PreparePicture).
    void PrepareDevicePicture(int32_t ResourceID, int16_t PixelsX, int16_t PixelsY) override {
        PreparePicture(ResourceID, PixelsX, PixelsY);
    }

    // What tests read back.
    IPrinter* Printer() { return printer_.get(); }
    double X() const { return x_; }
    double Y() const { return y_; }
    double WrapX() const { return wrapX_; }
    int32_t LineCount() const { return lineCount_; }
    float CharUnit() const { return charUnit_; }
    double MarkerWidth() const { return markerWidth_; }
    const std::vector<int32_t>& GridX() const { return gridX_; }
    const std::vector<TocEntry>& TocEntries() const { return toc_; }
    // Widths measured while looking for the point where a line is cut.
    int64_t CutMeasurements() const { return cutMeasurements_; }

    void Anchor(std::u16string_view AnchorName) override;
    void EndDoc() override;
    void NewPage() override;
    void PrintLine(std::u16string_view Text = {}) override;
    void Bold(bool bBold) override { current_.Bold = bBold; }
    void Escaped(bool) override {}
    void Italics(bool bItalics) override { current_.Italic = bItalics; }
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
    void PrintPart(std::u16string_view Text, std::u16string_view Title = {}) override;
    void InternalLink(std::u16string_view LinkName, std::u16string_view LinkText,
                      std::u16string_view Target = {}, std::u16string_view AnchorTarget = {},
                      std::u16string_view LinkTitle = {}) override;
    void ExternalLink(std::optional<std::u16string_view> URL = std::nullopt) override;
    void StrikeOut(bool bStrikeOut) override { current_.StrikeOut = bStrikeOut; }
    void TableCellPrint(std::u16string_view Text, bool IsHeader) override;
    void TableRowEnd() override;
    void TopicStart(std::u16string_view TopicName, std::u16string_view TopicTitle,
                    std::u16string_view Keywords, int16_t Level) override;
    void TableStart(bool GridLines) override;
    void TableEnd() override;
    void TablePrint(bool IsHeader, const ColumnText& ColumnText) override;
    void EndFile() override {}
    void Title(std::u16string_view Title, std::u16string_view Dazavaz) override;
    void InsertPicture(int32_t Pict, std::u16string_view Textual,
                       std::u16string_view TextualDingbat = {}) override;

  private:
    enum SizeSlot { Small = 0, Normal = 1, Normal2 = 2, Large = 3, Larger = 4, Largest = 5 };

    void SetFontSizes(float size);
    void ApplyFont(bool force);
    void SelectMarkerFont();
    std::u16string_view Mark() const;
    void SetHeadingStyle(int32_t level);
    void HeaderCellStyle(bool on);
    bool CheckPageBreak(bool inTable, bool keepWithNext);
    void StartNewPage();
    void PrintLines(std::u16string_view text);
    void PrintWrapped(std::u16string_view text);
    bool PrintSegment(std::u16string& text, double maxWidth, double& x, double& y, int32_t alignment,
                      bool firstSegment, bool marker);
    // The smallest prefix length whose width exceeds maxWidth (the whole text is wider).
    size_t FirstOverflow(std::u16string_view text, double maxWidth);
    void PrintContinuationMark(double y);
    void SetWrapPointAt(double position);
    void PlaceLogo();
    double TextHeightOfX();
    double LineHeight();
    double UsableWidth() const { return areaWidth_ - leftMargin_ - rightMargin_; }
    double RightLimit() const { return areaWidth_ - rightMargin_ - markerWidth_; }
    double PageBottom() const { return areaHeight_ - bottomMargin_; }
    double TextWidth(std::u16string_view text) { return printer_->TextWidth(text); }

    void DrawGrid(bool bottomOnly);
    double RowLineHeight();
    void NextRowLine();
    bool PrintCellLine(std::u16string& text, int32_t column);
    void AddBookmarkEntry(std::u16string_view text, int32_t level, bool atTop);
    void PrintTableOfContents();

    PaperFontStyle current_;
    PaperFontStyle applied_;
    std::u16string proportionalFontName_, codeFontName_, fixedFontName_;
    int32_t proportionalCharset_ = 0, codeCharset_ = 0, fixedCharset_ = 0;
    int16_t fontSizes_[6] = {};
    std::unique_ptr<IPrinter> printer_;
    // The system printer, which has no Symbol font and alone prints a table of contents.
    bool onPaper_ = false;
    double x_ = 0, y_ = 0, wrapX_ = 0;
    double areaWidth_ = 0, areaHeight_ = 0;
    int32_t lineCount_ = 0;
    std::vector<int32_t> gridX_;    // 1-based: [1] .. [n + 1]
    std::vector<int32_t> columnX_;  // 1-based: [1] .. [n]
    float charUnit_ = 0;
    double rowTop_ = 0;
    bool gridLines_ = false;
    int32_t rowCount_ = 0;
    // Cells printed in the current row, as the report layer counts them.
    int32_t cellCount_ = 0;
    double topMargin_ = 0, bottomMargin_ = 0, leftMargin_ = 0, rightMargin_ = 0;
    std::u16string headerText_;
    bool noTopicsYet_ = true;
    std::vector<PaperPicture> pictures_;
    std::u16string linkURL_;
    std::vector<TocEntry> toc_;
    uint8_t tocMinPages_ = 0;
    double markerWidth_ = 0;
    int64_t cutMeasurements_ = 0;
};

}  // namespace codrovan
