/*
 * Hands out the compiled-in resource bytes by number, unless a live ScopedUnavailable has put that
 * number in the shared set that Load checks before it asks BuiltIn.
 */
#include "devices/paper/pdf/PDFResources.h"

#include <set>

namespace codrovan::PDFResources {
namespace {
std::set<int32_t>& Unavailable() {
    static std::set<int32_t> numbers;
    return numbers;
}
}  // namespace

std::string_view Load(int32_t number) {
    if (Unavailable().count(number) != 0) return {};
    return BuiltIn(number);
}

ScopedUnavailable::ScopedUnavailable(int32_t number) : number_(number) {
    Unavailable().insert(number);
}

ScopedUnavailable::~ScopedUnavailable() {
    Unavailable().erase(number_);
}

}  // namespace codrovan::PDFResources
