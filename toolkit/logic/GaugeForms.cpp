/*
 * Asks the host's window maker for a new progress window and turns a null answer into an
 * InternalFault for callers that need one.
 */
#include "toolkit/logic/GaugeForms.h"

#include "platform/Host.h"
#include "platform/InternalFault.h"

namespace codrovan::GaugeForms {

std::shared_ptr<GaugeFormLogic> NewGaugeForm() {
    std::shared_ptr<GaugeFormLogic> form = NewGaugeFormIfAny();
    if (!form) throw InternalFault("GaugeForms.NewGaugeForm", "no progress window installed");
    return form;
}

std::shared_ptr<GaugeFormLogic> NewGaugeFormIfAny() {
    return TheHost().ProgressWindows().NewGaugeForm();
}

}  // namespace codrovan::GaugeForms
