#pragma once
// A compiled help file read with chmlib: its pages by path, its help windows by name and the
// pages its context numbers map to. Pure reading; the help window shows what this finds.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct chmFile;

namespace codrovan {

class CompiledHelp {
  public:
    // A help window the file defines: its caption and the page it opens on.
    struct Window {
        std::string caption, home;
    };

    // Null when the file cannot be opened as a compiled help file.
    static std::unique_ptr<CompiledHelp> Open(const std::u16string& path);
    ~CompiledHelp();
    CompiledHelp(const CompiledHelp&) = delete;
    CompiledHelp& operator=(const CompiledHelp&) = delete;

    // The path of a page inside the file ("/" + path, "./" and "\" accepted), or empty when the
    // file holds no such page. An empty topic is the file's default page.
    std::string PagePath(std::string_view topic) const;
    // The page a context number maps to, or empty when it maps none or to a page the file lacks.
    std::string ContextPage(std::int32_t contextId) const;
    // The named window (empty name: the file's default window, or an unnamed one); none when the
    // file defines no window of that name.
    std::optional<Window> FindWindow(std::string_view name) const;
    // The bytes of an object, none when the file lacks it.
    std::optional<std::string> Read(std::string_view path) const;

  private:
    explicit CompiledHelp(chmFile* file);
    std::string StringAt(std::uint32_t offset) const;
    void ReadTables();

    chmFile* file_;
    std::string strings_, defaultTopic_, defaultWindow_;
    std::map<std::int32_t, std::uint32_t> contexts_;  // context -> offset in the strings table
    std::map<std::string, Window, std::less<>> windows_;
};

}  // namespace codrovan
