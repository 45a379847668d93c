#pragma once
// Option sets: choices remembered for one set of analysed projects, found again the next time
// the same projects are analysed. Each set is the settings section "AnalysisOptions\" + n whose
// value "Name" holds the set name: the full paths of the project files, lower-cased, sorted and
// joined with " + ". This module only finds, creates and clears the sections; their values
// belong to the callers.
#include <string>
#include <string_view>

#include "platform/SettingsStore.h"

namespace codrovan::AnalysisOptions {

// The name of the current set of projects (the Proj table); empty without projects.
std::u16string GetSetName();

// "AnalysisOptions\" + n of the set whose "Name" equals the current set name (the last one
// enumerated when several do); empty when none.
std::u16string FindOptionsKey(SettingsStore& store = SettingsStore::Instance());

// FindOptionsKey, else a new set with the lowest free number from 1 and its "Name" written;
// empty when the settings cannot be written.
std::u16string GetOptionsKey(SettingsStore& store = SettingsStore::Instance());

// With removeEmptySet and no subsections in the set, deletes the whole section; otherwise deletes
// the values "NotFile*", "DLLs" and "Config" (names compared without regard to case) and keeps
// "Name" and the subsections.
void ClearOptionValues(std::u16string_view section, bool removeEmptySet,
                       SettingsStore& store = SettingsStore::Instance());

}  // namespace codrovan::AnalysisOptions
