#pragma once
// Where work gets a modal "Please wait..." window of its own: the program's host makes them
// (Host::ProgressWindows), and work that shows progress asks it for one. Work that runs without a
// window (the documentation generator on the command line) uses a GaugeFormLogic of its own
// instead.
#include <memory>

#include "toolkit/logic/GaugeFormLogic.h"

namespace codrovan {

// Makes the progress windows of a program.
class GaugeFormMaker {
  public:
    virtual ~GaugeFormMaker() = default;
    // A new window, handing out its logic, which keeps the window alive; null in a program
    // without windows (the command line).
    virtual std::shared_ptr<GaugeFormLogic> NewGaugeForm() = 0;
};

namespace GaugeForms {

// A new progress window of the host. A program without windows has none to give: an internal
// fault (InternalFault) for work that cannot run without one.
std::shared_ptr<GaugeFormLogic> NewGaugeForm();
// A new progress window of the host, or null where the program has no windows.
std::shared_ptr<GaugeFormLogic> NewGaugeFormIfAny();

}  // namespace GaugeForms
}  // namespace codrovan
