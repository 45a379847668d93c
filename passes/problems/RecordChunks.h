#pragma once
// The records of the problem store in fixed chunks of 2048. A large analysis stores hundreds of
// thousands of problems: growing by whole chunks never copies the records made so far (a vector
// held the old and the new room at once, the peak of the whole analysis), takes one allocation per
// chunk instead of one per few records, and finds record n by a shift and a mask.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace codrovan {

template <class Record>
class RecordChunks {
  public:
    static constexpr size_t kChunkShift = 11;
    static constexpr size_t kChunkSize = size_t{1} << kChunkShift;

    size_t size() const { return size_; }

    // Appends a fresh record and returns it; the records before it stay where they are.
    Record& emplace_back() {
        if (size_ == chunks_.size() << kChunkShift) chunks_.push_back(std::make_unique<Record[]>(kChunkSize));
        Record& record = (*this)[size_++];
        record = Record{};
        return record;
    }

    Record& operator[](size_t n) { return chunks_[n >> kChunkShift][n & (kChunkSize - 1)]; }
    const Record& operator[](size_t n) const { return chunks_[n >> kChunkShift][n & (kChunkSize - 1)]; }

    // Calls visit(n, record) for the records from `first` on, in order, a chunk at a time (the
    // walks of the whole store need no division of each number).
    template <class Visit>
    void ForEachFrom(size_t first, Visit&& visit) {
        WalkFrom(*this, first, visit);
    }
    template <class Visit>
    void ForEachFrom(size_t first, Visit&& visit) const {
        WalkFrom(*this, first, visit);
    }

    // Keeps the first `count` records and gives back the chunks no longer needed.
    void Truncate(size_t count) {
        if (count >= size_) return;
        size_ = count;
        chunks_.resize((count + kChunkSize - 1) >> kChunkShift);
        chunks_.shrink_to_fit();
    }

  private:
    template <class Self, class Visit>
    static void WalkFrom(Self& self, size_t first, Visit& visit) {
        for (size_t n = first; n < self.size_;) {
            auto* chunk = self.chunks_[n >> kChunkShift].get();
            const size_t chunkEnd = std::min(self.size_, ((n >> kChunkShift) + 1) << kChunkShift);
            for (; n < chunkEnd; ++n) visit(n, chunk[n & (kChunkSize - 1)]);
        }
    }

    std::vector<std::unique_ptr<Record[]>> chunks_;
    size_t size_ = 0;
};

}  // namespace codrovan
