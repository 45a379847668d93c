/*
 * Turns a file or procedure number into an icon by asking Images for its slot and letting
 * IconOfSlot map that one-based slot onto the zero-based icon list.
 */
#include "windows/tools/ui/ProgramMetricsImages.h"

#include "windows/tools/Images.h"
#include "windows/tools/ui/IconList.h"

namespace codrovan::Images {

QIcon IconOfSlot(int32_t slot) {
    const QList<QIcon>& icons = ProgramIcons();
    return slot >= 1 && slot <= icons.size() ? icons[slot - 1] : QIcon();
}

QIcon ProgramMetricsImages::GetFileImage(int32_t fileNr) {
    return IconOfSlot(Images::GetFileImage(fileNr));
}

QIcon ProgramMetricsImages::GetProcImage(int32_t procNr) {
    return IconOfSlot(Images::GetProcImage(procNr));
}

}  // namespace codrovan::Images
