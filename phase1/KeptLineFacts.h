#pragma once
// The line facts (phase1/text/LineFacts.h) the phase-1 readers learnt of each file, kept in the
// analysis from the file's phase-1 reading to its phase-2 walk.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "phase1/text/LineFacts.h"

namespace codrovan::KeptLineFacts {

// Keeps the facts of file fileNr's lines, read from startPos with version vbVersion in a text of
// textSize units, in place of any kept before.
void Keep(int32_t fileNr, int32_t vbVersion, size_t textSize, int32_t startPos,
          const std::vector<LineFacts::PlacedFact>& facts);
// The same for facts without the places of their lines.
inline void Keep(int32_t fileNr, int32_t vbVersion, size_t textSize, int32_t startPos,
                 const std::vector<uint8_t>& facts) {
    Keep(fileNr, vbVersion, textSize, startPos, LineFacts::Unplaced(facts));
}
// The facts kept for file fileNr if they were learnt of a text of this size, read from startPos
// with this version, else none; the kept facts go either way.
std::vector<LineFacts::PlacedFact> Take(int32_t fileNr, int32_t vbVersion, size_t textSize, int32_t startPos);

}  // namespace codrovan::KeptLineFacts
