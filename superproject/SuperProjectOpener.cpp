/*
 * Holds the one current opener as a plain pointer; nothing here deletes it, so it must outlive its
 * time as the current one.
 */
#include "superproject/SuperProjectOpener.h"

#include "platform/VBError.h"

namespace codrovan {

namespace {
SuperProjectOpener* gOpener = nullptr;
}  // namespace

SuperProjectOpener* SuperProjectOpener::Install(SuperProjectOpener* opener) {
    SuperProjectOpener* previous = gOpener;
    gOpener = opener;
    // Handed back so that the caller can reinstall it later.
    return previous;
}

SuperProjectOpener& SuperProjectOpener::Current() {
    // Null, at start or after Install(nullptr), ends here.
    if (!gOpener) throw VBError(51, "Super.Start", "No super project window is installed");
    return *gOpener;
}

}  // namespace codrovan
