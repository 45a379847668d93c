#pragma once
// Opening the references window of one program element. Windows that list items (the constants
// and enums window, the item lists, the code view's link popup) ask for it here; the program's
// window layer installs the opener, so that the lists need not know the window.
#include <cstdint>
#include <functional>

namespace codrovan::XRefModule {

// The code view as a references window reaches it: shows the referring procedure, else the
// module, else the file of a reference entry with its line highlighted.
class XRefBrowser {
  public:
    virtual ~XRefBrowser() = default;
    virtual void GotoXRef(int32_t xrefNr) = 0;
};

// Opens the window for the target (a TargetKind and its number in that table).
using ReferencesOpener = std::function<void(int32_t targetNr, int32_t targetKind)>;

// Installs the opener of the process (an empty one: none) and returns the one installed before.
ReferencesOpener SetReferencesOpener(ReferencesOpener opener);

// Whether the window lists references to targets of the kind: global and local identifiers,
// records, record fields and enum members, procedures, logical modules, projects, controls,
// namespaces and physical modules; files and unknown kinds have no such list.
bool ShowsReferencesOf(int32_t targetKind);

// Opens the references window of the target; nothing for a kind without such a list. Asking with
// no opener installed is an internal error (51): the program was assembled wrongly.
void ShowReferences(int32_t targetNr, int32_t targetKind);

// Installs an opener for the lifetime of the object and restores the previous one after.
class ScopedReferencesOpener {
  public:
    explicit ScopedReferencesOpener(ReferencesOpener opener)
        : previous_(SetReferencesOpener(std::move(opener))) {}
    ~ScopedReferencesOpener() { SetReferencesOpener(std::move(previous_)); }
    ScopedReferencesOpener(const ScopedReferencesOpener&) = delete;
    ScopedReferencesOpener& operator=(const ScopedReferencesOpener&) = delete;

  private:
    ReferencesOpener previous_;
};

}  // namespace codrovan::XRefModule
