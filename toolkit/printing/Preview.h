#pragma once
// What the print preview shares with every printed picture: how a picture is stretched onto a
// printer page.
#include "toolkit/printing/PrinterContext.h"

namespace codrovan::Preview {

// Smooth stretching, except on a one-colour device (or a Windows version before 2000, which
// answers it badly), where nearest neighbour keeps thin black lines black.
void SetStretchMode(PrinterContext& context);

}  // namespace codrovan::Preview
