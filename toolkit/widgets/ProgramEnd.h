#pragma once
// The orderly end of the program, reached from the main window's Exit and close and from a
// failing start: every window is hidden and closed, the last loaded first, and the options are
// saved. It runs once; a second call while the program ends does nothing.
class QAction;
class QString;
class QWidget;

namespace codrovan::DazavazMainModule {

// forced: the program must end whatever a window answers (the File menu passes false).
void EndProgram(bool forced);
// Closing the main window ends the program (EndProgram(false)).
void EndProgramOnClose(QWidget& mainWindow);
// Whether EndProgram has run.
bool ProgramEnding();
// Lets EndProgram run again (for tests that start the program more than once in one process).
void ResetProgramEnd();
// Appends a tab and the text of a key that the window handles itself to a menu item's caption, so
// the menu names the key without binding it.
void AddMenuShortcutText(QAction& item, const QString& text);

}  // namespace codrovan::DazavazMainModule
