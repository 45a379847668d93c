#pragma once
// The file access the picture labellers (PNGText, GIFText) share: a finished picture file opened
// for reading and writing, its head and tail read for the format checks, and new bytes written at
// the end marker's place.
#include <cstdint>
#include <string>
#include <vector>

namespace codrovan::LabelFile {

// The descriptor of the file opened for reading and writing and its size; -1 when it cannot be
// opened or is no regular file.
int Open(const std::u16string& path, int64_t& size);
// `count` bytes from `offset`; false when they cannot all be read.
bool ReadAt(int fd, int64_t offset, size_t count, std::vector<uint8_t>& bytes);
// Writes all bytes at the position and moves it on; a failure throws VBError with the source.
void WriteAt(int fd, int64_t& position, const std::vector<uint8_t>& bytes, const char* source);
void Close(int& fd);

}  // namespace codrovan::LabelFile
