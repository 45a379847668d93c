#pragma once
// What the fuzz targets of the analysis readers share: a project and its source files in fresh
// analysis tables. Header only, like FuzzSupport.h.
#include <cstdint>
#include <string_view>
#include <utility>

#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/Tables.h"
#include "testsupport/FuzzSupport.h"

namespace codrovan::fuzz {

// Adds a project of that version to the tables and returns its number.
inline int32_t AddProject(VBVersionCode version) {
    ProjRecord project;
    project.Name = u"Project1";
    project.RootNamespace = u"Project1";
    project.VBVersion = version;
    return Projs().Append(std::move(project));
}

// Writes the bytes as a source file of that name in the scratch folder, adds it to the project
// as the project reader does and returns its number.
inline int32_t AddSourceFile(std::string_view name, std::string_view bytes, int32_t projNr) {
    const int32_t fileNr = FileModule::AddFile(WriteScratch(name, bytes), FileKind::CodeFile);
    ProjModule::AddFileToDazavaz(fileNr, projNr);
    Files()[fileNr].VBVersion = Projs()[projNr].VBVersion;
    return fileNr;
}

}  // namespace codrovan::fuzz
