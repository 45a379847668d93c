#pragma once
// The reports of the module structure: the module list, the interface report and the namespace
// list. They read the analysis tables at any phase and write through the report facade.
#include <cstdint>
#include <string>

namespace codrovan::Report {

// "Module list": the physical modules alphabetically, again by qualified name when every project
// is VB.NET or several projects are analysed, then the logical modules by classification.
void ReportModuleList();
// The two-column table of physical modules (namespaces and library modules left out), sorted by
// name (Hierarchical False) or by qualified name (True); nothing when no module qualifies.
void ReportModuleTable(bool hierarchical);
// The section "Modules classified"; nothing when no source module is there.
void ReportModulesClassified();
// The name of a classification code 0-20; empty for 0 and for codes outside.
std::u16string ClassificationName(int32_t code);
// "Interface report": each interface with the modules that implement and inherit it.
void ReportInterfaces();
// "Namespace list": the namespaces in the order first met.
void ReportNamespaces();

// "Module interface report": the members of each source module of at least the minimum scope
// (1 all, 3 Friend and Public, 5 Public), each module section anchored "INTMOD" + its number.
void ReportModuleInterfaces(int32_t minimumScope);
// One module's section, then those of its nested modules.
void WriteModuleInterface(int32_t logModuleNr, int32_t minimumScope);
// The module's Inherits and Implements lines; True when it wrote any.
bool WriteInheritance(int32_t logModuleNr);

// Adds the pages "Modulelist", "Namespaces", "ModuleInterfaces1" to "3" and "Interfaces" to the report table.
void RegisterModuleReportPages();

}  // namespace codrovan::Report
