#pragma once
// Printing a drawing context on a toolkit printer: a job is a QPainter on the QPrinter from the
// start of the document to its end, pages are the printer's pages, and the page metrics are those
// of the printer context.
#include <memory>

#include "toolkit/drawing/PrintContext.h"
#include "toolkit/drawing/RasterContext.h"
#include "toolkit/printing/ui/QtPrinterSystem.h"

namespace codrovan {

class QtPrintContext final : public PrintContext {
  public:
    // The printer context must outlive this one.
    explicit QtPrintContext(QtPrinterContext& printer);
    ~QtPrintContext() override;

    // The printer's page while a job runs; a context that draws nowhere otherwise.
    DeviceContext& Context() override;
    const DeviceCaps& Caps() const override { return printer_.Caps(); }
    int32_t StartDoc(const std::u16string& docName) override;
    bool StartPage() override;
    bool EndPage() override;
    bool EndDoc() override;
    void AbortDoc() override;

  private:
    QtPrinterContext& printer_;
    RasterContext idle_;
    std::unique_ptr<RasterContext> job_;
    int pages_ = 0;
};

// The program-wide printer object's current printer: the one PrintOut of a drawing without a
// context prints on.
class QtCurrentPrinter final : public CurrentPrinterSource {
  public:
    std::unique_ptr<PrintContext> NewContext() override;
};

}  // namespace codrovan
