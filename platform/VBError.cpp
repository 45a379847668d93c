/*
 * Turns an errno value into an exception: FromErrno gets the number from NumberFromErrno, joins
 * the caller's text with the system's and passes both to the constructor.
 */
#include "platform/VBError.h"

#include <cerrno>
#include <cstring>

namespace codrovan {

// The base is initialized first, so what() is composed before the moves empty the parameters.
VBError::VBError(int number, std::string source, std::string description)
    : std::runtime_error(source + ": error " + std::to_string(number) + ": " + description),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)) {}

int VBError::NumberFromErrno(int err) {
    switch (err) {
        case ENOENT:
            return 53;
        case ENOTDIR:
            return 76;
        case EACCES:
        case EPERM:
        case EROFS:
            return 70;
        case ENOMEM:
            return 7;
        case ENOSPC:
            return 61;
        case EEXIST:
            return 58;
        default:
            // Every unlisted value lands here, even 0.
            return 75;
    }
}

VBError VBError::FromErrno(int err, std::string source, const std::string& what) {
    // An empty what leaves the system's text alone, without a leading colon.
    std::string text = what.empty() ? std::string(std::strerror(err)) : what + ": " + std::strerror(err);
    return VBError(NumberFromErrno(err), std::move(source), text);
}

}  // namespace codrovan
