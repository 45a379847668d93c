#include "database/Services.h"

namespace codrovan::DatabaseServices {

namespace {
struct Installed {
    INamespaceRegistry* namespaces = nullptr;
    IMemberFind* memberFind = nullptr;
    IAPIDeclarations* apiDeclarations = nullptr;
    IBinaryFileReader* binaryFileReader = nullptr;
};
Installed& Current() {
    static Installed installed;
    return installed;
}
}  // namespace

void SetNamespaceRegistry(INamespaceRegistry* registry) {
    Current().namespaces = registry;
}
INamespaceRegistry* NamespaceRegistry() {
    return Current().namespaces;
}
void SetMemberFind(IMemberFind* memberFind) {
    Current().memberFind = memberFind;
}
IMemberFind* MemberFind() {
    return Current().memberFind;
}

void SetAPIDeclarations(IAPIDeclarations* declarations) {
    Current().apiDeclarations = declarations;
}
IAPIDeclarations* APIDeclarations() {
    return Current().apiDeclarations;
}

void SetBinaryFileReader(IBinaryFileReader* reader) {
    Current().binaryFileReader = reader;
}
IBinaryFileReader* BinaryFileReader() {
    return Current().binaryFileReader;
}

}  // namespace codrovan::DatabaseServices
