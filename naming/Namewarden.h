#pragma once
// The naming module: which stored standard is selected, deleting a stored standard, and the
// note that a standard was saved. Stored standards live in the settings below
// "Options\Namewarden\Standards", one section per standard.
#include <functional>
#include <string>
#include <string_view>

namespace codrovan {

class Standards;

namespace Namewarden {

// The name of the selected standard; "Default" when none was chosen.
std::u16string GetSelectedStandard();
void SetSelectedStandard(std::u16string_view name);

// The settings section of the stored standard of that name; empty for an empty name. A name is
// one key below "Standards" whatever it holds: a "\" in it does not address another section.
std::u16string StandardSection(std::u16string_view name);

// Removes exactly that stored standard (its sections and its entry in the list of stored
// standards); errors are ignored, and an empty name removes nothing.
void DeleteStandard(std::u16string_view name);

// Told by SaveToRegistry that a standard was saved. The naming command installs what it does
// with that; while none is installed there is nothing to note.
void NoteStandardSaved(const Standards& standard);
void SetStandardSavedHook(std::function<void(const Standards&)> hook);

}  // namespace Namewarden
}  // namespace codrovan
