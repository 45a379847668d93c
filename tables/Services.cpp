/*
 * Looks each service up in the current analysis context on every call, so the answer follows a
 * context switch. RequiredHook tests the wired pointer before it is dereferenced, which turns a
 * missing service into an InternalFault.
 */
#include "tables/Services.h"

#include "tables/AnalysisContext.h"
#include "tables/RequiredHook.h"

namespace codrovan::DatabaseServices {

DatabaseWiring& Wiring() {
    return AnalysisContext::Current().Part<DatabaseWiring>();
}

INamespaceRegistry& NamespaceRegistry() {
    return *RequiredHook(Wiring().NamespaceRegistry, "DatabaseServices", "NamespaceRegistry");
}

IMemberFind& MemberFind() {
    return *RequiredHook(Wiring().MemberFind, "DatabaseServices", "MemberFind");
}

IAPIDeclarations& APIDeclarations() {
    return *RequiredHook(Wiring().APIDeclarations, "DatabaseServices", "APIDeclarations");
}

IBinaryFileReader& BinaryFileReader() {
    return *RequiredHook(Wiring().BinaryFileReader, "DatabaseServices", "BinaryFileReader");
}

}  // namespace codrovan::DatabaseServices
