#include "plugvale/office/VbaRecords.h"

#include "platform/VBError.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"

namespace codrovan::VbaRecords {
namespace {

[[noreturn]] void Damaged(const char* what) {
    throw VBError(321, "VbaRecords.Parse", std::string("Invalid file format (") + what + ")");
}

std::uint32_t Le(std::string_view data, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[at + i]);
    return value;
}

std::u16string Utf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<char16_t>(Le(bytes, i, 2)));
    return out;
}

// The libid inside a reference record: a 32-bit size and that many bytes.
std::string SizedText(std::string_view body, std::size_t at = 0) {
    if (at + 4 > body.size()) Damaged("dir stream");
    const std::uint32_t n = Le(body, at, 4);
    if (n > body.size() - at - 4) Damaged("dir stream");
    return std::string(body.substr(at + 4, n));
}

}  // namespace

Dir ParseDir(std::string_view data) {
    Dir dir;
    Module* module = nullptr;
    Reference* reference = nullptr;
    bool inControl = false;  // between a control reference's twiddled and extended parts
    // The count of the modules record, a 16-bit number: a module record past it (or before it) is
    // damage, which bounds the modules of one project whatever the stream repeats.
    std::size_t declaredModules = 0;
    std::size_t pos = 0;
    while (pos + 6 <= data.size()) {
        const std::uint32_t id = Le(data, pos, 2);
        std::uint64_t size = Le(data, pos + 2, 4);
        // The version record says 4 bytes but holds a 32-bit major and a 16-bit minor version.
        if (id == 0x0009) size = 6;
        if (size > data.size() - pos - 6) Damaged("dir stream");
        const std::string_view body = data.substr(pos + 6, size);
        pos += 6 + size;
        auto needModule = [&] {
            if (!module) Damaged("dir stream");
        };
        auto needReference = [&] {
            if (!reference) Damaged("dir stream");
        };
        auto number = [&](int bytes) {
            if (body.size() < static_cast<std::size_t>(bytes)) Damaged("dir stream");
            return Le(body, 0, bytes);
        };
        switch (id) {
            case 0x0001:
                dir.sysKind = number(4);
                break;
            case 0x0003:
                dir.codePage = static_cast<int>(number(2));
                break;
            case 0x0004:
                dir.name = body;
                break;
            case 0x0005:
                dir.docString = body;
                break;
            case 0x0006:
                dir.helpFile = body;
                break;
            case 0x0007:
                dir.helpContext = number(4);
                break;
            case 0x000C:
                dir.constants = body;
                break;
            case 0x0016:
                if (inControl) break;  // the control's own name, repeated
                dir.references.push_back({});
                reference = &dir.references.back();
                reference->name = body;
                break;
            case 0x0033:
                needReference();
                reference->libid = body;  // the original library of a control reference
                break;
            case 0x002F:
                needReference();
                inControl = true;
                break;
            case 0x0030:
                needReference();
                inControl = false;
                if (reference->libid.empty()) reference->libid = SizedText(body);
                break;
            case 0x000D:
                needReference();
                reference->libid = SizedText(body);
                break;
            case 0x000E: {
                needReference();
                reference->project = true;
                reference->absolutePath = SizedText(body);
                reference->relativePath = SizedText(body, 4 + reference->absolutePath.size());
                break;
            }
            case 0x000F:
                // Each module takes at least its name, stream, offset and terminator records.
                if (number(2) > data.size() / 24) Damaged("dir stream");
                declaredModules = number(2);
                dir.modules.reserve(declaredModules);
                break;
            case 0x0019:
                if (dir.modules.size() >= declaredModules) Damaged("dir stream");
                dir.modules.push_back({});
                module = &dir.modules.back();
                module->name = body;
                break;
            case 0x0047:
                needModule();
                module->nameUnicode = Utf16(body);
                break;
            case 0x001A:
                needModule();
                module->streamName = body;
                break;
            case 0x0032:
                needModule();
                module->streamNameUnicode = Utf16(body);
                break;
            case 0x001C:
                needModule();
                module->docString = body;
                break;
            case 0x0031:
                needModule();
                module->offset = number(4);
                break;
            case 0x001E:
                needModule();
                module->helpContext = number(4);
                break;
            case 0x0021:
                needModule();
                module->procedural = true;
                break;
            case 0x0022:
                needModule();
                module->procedural = false;
                break;
            case 0x0025:
                needModule();
                module->readOnly = true;
                break;
            case 0x0028:
                needModule();
                module->isPrivate = true;
                break;
            case 0x0010:
                return dir;
            default:
                break;
        }
    }
    // Writers end the stream with the terminator record; a stream cut before it is damaged.
    Damaged("dir stream");
}

std::optional<std::string> DecryptData(std::string_view hex) {
    if (hex.size() >= 2 && hex.front() == '"' && hex.back() == '"') hex = hex.substr(1, hex.size() - 2);
    if (hex.size() % 2 != 0 || hex.size() < 14) return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (char c : hex.substr(i, 2)) {
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                     : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        bytes.push_back(static_cast<char>(value));
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned seed = byte(0);
    const unsigned versionEnc = byte(1);
    const unsigned keyEnc = byte(2);
    if ((seed ^ versionEnc) != 2) return std::nullopt;
    unsigned unencrypted1 = seed ^ keyEnc;
    unsigned encrypted1 = keyEnc;
    unsigned encrypted2 = versionEnc;
    std::string plain;
    plain.reserve(bytes.size() - 3);
    for (std::size_t i = 3; i < bytes.size(); ++i) {
        const unsigned enc = byte(i);
        const unsigned value = (enc ^ ((encrypted2 + unencrypted1) & 0xFF)) & 0xFF;
        plain.push_back(static_cast<char>(value));
        encrypted2 = encrypted1;
        encrypted1 = enc;
        unencrypted1 = value;
    }
    const std::size_t ignored = (seed & 6) / 2;
    if (plain.size() < ignored + 4) return std::nullopt;
    const std::uint32_t length = Le(plain, ignored, 4);
    if (length != plain.size() - ignored - 4) return std::nullopt;
    return plain.substr(ignored + 4);
}

ProjectLines ParseProjectStream(std::u16string_view text) {
    ProjectLines lines;
    for (std::u16string_view line : Text::SplitLines(text)) {
        if (line.starts_with(u'[')) break;
        const std::size_t eq = line.find(u'=');
        if (eq == std::u16string_view::npos) continue;
        const std::u16string_view key = line.substr(0, eq);
        std::u16string_view value = line.substr(eq + 1);
        auto setType = [&](int type) {
            // "Document=ThisWorkbook/&H00000000": the name ends at the slash.
            lines.types[TextView::Upper(value.substr(0, value.find(u'/')))] = type;
        };
        if (key == u"Document")
            setType(kDocument);
        else if (key == u"Module")
            setType(kStandardModule);
        else if (key == u"Class")
            setType(kClassModule);
        else if (key == u"BaseClass")
            setType(kDesigner);
        else if (key == u"ID")
            lines.id = value;
        else if (key == u"CMG" || key == u"DPB" || key == u"GC") {
            std::string ascii;
            for (char16_t c : value) ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
            const std::optional<std::string> data = DecryptData(ascii);
            if (!data) Damaged("PROJECT stream");
            (key == u"CMG" ? lines.cmg : key == u"DPB" ? lines.dpb : lines.gc) = *data;
        }
    }
    return lines;
}

int ComponentType(const Module& module, std::u16string_view name, const ProjectLines& lines) {
    if (module.procedural) return kStandardModule;
    const auto it = lines.types.find(TextView::Upper(name));
    if (it == lines.types.end() || it->second == kStandardModule) return kClassModule;
    return it->second;
}

}  // namespace codrovan::VbaRecords
