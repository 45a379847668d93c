/*
 * Resolves character set names to Windows code pages through one fixed table. CodePage trims the
 * name, folds it to lower case and looks the result up in the map that Names builds. Several
 * spellings may share a number, as "utf-8" and "utf8" do, so the number does not lead back to one
 * name.
 */
#include "vbruntime/IANACharset.h"

#include <string>
#include <unordered_map>

#include "vbruntime/TextView.h"

namespace codrovan::IANACharset {
namespace {

// The map is built on the first call and then shared, which C++ guarantees to happen once even
// with several threads. Its keys must be in lower case, because CodePage folds the name before the
// lookup and a key with a capital would never match. No entry may map to 0, the answer for an
// unknown name.
const std::unordered_map<std::string, int>& Names() {
    static const std::unordered_map<std::string, int> names = {
        {"utf-8", 65001},
        {"utf8", 65001},
        {"utf-7", 65000},
        {"ibm037", 37},
        {"cp037", 37},
        {"ebcdic-cp-us", 37},
        {"ebcdic-cp-ca", 37},
        {"csibm037", 37},
        {"utf-16", 1200},
        {"utf-16le", 1200},
        {"unicode", 1200},
        {"ucs-2", 1200},
        {"utf-16be", 1201},
        {"unicodefffe", 1201},
        {"utf-32", 12000},
        {"utf-32le", 12000},
        {"utf-32be", 12001},
        {"us-ascii", 20127},
        {"ascii", 20127},
        {"ansi_x3.4-1968", 20127},
        {"windows-1250", 1250},
        {"windows-1251", 1251},
        {"windows-1252", 1252},
        {"windows-1253", 1253},
        {"windows-1254", 1254},
        {"windows-1255", 1255},
        {"windows-1256", 1256},
        {"windows-1257", 1257},
        {"windows-1258", 1258},
        {"windows-874", 874},
        {"tis-620", 874},
        {"x-cp1250", 1250},
        {"x-cp1251", 1251},
        {"cp1252", 1252},
        {"iso-8859-1", 28591},
        {"latin1", 28591},
        {"iso_8859-1", 28591},
        {"l1", 28591},
        {"iso-8859-2", 28592},
        {"iso-8859-3", 28593},
        {"iso-8859-4", 28594},
        {"iso-8859-5", 28595},
        {"iso-8859-6", 28596},
        {"iso-8859-7", 28597},
        {"iso-8859-8", 28598},
        {"iso-8859-9", 28599},
        {"iso-8859-13", 28603},
        {"iso-8859-15", 28605},
        {"latin-9", 28605},
        {"shift_jis", 932},
        {"shift-jis", 932},
        {"x-sjis", 932},
        {"windows-31j", 932},
        {"ms_kanji", 932},
        {"euc-jp", 51932},
        {"iso-2022-jp", 50220},
        {"gb2312", 936},
        {"gbk", 936},
        {"x-gbk", 936},
        {"gb18030", 54936},
        {"ks_c_5601-1987", 949},
        {"ks_c_5601", 949},
        {"euc-kr", 51949},
        {"big5", 950},
        {"x-x-big5", 950},
        {"koi8-r", 20866},
        {"koi8-u", 21866},
        {"macintosh", 10000},
        {"ibm437", 437},
        {"cp437", 437},
        {"437", 437},
        {"ibm850", 850},
        {"cp850", 850},
        {"850", 850},
        {"ibm852", 852},
        {"cp852", 852},
        {"852", 852},
        {"ibm866", 866},
        {"cp866", 866},
        {"866", 866},
    };
    return names;
}

}  // namespace

// " Latin1 " becomes the key "latin1" and gives 28591. An empty or blank name leaves an empty key,
// which is not in the table, and gives 0.
int CodePage(std::u16string_view name) {
    std::string key;
    for (char16_t c : TextView::Trim(name, TextView::Blanks::SpaceTab)) {
        // This must come before the cast, which keeps only the low byte: U+0175 would turn into
        // "u" and could complete a known name.
        if (c >= 0x80) return 0;
        key += static_cast<char>(TextView::LowerAscii(c));
    }
    auto it = Names().find(key);
    return it == Names().end() ? 0 : it->second;
}

}  // namespace codrovan::IANACharset
