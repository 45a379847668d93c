#pragma once
// The report device that writes HTML: one self-contained HTML file (Filetype 0), one page of an
// HTML site (1) or one HTML part of an MHT archive (2, no file of its own: the facade copies the
// finished document into the archive with Save). The document is built in memory, the head in a
// CString and the body in a HugeString (which spills to a temporary file when a report grows
// large), and written when the file ends. A report sent to an existing HTML file is inserted
// before that file's closing tags, in the file's own encoding, instead of replacing it.
//
// Tag names are upper case and empty elements self-closing (<BR/>). The style sheet comes from
// the HTML settings the facade hands over; the column alignment of each table is added as
// generated style rules.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "devices/formats/IStdOutDevice.h"
#include "devices/formats/StyleSheetSettings.h"
#include "vbruntime/CString.h"
#include "vbruntime/HugeString.h"

namespace codrovan {

class CHTML final : public IStdOutDevice {
  public:
    // The logo of level-1 headings on site pages and archive parts (a GIF picture, 48 by 48).
    static constexpr int32_t kLogoPicture = 107;

    CHTML();
    ~CHTML() override;
    CHTML(const CHTML&) = delete;
    CHTML& operator=(const CHTML&) = delete;

    // 0 single HTML file, 1 page of an HTML site, 2 part of an MHT archive; set before StartDoc.
    int32_t Filetype = 0;

    // 0 not decided yet, 1 ANSI (appending to a file without byte-order mark), 2 UTF-8.
    int32_t Encoding() const { return encoding_; }
    // The page or part file name (set by SetStyleSheet and TopicStart).
    const std::u16string& GetURL() const { return url_; }
    // The characters of the page's body so far.
    int64_t BodyLength() const { return body_.Length(); }
    // A <LINK> line of site navigation in the head: Relationship 0 prev, 1 next, 2 index, 3 up,
    // 4 first, 5 last.
    void HTML_Link(int32_t Relationship, std::u16string_view URL, std::u16string_view Title);
    // Writes the document into an open file from its position: UTF-8 with its byte-order mark,
    // or ANSI (as text lines with SaveAnsiAsText) for a file that had no mark. The head only for
    // a new document. Throws VBError when the file cannot be written.
    void Save(int FileNr, bool SaveAnsiAsText = false);
    // Registers a picture for InsertPicture (site pages and archive parts only); a number already
    // registered keeps its first values. FullFilename and AlreadyOnDisk are for the facade.
    void PreparePicture(int32_t PictName, std::u16string_view RelativeFilename,
                        std::u16string_view FullFilename, bool AlreadyOnDisk, int16_t PixelsX,
                        int16_t PixelsY);

    void SetStyleSheet(const StyleSheetSettings& Settings, std::u16string_view URL);
    // The style-sheet text to store beside the document: the settings' text (built-in or host),
    // the embedded file's text, or nothing for a link.
    static std::u16string GetStyleSheetText(const StyleSheetSettings& Settings);
    // Writes Folder + "report.css" (Folder ends with a separator); false when it cannot.
    static bool WriteStyleSheet(std::u16string_view Folder, const StyleSheetSettings& Settings);

    void Anchor(std::u16string_view AnchorName) override;
    void EndDoc() override;
    void NewPage() override;
    void PrintLine(std::u16string_view Text = {}) override;
    void Bold(bool bBold) override;
    void Escaped(bool bEscaped) override { escape_ = bEscaped; }
    void Italics(bool bItalics) override;
    // Levels 1 to 4; others raise error 16531.
    void Heading(int32_t HeadingType, std::u16string_view Text) override;
    void Ruler() override;
    void FontSizeReset() override;
    // Codes 0 to 3; others raise error 5.
    void FontSize(int32_t NewSize) override;
    void Color(std::optional<int32_t> Color = std::nullopt) override;
    bool StartDoc(std::u16string_view ReportFilename, bool KillOld) override;
    void InitializeMargins(int32_t, int32_t, int32_t, int32_t) override {}
    void InitializeFont(float, std::u16string_view, int32_t, std::u16string_view, int32_t,
                        std::u16string_view, int32_t) override {}
    void Style(int32_t Style) override;
    void PrintPart(std::u16string_view Text, std::u16string_view Title = {}) override;
    void InternalLink(std::u16string_view LinkName, std::u16string_view LinkText,
                      std::u16string_view Target = {}, std::u16string_view AnchorTarget = {},
                      std::u16string_view LinkTitle = {}) override;
    void ExternalLink(std::optional<std::u16string_view> URL = std::nullopt) override;
    void StrikeOut(bool bStrikeOut) override;
    void TableCellPrint(std::u16string_view Text, bool IsHeader) override;
    void TableRowEnd() override;
    void TopicStart(std::u16string_view TopicName, std::u16string_view TopicTitle,
                    std::u16string_view Keywords, int16_t Level) override;
    void TableStart(bool GridLines) override;
    void TableEnd() override;
    void TablePrint(bool IsHeader, const ColumnText& ColumnText) override;
    void EndFile() override;
    void Title(std::u16string_view Title, std::u16string_view Dazavaz) override;
    // Raises error 5 for a picture that was not registered (site pages and archive parts).
    void InsertPicture(int32_t Pict, std::u16string_view Textual,
                       std::u16string_view TextualDingbat = {}) override;

  private:
    struct Picture {
        std::u16string file;
        int16_t width = 0, height = 0;
    };
    enum TextState : int32_t { Normal = 0, Code = 2, Preformatted = 4, Plain = 5 };

    bool IsPreformatted() const { return state_ == Code || state_ == Preformatted; }
    bool Monochrome() const { return css_.CSSType == 0 && css_.Style == 0; }
    // The colour of the facade's remembered formatting, when one is set (not black).
    std::optional<int32_t> ColorSet() const;
    std::u16string ColorSpan(int32_t color) const;
    // Report text as it goes into the body: escaped, blanks kept, line-break chances after "_".
    std::u16string TextOutput(std::u16string_view text) const;
    // Everything that enters the body passes here: appending to an ANSI file writes characters
    // the code page lacks as numeric references.
    void Body(std::u16string_view text);
    void BodyLine(std::u16string_view text = {});
    void CloseState();
    void OpenState();
    void NewDocument();
    bool StartAppending(const std::string& native);
    void ColumnGroup();
    void CellFormatStart();
    void CellFormatEnd();
    void Cell(std::u16string_view content, bool isHeader);
    void AnchorLink(std::u16string_view name, std::u16string_view linkText, std::u16string_view linkTitle);
    void PageLink(std::u16string_view address, std::u16string_view linkText, std::u16string_view target,
                  std::u16string_view linkTitle);
    void LinkText(std::u16string_view linkText);
    void CloseFile();

    bool escape_ = true;
    bool append_ = false;
    int32_t encoding_ = 0;
    int32_t state_ = Normal;
    StyleSheetSettings css_;
    std::u16string url_;
    std::u16string reportFilename_;
    int fd_ = -1;
    CString head_;
    CString tableRules_;
    HugeString body_;
    std::map<int32_t, Picture> pictures_;
    int32_t cellCount_ = 0;
    bool inTable_ = false;
    int32_t tableNumber_ = 0;
    bool gridLines_ = false;
};

}  // namespace codrovan
