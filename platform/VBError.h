#pragma once
// The one error type of the program: a failure inside a component carries the VB error number
// users know, a source "Module.Operation" and a description.
#include <stdexcept>
#include <string>

namespace codrovan {

class VBError : public std::runtime_error {
  public:
    VBError(int number, std::string source, std::string description);

    int Number() const { return number_; }
    const std::string& Source() const { return source_; }
    const std::string& Description() const { return description_; }

    // Maps an errno value to the VB number users know: 53 file not found, 76 path not found,
    // 70 permission denied, 62 input past end of file, 7 out of memory, 75 path/file access
    // error for the rest.
    static int NumberFromErrno(int err);
    static VBError FromErrno(int err, std::string source, const std::string& what);

  private:
    int number_;
    std::string source_;
    std::string description_;
};

}  // namespace codrovan
