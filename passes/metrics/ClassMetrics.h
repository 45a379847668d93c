#pragma once
// The metrics of classes (the Chidamber-Kemerer set and size counts) in the logical-module
// records: variables at the end of phase 1, sums and the class hierarchy at the end of the
// analysis, DIT, RFC, LCOM1 and CBO before the first save of a metrics database.
//
// A class is a logical module that takes part in the module-level metric statistics. Work marks
// of the passes are vectors of their own, so one pass never overwrites another's marks.
#include <cstddef>
#include <cstdint>

namespace codrovan::ClassMetrics {

// The logical module is a class of the metrics.
bool IsClass(int32_t logModuleNr);
// Procedures that count as methods: with code or a signature, neither a declarations section,
// a Declare, a DllImport declaration, an event nor a Custom Event declaration.
bool IsCountedMethod(int32_t procNr);

// ConstantCount, VARS and VARSnp of every logical module from the module-level identifiers.
void CountModuleVariables();
// TCC, EVENTS, CTORS, the statement counts and the line counts of the logical modules and the
// statement counts of the physical modules, from the procedures and physical modules.
void SumMetrics();
// WMC, WMCnp and the inherited methods and variables of every descendant.
void CountInheritedMembers();
// CountInheritedMembers, then NOC, then LCOM2-4.
void CountClassHierarchy();
// Depth of inheritance, cached in the record (0: not computed yet; a classic class stays 0).
int32_t CalcDIT(int32_t logModuleNr);
// DIT, RFC, RFC' and LCOM1 of every class, then CBO.
void CalcClassMetrics();
// RFC' of every class: the procedures its own procedures reach through the callee lists, their
// own included, without event declarations. The reach sets take at most about workWords 64-bit
// words at once; a smaller bound builds them in more passes with the same result.
void CalcResponseFull(size_t workWords = size_t{1} << 22);
// CBO of every logical module (0 for those that are not classes).
void CalcCBO();

}  // namespace codrovan::ClassMetrics
