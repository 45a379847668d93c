#pragma once
// A set of nonzero 32-bit numbers in one flat array (open addressing, linear probing).
//
// The analysis records hundreds of thousands of such numbers (the file dependency pairs) and
// asks for each one whether it is there; a node-based set spends an allocation and a cache
// miss on every one of them. Nothing iterates the set, so the order of the slots reaches no
// output. Zero marks a free slot and is never a member.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace codrovan {

class NumberSet {
  public:
    // Adds key (nonzero); false when it was there already.
    bool Insert(uint32_t key) {
        if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
        size_t at = Home(key);
        while (slots_[at] != 0) {
            if (slots_[at] == key) return false;
            at = (at + 1) & mask_;
        }
        slots_[at] = key;
        ++count_;
        return true;
    }
    bool Contains(uint32_t key) const {
        if (count_ == 0) return false;
        for (size_t at = Home(key); slots_[at] != 0; at = (at + 1) & mask_)
            if (slots_[at] == key) return true;
        return false;
    }
    // Removes key; false when it was not there.
    bool Erase(uint32_t key) {
        if (count_ == 0) return false;
        size_t at = Home(key);
        while (slots_[at] != key) {
            if (slots_[at] == 0) return false;
            at = (at + 1) & mask_;
        }
        // Moves back each later key of the run whose home does not lie between the hole and
        // itself, so that every key stays reachable from its home without markers of removal.
        size_t hole = at;
        for (size_t next = (hole + 1) & mask_; slots_[next] != 0; next = (next + 1) & mask_) {
            const size_t home = Home(slots_[next]);
            if (((next - home) & mask_) >= ((next - hole) & mask_)) {
                slots_[hole] = slots_[next];
                hole = next;
            }
        }
        slots_[hole] = 0;
        --count_;
        return true;
    }
    size_t Size() const { return count_; }
    // The bytes the slots take.
    size_t SlotBytes() const { return slots_.capacity() * sizeof(uint32_t); }
    void Clear() {
        slots_.clear();
        slots_.shrink_to_fit();
        mask_ = 0;
        count_ = 0;
    }

  private:
    size_t Home(uint32_t key) const {
        // Fibonacci hashing spreads the consecutive numbers of both halves of a pair.
        return static_cast<size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
    }
    void Grow() {
        std::vector<uint32_t> old;
        old.swap(slots_);
        const size_t room = old.empty() ? 64 : old.size() * 2;
        slots_.assign(room, 0);
        mask_ = room - 1;
        for (uint32_t key : old) {
            if (key == 0) continue;
            size_t at = Home(key);
            while (slots_[at] != 0) at = (at + 1) & mask_;
            slots_[at] = key;
        }
    }

    std::vector<uint32_t> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

}  // namespace codrovan
