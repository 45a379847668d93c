#include "imaging/ScreenContext.h"

#include "imaging/EmfRecorder.h"

namespace codrovan {

ScreenContext::ScreenContext() : DeviceContext(EmfRecorder::ReferenceScreen()) {}

}  // namespace codrovan
