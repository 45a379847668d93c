#pragma once
// The "Analyze VBA" verb of the exporter on Office documents: the types the association dialog is
// given. The documents keep the types the desktop's MIME database gives them.
#include <string>
#include <vector>

#include "startup/FileAssociations.h"

namespace codrovan::ExporterAssociations {

// The 31 extensions of Office documents that can hold macro code, in the dialog's order.
const std::vector<std::u16string>& Extensions();
// The file types with the command [program, %1, /A]; an empty program gives no command.
std::vector<FileTypeEntry> FileTypes(const std::u16string& programFile);
// Fills the dialog; Automatic registers again the types chosen for it, else the dialog shows.
void SetupAssociations(bool Automatic, Associate& dialog, const std::u16string& programFile);

}  // namespace codrovan::ExporterAssociations
