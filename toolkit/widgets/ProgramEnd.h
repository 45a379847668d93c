#pragma once
// The orderly end of the program, reached from the main window's Exit and close and from a
// failing start: every window is hidden and closed, the last loaded first, and the options are
// saved. It runs once; a second call while the program ends does nothing.
#include <functional>

class QAction;
class QString;
class QWidget;

namespace codrovan::DazavazMainModule {

// What the program holds beyond its windows and gives back at its end (the analyzer: the name
// lookup table, whose run files are removed with it).
using ReleaseProgramData = std::function<void()>;
// forced: the program ends whatever a window answers. Not forced (the File menu), a window that
// refuses to close keeps the program running: the end is called off and can be asked for again.
// True when the program ends.
bool EndProgram(bool forced, const ReleaseProgramData& release);
// Closing the main window ends the program (EndProgram(false) with release).
void EndProgramOnClose(QWidget& mainWindow, ReleaseProgramData release);
// Whether EndProgram has run.
bool ProgramEnding();
// Lets EndProgram run again (for tests that start the program more than once in one process).
void ResetProgramEnd();
// Appends a tab and the text of a key that the window handles itself to a menu item's caption, so
// the menu names the key without binding it.
void AddMenuShortcutText(QAction& item, const QString& text);

}  // namespace codrovan::DazavazMainModule
