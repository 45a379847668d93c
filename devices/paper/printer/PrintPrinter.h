#pragma once
// The page printer on the system printer: the pages are painted with the toolkit on the QPrinter
// of the printer context the print dialog gives. Points become device pixels by the context's
// resolution and whole pixels where a pixel is needed; measurements go back to points. Links,
// anchors, bookmarks and the title mean nothing on paper and are dropped.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "devices/paper/IPrinter.h"
#include "devices/paper/IPrinterSupport.h"
#include "platform/VBError.h"

class QPaintDevice;
class QPrinter;

namespace codrovan {

class PrinterContext;

class PrintPrinter : public IPrinter {
  public:
    PrintPrinter();
    // Closes the job as EndJob does.
    ~PrintPrinter() override;
    PrintPrinter(const PrintPrinter&) = delete;
    PrintPrinter& operator=(const PrintPrinter&) = delete;

    // Ends the job because printing failed: the user hears of the error ("Error #" ... " printing
    // report:"), and the document is aborted instead of printed.
    void CloseJob(const std::optional<VBError>& pending);

    bool Monochrome() const override { return monochrome_; }
    void SetMonochrome(bool monochrome) override { monochrome_ = monochrome; }
    int32_t Orientation() const override { return orientation_; }
    void SetOrientation(int32_t orientation) override { orientation_ = orientation; }
    const FontObject& Font() const override { return font_; }
    void SetFont(const FontObject& font) override;
    int32_t TextColor() const override { return textColor_; }
    void SetTextColor(int32_t color) override;

    void AddBookmark(std::u16string_view, uint8_t, double) override {}
    double Ascent() override;
    void DrawLine(double X1, double Y1, double X2, double Y2, double Width, int32_t DrawStyle,
                  int32_t Color) override;
    void EndJob() override;
    void PrintLink(double X, double Y, std::u16string_view Text, std::u16string_view Link) override;
    bool NewPage() override;
    void AddAnchor(std::u16string_view, double) override {}
    bool EndPage() override;
    int32_t PrepareImage(int32_t ResourceID) override;
    void Title(std::u16string_view, std::u16string_view) override {}
    void AddImageRef(int32_t ImageNr, double X, double Y, double W, double H,
                     std::u16string_view URLLink) override;
    int32_t PageNr() override { return pageNumber_; }
    double PrintAreaWidth() override;
    double PrintAreaHeight() override;
    void PrintText(std::u16string_view Text, double X, double Y) override;
    bool StartJob(std::u16string_view Title, std::u16string_view Subject) override;
    double TextWidth(std::u16string_view Text) override;
    double TextHeight(std::u16string_view Text) override;

    // The face the toolkit is asked for: the Liberation faces stand in for Arial, Courier New and
    // Times New Roman.
    static QString FaceName(std::u16string_view name);

  protected:
    // Where the pages are painted: the printer itself; a test paints on a recording device.
    virtual QPaintDevice* Surface(QPrinter& printer);

  private:
    bool OpenDeviceContext();
    bool StartPage();
    void MakeFont();
    double ToPixelsX(double points) const;
    double ToPixelsY(double points) const;
    double ToPointsX(double pixels) const;
    double ToPointsY(double pixels) const;

    // Owned when made for this job, else the print dialog's own.
    std::unique_ptr<PrinterContext> ownedContext_;
    PrinterContext* context_ = nullptr;
    QPrinter* device_ = nullptr;
    int32_t orientation_ = 0;
    bool monochrome_ = false;
    FontObject font_;
    int32_t pageNumber_ = 0;
    int32_t textColor_ = 0;
    bool jobOpen_ = false;
    bool pageOpen_ = false;
    // The caller's first NewPage stays on the page StartJob opened.
    bool firstPagePending_ = false;
    double areaWidthPixels_ = 0, areaHeightPixels_ = 0;
    int32_t dpiX_ = 72, dpiY_ = 72;
    QFont qfont_;
    QPainter painter_;
    std::vector<QImage> images_;
};

// The system printers of the programs that print on paper: each a PrintPrinter.
class PrintPrinterMaker final : public SystemPrinterMaker {
  public:
    std::unique_ptr<IPrinter> NewPrintPrinter() override { return std::make_unique<PrintPrinter>(); }
};

}  // namespace codrovan
