#pragma once
// The "Analyze VBA" verb of the exporter on Office documents. The documents keep their standard
// MIME types: the exporter's desktop entry lists those and changes no default program.
#include <string>
#include <vector>

#include "startup/FileAssociations.h"

namespace codrovan::ExporterAssociations {

// The 31 extensions of Office documents that can hold macro code, in the dialog's order.
const std::vector<std::u16string>& Extensions();
// The standard MIME type of one of them (empty for any other extension).
std::string StandardMimeType(const std::u16string& extension);
// The file types with the command [program, %1, /A]; an empty program gives no command.
std::vector<FileTypeEntry> FileTypes(const std::u16string& programFile);
// Fills the dialog; Automatic registers again the types chosen for it, else the dialog shows.
void SetupAssociations(bool Automatic, Associate& dialog, const std::u16string& programFile);
// The desktop writer for these types, under the given $XDG_DATA_HOME.
FreedesktopAssociations Writer(std::string dataHome);

}  // namespace codrovan::ExporterAssociations
