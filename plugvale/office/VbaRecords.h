#pragma once
// The records of a VBA project storage: the decompressed dir stream (project information,
// references, modules) and the text of the PROJECT stream (module kinds, protection). Texts of the
// dir stream stay bytes in the project's code page until the caller decodes them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace codrovan::VbaRecords {

struct Reference {
    std::string name;
    bool project = false;      // another VBA project; else a type library
    std::string libid;         // "*\G{guid}#major.minor#lcid#path#description" of a type library
    std::string absolutePath;  // of a project: "*\C" or "*\A" and its path
    std::string relativePath;
};

struct Module {
    std::string name;
    std::u16string nameUnicode;
    std::string streamName;
    std::u16string streamNameUnicode;
    std::string docString;
    std::uint32_t offset = 0;  // where the compressed source starts in its stream
    std::uint32_t helpContext = 0;
    bool procedural = false;  // a standard module; else a class, document or designer
    bool readOnly = false;
    bool isPrivate = false;
};

struct Dir {
    std::uint32_t sysKind = 0;
    int codePage = 0;
    std::string name;
    std::string docString;
    std::string helpFile;
    std::uint32_t helpContext = 0;
    std::string constants;
    std::vector<Reference> references;
    std::vector<Module> modules;
};

// Reads a decompressed dir stream. A record that runs past the stream, a module record before its
// module's name, more modules than the bytes can hold or than the modules record counts raise 321
// "Invalid file format (dir stream)".
Dir ParseDir(std::string_view bytes);

// Component types of the extensibility library.
inline constexpr int kStandardModule = 1;
inline constexpr int kClassModule = 2;
inline constexpr int kDesigner = 3;
inline constexpr int kDocument = 100;

struct ProjectLines {
    // Upper-cased module name to its type, from Document=, Module=, Class= and BaseClass=.
    std::unordered_map<std::u16string, int> types;
    // The decrypted protection values; empty when the line is missing.
    std::string cmg;
    std::string dpb;
    std::string gc;
    std::u16string id;
};

// Reads the lines before the first "[" section of the PROJECT stream. A CMG, DPB or GC value
// that does not decrypt raises 321 "Invalid file format (PROJECT stream)".
ProjectLines ParseProjectStream(std::u16string_view text);

// The type of a module: a standard module by its record, else as the PROJECT lines name it; a
// module that no line names is a class, as writers that leave out Class= lines mean it.
int ComponentType(const Module& module, std::u16string_view name, const ProjectLines& lines);

// The data of a "Data Encryption" value (hexadecimal digits, optionally quoted); nullopt when it
// is not such a value.
std::optional<std::string> DecryptData(std::string_view hex);

}  // namespace codrovan::VbaRecords
