// libFuzzer target: arbitrary bytes as a font's 'name' and 'OS/2' tables (the first two bytes
// give the length of the naming table, the rest is the OS/2 table), read by TTInfo, then every
// name property, the flags and the code pages are asked for.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "devices/paper/typesetting/TTInfo.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    if (size < 2) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const size_t nameLength = std::min<size_t>(static_cast<size_t>(data[0]) << 8 | data[1], bytes.size());
    TTInfo info;
    info.SystemLanguage = 0x0409;
    info.InitFromTables(bytes.substr(0, nameLength), bytes.substr(nameLength));
    for (std::u16string (TTInfo::*name)() const :
         {&TTInfo::Copyright, &TTInfo::FamilyName, &TTInfo::SubFamilyName, &TTInfo::UniqueIdentifier,
          &TTInfo::Fullname, &TTInfo::VersionString, &TTInfo::PostscriptName, &TTInfo::Trademark,
          &TTInfo::Vendor, &TTInfo::Designer, &TTInfo::Description, &TTInfo::VendorURL, &TTInfo::DesignerURL,
          &TTInfo::License, &TTInfo::LicenseURL})
        (void)(info.*name)();
    (void)(info.Bold() || info.Italic() || info.StrikeOut() || info.Underlined());
    std::vector<int32_t> pages;
    info.GetCodePages(pages);
    return 0;
}
