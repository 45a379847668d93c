/*
 * Makes a new reader for each call but shares locators: GetLocator builds one on the first request
 * for a combination of version, framework and identifier, then returns that same object.
 */
#include "readers/binaries/AsmoryLibrary.h"

#include <map>
#include <string>

namespace codrovan::AsmoryLibrary {

namespace {

std::map<std::u16string, std::unique_ptr<AsmoryLocator>>& Locators() {
    static std::map<std::u16string, std::unique_ptr<AsmoryLocator>> locators;
    return locators;
}

}  // namespace

std::unique_ptr<AsmoryReader> CreateReader() {
    return std::make_unique<AsmoryReader>();
}

AsmoryLocator& GetLocator(VBVersionCode vbVersion, std::u16string_view frameworkVersion,
                          std::u16string_view frameworkIdentifier) {
    std::u16string key = u"LOC";
    for (const char c : std::to_string(static_cast<int32_t>(vbVersion))) key += static_cast<char16_t>(c);
    // Commas keep the parts apart: a vbVersion of 9 with v3.5 and no identifier gives
    // "LOC9,v3.5,".
    key += u",";
    key += frameworkVersion;
    key += u",";
    key += frameworkIdentifier;
    // A new key yields a null pointer here, which marks the locator as still to be made.
    std::unique_ptr<AsmoryLocator>& locator = Locators()[key];
    if (!locator) {
        locator = std::make_unique<AsmoryLocator>();
        locator->Initialize(vbVersion, frameworkVersion, frameworkIdentifier);
    }
    return *locator;
}

size_t LocatorCount() {
    return Locators().size();
}

}  // namespace codrovan::AsmoryLibrary
