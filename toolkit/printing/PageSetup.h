#pragma once
// The page margins of printed reports and code print-outs, in twips. Each object reads them from
// the settings when it is made; the print setup form edits and stores them.
#include "platform/SettingsStore.h"

namespace codrovan {

// The print setup form that Show opens; the program's host provides it (Host::PrintSetupWindow).
class PageSetupForm {
  public:
    virtual ~PageSetupForm() = default;
    // Shows the form modally.
    virtual void ShowModal() = 0;
};

class PageSetup {
  public:
    // The defaults: 2 cm left and right, 1 cm top and bottom.
    static constexpr float kDefaultSideMargin = 1133.8583f;
    static constexpr float kDefaultEdgeMargin = 566.92914f;

    // Reads the four margins in the order top, bottom, left, right.
    PageSetup();
    explicit PageSetup(SettingsStore& store);

    float MarginLeft = kDefaultSideMargin;
    float MarginRight = kDefaultSideMargin;
    float MarginTop = kDefaultEdgeMargin;
    float MarginBottom = kDefaultEdgeMargin;

    // The default margins, without writing the settings.
    void Default();
    // The host's print setup form, modal.
    void Show();
};

}  // namespace codrovan
