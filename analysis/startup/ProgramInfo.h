#pragma once
// The program's name and version live in common/ so that every layer, the report writers
// included, reads them from one place.
#include "common/ProgramInfo.h"
