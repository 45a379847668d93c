/*
 * Builds the program's version text; the overload without numbers passes in those of ProgramInfo.
 */
#include "startup/AppFunctions.h"

#include "platform/Utf.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan::AppFunctions {

std::u16string GetVersionText(int major, int minor, int revision, bool withRevision) {
    std::string text = "v" + std::to_string(major) + "." + std::to_string(minor);
    if (withRevision) {
        // The added zero guarantees two characters to cut: 7 becomes "07" and stays whole, 12
        // becomes "012" and yields "12".
        const std::string digits = "0" + std::to_string(revision);
        text += "." + digits.substr(digits.size() - 2);
    }
    return FromUtf8(text);
}

std::u16string GetVersionText(bool withRevision) {
    return GetVersionText(ProgramInfo::kVersionMajor, ProgramInfo::kVersionMinor,
                          ProgramInfo::kVersionRevision, withRevision);
}

}  // namespace codrovan::AppFunctions
