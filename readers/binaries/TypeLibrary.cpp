/*
 * Turns the bytes of a type library into a TypeLibrary, and converts GUIDs between bytes and text.
 * Read asks the MSFT and SLTG readers in turn whether they know the format and lets the matching
 * one fill the library; a PE file is searched for its TYPELIB resource, whose data then goes
 * through Read again. The lookups scan Types from the front, so the first of several equal entries
 * wins.
 */
#include "readers/binaries/TypeLibrary.h"

#include "readers/binaries/MSFTReader.h"
#include "readers/binaries/PEImage.h"
#include "readers/binaries/SLTGReader.h"
#include "vbruntime/TextView.h"

namespace codrovan {

bool TypeLibGuid::IsNull() const {
    for (uint8_t b : Bytes)
        if (b != 0) return false;
    return true;
}

std::u16string TypeLibGuid::Text() const {
    static const char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string text = u"{";
    auto put = [&](int index) {
        text.push_back(kHex[Bytes[index] >> 4]);
        text.push_back(kHex[Bytes[index] & 0xF]);
    };
    // Data1, Data2 and Data3 are little-endian numbers; Data4 is written byte by byte.
    for (int i : {3, 2, 1, 0}) put(i);
    text.push_back(u'-');
    for (int i : {5, 4}) put(i);
    text.push_back(u'-');
    for (int i : {7, 6}) put(i);
    text.push_back(u'-');
    for (int i : {8, 9}) put(i);
    text.push_back(u'-');
    for (int i = 10; i < 16; ++i) put(i);
    text.push_back(u'}');
    return text;
}

bool TypeLibGuid::Parse(std::u16string_view text, TypeLibGuid& guid) {
    if (text.size() != 38 || text.front() != u'{' || text.back() != u'}') return false;
    // Pair i of the text fills byte kOrder[i], the reverse of what Text writes: in "{12345678-..."
    // the first pair, 12, lands in Bytes[3] and 78 in Bytes[0].
    static const int kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    auto digit = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        if (c >= u'A' && c <= u'F') return c - u'A' + 10;
        return -1;
    };
    // Filled apart from the caller's guid, which stays unchanged when a later digit or dash is
    // wrong.
    TypeLibGuid parsed;
    size_t at = 1;
    for (int i = 0; i < 16; ++i) {
        // The dashes stand at positions 9, 14, 19 and 24. With the length fixed at 38, the last
        // pair is read at 35 and 36, so no index leaves the text.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            if (text[at] != u'-') return false;
            ++at;
        }
        const int high = digit(text[at]), low = digit(text[at + 1]);
        if (high < 0 || low < 0) return false;
        parsed.Bytes[kOrder[i]] = static_cast<uint8_t>(high * 16 + low);
        at += 2;
    }
    guid = parsed;
    return true;
}

bool TypeLibrary::IsTypeLibraryData(std::string_view bytes) {
    return MSFTReader::IsMSFT(bytes) || SLTGReader::IsSLTG(bytes);
}

TypeLibrary TypeLibrary::Read(std::string_view bytes, uint16_t resource) {
    TypeLibrary library;
    if (MSFTReader::IsMSFT(bytes)) {
        MSFTReader::Read(bytes, library);
    } else if (SLTGReader::IsSLTG(bytes)) {
        SLTGReader::Read(bytes, library);
    } else if (PEImage::LooksLikePE(bytes)) {
        const PEImage image(bytes);
        const std::optional<std::string_view> data =
            image.FindResource(PEImage::ResourceId::Text(u"TYPELIB"), PEImage::ResourceId::Number(resource));
        // Checking the format here keeps the recursion one level deep: a PE file stored inside the
        // resource is refused instead of being searched in turn.
        if (!data || !IsTypeLibraryData(*data))
            throw VBError(321, "TypeLibrary.Read", "Invalid file format: no type library in the file");
        // The resource number no longer matters, as the data is MSFT or SLTG by now.
        return Read(*data, 1);
    } else {
        throw VBError(321, "TypeLibrary.Read", "Invalid file format: not a type library");
    }
    return library;
}

int32_t TypeLibrary::FindType(std::u16string_view name) const {
    for (size_t i = 0; i < Types.size(); ++i)
        if (TextView::EqualsNoCase(Types[i].Name, name)) return static_cast<int32_t>(i);
    return -1;
}

int32_t TypeLibrary::FindTypeByGuid(const TypeLibGuid& guid) const {
    for (size_t i = 0; i < Types.size(); ++i)
        if (Types[i].Guid == guid) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace codrovan
