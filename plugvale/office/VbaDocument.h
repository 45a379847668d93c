#pragma once
// The VBA project of an Office document read from its file: a compound file (the storage
// _VBA_PROJECT_CUR of a workbook, Macros of a Word document) or an OOXML package (the part its main
// part names by the vbaProject relationship). Sources are decoded in the project's code page (0:
// the settings' ANSI page) with CR LF line breaks. Nothing in the document runs.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace codrovan {

struct VbaReferenceData {
    std::u16string name;
    int type = 0;  // 0 type library, 1 another project
    std::u16string guid;
    int major = 0;
    int minor = 0;
    std::u16string fullPath;
    std::u16string description;
};

struct VbaComponentData {
    std::u16string name;
    int type = 0;         // VbaRecords::kStandardModule ...
    std::u16string text;  // the stored text, its Attribute lines first
    bool hasDesigner = false;
    std::u16string designerText;  // a designer's \x03VBFrame stream
    // The streams of a designer's storage by their paths inside it ("f", "i05/f"), for copying.
    std::vector<std::pair<std::string, std::string>> designerStreams;
};

struct VbaProjectData {
    bool stored = false;  // false: the document holds no VBA project
    std::u16string name;
    std::u16string description;
    std::u16string helpFile;
    std::uint32_t helpContext = 0;
    std::u16string constants;
    int codePage = 0;
    bool locked = false;  // locked for viewing
    // The decrypted CMG, DPB and GC values of the PROJECT stream (protection state, password,
    // visibility); empty when missing.
    std::string cmg;
    std::string dpb;
    std::string gc;
    std::vector<VbaReferenceData> references;
    std::vector<VbaComponentData> components;
};

namespace VbaDocument {

// The largest document read, and the largest stream or part taken from it.
inline constexpr std::size_t kMaxFileBytes = 512u << 20;
inline constexpr std::size_t kMaxStreamBytes = 64u << 20;
// The decompressed sources of all the modules of one project together.
inline constexpr std::size_t kMaxProjectSourceBytes = 32u << 20;

// The project of the file. A missing or unreadable file raises the file errors (53, 70...); a
// damaged container, stream or record, sources past kMaxProjectSourceBytes and an encrypted
// package raise 321 "Invalid file format (" + what + ")".
VbaProjectData Read(const std::u16string& path);
// The same for the bytes of a file.
VbaProjectData ReadBytes(std::string bytes);

}  // namespace VbaDocument
}  // namespace codrovan
