#pragma once
// Values by nonzero 64-bit key in one flat array (open addressing, linear probing).
//
// The member index of the class metrics keys what it learns of each module by module and name
// number, thousands of keys while a scope lives: a node-based map spent an allocation on every
// key as it came and a release on every one as the scope closed. Nothing iterates the keys, so
// the order of the slots reaches no answer. Zero marks a free slot and is never a key.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace codrovan {

template <class Value>
class KeyedValues {
  public:
    // The value kept for key (nonzero), null when there is none.
    const Value* Find(uint64_t key) const {
        if (count_ == 0) return nullptr;
        for (size_t at = Home(key);; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (slot.key == key) return &slot.value;
            if (slot.key == 0) return nullptr;
        }
    }
    // The value kept for key (nonzero), a value-initialised one made when new. The reference
    // holds until the next key is added.
    Value& operator[](uint64_t key) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        size_t at = Home(key);
        while (slots_[at].key != 0) {
            if (slots_[at].key == key) return slots_[at].value;
            at = (at + 1) & mask_;
        }
        slots_[at].key = key;
        ++count_;
        return slots_[at].value;
    }
    size_t Size() const { return count_; }

  private:
    struct Slot {
        uint64_t key = 0;
        Value value{};
    };
    // Fibonacci hashing: the keys put a module number in the high half and a small number in
    // the low one, and the top bits of the product spread both.
    size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        const size_t room = old.empty() ? 64 : old.size() * 2;
        slots_.assign(room, Slot{});
        mask_ = room - 1;
        shift_ = 64 - std::countr_zero(room);
        for (const Slot& slot : old) {
            if (slot.key == 0) continue;
            size_t at = Home(slot.key);
            while (slots_[at].key != 0) at = (at + 1) & mask_;
            slots_[at] = slot;
        }
    }
    std::vector<Slot> slots_;
    size_t count_ = 0, mask_ = 0;
    int shift_ = 64;
};

}  // namespace codrovan
