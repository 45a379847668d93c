#pragma once
// Names and kind names of physical modules and of the logical modules built from them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/Tables.h"

namespace codrovan::modVBModule {

// 0 for an empty text, else the number of type-parameter names of a list such as (Of T, U).
int32_t CountTypeParameters(std::u16string_view typeParams);
// A type-parameter list in display form: (Of T As Class, U) becomes (Of T, U); empty for an
// empty text and for a list that names no parameter ("()").
std::u16string GenericParamDisplay(std::u16string_view typeParams);

// The display name of a code location: the physical module's own name with its type parameters
// for .NET and library files (the file's short name without a module), else the file's display
// name.
std::u16string ModuleDisplayName(int32_t fileNr, int32_t vbModuleNr);
std::u16string VBModuleKindName(int32_t vbModuleNr);
std::u16string VBModuleKindShortName(int32_t vbModuleNr);
std::u16string LogModuleKindName(int32_t logModuleNr);

// The qualified name: the parents' names (an assembly parent excepted) and the own name joined
// with "."; with the project's root namespace in front when more than one project is analysed.
std::u16string VBModuleQualifiedName(int32_t vbModuleNr);
// The same with its outer names left out past about `maxChars` characters, "..." in their place:
// for the rows of long lists, one per problem, where a name as long as the nesting is deep
// would make the list grow with the square of the input.
std::u16string VBModuleQualifiedName(int32_t vbModuleNr, size_t maxChars);
std::u16string LogModuleQualifiedName(int32_t logModuleNr);
// The qualified name with or without the root namespace of the file's project.
std::u16string QualifiedNameWork(int32_t vbModuleNr, bool withRootNamespace);
// The qualified name under the root namespace; a VB2012 (code 13) or later "Global" namespace
// declaration has an empty name, so that the modules under it go without the root namespace.
std::u16string QualifiedNameWithRootnamespace(int32_t vbModuleNr);
// Style 0: own name and type parameters; 1: qualified name and type parameters; 2 and 3: the
// kind name, a blank and style 0 or 1; empty for other styles.
std::u16string DisplayName(int32_t vbModuleNr, int32_t style);

}  // namespace codrovan::modVBModule
