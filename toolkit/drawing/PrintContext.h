#pragma once
// A device context that prints: documents and pages on a printer, with the page metrics in its
// device capabilities (printable area in millimetres and pixels). The printer handling of the
// program makes one over its toolkit printer; "the program's current printer" is the program's
// host's (Host::CurrentPrinter), over the printer object.
#include <memory>
#include <string>

#include "toolkit/drawing/DeviceContext.h"

namespace codrovan {

class PrintContext {
  public:
    virtual ~PrintContext() = default;
    // What pages are drawn on while a page is open.
    virtual DeviceContext& Context() = 0;
    // The page metrics: printable area in millimetres and device pixels.
    virtual const DeviceCaps& Caps() const = 0;
    // Starts a print job named `docName` on the device (no output file): a job number above 0, or 0
    // or less with the last system error set.
    virtual int32_t StartDoc(const std::u16string& docName) = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    virtual bool EndDoc() = 0;
    virtual void AbortDoc() = 0;

    // A context of the program's current printer, from the host; null when there is none.
    static std::unique_ptr<PrintContext> CurrentPrinter();
};

// Where the program's current printer comes from: the printer object's choice in the programs.
class CurrentPrinterSource {
  public:
    virtual ~CurrentPrinterSource() = default;
    // A new context of the current printer; null when there is none (the printer object has
    // told the user already).
    virtual std::unique_ptr<PrintContext> NewContext() = 0;
};

}  // namespace codrovan
