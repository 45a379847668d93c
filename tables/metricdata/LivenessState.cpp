#include "tables/metricdata/LivenessState.h"

namespace codrovan::DeadCode {

namespace {

// Dead only through an unused signature: an event nobody raises, unused parameters.
bool IsSignatureDead(int32_t state) {
    return state == 24 || (state >= 42 && state <= 46);
}

// Dead, but something outside the project could still call or use the element.
bool IsExposedForm(int32_t state) {
    switch (state) {
        case 14:
        case 22:
        case 23:
        case 27:
        case 29:
        case 31:
        case 33:
        case 35:
        case 37:
        case 39:
        case 41:
        case 50:
        case 52:
        case 54:
        case 56:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool IsDead(int32_t state, bool signatureUseIsLive) {
    if (IsSignatureDead(state)) return !signatureUseIsLive;
    switch (state) {
        case 3:
        case 14:
        case 16:
        case 17:
            return true;
        default:
            return (state >= 21 && state <= 23) || (state >= 25 && state <= 41) ||
                   (state >= 49 && state <= 56);
    }
}

bool IsDeadNotExposed(int32_t state, bool signatureUseIsLive) {
    return !IsExposedForm(state) && IsDead(state, signatureUseIsLive);
}

bool IsDeadItself(int32_t state, bool signatureUseIsLive) {
    if (state >= 32 && state <= 37) return false;
    return IsDead(state, signatureUseIsLive);
}

}  // namespace codrovan::DeadCode
