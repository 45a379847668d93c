#pragma once
// The structure of a compound file checked before libgsf reads it. libgsf follows the chains of
// sectors and the directory tree as the file says, so a chain that loops, a tree with a cycle or a
// header that claims more than the file holds would keep it walking for as long as the file asks.
// Every chain and the tree are walked here once, each step bounded by the file's size.
#include <string_view>

namespace codrovan::CompoundFile {

// Raises 321 "Invalid file format (compound file: " + what + ")" naming the first fault found: a
// sector shift other than 9 or 12, a FAT or DIFAT count past what the file holds, a chain that
// leaves the file or visits a sector twice (also a sector of another chain), a directory tree
// that reaches an entry twice, a stream larger than its chain. A file that passes reads in a time
// and memory linear in its size.
void Check(std::string_view bytes);

}  // namespace codrovan::CompoundFile
