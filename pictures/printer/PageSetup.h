#pragma once
// The page margins of printed reports and code print-outs, in twips. Each object reads them from
// the settings when it is made; the print setup form edits and stores them.
#include "platform/SettingsStore.h"

namespace codrovan {

// The print setup form that Show opens; the GUI installs it.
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
    // The print setup form, modal; an internal error (VB error 51) while no form is installed.
    void Show();

    // Installs the form (null: none) and returns the one installed before.
    static PageSetupForm* InstallForm(PageSetupForm* form);
};

// Installs a form for the lifetime of the object and restores the previous one after.
class ScopedPageSetupForm {
  public:
    explicit ScopedPageSetupForm(PageSetupForm& form) : previous_(PageSetup::InstallForm(&form)) {}
    ~ScopedPageSetupForm() { PageSetup::InstallForm(previous_); }
    ScopedPageSetupForm(const ScopedPageSetupForm&) = delete;
    ScopedPageSetupForm& operator=(const ScopedPageSetupForm&) = delete;

  private:
    PageSetupForm* previous_;
};

}  // namespace codrovan
