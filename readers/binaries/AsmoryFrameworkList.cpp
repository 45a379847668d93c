/*
 * Turns built-in comma-separated lists into entries and answers full-name lookups from them.
 * Initialize picks the lists by version and identifier, Load appends their lines to entries_, and
 * GetFullName scans those in load order. Initialize has to run first, as lookups before it give an
 * empty string.
 */
#include "readers/binaries/AsmoryFrameworkList.h"

#include "platform/PathResolve.h"
#include "platform/Utf.h"

namespace codrovan {

std::u16string AsmoryFrameworkList::GetFullName(std::u16string_view assemblyName) const {
    if (!loaded_) return {};
    for (size_t i = 1; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (!entry.Name.empty() && PathResolve::EqualsNoCase(entry.Name, assemblyName))
            return entry.Name + u",version=" + entry.Version + u",publickeytoken=" + entry.PublicKeyToken +
                   u",culture=" + entry.Culture;
    }
    return {};
}

void AsmoryFrameworkList::Initialize(std::u16string_view frameworkVersion,
                                     std::u16string_view frameworkIdentifier) {
    // A non-empty identifier bypasses the version chain: with one, only Silverlight v3.0 loads a
    // list, and v4.0 loads none.
    if (frameworkIdentifier.empty()) {
        if (frameworkVersion == u"v2.0") {
            Load(100);
        } else if (frameworkVersion == u"v3.0") {
            // Loaded before 100, so where both lists hold a name, the lookup finds the entry of
            // 101 first.
            Load(101);
            Load(100);
        } else if (frameworkVersion == u"v3.5") {
            Load(102);
            Load(103);
        } else if (frameworkVersion == u"v4.0") {
            Load(104);
        }
    } else if (frameworkIdentifier == u"Silverlight" && frameworkVersion == u"v3.0") {
        Load(105);
    }
}

void AsmoryFrameworkList::Load(int number) {
    const std::string_view text = Resource(number);
    if (text.empty()) return;
    loaded_ = true;
    size_t start = text.find("\r\n");  // the header line is skipped
    while (start != std::string_view::npos && start + 2 < text.size()) {
        start += 2;
        const size_t end = text.find("\r\n", start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        Entry entry;
        std::vector<std::u16string> fields;
        for (size_t from = 0;;) {
            const size_t comma = line.find(',', from);
            fields.push_back(
                FromUtf8(line.substr(from, comma == std::string_view::npos ? comma : comma - from)));
            if (comma == std::string_view::npos) break;
            from = comma + 1;
        }
        if (fields.size() == 4) entry = {fields[0], fields[1], fields[2], fields[3]};
        entries_.push_back(std::move(entry));
        // `end` stands on the line break, which the next pass steps over; at npos the loop ends,
        // so a last line without a break is still read.
        start = end;
    }
}

}  // namespace codrovan
