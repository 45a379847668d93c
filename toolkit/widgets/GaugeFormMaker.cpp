#include "toolkit/widgets/GaugeFormMaker.h"

#include <memory>

#include "toolkit/widgets/GaugeForm.h"

namespace codrovan {

std::shared_ptr<GaugeFormLogic> WindowGaugeForms::NewGaugeForm() {
    // No parent: the logic's owner ends the window, not a parent window's destruction.
    auto form = std::make_shared<GaugeForm>(nullptr);
    return std::shared_ptr<GaugeFormLogic>(form, &form->Logic());
}

}  // namespace codrovan
