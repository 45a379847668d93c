#pragma once
// The printing and report doubles a test puts into the test host for its scope, each giving the
// one before back when it ends.
#include <functional>
#include <memory>
#include <utility>

#include "devices/formats/ReportScreen.h"
#include "testsupport/TestHost.h"
#include "toolkit/logic/GaugeForms.h"
#include "toolkit/printing/PageSetup.h"
#include "toolkit/printing/PrintDialog.h"
#include "toolkit/printing/PrinterSystem.h"

namespace codrovan {

// The printers of the test host for a scope. The printer object forgets a choice made on the
// system before, as it does when a program changes its printers: two systems one after another
// may sit at one address, so a changed pointer alone would not tell it.
class ScopedPrinterSystem {
  public:
    explicit ScopedPrinterSystem(PrinterSystem& system) : use_(TestHost::Instance().printers_, system) {
        PrintDialog::SystemChanged(&system);
    }
    ~ScopedPrinterSystem() { PrintDialog::SystemChanged(nullptr); }
    ScopedPrinterSystem(const ScopedPrinterSystem&) = delete;
    ScopedPrinterSystem& operator=(const ScopedPrinterSystem&) = delete;

  private:
    TestHost::Use<PrinterSystem> use_;
};

// The print setup window of the test host for a scope.
class ScopedPageSetupForm {
  public:
    explicit ScopedPageSetupForm(PageSetupForm& form) : use_(TestHost::Instance().printSetupWindow_, form) {}

  private:
    TestHost::Use<PageSetupForm> use_;
};

// The report screen of the test host for a scope.
class ScopedReportScreen {
  public:
    explicit ScopedReportScreen(ReportScreen& screen) : use_(TestHost::Instance().reportWindow_, screen) {}

  private:
    TestHost::Use<ReportScreen> use_;
};

// Progress windows made by the test for a scope.
class ScopedGaugeForms final : public GaugeFormMaker {
  public:
    using Maker = std::function<std::shared_ptr<GaugeFormLogic>()>;
    explicit ScopedGaugeForms(Maker maker) : maker_(std::move(maker)) {}
    std::shared_ptr<GaugeFormLogic> NewGaugeForm() override { return maker_(); }

  private:
    Maker maker_;
    TestHost::Use<GaugeFormMaker> use_{TestHost::Instance().progressWindows_, *this};
};

}  // namespace codrovan
