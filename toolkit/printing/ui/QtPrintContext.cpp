#include "toolkit/printing/ui/QtPrintContext.h"

#include <cerrno>

#include "toolkit/printing/PrintDialog.h"

namespace codrovan {

QtPrintContext::QtPrintContext(QtPrinterContext& printer) : printer_(printer), idle_(printer.Caps()) {}

QtPrintContext::~QtPrintContext() {
    if (job_) AbortDoc();
}

DeviceContext& QtPrintContext::Context() {
    return job_ ? static_cast<DeviceContext&>(*job_) : idle_;
}

int32_t QtPrintContext::StartDoc(const std::u16string& docName) {
    if (job_) return 0;
    QPrinter& device = printer_.Device();
    device.setDocName(QString::fromStdU16String(docName));
    errno = 0;
    job_ = std::make_unique<RasterContext>(device, printer_.Caps());
    if (!job_->Painter().isActive()) {
        // The toolkit gives no reason of its own; the system's, when the output could not be opened.
        int error = errno != 0 ? errno : EIO;
        job_.reset();
        errno = error;
        return 0;
    }
    pages_ = 0;
    return 1;
}

bool QtPrintContext::StartPage() {
    if (!job_) return false;
    if (pages_++ > 0 && !printer_.Device().newPage()) return false;
    return true;
}

bool QtPrintContext::EndPage() {
    // No flush here: ending the painter on a printer ends the job, and a new one would start
    // over with an empty file.
    return job_ != nullptr;
}

bool QtPrintContext::EndDoc() {
    if (!job_) return false;
    // Ending the painter finishes the job.
    bool ok = job_->Painter().end();
    job_.reset();
    return ok;
}

void QtPrintContext::AbortDoc() {
    if (!job_) return;
    printer_.Device().abort();
    job_.reset();
}

std::unique_ptr<PrintContext> QtCurrentPrinter::NewContext() {
    // The printer object reports its own failures; no printer prints nothing.
    auto* printer = dynamic_cast<QtPrinterContext*>(PrintDialog::Instance().GetPrinterDC());
    if (!printer) return nullptr;
    return std::make_unique<QtPrintContext>(*printer);
}

}  // namespace codrovan
