#pragma once
// The metrics window's file and procedure icons from the program's one icon list.
#include "passes/metrics/ui/Metrics.h"

namespace codrovan::Images {

class ProgramMetricsImages final : public MetricsImages {
  public:
    QIcon GetFileImage(int32_t fileNr) override;
    QIcon GetProcImage(int32_t procNr) override;
};

// The icon of a slot of the list, none for 0 or a slot beyond it.
QIcon IconOfSlot(int32_t slot);

}  // namespace codrovan::Images
