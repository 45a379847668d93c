#pragma once
// Opening the references window of one program element. Windows that list items (the constants
// and enums window, the item lists, the code view's link popup) ask for it here; the program's
// host provides the opener, so that the lists need not know the window.
#include <cstdint>

namespace codrovan::XRefModule {

// The code view as a references window reaches it: shows the referring procedure, else the
// module, else the file of a reference entry with its line highlighted.
class XRefBrowser {
  public:
    virtual ~XRefBrowser() = default;
    virtual void GotoXRef(int32_t xrefNr) = 0;
};

// Opens the window for the target (a TargetKind and its number in that table).
class ReferencesOpener {
  public:
    virtual ~ReferencesOpener() = default;
    virtual void OpenReferences(int32_t targetNr, int32_t targetKind) = 0;
};

// Whether the window lists references to targets of the kind: global and local identifiers,
// records, record fields and enum members, procedures, logical modules, projects, controls,
// namespaces and physical modules; files and unknown kinds have no such list.
bool ShowsReferencesOf(int32_t targetKind);

// Opens the references window of the target through the host's opener; nothing for a kind
// without such a list.
void ShowReferences(int32_t targetNr, int32_t targetKind);

}  // namespace codrovan::XRefModule
