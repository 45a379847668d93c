#pragma once
// The report device of comma-separated files, meant to be opened in a spreadsheet. Tables become
// rows of quoted cells separated by the locale's list separator; titles and headings become
// marked plain lines; formatting is dropped. Spreadsheets interpret what they read, so every text
// is prepared first (PrepareText): what would be taken for a formula, a date or a subtraction is
// altered slightly, and whole numbers lose their thousands separators. The file is built in
// memory and written anew at EndFile: UTF-8 with its byte-order mark, lines ended as the setting
// of readable text files says (SaveFileModule::ReadableTextUsesCrLf).
#include <string>
#include <string_view>

#include "devices/formats/IStdOutDevice.h"
#include "platform/LocaleNumbers.h"

namespace codrovan {

class CSV final : public IStdOutDevice {
  public:
    // Reads the locale's separators once.
    CSV();

    // The text as the device writes it, with the given separators.
    static std::u16string PrepareText(std::u16string_view Text, const LocaleNumbers::Separators& locale);

    // True when the last EndFile could not write the file (the user has been told).
    bool SaveFailed() const { return saveFailed_; }
    const std::u16string& Buffer() const { return buffer_; }

    void Anchor(std::u16string_view) override {}
    void EndDoc() override {}
    void NewPage() override;
    void PrintLine(std::u16string_view Text = {}) override;
    void Bold(bool) override {}
    void Escaped(bool) override {}
    void Italics(bool) override {}
    void Heading(int32_t HeadingType, std::u16string_view Text) override;
    void Ruler() override;
    void FontSizeReset() override {}
    void FontSize(int32_t) override {}
    void Color(std::optional<int32_t> = std::nullopt) override {}
    bool StartDoc(std::u16string_view ReportFilename, bool KillOld) override;
    void InitializeMargins(int32_t, int32_t, int32_t, int32_t) override {}
    void InitializeFont(float, std::u16string_view, int32_t, std::u16string_view, int32_t,
                        std::u16string_view, int32_t) override {}
    void Style(int32_t) override {}
    void PrintPart(std::u16string_view Text, std::u16string_view Title = {}) override;
    void InternalLink(std::u16string_view LinkName, std::u16string_view LinkText,
                      std::u16string_view Target = {}, std::u16string_view AnchorTarget = {},
                      std::u16string_view LinkTitle = {}) override;
    void ExternalLink(std::optional<std::u16string_view> = std::nullopt) override {}
    void StrikeOut(bool) override {}
    void TableCellPrint(std::u16string_view Text, bool IsHeader) override;
    void TableRowEnd() override;
    void TopicStart(std::u16string_view, std::u16string_view, std::u16string_view, int16_t) override {}
    void TableStart(bool) override {}
    void TableEnd() override {}
    void TablePrint(bool IsHeader, const ColumnText& ColumnText) override;
    void EndFile() override;
    void Title(std::u16string_view Title, std::u16string_view Dazavaz) override;
    void InsertPicture(int32_t Pict, std::u16string_view Textual,
                       std::u16string_view TextualDingbat = {}) override;

  private:
    void LineOutput(std::u16string_view text);
    void AppendCell(std::u16string_view text);
    // "*** " + the text without trailing blanks, in upper case, + " ***".
    void MarkedLine(std::u16string_view text);

    LocaleNumbers::Separators locale_;
    std::u16string reportFilename_;
    bool written_ = false;
    bool saveFailed_ = false;
    std::u16string buffer_;
};

}  // namespace codrovan
