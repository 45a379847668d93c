#pragma once
// What the assembly reader reads from an assembly's metadata: its identity (the manifest) and
// its contents (types, enums and their members as Visual Basic sees them).
#include <optional>

#include "readers/binaries/Asmory.h"
#include "readers/binaries/CliMetadata.h"

namespace codrovan::AsmoryContents {

// The name, version, culture, public key token and runtime version of the manifest; nothing
// for metadata without an Assembly row (a module that is no assembly).
std::optional<AsmoryAssembly::Identity> ReadIdentity(const CliMetadata& metadata);

// The types and enums that other assemblies can use: public types, and the public and
// protected types nested in them (at most kMaxNesting levels deep), with their public and
// protected members; compiler-generated names are left out. Types and enums come grouped by
// namespace, in table order within a namespace. A member whose metadata cannot be read is left
// out.
AsmoryAssembly::Contents Read(const CliMetadata& metadata);

constexpr uint32_t kMaxNesting = 32;

}  // namespace codrovan::AsmoryContents
