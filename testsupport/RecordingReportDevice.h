/*
 * Stands in for an output device and writes each call down as the operation's name with its
 * arguments in parentheses, joined by bars. All overrides end in one of the two private Add
 * overloads, which append to a list the test owns. The device keeps no document of its own; beyond
 * the list it holds only two settings, one for the result of StartDoc and one for recording table
 * columns.
 */
#pragma once
// Test double of the report layer: a report device that records every call it receives as one
// line of text ("PrintLine(a)", "TablePrint(0|x|y)"). Reports written through the real facade to
// it give golden texts; with columns recorded, "TableStart(0|29L,7R,42L)" also keeps the widths
// and alignments (L, R, C) the facade holds for the table.
#include <memory>
#include <string>
#include <vector>

#include "devices/formats/IStdOutDevice.h"
#include "devices/formats/StdOutModule.h"
#include "platform/Utf.h"

namespace codrovan {

class RecordingDevice final : public IStdOutDevice {
  public:
    // The list is held by reference, so it must outlive the device.
    explicit RecordingDevice(std::vector<std::string>& calls, bool startSucceeds = true,
                             bool withColumns = false)
        : calls_(calls), startSucceeds_(startSucceeds), withColumns_(withColumns) {}

    // A creator for StdOutModule::SetDeviceCreator that records into `calls`.
    static StdOutModule::DeviceCreator Creator(std::vector<std::string>& calls, bool startSucceeds = true,
                                               bool withColumns = false) {
        // The list is captured by reference and the two flags by value. Each call of the creator
        // makes a new device, and all of them append to the same list, so calls to successive
        // devices stay in one sequence.
        return [&calls, startSucceeds, withColumns] {
            return std::make_shared<RecordingDevice>(calls, startSucceeds, withColumns);
        };
    }

    void Anchor(std::u16string_view AnchorName) override { Add("Anchor", AnchorName); }
    void EndDoc() override { Add("EndDoc"); }
    void NewPage() override { Add("NewPage"); }
    void PrintLine(std::u16string_view Text) override { Add("PrintLine", Text); }
    void Bold(bool b) override { Add("Bold", b ? u"1" : u"0"); }
    void Escaped(bool b) override { Add("Escaped", b ? u"1" : u"0"); }
    void Italics(bool b) override { Add("Italics", b ? u"1" : u"0"); }
    void Heading(int32_t HeadingType, std::u16string_view Text) override {
        Add("Heading", Number(HeadingType) + u"|" + std::u16string(Text));
    }
    void Ruler() override { Add("Ruler"); }
    void FontSizeReset() override { Add("FontSizeReset"); }
    void FontSize(int32_t NewSize) override { Add("FontSize", Number(NewSize)); }
    void Color(std::optional<int32_t> Color) override {
        // A call without a colour is recorded as "Color", which keeps it apart from "Color(0)".
        if (Color)
            Add("Color", Number(*Color));
        else
            Add("Color");
    }
    bool StartDoc(std::u16string_view ReportFilename, bool KillOld) override {
        // The call is recorded before the result is returned, so a start that is made to fail
        // still shows in the list.
        Add("StartDoc", std::u16string(ReportFilename) + (KillOld ? u"|1" : u"|0"));
        return startSucceeds_;
    }
    void InitializeMargins(int32_t Top, int32_t Bottom, int32_t Left, int32_t Right) override {
        Add("InitializeMargins",
            Number(Top) + u"|" + Number(Bottom) + u"|" + Number(Left) + u"|" + Number(Right));
    }
    void InitializeFont(float Size, std::u16string_view Fixed, int32_t FixedCharset, std::u16string_view Prop,
                        int32_t PropCharset, std::u16string_view Code, int32_t CodeCharset) override {
        // The cast drops the fraction of the size: 9.75 is recorded as 9.
        Add("InitializeFont", Number(static_cast<int32_t>(Size)) + u"|" + std::u16string(Fixed) + u"|" +
                                  Number(FixedCharset) + u"|" + std::u16string(Prop) + u"|" +
                                  Number(PropCharset) + u"|" + std::u16string(Code) + u"|" +
                                  Number(CodeCharset));
    }
    void Style(int32_t Style) override { Add("Style", Number(Style)); }
    void PrintPart(std::u16string_view Text, std::u16string_view Title) override {
        // The title and its bar appear only when there is a title, so a plain piece reads
        // "PrintPart(a)" and a titled one "PrintPart(a|t)".
        Add("PrintPart", std::u16string(Text) + (Title.empty() ? u"" : u"|" + std::u16string(Title)));
    }
    // Target and LinkTitle are not recorded, so a golden text does not show a change in them.
    void InternalLink(std::u16string_view LinkName, std::u16string_view LinkText, std::u16string_view Target,
                      std::u16string_view AnchorTarget, std::u16string_view LinkTitle) override {
        // A link to an anchor of the same page names the anchor.
        Add("InternalLink",
            std::u16string(LinkName.empty() ? AnchorTarget : LinkName) + u"|" + std::u16string(LinkText));
    }
    void ExternalLink(std::optional<std::u16string_view> URL) override {
        if (URL)
            Add("ExternalLink", *URL);
        else
            Add("ExternalLink");
    }
    void StrikeOut(bool b) override { Add("StrikeOut", b ? u"1" : u"0"); }
    void TableCellPrint(std::u16string_view Text, bool IsHeader) override {
        Add("TableCellPrint", std::u16string(Text) + (IsHeader ? u"|1" : u"|0"));
    }
    void TableRowEnd() override { Add("TableRowEnd"); }
    // Only the name and title are recorded; Keywords and Level leave no trace in the text.
    void TopicStart(std::u16string_view TopicName, std::u16string_view TopicTitle,
                    std::u16string_view Keywords, int16_t Level) override {
        Add("TopicStart", std::u16string(TopicName) + u"|" + std::u16string(TopicTitle));
    }
    void TableStart(bool GridLines) override {
        std::u16string text = GridLines ? u"1" : u"0";
        if (withColumns_) {
            // Columns are numbered from 1. The widths and alignments are read from StdOutModule at
            // the moment of this call, so the text shows what it holds when the table starts. With
            // grid lines and two columns of widths 10 and 5 and alignments 2 and 1, the text is
            // "1|10C,5R"; with no columns it is just "1".
            for (int32_t c = 1; c <= StdOutModule::TableColumnCount(); ++c) {
                const int32_t alignment = StdOutModule::TableColumnAlignment(c);
                text += (c == 1 ? u"|" : u",") + Number(StdOutModule::TableColumnWidth(c)) +
                        (alignment == 1   ? u"R"
                         : alignment == 2 ? u"C"
                                          : u"L");
            }
        }
        Add("TableStart", text);
    }
    void TableEnd() override { Add("TableEnd"); }
    void TablePrint(bool IsHeader, const ColumnText& cells) override {
        std::u16string row = IsHeader ? u"1" : u"0";
        // Every cell brings its own bar, so empty cells keep their place: a body row with an empty
        // cell and "b" gives "0||b".
        for (const auto& cell : cells) row += u"|" + cell;
        Add("TablePrint", row);
    }
    void EndFile() override { Add("EndFile"); }
    void Title(std::u16string_view Title, std::u16string_view Dazavaz) override {
        Add("Title", std::u16string(Title) + u"|" + std::u16string(Dazavaz));
    }
    // The unnamed last argument is not recorded.
    void InsertPicture(int32_t Pict, std::u16string_view Textual, std::u16string_view) override {
        Add("InsertPicture", Number(Pict) + u"|" + std::u16string(Textual));
    }

  private:
    // The standard library has no to_string for UTF-16, so the digits are made as UTF-8 and
    // converted.
    static std::u16string Number(int32_t value) { return FromUtf8(std::to_string(value)); }
    // An operation without arguments is recorded without parentheses, while an empty argument
    // still gets them: "EndDoc" against "PrintLine()".
    void Add(const char* operation) { calls_.push_back(operation); }
    void Add(const char* operation, std::u16string_view argument) {
        calls_.push_back(std::string(operation) + "(" + ToUtf8(argument) + ")");
    }

    std::vector<std::string>& calls_;
    bool startSucceeds_;
    bool withColumns_;
};

}  // namespace codrovan
