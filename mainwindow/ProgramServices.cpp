#include "mainwindow/ProgramServices.h"

#include "analysis/startup/StoredSettings.h"
#include "common/Symbols.h"
#include "mainwindow/TabMessageDialog.h"
#include "platform/CodePage.h"
#include "problems/store/Problems.h"

namespace codrovan {

ProgramServices::ProgramServices(SettingsStore& store)
    : settings_(std::make_unique<StoredStartupSettings>(store)),
      usage_(std::make_unique<StoredUsageCounters>(store)) {}

ProgramServices::~ProgramServices() = default;

void ProgramServices::ShowTabMessage(const TabMessage& message) {
    TabMessageDialog dialog(message, main_.Widget());
    dialog.exec();
}

void ProgramServices::CreateProblemStore() {
    Problems::CreateNew();
}

void ProgramServices::InitSymbols() {
    Symbols::InitSymbols(CodePage::SystemAnsiCodePage());
}

}  // namespace codrovan
