#pragma once
// A fault of the program itself: a service nobody wired, a host nobody bound, a part the program's
// root did not assemble. It is not a VB error, and on purpose not a VBError: the handlers that
// stand for VB's error handling (a catch of VBError that goes on with a neutral answer) do not
// catch it, so it reaches a handler that records it as an internal error (InternalError::Translate
// marks it so), where it is counted, listed and shown once. The errors of the user's code and input
// stay VBError.
#include <stdexcept>
#include <string>

namespace codrovan {

class InternalFault : public std::logic_error {
  public:
    // source: "Module.Operation" where the fault was found; description: what is missing.
    InternalFault(std::string source, std::string description);

    const std::string& Source() const { return source_; }
    const std::string& Description() const { return description_; }

  private:
    std::string source_;
    std::string description_;
};

}  // namespace codrovan
