#include "readers/projects/GroupFileText.h"

#include <cerrno>

#include "platform/RegularFile.h"
#include "platform/VBError.h"
#include "vbruntime/ExtFileread.h"
#include "vbruntime/Filename.h"
#include "vbruntime/Text.h"

namespace codrovan::GroupFileText {
namespace {

std::u16string Description(int32_t number) {
    switch (number) {
        case 7:
            return u"Out of memory";
        case 53:
            return u"File not found";
        case 61:
            return u"Disk full";
        case 70:
            return u"Permission denied";
        case 76:
            return u"Path not found";
        default:
            return u"Path/File access error";
    }
}

ReadResult Failure(int err) {
    ReadResult result;
    result.errorNumber = VBError::NumberFromErrno(err);
    result.errorDescription = Description(result.errorNumber);
    return result;
}

}  // namespace

ReadResult ReadWholeFile(std::u16string_view path) {
    const std::string native = Filename::ToNativePath(path);
    if (native.empty()) return Failure(ENOENT);
    std::string bytes;
    if (const int err = RegularFile::Read(native, bytes); err != 0)
        return Failure(err == EISDIR ? EACCES : err);
    ReadResult result;
    int encoding = 0;
    result.text = ExtFileread::DecodeText(bytes, 0, encoding);
    // A checkout on Linux ends the lines in LF alone, an edited file may mix the two: read every
    // line end as the CR LF the IDE writes.
    Text::NormalizeLineBreaks(result.text);
    return result;
}

}  // namespace codrovan::GroupFileText
