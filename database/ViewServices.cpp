#include "database/ViewServices.h"

namespace codrovan {

bool IViewServices::IsExposingDazavaz(int32_t projNr) {
    if (!Projs().IsValid(projNr)) return false;
    const ProjRecord& proj = Projs()[projNr];
    switch (proj.Type) {
        case DazavazType::ActiveXExe:
        case DazavazType::ActiveXControl:
        case DazavazType::ActiveXDll:
        case DazavazType::ClassLibrary:
        case DazavazType::VBAHost:
            return true;
        case DazavazType::WindowsExe:
        case DazavazType::ConsoleExe:
            return proj.VBVersion > VBVersionCode::VB2003;
        default:
            return false;
    }
}

bool IViewServices::HasOutsideFriendAssembly(int32_t projNr) {
    return Projs().IsValid(projNr) && Projs()[projNr].Friends.HasOutsideFriend;
}

namespace ViewServices {

namespace {
IViewServices*& Installed() {
    static IViewServices* installed = nullptr;
    return installed;
}
}  // namespace

void Set(IViewServices* services) {
    Installed() = services;
}

IViewServices& Get() {
    static IViewServices neutral;
    IViewServices* installed = Installed();
    return installed != nullptr ? *installed : neutral;
}

}  // namespace ViewServices
}  // namespace codrovan
