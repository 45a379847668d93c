#pragma once
// Web addresses found in the comments of analysed code. Such text comes from the code, not from
// the user, so a link is opened, and written as an HTML anchor, only when it is an http, https or
// mailto address: "www.x.exe" must not start a file, and a quote in a comment must not end the
// anchor's attribute.
#include <string>
#include <string_view>

namespace codrovan::WebLink {

// The address to open for a link text: "www." is taken as "http://www."; only http and https
// with a host, and mailto with an address, made of URI characters (no blanks, no control
// characters, no quotes or angle brackets). Empty when the text is no such address.
std::u16string AddressToOpen(std::u16string_view linkText);

}  // namespace codrovan::WebLink
