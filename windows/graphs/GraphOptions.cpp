#include "windows/graphs/GraphOptions.h"

namespace codrovan {

GraphOptions& GraphOptions::Current() {
    static GraphOptions options;
    return options;
}

}  // namespace codrovan
