#pragma once
// The page printer that writes a PDF file with the program's PDF writer. The writer works in
// points from the top-left corner of the page, as the page printer does, so positions pass
// through; only text moves from the top of its line to its baseline. The page is the user's
// printer's sheet (the locale's paper without a printer) and all of it is printable.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "devices/formats/FontData.h"
#include "devices/paper/IPrinter.h"

namespace codrovan {

class PDFWriter;

class PDFPrinter final : public IPrinter {
  public:
    PDFPrinter();
    ~PDFPrinter() override;
    PDFPrinter(const PDFPrinter&) = delete;
    PDFPrinter& operator=(const PDFPrinter&) = delete;

    // The file StartJob writes.
    void Initialize(std::u16string_view PDFFilename) { fileName_ = std::u16string(PDFFilename); }
    // The writer of the running job (null before StartJob), for callers that need more of it.
    PDFWriter* Writer() { return writer_.get(); }

    bool Monochrome() const override { return monochrome_; }
    void SetMonochrome(bool monochrome) override { monochrome_ = monochrome; }
    int32_t Orientation() const override { return orientation_; }
    void SetOrientation(int32_t orientation) override { orientation_ = orientation; }
    const FontObject& Font() const override { return font_; }
    void SetFont(const FontObject& font) override;
    int32_t TextColor() const override { return textColor_; }
    void SetTextColor(int32_t color) override;

    void AddBookmark(std::u16string_view Title, uint8_t Level, double Y) override;
    double Ascent() override;
    void DrawLine(double X1, double Y1, double X2, double Y2, double Width, int32_t DrawStyle,
                  int32_t Color) override;
    void EndJob() override;
    void PrintLink(double X, double Y, std::u16string_view Text, std::u16string_view Link) override;
    bool NewPage() override;
    void AddAnchor(std::u16string_view AnchorName, double Y) override;
    bool EndPage() override;
    int32_t PrepareImage(int32_t ResourceID) override;
    void Title(std::u16string_view Title, std::u16string_view Subject) override;
    void AddImageRef(int32_t ImageNr, double X, double Y, double W, double H,
                     std::u16string_view URLLink) override;
    int32_t PageNr() override;
    double PrintAreaWidth() override;
    double PrintAreaHeight() override;
    void PrintText(std::u16string_view Text, double X, double Y) override;
    bool StartJob(std::u16string_view Title, std::u16string_view Subject) override;
    double TextWidth(std::u16string_view Text) override;
    double TextHeight(std::u16string_view Text) override;

  private:
    double Baseline(double y) const;

    int32_t orientation_ = 0;
    bool monochrome_ = false;
    FontObject font_;
    int32_t textColor_ = 0;
    std::unique_ptr<PDFWriter> writer_;
    bool firstPagePending_ = false;
    // EndPage came and no NewPage after it.
    bool pageEnded_ = false;
    std::u16string fileName_;
    // Measures the current font for its ascent; false when it does not know the font.
    FontData measure_;
    bool measured_ = false;
};

}  // namespace codrovan
