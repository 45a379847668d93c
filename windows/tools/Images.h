#pragma once
// The icon slots of the program's one icon list: which picture a project, file, module,
// procedure, record, enum member or identifier shows in every tree and list, read straight from
// the analysis tables, and how the list's made slots derive from its base pictures. Slots are
// 1-based, 0 is no icon.
#include <cstdint>

#include "tables/Tables.h"

namespace codrovan::Images {

inline constexpr int32_t kSlotCount = 142;

// The mark a made slot puts on its base picture.
enum class Mark { None, Dead, DeadExposed, Faded };
struct SlotSource {
    int32_t base = 0;  // the slot whose stored picture is marked (the slot itself when not made)
    Mark mark = Mark::None;
};
// How the built list's slot is made; slots outside 1 to 142 give {slot, None}.
SlotSource SourceOf(int32_t slot);

// A project node (isDazavazFile False) or a project's file; 13 for a number out of range.
int32_t GetDazavazImage(int32_t projNr, bool isDazavazFile);
int32_t GetFileImage(int32_t fileNr);
int32_t GetModuleImage(int32_t vbModuleNr);
int32_t GetProcImage(int32_t procNr);
int32_t GetStructImage(int32_t structNr);
// Entry entryNr (from 1) of an enum; 0 for a record that is no enum or an entry it lacks.
int32_t GetEnumMemberImage(int32_t structNr, int32_t entryNr);
// A record of the module-level or the local identifier table.
int32_t GetIdentImage(const IdentRecord& ident);

}  // namespace codrovan::Images
