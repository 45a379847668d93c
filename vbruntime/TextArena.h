#pragma once
// Copies of texts kept in blocks that never move, so that the views handed out stay valid while
// more are added, until Clear or the end of the arena. Texts kept by the thousand (the lines of a
// project, the conditions of its code flow) would otherwise cost one heap block each.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace codrovan {

class TextArena {
  public:
    explicit TextArena(size_t blockUnits) : blockUnits_(blockUnits) {}
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // A copy of the text. Its data is never null, an empty text's included: a kept pointer can
    // mark a place as used.
    std::u16string_view Keep(std::u16string_view text) {
        const size_t need = std::max<size_t>(text.size(), 1);
        char16_t* place;
        if (need > blockUnits_ / 4) {
            // A long text has a block of its own, so that the block in use keeps its room.
            place = blocks_.emplace_back(std::make_unique_for_overwrite<char16_t[]>(need)).get();
        } else {
            if (left_ < need) {
                free_ = blocks_.emplace_back(std::make_unique_for_overwrite<char16_t[]>(blockUnits_)).get();
                left_ = blockUnits_;
            }
            place = free_;
            free_ += need;
            left_ -= need;
        }
        std::copy(text.begin(), text.end(), place);
        return {place, text.size()};
    }

    void Clear() {
        blocks_.clear();
        free_ = nullptr;
        left_ = 0;
    }

  private:
    size_t blockUnits_;
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    char16_t* free_ = nullptr;
    size_t left_ = 0;
};

}  // namespace codrovan
