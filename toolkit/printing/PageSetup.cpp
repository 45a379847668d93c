/*
 * Fills the page margins from the stored printer options when an object is made, and opens the
 * host's print setup form on request. Default changes only the object's own values and leaves the
 * store alone.
 */
#include "toolkit/printing/PageSetup.h"

#include "platform/Host.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {

namespace {

constexpr std::u16string_view kSection = u"Options\\Printer";
// Stored margins are read as doubles with the exact metric defaults and held as singles.
constexpr double kSideDefault = 1133.8582677165355;
// One centimetre is 1440 / 2.54 = 566.929 twips; the side default is twice that.
constexpr double kEdgeDefault = 566.9291338582677;

float Read(SettingsStore& store, std::u16string_view name, double defaultValue) {
    return static_cast<float>(PROFILE32::ReadSetting(store, kSection, name, defaultValue));
}

}  // namespace

PageSetup::PageSetup() : PageSetup(SettingsStore::Instance()) {}

PageSetup::PageSetup(SettingsStore& store) {
    MarginTop = Read(store, u"Margin.Top", kEdgeDefault);
    MarginBottom = Read(store, u"Margin.Bottom", kEdgeDefault);
    MarginLeft = Read(store, u"Margin.Left", kSideDefault);
    MarginRight = Read(store, u"Margin.Right", kSideDefault);
}

void PageSetup::Default() {
    MarginTop = kDefaultEdgeMargin;
    MarginBottom = kDefaultEdgeMargin;
    MarginLeft = kDefaultSideMargin;
    MarginRight = kDefaultSideMargin;
}

// Nothing is read again after the form closes, so this object keeps its margins and a later object
// picks up stored changes.
void PageSetup::Show() {
    TheHost().PrintSetupWindow().ShowModal();
}

}  // namespace codrovan
