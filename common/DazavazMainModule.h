#pragma once
// Version names and the range of VB versions among the analysed projects.
#include <cstdint>
#include <span>
#include <string>

namespace codrovan::DazavazMainModule {

// Display name of a VBVersionCode: 3-6 "VB3".."VB6", 7 "VBA7", 8 "VB2002", 9 "VB2003",
// 10 "VB2005", 11 "VB2008", 12 "VB2010", 13 "VB2010/12/13", 14 "VB2012", 15 "VB2013",
// above 15 "VB.NET", else "Unknown".
std::u16string VBVersionName(int32_t code);
// The highest version code among the projects, at least 3; 15 when there are no projects.
// Above 7 means VB.NET code is present.
int32_t GetMaxVBVersion(std::span<const int32_t> projectVersions);
// The version code of the current project, which is the first one until the program lets the user
// choose another; 7 (VBA7) when no project is loaded.
int32_t GetCurrentVBVersion(std::span<const int32_t> projectVersions);
// The lowest version code above 2 among the projects' codes; 15 when there is none.
int32_t GetMinVBVersion(std::span<const int32_t> projectVersions);

// "1 read, " or the count and " reads, ", then "1 write" or the count and " writes".
std::u16string ReadWriteCountText(int32_t reads, int32_t writes);

}  // namespace codrovan::DazavazMainModule
