#pragma once
// The report output the dependency window and the reference listings write to: a report is
// started on the current report device, filled with a title, headings, lines and tables, and
// ended. Until the report devices of the output layer exist, the current device is a text
// recorder that keeps each finished report as plain text (lines joined with CR LF).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

// One report device. Every call that has no meaning for a device is ignored by it.
class ReportDevice {
  public:
    virtual ~ReportDevice() = default;
    virtual void StartReport(int32_t style, bool continued) = 0;
    virtual void EndReport(bool endAll) = 0;
    virtual void Title(std::u16string_view title, std::u16string_view subtitle) = 0;
    virtual void MainHeading(std::u16string_view text) = 0;
    virtual void SubHeading(std::u16string_view text) = 0;
    // A text of lines (separated by CR LF); an empty text prints an empty line.
    virtual void PrintLine(std::u16string_view text) = 0;
    // A piece of the current line; without a text the line ends.
    virtual void PrintPart(std::optional<std::u16string_view> text) = 0;
    virtual void Style(int32_t paragraphStyle) {}
    virtual void Color(std::optional<uint32_t> color) {}
    virtual void SetWrapPoint() {}
    virtual void TableStart(const std::vector<int32_t>& columnWidths) = 0;
    // 0 left, 1 right, 2 centred, per column.
    virtual void SetColumnAlignment(const std::vector<int32_t>& alignments) {}
    virtual void TablePrint(bool header, const std::vector<std::u16string>& cells) = 0;
    virtual void TableEnd() = 0;
};

// Records reports as plain text: the title, headings and lines each on a line of their own,
// table rows as their cells joined with a tab.
class TextReportDevice final : public ReportDevice {
  public:
    void StartReport(int32_t style, bool continued) override;
    void EndReport(bool endAll) override;
    void Title(std::u16string_view title, std::u16string_view subtitle) override;
    void MainHeading(std::u16string_view text) override;
    void SubHeading(std::u16string_view text) override;
    void PrintLine(std::u16string_view text) override;
    void PrintPart(std::optional<std::u16string_view> text) override;
    void TableStart(const std::vector<int32_t>& columnWidths) override {}
    void TablePrint(bool header, const std::vector<std::u16string>& cells) override;
    void TableEnd() override {}

    // The lines of the report being written.
    const std::vector<std::u16string>& Lines() const { return lines_; }
    // The finished reports, oldest first, each its lines joined with CR LF.
    const std::vector<std::u16string>& Reports() const { return reports_; }
    bool Open() const { return open_; }

  private:
    void Add(std::u16string_view text);

    std::vector<std::u16string> lines_;
    std::vector<std::u16string> reports_;
    std::u16string part_;
    bool open_ = false;
};

namespace StdOutModule {

// The current report device (a TextReportDevice until another is set).
ReportDevice& Device();
// Makes the device current; null returns to the built-in text recorder. Returns the previous one.
ReportDevice* SetDevice(ReportDevice* device);

void StartReport(int32_t style, bool continued);
void EndReport(bool endAll);
void Title(std::u16string_view title, std::u16string_view subtitle = {});
void MainHeading(std::u16string_view text);
void SubHeading(std::u16string_view text);
void PrintLine(std::u16string_view text);
void PrintPart(std::optional<std::u16string_view> text = std::nullopt);
void Style(int32_t paragraphStyle);
void Color(std::optional<uint32_t> color = std::nullopt);
void SetWrapPoint();
void TableStart(const std::vector<int32_t>& columnWidths);
void SetColumnAlignment(const std::vector<int32_t>& alignments);
void TablePrint(bool header, const std::vector<std::u16string>& cells);
void TableEnd();

}  // namespace StdOutModule

// Makes a device current while it lives.
class ScopedReportDevice {
  public:
    explicit ScopedReportDevice(ReportDevice& device) : previous_(StdOutModule::SetDevice(&device)) {}
    ~ScopedReportDevice() { StdOutModule::SetDevice(previous_); }
    ScopedReportDevice(const ScopedReportDevice&) = delete;
    ScopedReportDevice& operator=(const ScopedReportDevice&) = delete;

  private:
    ReportDevice* previous_;
};

}  // namespace codrovan
