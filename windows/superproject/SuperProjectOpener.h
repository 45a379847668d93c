#pragma once
// How the rest of the program reaches the super project window: the main window's menu item and
// toolbar button start it, and the program's start gives it the definition (".sup") or data file
// (".sud") named on the command line. The program's host gives the window's opener
// (TheHost().SuperProjects()).
#include <string>

namespace codrovan {

class SuperProjectOpener {
  public:
    virtual ~SuperProjectOpener() = default;
    // Super.Start: loads the window when needed and shows it modeless.
    virtual void Start() = 0;
    // Super.LoadSUP and Super.LoadSUD, on the started window.
    virtual void LoadSUP(const std::u16string& path) = 0;
    virtual void LoadSUD(const std::u16string& path) = 0;
};

}  // namespace codrovan
