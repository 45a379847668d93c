/*
 * Works out what kind of Visual Basic source a text holds and where its code begins. Analyze
 * resets the earlier results, skips leading comment lines and compares the rest with binary
 * signatures and VERSION lines. For textual form and class headers it passes the position to a
 * line scanner, which returns the place after the outermost End. Text without a known header is
 * accepted as a code module if it holds no NUL.
 */
#include "startup/VBFileInfo.h"

#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

// The line starting at 0-based `start` (without its CR LF) and the start of the next line.
std::u16string_view LineAt(std::u16string_view text, size_t start, size_t& next) {
    // Only CR LF ends a line here; a lone LF stays inside it. For "ab\r\ncd" and start 0, end is 2
    // and next is 4. The last line sets next to the text length, which ends the callers' loops.
    size_t end = text.find(u"\r\n", start);
    if (end == std::u16string_view::npos) {
        next = text.size();
        return text.substr(start);
    }
    next = end + 2;
    return text.substr(start, end - start);
}

bool StartsWithCodes(std::u16string_view text, std::initializer_list<char16_t> codes) {
    if (text.size() < codes.size()) return false;
    size_t i = 0;
    for (char16_t code : codes)
        if (text[i++] != code) return false;
    return true;
}

}  // namespace

bool VBFileInfo::IsTextFile(std::u16string_view fileContents) {
    return fileContents.find(u'\0') == std::u16string_view::npos;
}

bool VBFileInfo::Analyze(std::u16string_view text) {
    IsBinary = false;
    InternalFileversion = 0;
    ModuleName.clear();
    CodeStartPos = 0;
    kind_ = HeaderKind::None;

    // Comment lines before the header.
    size_t position = 0;
    // When comments fill the whole text, position reaches its length, header is empty and the text
    // ends up as a code module.
    while (position < text.size() && text[position] == u'\'') {
        size_t next;
        LineAt(text, position, next);
        position = next;
    }
    std::u16string_view header = text.substr(position);
    size_t codeStart = position;

    if (StartsWithCodes(header, {255, 204})) {
        IsBinary = true;
        InternalFileversion = 2.0f;
        kind_ = HeaderKind::FormLike;
        // substr throws when its start lies beyond the end, so shorter texts must not get here.
        if (text.size() > 15) {
            size_t end = text.find(u'\r', 15);
            std::u16string_view name =
                text.substr(15, end == std::u16string_view::npos ? std::u16string_view::npos : end - 15);
            if (!name.empty()) ModuleName = name;
        }
    } else if (StartsWithCodes(header, {u'#', 204})) {
        IsBinary = true;
        InternalFileversion = 1.0f;
        kind_ = HeaderKind::FormLike;
    } else if (TextView::StartsWithNoCase(header, u"VERSION 2.00") ||
               TextView::StartsWithNoCase(header, u"VERSION 4.00") ||
               TextView::StartsWithNoCase(header, u"VERSION 5.00")) {
        // Index 8 is the digit after "VERSION ", so "VERSION 5.00" gives 5.0.
        InternalFileversion = float(header[8] - u'0');
        kind_ = HeaderKind::FormLike;
        codeStart = ScanObjectDescription(text, position);
    } else if (StartsWithCodes(header, {252, 5, 2})) {
        IsBinary = true;
        InternalFileversion = 2.0f;
        kind_ = HeaderKind::CodeModule;
    } else if (StartsWithCodes(header, {252, 1, 2})) {
        IsBinary = true;
        InternalFileversion = 1.0f;
        kind_ = HeaderKind::CodeModule;
    } else if (TextView::StartsWithNoCase(header, u"VERSION 1.0 CLASS")) {
        InternalFileversion = 1.0f;
        kind_ = HeaderKind::Class;
        codeStart = ScanClassHeader(text, position);
    }

    // Recognised binary formats have set kind_ by now, so NUL characters matter only for unknown
    // headers.
    if (kind_ == HeaderKind::None) {
        if (!IsTextFile(text)) return false;
        kind_ = HeaderKind::CodeModule;
    }
    // Converts the 0-based offset to a 1-based position: 0 becomes 1, and a header that fills the
    // text gives the length + 1.
    CodeStartPos = IsBinary ? 0 : std::int32_t(codeStart + 1);
    return true;
}

size_t VBFileInfo::ScanObjectDescription(std::u16string_view text, size_t position) {
    int depth = 0;
    while (position < text.size()) {
        size_t next;
        // The lower-case copy is for comparing keywords; the other view of the same line keeps the
        // name's own spelling.
        std::u16string line = TextView::LowerAscii(TextView::LTrim(LineAt(text, position, next)));
        std::u16string_view original = TextView::LTrim(LineAt(text, position, next));
        if (line.starts_with(u"begin ")) {
            ++depth;
            // "Begin VB.Form frmMain": the second word is the class, the rest the name.
            std::u16string_view rest = TextView::LTrim(original.substr(6));
            size_t blank = rest.find(u' ');
            std::u16string_view className = rest.substr(0, blank);
            std::u16string_view name = blank == std::u16string_view::npos
                                           ? std::u16string_view()
                                           : TextView::Trim(rest.substr(blank));
            // Nested controls have a depth above 1 and so can't replace the name of the top
            // object.
            if (depth == 1 && !className.empty()) ModuleName = name;
        } else if (line.starts_with(u"beginproperty ")) {
            ++depth;
        }
        std::u16string_view trimmed = TextView::Trim(line);
        // The whole trimmed line must match, so a line such as "End Sub" does not close a block.
        if (trimmed == u"end" || trimmed == u"endproperty") {
            if (--depth == 0) return next;
        }
        position = next;
    }
    return text.size();
}

size_t VBFileInfo::ScanClassHeader(std::u16string_view text, size_t position) {
    int depth = 0;
    while (position < text.size()) {
        size_t next;
        std::u16string line = TextView::LowerAscii(TextView::LTrim(LineAt(text, position, next)));
        // In a class header BEGIN stands alone on its line, unlike the form's "Begin" with class
        // and name.
        if (line == u"begin") {
            ++depth;
        } else if (line == u"end") {
            if (depth == 1) return next;
            --depth;
        }
        position = next;
    }
    return text.size();
}

}  // namespace codrovan
