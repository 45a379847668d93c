/*
 * Supplies the default answers of the view services and keeps the pointer to the services in use.
 * Defaults that the tables can answer read them directly; those for source lines, literals and
 * problems throw through NotInstalled. The pointer lives in the current analysis context, so Set,
 * Wired and Get all act on whichever context is current at the call.
 */
#include "tables/ViewServices.h"

#include "platform/InternalFault.h"
#include "tables/AnalysisContext.h"
#include "tables/ProjModule.h"
#include "tables/RequiredHook.h"

namespace codrovan {

// The fallback evaluates nothing: it returns the value text stored in the table that isLocal
// selects, or an empty text for a number outside that table.
std::u16string IViewServices::GetConstValueText(int32_t identNr, bool isLocal) {
    if (isLocal)
        return LocalIdents().IsValid(identNr) ? LocalIdents()[identNr].ValueText.str() : std::u16string();
    return Idents().IsValid(identNr) ? Idents()[identNr].ValueText.str() : std::u16string();
}

namespace {
// Being noreturn, it lets the value-returning defaults below end without a return statement.
[[noreturn]] void NotInstalled(const char* operation) {
    throw InternalFault(std::string("ViewServices.") + operation,
                        std::string(operation) + " is not installed for the analysis");
}
}  // namespace

std::u16string IViewServices::GetLogicalLineAt(int32_t, int32_t) {
    NotInstalled("GetLogicalLineAt");
}

bool IViewServices::ParseLiteral(std::u16string_view, VBVersionCode, std::u16string&, bool&) {
    NotInstalled("ParseLiteral");
}

bool IViewServices::HasProblem(int32_t, int32_t, int32_t, int32_t) {
    NotInstalled("HasProblem");
}

bool IViewServices::IsExposingDazavaz(int32_t projNr) {
    return ProjModule::IsExposingDazavaz(projNr);
}

// The validity test comes first so that an unknown project number answers False instead of
// indexing the table.
bool IViewServices::HasOutsideFriendAssembly(int32_t projNr) {
    return Projs().IsValid(projNr) && Projs()[projNr].Friends.HasOutsideFriend;
}

namespace ViewServices {

namespace {
// The part of an analysis context that holds its view services.
struct Wiring {
    // Null means that nothing is wired; Wired hands that out as it is, while Get passes it through
    // RequiredHook before dereferencing.
    IViewServices* services = nullptr;
};
}  // namespace

void Set(IViewServices* services) {
    AnalysisContext::Current().Part<Wiring>().services = services;
}

IViewServices* Wired() {
    return AnalysisContext::Current().Part<Wiring>().services;
}

IViewServices& Get() {
    return *RequiredHook(AnalysisContext::Current().Part<Wiring>().services, "ViewServices", "ViewServices");
}

}  // namespace ViewServices
}  // namespace codrovan
