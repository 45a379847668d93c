/*
 * Passes on the running program's path from ProgramPath, converted from UTF-8; the IDE test is a
 * constant.
 */
#include "vbruntime/EXE_IDE.h"

#include "platform/ProgramPath.h"
#include "platform/Utf.h"

namespace codrovan::EXE_IDE {

bool IsInIDE() {
    return false;
}

std::u16string GetProgramFile() {
    return FromUtf8(ProgramPath::FullPath());
}

std::u16string GetProgramPath() {
    return GetProgramFile();
}

}  // namespace codrovan::EXE_IDE
