#include "database/Services.h"

namespace codrovan::DatabaseServices {

namespace {
struct Installed {
    INamespaceRegistry* namespaces = nullptr;
    IMemberFind* memberFind = nullptr;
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

}  // namespace codrovan::DatabaseServices
