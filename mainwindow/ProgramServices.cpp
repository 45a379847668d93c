#include "mainwindow/ProgramServices.h"

#include "analysis/StoredSettings.h"
#include "mainwindow/TabMessageDialog.h"

namespace codrovan {

ProgramServices::ProgramServices(SettingsStore& store)
    : settings_(std::make_unique<StoredStartupSettings>(store)),
      usage_(std::make_unique<StoredUsageCounters>(store)) {}

ProgramServices::~ProgramServices() = default;

void ProgramServices::ShowTabMessage(const TabMessage& message) {
    TabMessageDialog dialog(message, main_.Widget());
    dialog.exec();
}

}  // namespace codrovan
