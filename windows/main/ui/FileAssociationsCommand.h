#pragma once
// "File &associations...": the analyzer's types in the association window, shown modally with its
// check box; a save that changed any registration is projected into the desktop's entries (MIME
// package, desktop entries, defaults).
#include <functional>
#include <string>

#include "startup/FileAssociations.h"

class QWidget;

namespace codrovan {

// What a save that changed registrations does: the registered types become the desktop's entries
// (configHome: the folder of the mimeapps.list the defaults go to).
std::function<void()> ProjectOnSave(Init::Environment environment, FreedesktopAssociations writer,
                                    std::string configHome);
void ShowFileAssociations(QWidget* owner);

}  // namespace codrovan
