/*
 * Routes clipboard access to the installed object, which is neither owned nor deleted here, or to
 * a lazily built in-memory one.
 */
#include "platform/Clipboard.h"

namespace codrovan {

namespace {
Clipboard* installed = nullptr;

MemoryClipboard& ProcessClipboard() {
    static MemoryClipboard clipboard;
    return clipboard;
}
}  // namespace

Clipboard& Clipboard::Current() { return installed ? *installed : ProcessClipboard(); }

Clipboard* Clipboard::Install(Clipboard* clipboard) {
    Clipboard* previous = installed;
    installed = clipboard;
    return previous;
}

}  // namespace codrovan
