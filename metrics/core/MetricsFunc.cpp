#include "metrics/core/MetricsFunc.h"

namespace codrovan::MetricsFunc {

int32_t GetDefaultLimit(int32_t metricNr) {
    switch (metricNr) {
        case 1:
            return 67;
        case 2:
        case 3:
            return 5;
        case 4:
            return 50;
        case 5:
            return 1000;
        case 6:
            return 11;
        case 7:
        case 11:
        case 12:
            return 3;
        case 8:
            return 6;
        case 10:
            return 500;
        default:
            return 0;
    }
}

}  // namespace codrovan::MetricsFunc
