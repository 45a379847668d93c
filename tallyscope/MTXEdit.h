#pragma once
// The header editor of a metrics database without its window: it reads the header with the
// full structure check, checks the three fields the user may change (title, project file name,
// analysis date) and rewrites the header through the database writer's header editing, which
// also renews the digest. The dialog (ui/MTXEditDialog) mirrors the fields below.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace codrovan {

class MTXRead;
class UserPrompts;

class MTXEdit {
  public:
    struct Services {
        // Rewrites the header (the database writer's EditHeader); false after telling why.
        std::function<bool(const std::u16string& path, const std::u16string& title,
                           const std::u16string& dazavazName, double date)>
            editHeader;
        UserPrompts* prompts = nullptr;  // null: the prompts of the process
    };
    enum class Field { None, Title, Dazavaz, Date };
    // The text colours of the date field: the system's window text, or red while it is no date.
    static constexpr int32_t kWindowTextColor = static_cast<int32_t>(0x80000008u);
    static constexpr int32_t kInvalidDateColor = 255;
    static constexpr size_t kMaxTextLength = 214;

    explicit MTXEdit(Services services);
    ~MTXEdit();
    MTXEdit(const MTXEdit&) = delete;
    MTXEdit& operator=(const MTXEdit&) = delete;

    // Opens the database and fills the fields; false when it cannot be opened ("Cannot open
    // file:", the path and the reader's reason were shown): the dialog is then not shown.
    bool Load(const std::u16string& path);
    // The date field's text changed: its colour follows whether it is a date.
    void DateChanged(const std::u16string& text);
    // "&Save": true when the header was written (the dialog closes); otherwise the warning was
    // shown and FocusField tells where the focus goes.
    bool Save();
    // Releases the database (the dialog closes).
    void Release();
    bool Saved() const { return saved_; }
    bool IsOpen() const { return reader_ != nullptr; }

    // A date the field accepts: "yyyy-mm-dd" exactly, from 1980 on, a real calendar day; the
    // date serial of its midnight.
    static std::optional<double> ParseDateField(std::u16string_view text);

    // What the dialog shows.
    std::u16string Caption;
    std::u16string Title, Dazavaz, Date;
    std::u16string SavedLabel = u"saver app", VersionLabel = u"file version", FileDateLabel = u"file date",
                   FlagsLabel = u"file flags";
    int32_t DateColor = kWindowTextColor;
    Field FocusField = Field::None;

  private:
    bool LoadDatabase(const std::u16string& path);
    UserPrompts& Prompts() const;

    Services services_;
    std::u16string path_;
    std::unique_ptr<MTXRead> reader_;
    double loadedDate_ = 0;
    std::u16string loadedDateText_;
    bool saved_ = false;
};

}  // namespace codrovan
