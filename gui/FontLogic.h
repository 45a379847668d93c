#pragma once
// The font roles live with the window toolkit's Qt-free part, where the code printer reads them
// too; the toolkit's windows keep including them from here.
#include "gui/core/FontLogic.h"
