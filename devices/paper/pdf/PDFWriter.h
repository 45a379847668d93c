#pragma once
// The program's own writer of PDF 1.3 files: the document model (pages, page sizes, margins,
// document information), the file structure (objects, cross-reference table, trailer), the text
// strings of the document information, and the line-art state with straight lines.
//
// User coordinates have their origin at the top-left corner of the page with y growing downward,
// in the unit the writer was given; page sizes are kept in points.
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "devices/formats/FontData.h"
#include "devices/paper/pdf/PDFStreamWriter.h"

namespace codrovan {

class RTLizer;

class PDFWriter {
  public:
    PDFWriter();
    ~PDFWriter();
    PDFWriter(const PDFWriter&) = delete;
    PDFWriter& operator=(const PDFWriter&) = delete;

    // Document life cycle.
    bool Init(std::u16string_view filename);
    void BeginDoc();
    void NewPage();
    void EndPage(bool deleteIfEmpty);
    // Writes everything and closes the file; False when the file could not be written (the job
    // failed; the old file is kept).
    bool EndDoc();
    bool IsEmptyPage() const;

    // Document properties.
    void SetTitle(std::u16string_view v) { title_ = v; }
    void SetAuthor(std::u16string_view v) { author_ = v; }
    void SetSubject(std::u16string_view v) { subject_ = v; }
    void SetKeywords(std::u16string_view v) { keywords_ = v; }
    void SetCreator(std::u16string_view v) { creator_ = v; }
    void SetProducer(std::u16string_view v) { producer_ = v; }
    void SetViewerPreferences(int32_t pViewerPref);
    void SetWatermark(std::u16string_view sWatermark);
    // A numeric zoom keeps its integer part (rounded down); a text that is no number is refused.
    void SetZoomMode(double pZoomMode);
    void SetZoomMode(std::u16string_view pZoomMode);
    int32_t ZoomMode() const { return zoomMode_; }
    void SetLayoutMode(int32_t pLayoutMode);
    int32_t LayoutMode() const { return layoutMode_; }
    void SetUseThumbs(bool b) { useThumbs_ = b; }
    void SetUseOutlines(bool b) { useOutlines_ = b; }
    void SetView(bool b) { view_ = b; }
    void SetUnit(int32_t newUnit);
    double ScaleFactor() const { return scaleFactor_; }
    void SetPageWidth(double inPageWidth);
    void SetPageHeight(double inPageHeight);
    double PageWidth() const { return pageWidths_[pageSizeSlot_ - 1]; }
    double PageHeight() const { return pageHeights_[pageSizeSlot_ - 1]; }
    void SetLeftMargin(double v);
    void SetRightMargin(double v);
    void SetTopMargin(double v);
    void SetBottomMargin(double v);
    int32_t LeftMargin() const { return leftMargin_; }
    int32_t RightMargin() const { return rightMargin_; }
    int32_t TopMargin() const { return topMargin_; }
    int32_t BottomMargin() const { return bottomMargin_; }
    void SetMargins(int32_t& inLeft, int32_t& inTop, int32_t& inRight, int32_t& inBottom);
    double GetX() const { return currentX_; }
    double GetY() const { return currentY_; }
    int32_t PageNumber() const { return pageNumber_; }
    const std::u16string& Filename() const { return filename_; }
    void SetCompressed(bool) {}

    // Standard fonts. BuiltinFont: 0 Helvetica, 1 Courier, 2 Times, 3 Symbol, 4 ZapfDingbats;
    // style bits: 1 italic, 2 bold, 4 underline, 8 strike-out.
    void SetBuiltinFont(int32_t builtinFont, double fontSize, int32_t style);
    const std::u16string& FaceName() const { return faceName_; }
    const std::string& BaseFontName() const { return baseFontName_; }
    double FontSize() const { return fontSize_; }
    int32_t FontKind() const { return fontKind_; }
    int32_t FontStyle() const { return fontStyle_; }
    bool Bold() const { return bold_; }
    bool Italic() const { return italic_; }
    bool Underline() const { return underline_; }
    bool StrikeOut() const { return strikeOut_; }
    double TextHeightBase() const { return textHeightBase_; }
    const FontData* MeasureFont() const { return measureFont_.get(); }
    // A font by face name: the families the standard fonts cover become standard fonts, and so
    // does any face with the default character set (1); every other face is a TrueType font that
    // the file names without embedding it. CharSet is a Windows character-set code.
    void SetFontEx(std::u16string_view fontName, double fontSize, int32_t style, int32_t charSet);
    // Style from the object: 1 italic, 2 bold (weight 600 and more), 4 underline, 8 strike-out.
    void SetFontStd(const FontObject& stdFont);
    FontObject GetFont() const;
    // The resource of a BaseFont name and code block, copied for a new block from the last
    // resource of that name; 0 when no resource has that name.
    int32_t FindFontResource(std::string_view baseFont, int32_t block);
    // The 256-unit code block that shows a UTF-16 code unit: 0 for the WinAnsi repertoire.
    int32_t CodeBlock(char16_t c) const;
    // The characters measured on faces so far (each is measured once per writer).
    int64_t Measurements() const { return measurements_; }
    int32_t FontResourceCount() const { return static_cast<int32_t>(fontResources_.size()); }
    // The glyph name of a UTF-16 code unit: the shortest name of the glyph list, else "uni" and
    // four hexadecimal digits; empty for a surrogate.
    std::string GetGlyphName(char16_t code) const;
    bool HasGlyphName(char16_t code) const { return !hasGlyphName_.empty() && hasGlyphName_[code]; }

    // One width per UTF-16 code unit in thousandths of the em; the Parts index it by the code unit
    // taken as signed, here by the unsigned unit (the same entry).
    struct PDFWidthTable {
        std::string Name;
        uint16_t DefaultWidth = 600;
        std::vector<uint16_t> Widths;
    };
    // Element 0 unused, 1 to 14 the standard fonts in resource order.
    const std::vector<PDFWidthTable>& WidthTables() const { return widthTables_; }
    int32_t WidthTableCount() const { return static_cast<int32_t>(widthTables_.size()) - 1; }
    struct PDFFontResource {
        std::u16string FaceName;
        std::string BaseFont;
        bool Bold = false, Italic = false, IsStandard = false;
        int32_t Block = 0;
        int32_t WidthTable = 0;
        bool Used = false;
        std::array<bool, 256> UsedCodes{};
        std::string Descriptor;
        int64_t ObjectNumber = 0;
        int32_t StrikeoutSize = 0, StrikeoutPosition = 0, UnderscoreSize = 0, UnderscorePosition = 0;
    };
    // Resource n (1-based).
    const PDFFontResource& FontResource(int32_t n) const { return fontResources_[n - 1]; }

    // Text. Positions are user units; text runs in the current font, colour, rotation and scale.
    void TextOut(std::u16string_view text, double x, double y);
    void TextOutEx(std::u16string_view text, double x, double y);
    // Width in points; an empty name means the current font, a size of 0 the current size.
    double TextWidth(std::u16string_view text, std::string_view fontName = {}, double fontSize = 0);
    double TextHeight() const { return verticalScale_ * textHeightBase_ / 100; }
    // Degrees counter-clockwise, for the next text object only.
    void SetRotation(double pAngle) { textRotation_ = -pAngle; }
    void SetTextHorizontalScale(double scalePerc) {
        horizontalScale_ = std::nearbyint(scalePerc * 10000) / 10000;
    }
    double TextHorizontalScale() const { return horizontalScale_; }
    void SetTextVerticalScale(double scalePerc) {
        verticalScale_ = std::nearbyint(scalePerc * 10000) / 10000;
    }
    double TextVerticalScale() const { return verticalScale_; }
    void TextOutRotated(double x, double y, std::u16string_view text, int32_t degrees);
    // The codes of a Unicode character in the Symbol and ZapfDingbats encodings; 0 for none.
    static int32_t SymbolCode(char16_t c);
    static int32_t DingbatsCode(char16_t c);
    // The decoration line of a text run, in points: position a fraction of the font size above
    // the baseline, thickness in points.
    void DrawStrikeOut(std::u16string_view text, double x, double y, double position, double thickness);

    // Colours, line styles and lines. A colour is a number (red + 256 green + 65536 blue), a text
    // "#rrggbb" or a triple; a bad text raises type mismatch (13), a number out of range overflow
    // (6), and the stored colour stays.
    void SetTextColor(double gColor);
    void SetTextColor(std::u16string_view gColor);
    void SetTextColor(const std::array<int, 3>& gColor);
    void SetLineColor(double gColor);
    void SetLineColor(std::u16string_view gColor);
    void SetLineColor(const std::array<int, 3>& gColor);
    void SetDrawColor(double gColor);
    void SetDrawColor(std::u16string_view gColor);
    void SetDrawColor(const std::array<int, 3>& gColor);
    int32_t TextColor() const { return textColor_; }
    int32_t LineColor() const { return lineColor_; }
    int32_t DrawColor() const { return drawColor_; }
    const std::string& TextColorOperator() const { return textColorOp_; }
    const std::string& LineColorOperator() const { return lineColorOp_; }
    const std::string& DrawColorOperator() const { return drawColorOp_; }
    void SetDrawMode(int32_t pDrawMode) { drawMode_ = pDrawMode; }
    int32_t DrawMode() const { return drawMode_; }
    void SetLineStyle(int32_t pLineStyle);
    int32_t LineStyle() const { return lineStyle_; }
    const std::string& LineStyleOperator() const { return lineStyleOp_; }
    void SetLineWidth(double pLineWidth) { lineWidth_ = pLineWidth; }
    double LineWidth() const { return lineWidth_; }
    void SetLineCapStyle(int32_t cap);
    int32_t LineCapStyle() const { return lineCapStyle_; }
    void DrawLine(double x1, double y1, double x2, double y2);
    void DrawLineHor(double x, double y, double w) { DrawLine(x, y, x + w, y); }
    void DrawLineVer(double x, double y, double h) { DrawLine(x, y, x, y + h); }

    // Links, anchors, bookmarks and page labels. A link target starting with "#" names an anchor
    // (names compare without regard to case); any other target is a web address; an empty target
    // takes the link text. y of an anchor is already in page space (points from the bottom edge).
    void Link(double x, double y, std::u16string_view linkText, std::u16string_view target);
    void AddAnchor(std::u16string_view anchorName, double y);
    // y in user units from the top of the page; -1 takes the current position.
    void SetBookmark(std::u16string_view title, int32_t iLevel, double y = -1);
    // Style 1 "R", 2 "r", 3 "A", 4 "a", 5 none, any other decimal.
    void SetPageLabels(int32_t style, std::u16string_view prefix, int32_t firstNum = 1);
    int32_t BookmarkCount() const { return static_cast<int32_t>(bookmarks_.size()); }
    const std::string& PageLabelNums() const { return pageLabelNums_; }
    // Backslashes (also U+2216) and parentheses escaped for a literal string.
    static std::u16string EscapeText(std::u16string_view text);

    // Shapes, painted by the draw mode (0 stroke, 1 fill, 2 fill and stroke, other values leave
    // the path unpainted). Coordinates are flat lists x0, y0, x1, y1, ...; an odd count raises
    // subscript out of range (9). Figures wholly off the page are skipped.
    void DrawRectangle(double x, double y, double w, double h, std::u16string_view urlLink = {});
    // x, y is the top left corner of the box, rx its width and ry its height (0: a circle).
    void DrawEllipse(double x, double y, double rx, double ry = 0, std::u16string_view urlLink = {});
    void DrawPolygon(const std::vector<double>& coords);
    template <class... T>
    void DrawPolygon(double x0, T... rest) {
        DrawPolygon(std::vector<double>{x0, static_cast<double>(rest)...});
    }
    void DrawPolyline(const std::vector<double>& coords);
    template <class... T>
    void DrawPolyline(double x0, T... rest) {
        DrawPolyline(std::vector<double>{x0, static_cast<double>(rest)...});
    }
    void DrawLosange(double x, double y, double width, double height);
    // A start point, then groups of two control points and an end point; pairs left over after
    // the last group are joined by straight lines.
    void DrawBezier(const std::vector<double>& bezPoints);
    // Waves: 1 top, 2 bottom, 4 right, 8 left.
    void DrawWavyRectangle(double x, double y, double w, double h, int32_t waves, bool reverseWaves);
    // Style 0 rounded corners; 1 to 4 rounded left and right ends, 5 to 8 top and bottom ends.
    void DrawRoundedRectangle(double x, double y, double w, double h, double roundSize, int32_t style);
    // Filled figures drawn after this get a linear gradient from color1 to color2 along the angle
    // (0 left to right, 90 top to bottom), until the draw colour is set again.
    void SetGradient(int32_t color1, int32_t color2, int32_t degrees);
    bool GradientOn() const { return gradientOn_; }
    int32_t PatternCount() const { return patternCount_; }
    bool IsPathVisible(const std::vector<double>& coords, bool closed) const;

    // Images: prepared once (the result is the image number, 0 when the data is refused with a
    // warning), placed any number of times. A JPEG file image is stored unchanged; grey samples
    // and one-bit masks are rows from top to bottom, each padded to a whole byte.
    int32_t PrepareImage(std::string_view jpegData, bool interpolate = true);
    int32_t PrepareGrayscaleBitmap(std::string_view data, int32_t widthPx, int32_t heightPx, int32_t bpp,
                                   bool interpolate = true);
    int32_t PrepareMaskBitmap(std::string_view data, int32_t widthPx, int32_t heightPx,
                              bool interpolate = true);
    // (x, y) is the lower left corner; a size of 0 keeps the image's proportions, both 0 one pixel
    // per point. A number that names no image raises subscript out of range (9).
    void AddImageRef(int32_t imageNr, double x, double y, double w, double h,
                     std::u16string_view urlLink = {});
    struct PDFImage {
        int32_t Width = 0, Height = 0;
        std::string ColorSpace;
        int32_t BitsPerComponent = 0;
        std::string Filter;
        std::string Data;
        std::string DensityUnit;
        bool Interpolate = false, ImageMask = false;
    };
    // Checks JPEG data and fills the entry from its headers; False (after a warning) when refused.
    static bool ReadJPEGHeader(std::string_view data, PDFImage& image);
    int32_t ImageCount() const { return static_cast<int32_t>(images_.size()); }
    const PDFImage& Image(int32_t n) const { return images_[n - 1]; }
    static std::array<int32_t, 4> GetPolygonBounds(const std::vector<double>& coords);
    static std::string CurveOperator(double x1, double y1, double x2, double y2, double x3, double y3);

    // Used by the other writer operations (and their tests).
    void SelectLineColor();
    void SelectDrawColor();
    void SelectLineStyle();
    void SelectLineWidth();
    std::string LineStyleOperators(int32_t style) const;
    const std::string& DrawBuffer() const { return drawBuffer_; }

    // Formatting helpers of every object writer.
    static std::string FormatNumber(double value, int decimals);
    static std::string ResourceName(std::string_view prefix, int64_t n);
    static std::string PadOffset(std::string_view text);
    static std::string ColorComponentText(int component);
    static std::string ColorOperator(const std::array<int, 3>& rgb, int kind);
    static std::array<int, 3> ColorToRGB(double color);
    static std::array<int, 3> ParseHTMLColor(std::u16string_view text);
    static std::string PdfDate(int year, int month, int day, int hour, int minute, int second,
                               int utcOffsetMinutes);

    // Text strings and names.
    static std::string Unicode2PDFDocEncoding(std::u16string_view unicodeText, bool& failed);
    // The body of a text string: PDFDocEncoding with unbalanced parentheses escaped, or UTF-16 BE
    // with a byte-order mark when a character has no PDFDocEncoding byte.
    static std::string TextStringBody(std::u16string_view text);
    static void EscapeUnbalancedParens(std::string& bytes);
    static void EscapeStringBytes(std::string& bytes);
    static std::string EscapeContentString(std::string bytes);
    static std::string OctalEscape(uint8_t byte);
    static std::string EscapeName(std::u16string_view text);

    // Test access to the output stream (the injected write failure of the output file).
    PDFStreamWriter* OutputStream() { return fileStream_ ? fileStream_.get() : stream_.get(); }

  private:
    void LoadStandardMetrics();
    void ReadMetricsRecord(std::string_view bytes, size_t& position, PDFWidthTable& table);
    bool LoadGlyphNames();
    void ResourceMissing(int32_t number);
    void RegisterStandardFonts();
    void AddFontResource(std::u16string_view faceName, std::string_view baseFont, bool bold, bool italic,
                         bool isStandard, int32_t block);
    std::unique_ptr<FontData> MetricsFontData(int32_t resource) const;
    void SetLineMetrics(PDFFontResource& resource, const FontData& font);
    void SetCurrentFont(std::string_view baseFont, double fontSize, int32_t style, int32_t fontKind);
    int32_t FindFontByFace(std::u16string_view face, int32_t style) const;
    std::string TrueTypeBaseFont(std::u16string_view face, int32_t style) const;
    void AddTrueTypeResource(std::u16string_view faceName, std::string_view baseFont, bool bold, bool italic);
    int32_t CloneFontResource(int32_t source, int32_t block);
    std::string BuildFontDescriptor(int32_t resource, const FontData& f, std::string_view baseFont,
                                    bool withWidths);
    void MeasureWinAnsiWidths(int32_t resource, const FontData& f, int32_t average);
    void MeasureWidths(int32_t table, const FontData& f, int32_t from, int32_t to);
    int32_t WidthOf(int32_t table, char16_t code) const;
    std::string EncodingEntry(int32_t resource) const;
    void WriteFontObjects();
    void WriteTrueTypeFont(int32_t resource);
    void WriteFontDictionary(int32_t resource, std::string_view subtype, std::string_view encoding,
                             int64_t descriptorObject, std::string_view widths);
    static int32_t BlockBase(int32_t block) { return block * 256; }

    void TextOutBlocks(std::u16string_view text, double x, double y);
    void WriteTextRun(std::u16string_view text, double x, double y, int32_t block);
    void WriteTextMatrix(double x, double y);
    void SelectTextColor();
    void UnderlineRun(std::u16string_view text, double x, double y);
    void StrikeOutRun(std::u16string_view text, double x, double y);
    int64_t TextWidthUnits(std::u16string_view text, std::string_view name);
    std::string EncodeRun(std::u16string_view text, int32_t kind, int32_t block, int32_t resource);
    void DrawWatermark();
    void SetStyleFlags(int32_t style);
    std::unique_ptr<FontData> NewFontData(std::u16string_view faceName, int32_t style, double size,
                                          int32_t charSet) const;

    enum class ColorTarget { Text, Line, Draw };
    void SetColor(ColorTarget target, const std::array<int, 3>& rgb);
    void SetColorText(ColorTarget target, std::u16string_view text);
    void Message(const std::u16string& text, const std::u16string& title);

    void WriteHeader();
    void BeginPageContent();
    void EndPageContent();
    void RecordObjectOffset();
    void WriteObjectLines(std::string& text);
    void WritePagesObject();
    void WriteResources();
    void WritePageObject(int32_t page);
    void WriteInfo();
    void WriteOutlines();
    std::string AnnotationLine(int32_t page) const;
    void AddLinkRecord(double x, double y, double w, double h, std::u16string_view target);
    void AddAreaLink(std::u16string_view target, std::string_view kind, double x, double y);
    std::string PreparePaint(double x1, double y1, double x2, double y2);
    std::string GradientPatternText(int32_t color1, int32_t color2, double x1, double y1, double x2,
                                    double y2) const;
    void WritePatternObject();
    void WriteImageObject(int32_t n);
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void LinkUnderlineMetrics(double& position, double& thickness) const;
    // Page objects follow the Pages object, the pattern object when there is one, the Resources
    // object and the image objects, in page order.
    int64_t PageObjectNumber(int32_t page) const {
        return pagesObject_ + (patternCount_ > 0 ? 2 : 1) + ImageCount() + page;
    }
    void WriteCatalog();
    void WriteXrefAndTrailer();
    void ClearWrittenState();
    double PdfY(double y) const { return PageHeight() - y * scaleFactor_; }

    std::unique_ptr<PDFStreamWriter> stream_;
    std::unique_ptr<PDFStreamWriter> fileStream_;
    double scaleFactor_ = 72.0 / 2.54;
    int32_t pageSizeSlot_ = 1;
    double currentX_ = 0, currentY_ = 0;
    int32_t zoomMode_ = 0;
    int32_t layoutMode_ = 3;
    int32_t viewerPreferences_ = 0;
    bool hasViewerPreferences_ = false;
    bool hasWatermark_ = false;
    std::u16string watermark_;
    bool view_ = false, useThumbs_ = false, useOutlines_ = false;
    int32_t leftMargin_ = 0, topMargin_ = 0, rightMargin_ = 0, bottomMargin_ = 0;
    std::u16string filename_;
    int32_t pageNumber_ = 0;
    std::u16string title_, author_, creator_, keywords_, subject_, producer_;
    int64_t pagesObject_ = 0, resourcesObject_ = 0, catalogObject_ = 0, infoObject_ = 0;
    std::vector<double> pageWidths_, pageHeights_;
    int64_t objectCount_ = 0;
    std::vector<int64_t> objectOffsets_;
    std::vector<int64_t> pageObjects_;
    std::string objectBuffer_, drawBuffer_;
    int64_t pageStartLength_ = 0;
    bool lastPageDeleted_ = false;

    int32_t textColor_ = 0, lineColor_ = 0, drawColor_ = 0;
    std::string textColorOp_ = "0 g", lineColorOp_ = "0 G", drawColorOp_ = "0 g";
    double lineWidth_ = 0.567;
    int32_t lineStyle_ = 0;
    int32_t lineCapStyle_ = 1;
    std::string lineStyleOp_ = "[] 0 d 1 J";
    int32_t drawMode_ = 0;
    std::string lastStrokeOp_, lastFillOp_, lastStyleOp_;
    int64_t lastWidth_ = 0;

    struct LinkRecord {
        double Left = 0, Top = 0, Width = 0, Height = 0;
        std::u16string Target;
    };
    struct Anchor {
        int32_t PageIndex = 0;
        std::string YText;
    };
    struct Bookmark {
        std::u16string Title;
        int32_t Level = 0;
        double Y = 0;
        int32_t Page = 0;
        int32_t Parent = -1, First = -1, Last = -1, Next = -1, Prev = -1;
    };
    std::vector<std::vector<LinkRecord>> pageLinks_;      // by page - 1
    std::unordered_map<std::u16string, Anchor> anchors_;  // by lower-case name
    std::vector<Bookmark> bookmarks_;
    int64_t outlineRoot_ = 0;
    // The area the last shape drew, for a link over it.
    std::string linkAreaKind_;
    std::u16string linkAreaText_;
    int32_t linkAreaWidth_ = 0;
    int32_t gradientColor1_ = 0, gradientColor2_ = 0, gradientAngle_ = 0;
    bool gradientOn_ = false;
    int32_t patternCount_ = 0;
    std::string patternList_;
    int64_t patternObject_ = 0;
    std::vector<PDFImage> images_;
    bool linkOnImage_ = false;
    double lastImageWidth_ = 0, lastImageHeight_ = 0;
    std::string pageLabelNums_;

    int64_t measurements_ = 0;
    std::unique_ptr<RTLizer> reorderer_;  // made on first use
    double textRotation_ = 0;
    double horizontalScale_ = 100, verticalScale_ = 100;
    int32_t lastFontResource_ = 0;
    double lastFontSize_ = 0;

    std::vector<PDFWidthTable> widthTables_;
    std::vector<std::string> glyphNames_;
    std::vector<bool> hasGlyphName_;
    std::vector<PDFFontResource> fontResources_;
    std::u16string faceName_;
    std::string baseFontName_;
    double fontSize_ = 10;
    int32_t fontKind_ = 0, fontStyle_ = 0;
    bool bold_ = false, italic_ = false, underline_ = false, strikeOut_ = false;
    std::unique_ptr<FontData> measureFont_;
    double textHeightBase_ = 0;
};

}  // namespace codrovan
