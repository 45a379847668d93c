#include "windows/codeview/WebLink.h"

namespace codrovan::WebLink {

namespace {

bool IsAlnum(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The unreserved and reserved characters of a URI and the percent sign of an escape.
bool IsUriChar(char16_t c) {
    if (IsAlnum(c)) return true;
    return std::u16string_view(u"-._~:/?#[]@!$&'()*+,;=%").find(c) != std::u16string_view::npos;
}

// Only the text is folded to lower case, so the prefix must be given in lower case.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool HasHost(std::u16string_view rest) {
    const size_t end = rest.find_first_of(u"/?#");
    std::u16string_view authority = rest.substr(0, end);
    // Drops user information up to the last "@": "me@host:80" leaves "host:80", whose port is then
    // checked for digits and cut off.
    if (const size_t at = authority.rfind(u'@'); at != std::u16string_view::npos)
        authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == u'[')
        return authority.size() > 2 && authority.back() == u']';
    if (const size_t colon = authority.find(u':'); colon != std::u16string_view::npos) {
        for (const char16_t c : authority.substr(colon + 1))
            if (c < u'0' || c > u'9') return false;
        authority = authority.substr(0, colon);
    }
    if (authority.empty() || authority.front() == u'.' || authority.front() == u'-') return false;
    for (const char16_t c : authority)
        if (!IsAlnum(c) && c != u'-' && c != u'.') return false;
    return true;
}

}  // namespace

std::u16string AddressToOpen(std::u16string_view linkText) {
    std::u16string address;
    if (StartsWithNoCase(linkText, u"www."))
        address = u"http://" + std::u16string(linkText);
    else
        address = std::u16string(linkText);
    for (const char16_t c : address)
        if (!IsUriChar(c)) return {};
    const std::u16string_view a(address);
    if (StartsWithNoCase(a, u"http://")) return HasHost(a.substr(7)) ? address : std::u16string();
    if (StartsWithNoCase(a, u"https://")) return HasHost(a.substr(8)) ? address : std::u16string();
    if (StartsWithNoCase(a, u"mailto:")) {
        const std::u16string_view to = a.substr(7);
        // Something must stand on both sides of the first "@": "a@b" passes, "@b" and "a@" do not.
        const size_t at = to.find(u'@');
        return at != std::u16string_view::npos && at > 0 && at + 1 < to.size() ? address : std::u16string();
    }
    return {};
}

}  // namespace codrovan::WebLink
