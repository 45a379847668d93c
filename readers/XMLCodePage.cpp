/*
 * Sends two code pages, 37 and 65000, through iconv and leaves the others to ExtFileread and
 * IANACharset. CharsetCodePage turns a declared name into the number that ReadTextFile takes, and
 * DecodeIconv converts the bytes once they show no encoding of their own.
 */
#include "readers/XMLCodePage.h"

#include <iconv.h>

#include <cerrno>

#include "common/ExtFileread.h"
#include "common/IANACharset.h"
#include "platform/CaseFold.h"
#include "platform/CodePage.h"

namespace codrovan::XMLCodePage {

namespace {

constexpr int kEbcdic = 37;
constexpr int kUtf7 = 65000;

// Each pass refills the buffer from its start and appends whole little-endian byte pairs, so the
// result does not depend on the byte order of the host. When iconv does not know the source
// encoding, the bytes are decoded as ANSI instead.
std::u16string DecodeIconv(std::string_view bytes, const char* from) {
    std::u16string out;
    iconv_t cd = iconv_open("UTF-16LE", from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return CodePage::Decode(bytes, CodePage::kAnsi);
    std::string buffer(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        for (char* p = buffer.data(); p + 1 < outPtr; p += 2)
            out += static_cast<char16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1])
                                                                                << 8);
        // E2BIG only says that the buffer is full: iconv has moved in and inLeft forward, and the
        // next pass resumes there.
        if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
        // A byte that does not decode keeps its value; an incomplete sequence at the end is dropped
        // only after the rest was converted.
        if (errno == EINVAL) break;
        // Consuming one byte by hand keeps the loop moving, as iconv stops in front of it: 0xFF
        // becomes U+00FF.
        out += static_cast<char16_t>(static_cast<unsigned char>(*in));
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::u16string ReadTextFile(std::u16string_view filename, int64_t maxBytes, int defaultCodePage) {
    if (defaultCodePage != kEbcdic && defaultCodePage != kUtf7)
        return ExtFileread::ReadTextFile(filename, maxBytes, defaultCodePage);
    const std::string bytes = ExtFileread::ReadFileByteString(filename, maxBytes);
    if (ExtFileread::DetectBytesEncoding(bytes) != 0) return ExtFileread::ReadTextFile(filename, maxBytes, 0);
    return DecodeIconv(bytes, defaultCodePage == kEbcdic ? "IBM037" : "UTF-7");
}

int CharsetCodePage(std::u16string_view name) {
    int codePage = IANACharset::CodePage(name);
    if (codePage != 0) return codePage;
    // Reached only when IANACharset answers 0. The name is lowered first, so "IBM037" matches
    // "ibm037".
    for (std::u16string_view ebcdic : {u"ibm037", u"cp037", u"ebcdic-cp-us", u"ebcdic-cp-ca", u"csibm037"})
        if (CaseFold::LowerText(name) == ebcdic) return kEbcdic;
    return 0;
}

}  // namespace codrovan::XMLCodePage
