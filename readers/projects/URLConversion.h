#pragma once
// Mapping of web-project URLs to local folders. The analyzer fetches nothing over HTTP: the folder
// part of a URL ("http://host/app/") maps to a local directory through a table the user keeps in
// the settings section "Options\URLConversion" (value name = base URL, value data = directory).
// Value names compare without regard to case, so lookups find a URL in any letter case.
#include <string>
#include <string_view>
#include <vector>

#include "platform/SettingsStore.h"

namespace codrovan {

// One row of the configuration window: the local directory and the URL it stands for.
struct URLConversionRow {
    std::u16string localDirectory;
    std::u16string url;
    bool operator==(const URLConversionRow&) const = default;
};

class URLConversion {
  public:
    static constexpr std::u16string_view kSection = u"Options\\URLConversion";

    explicit URLConversion(SettingsStore& store = SettingsStore::Instance()) : store_(store) {}

    // The stored mappings, in the store's order.
    std::vector<URLConversionRow> List() const;
    // Replaces the stored table by the rows in one change of the store: the new table is written
    // beside the old one and takes its place only when complete, so a store that fails part way
    // keeps the user's table. False when the store could not be written.
    bool SaveList(const std::vector<URLConversionRow>& rows);
    // The local file a URL maps to; empty when there is no mapping.
    std::u16string LocateURL(std::u16string_view url) const;
    // Stores a mapping under the URL in lower case; false when the store could not be written.
    bool SaveURL(std::u16string_view url, std::u16string_view localPath);
    // Maps the base of a URL to the folder of a local file; nothing for a URL without base.
    bool SaveURLFile(std::u16string_view urlFilename, std::u16string_view localFilename);

    // The URL up to and including its last "/" when a last segment follows it; else empty.
    static std::u16string BaseURL(std::u16string_view url);

  private:
    SettingsStore& store_;
};

}  // namespace codrovan
