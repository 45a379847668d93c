#pragma once
// Whether the user runs with administrator rights. On Linux that is the superuser; nothing is
// ever elevated on demand.
namespace codrovan::User {

// True when the effective user is root.
bool IsAdmin();
// Always false: there is no elevation prompt to ask for.
bool NeedsElevation();

}  // namespace codrovan::User
