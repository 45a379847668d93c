#include "naming/Namewarden.h"

#include "common/PROFILE32.h"

namespace codrovan::Namewarden {
namespace {

constexpr std::u16string_view kOptions = u"Options\\Namewarden";
constexpr std::u16string_view kStandards = u"Options\\Namewarden\\Standards";

std::function<void(const Standards&)>& SavedHook() {
    static std::function<void(const Standards&)> hook;
    return hook;
}

}  // namespace

std::u16string GetSelectedStandard() {
    return PROFILE32::ReadSetting(kOptions, u"Standard", u"Default");
}

void SetSelectedStandard(std::u16string_view name) {
    PROFILE32::WriteSetting(kOptions, u"Standard", name);
}

std::u16string StandardSection(std::u16string_view name) {
    if (name.empty()) return {};
    // Settings sections nest at "\": escaped, a name such as "x\Rec" stays one key instead of
    // reaching into the standard "x".
    std::u16string section(kStandards);
    section += u'\\';
    for (char16_t c : name) {
        if (c == u'%')
            section += u"%25";
        else if (c == u'\\')
            section += u"%5C";
        else
            section += c;
    }
    return section;
}

void DeleteStandard(std::u16string_view name) {
    const std::u16string section = StandardSection(name);
    if (section.empty()) return;
    PROFILE32::DeleteSetting(section);
    PROFILE32::DeleteSetting(kStandards, name);
}

void NoteStandardSaved(const Standards& standard) {
    if (SavedHook()) SavedHook()(standard);
}

void SetStandardSavedHook(std::function<void(const Standards&)> hook) {
    SavedHook() = std::move(hook);
}

}  // namespace codrovan::Namewarden
