#pragma once
// The FRXEntry table's adder and the owner of a binary property file (.frx and its kin).
#include <cstdint>

#include "tables/Tables.h"

namespace codrovan::FRX {

// Appends a copy of the record to the FRXEntry table; returns its number (0 when it could not be
// stored).
int32_t AddFRXEntry(const FRXEntryRecord& record);

// The source file that owns a binary file: the file its entry records as the one it depends on
// (the form beside it), else the owner its entries record; 0 when none is known.
int32_t OwnerFile(int32_t fileNr);

// True when the owner exists, its code has been parsed and it is no binary file.
bool IsOwnerAnalysed(int32_t fileNr);

}  // namespace codrovan::FRX
