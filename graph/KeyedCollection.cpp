#include "graph/KeyedCollection.h"

#include "common/VBBuiltins.h"

namespace codrovan {

void RaiseCollectionError(int number, const std::string& source) {
    throw VBError(number, source, VBBuiltins::ErrorDescription(number));
}

}  // namespace codrovan
