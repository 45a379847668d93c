/*
 * Builds the screen context on the device capabilities of EmfRecorder's reference screen.
 */
#include "toolkit/drawing/ScreenContext.h"

#include "toolkit/drawing/EmfRecorder.h"

namespace codrovan {

ScreenContext::ScreenContext() : DeviceContext(EmfRecorder::ReferenceScreen()) {}

}  // namespace codrovan
