/*
 * Works out a code page by refining a first guess. GetBytesEncoding stores a page taken from the
 * first bytes in codePage_, decodes the head with it and gives the text to GetCodeEncoding, whose
 * parser calls back into AcceptTag and Tag; Tag replaces codePage_ when the declaration names a
 * known encoding. codePage_ outlives a call, so GetCodeEncoding on its own starts from what was
 * found before.
 */
#include "readers/projects/XMLEncoding.h"

#include "platform/VBError.h"
#include "vbruntime/ExtFileread.h"
#include "vbruntime/IANACharset.h"

namespace codrovan {

int XMLEncoding::GetCodeEncoding(std::u16string_view code) {
    acceptTags_ = true;
    XMLParser parser(*this);
    parser_ = &parser;
    try {
        parser.Parse(code.substr(0, std::min<size_t>(code.size(), 500)), 1);
    } catch (const VBError&) {
        // A malformed declaration names no encoding.
    }
    parser_ = nullptr;
    return codePage_;
}

int XMLEncoding::GetCodefileEncoding(std::u16string_view filename) {
    // The first 500 bytes answer every question below: one read, not one per question.
    return GetBytesEncoding(ExtFileread::ReadFileByteString(filename, 500));
}

int XMLEncoding::GetBytesEncoding(std::string_view bytes) {
    int bom = ExtFileread::DetectBytesEncoding(bytes.substr(0, 4));
    // These pages are settled by the mark alone, and codePage_ keeps its former value on this
    // return. Any other answer goes on to the first bytes.
    if (bom == 1200 || bom == 1201 || bom == 12000 || bom == 12001 || bom == 65001) return bom;
    const std::string_view head = bytes.substr(0, 4);
    int codePage = 0;
    if (head.size() >= 4) {
        struct Sniff {
            unsigned char bytes[4];
            int codePage;
        };
        static const Sniff table[] = {
            {{0x00, 0x00, 0xFE, 0xFF}, 12001}, {{0xFF, 0xFE, 0x00, 0x00}, 12000},
            {{0x00, 0x00, 0x00, 0x3C}, 12001}, {{0x3C, 0x00, 0x00, 0x00}, 12000},
            {{0x00, 0x3C, 0x00, 0x3F}, 1201},  {{0x3C, 0x00, 0x3F, 0x00}, 1200},
            {{0x3C, 0x3F, 0x78, 0x6D}, 0},     {{0x4C, 0x6F, 0xA7, 0x94}, 37},
            {{0x2B, 0x41, 0x44, 0x77}, 65000},
        };
        // Four bytes that match no row give 65001; input of fewer than four bytes keeps 0.
        codePage = 65001;
        for (const Sniff& s : table) {
            bool match = true;
            for (int k = 0; k < 4 && match; ++k) match = static_cast<unsigned char>(head[k]) == s.bytes[k];
            if (match) {
                codePage = s.codePage;
                break;
            }
        }
    }
    int used = 0;
    const std::u16string text = ExtFileread::DecodeText(bytes.substr(0, 500), codePage, used);
    codePage_ = codePage;
    // For these pages the declaration is not asked, so an encoding it names cannot override what
    // the bytes showed.
    if (codePage == 1200 || codePage == 1201 || codePage == 12000 || codePage == 12001) return codePage;
    return GetCodeEncoding(text);
}

void XMLEncoding::AcceptTag(std::u16string_view, bool& accept) {
    accept = acceptTags_;
}

void XMLEncoding::Tag(std::u16string_view tagName, std::u16string_view, XMLTagType tagType, std::int32_t,
                      std::int32_t) {
    if (tagType == XMLTagType::ProcessingInstruction && tagName == u"xml" && parser_) {
        std::u16string name = parser_->AttributeValue(u"encoding");
        if (!name.empty()) {
            // A name without a code page gives 0 and leaves the page found from the bytes.
            int codePage = IANACharset::CodePage(name);
            if (codePage != 0) codePage_ = codePage;
        }
    }
    // Only the first tag counts: the declaration has to open the text, so AcceptTag turns later
    // tags away.
    acceptTags_ = false;
}

}  // namespace codrovan
