#pragma once
// A bounds-checked little-endian view of bytes read from an untrusted file. Every read checks
// its offset and length against the bytes held; a read outside them throws VBError, so a reader
// of hostile input never touches memory outside the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/VBError.h"

namespace codrovan {

class ByteView {
  public:
    ByteView() = default;
    explicit ByteView(std::string_view bytes) : data_(bytes) {}

    size_t Size() const { return data_.size(); }
    std::string_view Bytes() const { return data_; }

    // True when [offset, offset + length) lies inside the bytes; negative values never do.
    bool Contains(int64_t offset, int64_t length) const {
        return offset >= 0 && length >= 0 && static_cast<uint64_t>(offset) <= data_.size() &&
               static_cast<uint64_t>(length) <= data_.size() - static_cast<uint64_t>(offset);
    }
    void Require(int64_t offset, int64_t length) const {
        if (!Contains(offset, length)) Fail();
    }
    // The bytes [offset, offset + length).
    std::string_view Slice(int64_t offset, int64_t length) const {
        Require(offset, length);
        return data_.substr(static_cast<size_t>(offset), static_cast<size_t>(length));
    }
    ByteView Sub(int64_t offset, int64_t length) const { return ByteView(Slice(offset, length)); }

    uint8_t U8(int64_t offset) const {
        Require(offset, 1);
        return static_cast<uint8_t>(data_[static_cast<size_t>(offset)]);
    }
    uint16_t U16(int64_t offset) const {
        Require(offset, 2);
        return static_cast<uint16_t>(Raw(offset) | (Raw(offset + 1) << 8));
    }
    int16_t I16(int64_t offset) const { return static_cast<int16_t>(U16(offset)); }
    uint32_t U32(int64_t offset) const {
        Require(offset, 4);
        return Raw(offset) | (Raw(offset + 1) << 8) | (Raw(offset + 2) << 16) | (Raw(offset + 3) << 24);
    }
    int32_t I32(int64_t offset) const { return static_cast<int32_t>(U32(offset)); }
    uint64_t U64(int64_t offset) const {
        Require(offset, 8);
        return static_cast<uint64_t>(U32(offset)) | (static_cast<uint64_t>(U32(offset + 4)) << 32);
    }

    // The error every failed check throws: the file ends before data it points to.
    [[noreturn]] static void Fail();

  private:
    uint32_t Raw(int64_t offset) const { return static_cast<uint8_t>(data_[static_cast<size_t>(offset)]); }
    std::string_view data_;
};

}  // namespace codrovan
