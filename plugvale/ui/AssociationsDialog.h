#pragma once
// The exporter's file type association window: the "Analyze VBA" verb on the Office document
// types the desktop knows, read from and written to the desktop's own entries (not the analyzer's
// class registrations), with the setting "AutoAssociate" in the exporter's settings.
#include <string>

#include "platform/DesktopFileClasses.h"
#include "platform/SettingsStore.h"

class QWidget;

namespace codrovan::ExporterAssociations {

// Automatic: registers again, without a window, the types the user chose at a save; else the
// window is shown modally over owner. Until the user has saved the window once, the setting names
// no type, so the exporter's start writes nothing on the desktop: the user confirms every
// association first. A save that changed an entry tells the desktop.
void Setup(bool Automatic, QWidget* owner, const std::u16string& programFile, SettingsStore& settings,
           DesktopFileClasses& classes);

}  // namespace codrovan::ExporterAssociations
