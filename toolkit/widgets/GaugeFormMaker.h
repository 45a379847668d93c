#pragma once
// The program's modal progress windows (toolkit/logic/GaugeForms.h): each request gets a new "Please
// wait..." window whose logic keeps it alive.
#include "toolkit/logic/GaugeForms.h"

namespace codrovan {

class WindowGaugeForms final : public GaugeFormMaker {
  public:
    std::shared_ptr<GaugeFormLogic> NewGaugeForm() override;
};

}  // namespace codrovan
