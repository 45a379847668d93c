/*
 * Throws a collection failure as a VBError with the number's standard text.
 */
#include "toolkit/graph/KeyedCollection.h"

#include "vbruntime/VBBuiltins.h"

namespace codrovan {

void RaiseCollectionError(int number, const std::string& source) {
    throw VBError(number, source, VBBuiltins::ErrorDescription(number));
}

}  // namespace codrovan
