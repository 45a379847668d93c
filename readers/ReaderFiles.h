#pragma once
// File, path and code-page helpers the project and XML readers need. They stand in for the shared
// modules of common/ (file reading and saving in code pages, IANA charset names, path handling)
// until those are merged; the functions keep the names and behaviour of those modules so that the
// switch is a change of include.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan::readerfiles {

// ---- code pages -------------------------------------------------------------------------------

// The system ANSI code page (a setting elsewhere; 1252 by default).
int AnsiCodePage();
void SetAnsiCodePage(int codePage);

// Decodes bytes in a Windows code page (0 and 20127 mean the ANSI code page). Bytes a single-byte
// code page leaves undefined become the code point of the same value, as Windows decodes them.
std::u16string Decode(std::string_view bytes, int codePage);
// Encodes text in a Windows code page; characters the code page cannot hold become "?".
std::string Encode(std::u16string_view text, int codePage);

// Windows code page of an IANA character set name, compared in lower case; 0 for unknown names.
int IANACodePage(std::u16string_view name);

// ---- files -------------------------------------------------------------------------------------

// Code page told by the byte-order mark: FF FE 00 00 12000, 00 00 FE FF 12001, FF FE 1200,
// FE FF 1201, EF BB BF 65001; 0 when the file is missing, empty or has no mark.
int DetectFileEncoding(const std::string& path);
int DetectBytesEncoding(std::string_view bytes);

// The first maxBytes bytes of a file (all for 0); empty when it cannot be read.
std::string ReadFileBytes(const std::string& path, std::size_t maxBytes = 0);

// Reads a text file decoded by its byte-order mark (the mark removed), else by defaultCodePage.
// encoding receives the code page used. Throws VBError (53, 76, 70 ...) when the file cannot be
// read.
std::u16string ReadTextFile(const std::string& path, std::size_t maxBytes, int defaultCodePage,
                            int& encoding);

// Writes text in a code page: 0 ANSI, 1200/1201 UTF-16 with byte-order mark, 65001 UTF-8 with
// EF BB BF. False for UTF-32 or when writing fails. Written through a temporary file and a rename
// so that a failed write leaves the old file intact.
bool SaveTextFile(const std::string& path, std::u16string_view text, int codePage);

// ---- paths ---------------------------------------------------------------------------------------

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// Folder part of a native path, without a trailing "/" except for the root.
std::string GetDirectory(const std::string& path);
// Name with extension.
std::string GetName(const std::string& path);
// Name without folder and extension.
std::string GetBaseName(const std::string& path);
// Extension without the dot; empty when none.
std::string GetExtension(const std::string& path);
// Path with the extension (text after the last "." of the name) replaced, or appended.
std::string ChangeExtension(const std::string& path, const std::string& extension);

// True for a path written with a drive letter ("C:\", "C:/") or as a UNC path ("\\server").
bool IsWindowsAbsolute(std::u16string_view path);

// Makes a path read from a project or list file absolute against a folder: "\" becomes "/", "."
// and ".." parts are resolved and, when the result does not exist as written, each component is
// looked up without regard to letter case. A path with a drive letter or a UNC path is returned
// as written (it does not exist here and is never guessed).
std::string GetAbsolutePath(const std::string& baseFolder, std::u16string_view path);

}  // namespace codrovan::readerfiles
