#pragma once
// The assembly reader's module: creates reader objects and hands out one locator per VB version,
// framework version and framework identifier for the whole program run. The reader is built
// into the program here, so creating it never fails: there is no registration step and the
// setup offer of a missing reader never comes up.
#include <memory>
#include <string_view>

#include "readers/binaries/Asmory.h"
#include "readers/binaries/AsmoryLocator.h"
#include "tables/Tables.h"

namespace codrovan::AsmoryLibrary {

std::unique_ptr<AsmoryReader> CreateReader();
// The cached locator of "LOC" + VB version code + "," + framework version + "," + identifier.
AsmoryLocator& GetLocator(VBVersionCode vbVersion, std::u16string_view frameworkVersion,
                          std::u16string_view frameworkIdentifier);
// The number of locators made so far.
size_t LocatorCount();

}  // namespace codrovan::AsmoryLibrary
