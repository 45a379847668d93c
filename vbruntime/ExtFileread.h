#pragma once
// Reading files as bytes and as text in any encoding.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RegularFile.h"

namespace codrovan::ExtFileread {

// Code page told by the byte-order mark at the start of the bytes: FF FE 00 00 12000,
// 00 00 FE FF 12001, FF FE 1200, FE FF 1201, EF BB BF 65001; 0 when there is none.
int DetectBytesEncoding(std::string_view bytes);
// The same for a file; 0 when the file is missing, empty or has no mark.
int DetectFileEncoding(std::u16string_view filename);

// The first `maxBytes` bytes of a file (0 = all); empty when it does not exist or cannot be read.
std::vector<uint8_t> ReadFileBytes(std::u16string_view filename, int64_t maxBytes = 0);
// The same as a byte string (no copy for callers that decode).
std::string ReadFileByteString(std::u16string_view filename, int64_t maxBytes = 0);
// The same for callers that report a failure: 0, or the errno value when the file cannot be
// opened or read (`bytes` then holds what was read before the failure).
int ReadFileByteString(std::u16string_view filename, int64_t maxBytes, std::string& bytes);
// The whole file when it holds at most `limit` bytes, its size told by the opened file (-1 in
// `size` when it could not be opened): 0, EFBIG for a larger file (nothing read), or the errno
// value of the failure. The bytes' room is not filled before the read.
int ReadWholeFile(std::u16string_view filename, int64_t limit, RegularFile::Bytes& bytes, int64_t& size);

// Decodes file bytes by their byte-order mark (which is removed), else by `defaultCodePage`
// (0 and 20127 stand for the system ANSI code page; 1200/1201/12000/12001/65001 decode as that
// Unicode form). `encoding` receives the code page used (0 when the system ANSI page was used
// for 0 or 20127).
std::u16string DecodeText(std::string_view bytes, int defaultCodePage, int& encoding);
// The code page DecodeText gives as `encoding` for bytes without a byte-order mark.
int UnmarkedEncoding(int defaultCodePage);

// Reads a text file (all of it for maxBytes 0, else its first maxBytes bytes) and decodes it as
// DecodeText does. A missing or unreadable file gives the empty text and no error.
std::u16string ReadTextFile(std::u16string_view filename, int64_t maxBytes, int defaultCodePage,
                            int& encoding);
std::u16string ReadTextFile(std::u16string_view filename, int64_t maxBytes = 0, int defaultCodePage = 0);

}  // namespace codrovan::ExtFileread
