#include "readers/binaries/ByteView.h"

namespace codrovan {

void ByteView::Fail() {
    // 62 "Input past end of file": an offset or count of the file points beyond its end.
    throw VBError(62, "ByteView.Read", "Input past end of file");
}

}  // namespace codrovan
