#pragma once
// The viewer's program-wide routines: its version text, its main window caption and the
// conversion of the databases' 14-digit time stamps.
#include <string>
#include <string_view>

namespace codrovan::General {

inline constexpr std::u16string_view kProgramTitle = u"Tallyscope";
// The title the program gives itself in its caption, its help and its XML export.
inline constexpr std::u16string_view kViewerTitle = u"Tallyscope Viewer";

// "v4.2", with the revision "v4.2.02".
std::u16string VersionText(bool withRevision);
// "Tallyscope Viewer v4.2".
std::u16string MainWindowCaption();
// "yyyymmddhhnnss" as a date serial, the parts carried as a calendar does (month 13 is January of
// the next year, minute 60 the next hour); any other text gives 0, 30 December 1899 00:00.
double ParseTimestamp14(std::u16string_view text);

}  // namespace codrovan::General
