/*
 * Turns file bytes into UTF-16 text and back, and paths written for Windows into native ones.
 * Reading runs from ReadFileBytes through the byte-order mark test to Decode, which picks a
 * hand-written UTF converter or iconv by code page number; SaveTextFile goes back through Encode
 * and swaps a finished temporary file into place. The ANSI code page is the state these calls
 * share: Decode and Encode use it for pages 0 and 20127. GetAbsolutePath is independent of the
 * text functions and searches folders when a path does not exist as spelled.
 */
#include "readers/ReaderFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unordered_map>

#include "platform/Utf.h"
#include "platform/VBError.h"

namespace codrovan::readerfiles {

namespace {

int ansiCodePage = 1252;

// Pages not listed become "CP" plus the number, so 1252 gives CP1252. A name iconv does not know
// shows up as a failed iconv_open, which both callers handle.
std::string IconvName(int codePage) {
    switch (codePage) {
        case 37:
            return "IBM037";
        case 437:
            return "CP437";
        case 850:
            return "CP850";
        case 852:
            return "CP852";
        case 866:
            return "CP866";
        case 874:
            return "CP874";
        case 932:
            return "CP932";
        case 936:
            return "CP936";
        case 949:
            return "CP949";
        case 950:
            return "CP950";
        case 1200:
            return "UTF-16LE";
        case 1201:
            return "UTF-16BE";
        case 12000:
            return "UTF-32LE";
        case 12001:
            return "UTF-32BE";
        case 20866:
            return "KOI8-R";
        case 21866:
            return "KOI8-U";
        case 51932:
            return "EUC-JP";
        case 51949:
            return "EUC-KR";
        case 54936:
            return "GB18030";
        case 65000:
            return "UTF-7";
        case 65001:
            return "UTF-8";
        default:
            break;
    }
    // 28592 - 28590 = 2 gives ISO-8859-2, and the upper end 28605 gives ISO-8859-15.
    if (codePage >= 28591 && codePage <= 28605) return "ISO-8859-" + std::to_string(codePage - 28590);
    return "CP" + std::to_string(codePage);
}

// Decides what DecodeIconv puts in place of a byte it cannot convert. The UTF-8, UTF-16 and UTF-32
// numbers also get true, without effect, because Decode handles them before iconv is reached.
bool IsSingleByte(int codePage) {
    switch (codePage) {
        case 932:
        case 936:
        case 949:
        case 950:
        case 51932:
        case 51949:
        case 54936:
        case 65000:
            return false;
        default:
            return true;
    }
}

int Effective(int codePage) {
    return (codePage == 0 || codePage == 20127) ? ansiCodePage : codePage;
}

// Surrogates are not checked, so an unpaired one passes through. A byte-order mark would stay in
// the text as U+FEFF, which is why ReadTextFile cuts it off first.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string out;
    out.reserve(bytes.size() / 2);
    // A lone last byte is dropped: 5 bytes give 2 units. The test is a sum because size() - 1
    // would wrap round for empty input.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto b0 = static_cast<unsigned char>(bytes[i]);
        auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        out += static_cast<char16_t>(bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0));
    }
    return out;
}

std::u16string DecodeUtf32(std::string_view bytes, bool bigEndian) {
    std::u16string out;
    out.reserve(bytes.size() / 4);
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        uint32_t b[4];
        for (int k = 0; k < 4; ++k) b[k] = static_cast<unsigned char>(bytes[i + k]);
        uint32_t c = bigEndian ? (b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3])
                               : (b[3] << 24 | b[2] << 16 | b[1] << 8 | b[0]);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            // U+1F600 less 0x10000 is 0xF600; its upper ten bits are 0x3D and its lower ten 0x200,
            // which gives the pair D83D DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += u'\uFFFD';
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// Runs iconv in rounds, emptying buffer after each. iconv moves in and inLeft past the input it
// has consumed, so a round that stops early is resumed from there.
std::u16string DecodeIconv(std::string_view bytes, int codePage) {
    std::u16string out;
    // Naming the byte order fixes what flushTo has to reassemble and keeps iconv from putting a
    // byte-order mark in front.
    iconv_t cd = iconv_open("UTF-16LE", IconvName(codePage).c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // Unknown to iconv: keep the bytes as Latin-1 rather than lose them.
        out.reserve(bytes.size());
        for (char b : bytes) out += static_cast<char16_t>(static_cast<unsigned char>(b));
        return out;
    }
    const bool singleByte = IsSingleByte(codePage);
    std::string buffer(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    auto flushTo = [&](char* outStart, char* outEnd) {
        for (char* p = outStart; p + 1 < outEnd; p += 2)
            out += static_cast<char16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1])
                                                                                << 8);
    };
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        flushTo(buffer.data(), outPtr);
        if (rc != static_cast<size_t>(-1)) break;
        // The buffer was full. Its content is already in out, so the next round can fill it again
        // from the start.
        if (errno == E2BIG) continue;
        if (errno == EILSEQ) {
            // An undefined byte: Windows maps it to the code point of the same value.
            out += singleByte ? static_cast<char16_t>(static_cast<unsigned char>(*in)) : u'\uFFFD';
            // iconv leaves in at the byte it refused, so without this step the loop would stop
            // there again without end. With page 1252, the undefined byte 0x81 yields U+0081 and
            // decoding goes on at the next byte.
            ++in;
            --inLeft;
            continue;
        }
        // Incomplete sequence at the end.
        out += u'\uFFFD';
        break;
    }
    // Some converters hold back a character until they see what follows. A call with null input
    // releases it; without this the end of the text could be lost.
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    flushTo(buffer.data(), outPtr);
    iconv_close(cd);
    return out;
}

std::string EncodeUtf16(std::u16string_view text, bool bigEndian) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char16_t c : text) {
        char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        if (bigEndian) {
            out += hi;
            out += lo;
        } else {
            out += lo;
            out += hi;
        }
    }
    return out;
}

// Works in rounds like DecodeIconv, but a page unknown to iconv falls back to UTF-8 instead of
// Latin-1, since Latin-1 could not hold every character.
std::string EncodeIconv(std::u16string_view text, int codePage) {
    std::string out;
    iconv_t cd = iconv_open(IconvName(codePage).c_str(), "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return ToUtf8(text);
    std::string in = EncodeUtf16(text, false);
    char* inPtr = in.data();
    size_t inLeft = in.size();
    std::string buffer(in.size() * 2 + 16, '\0');
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), outPtr - buffer.data());
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // A character the code page cannot hold (or a broken surrogate).
        out += '?';
        // The refused character has to be skipped or the loop would not advance. A surrogate pair
        // takes 4 bytes, so U+1F600 in page 1252 leaves one "?" and not two.
        size_t skip = 2;
        auto unit = static_cast<char16_t>(static_cast<unsigned char>(inPtr[0]) |
                                          static_cast<unsigned char>(inPtr[1]) << 8);
        if (unit >= 0xD800 && unit <= 0xDBFF && inLeft >= 4) skip = 4;
        inPtr += std::min(skip, inLeft);
        inLeft -= std::min(skip, inLeft);
    }
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer.data(), outPtr - buffer.data());
    iconv_close(cd);
    return out;
}

bool StatPath(const std::string& path, struct stat& st) {
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// Bytes from 0x80 up are left alone, so UTF-8 names stay valid and the result does not depend on
// the locale.
std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::u16string LowerAscii16(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

// Splits a POSIX path into its components, resolving "." and "..".
std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string part = path.substr(i, j - i);
        if (part == "..") {
            // With nothing left to remove, ".." is ignored, so a path cannot climb above the root:
            // "/a/../../b" gives just b.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    return parts;
}

// Finds the entry of a folder whose name equals name without regard to letter case.
std::string FindNoCase(const std::string& folder, const std::string& name) {
    // An empty folder means the root, because GetAbsolutePath starts its prefix as an empty
    // string.
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir) return {};
    const std::string wanted = LowerAscii(name);
    const std::u16string wanted16 = FromUtf8(name);
    std::string found;
    while (dirent* entry = ::readdir(dir)) {
        std::string candidate = entry->d_name;
        if (LowerAscii(candidate) == wanted) {
            found = candidate;
            break;
        }
        // Letters beyond ASCII (accented names written by the IDE in the ANSI code page).
        std::u16string c16 = FromUtf8(candidate);
        if (c16.size() == wanted16.size()) {
            bool same = true;
            for (size_t k = 0; k < c16.size() && same; ++k) {
                char16_t a = c16[k], b = wanted16[k];
                auto fold = [](char16_t ch) -> char16_t {
                    if (ch >= u'A' && ch <= u'Z') return static_cast<char16_t>(ch + 32);
                    // Latin-1 capitals lie 32 below their small letters: 0xC9 becomes 0xE9. 0xD7
                    // is the multiplication sign, which would otherwise equal the division sign
                    // 0xF7.
                    if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) return static_cast<char16_t>(ch + 32);
                    return ch;
                };
                same = fold(a) == fold(b);
            }
            if (same) {
                // The spelling on disk is returned. If several entries differ in case alone, the
                // first one readdir delivers wins.
                found = candidate;
                break;
            }
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace

int AnsiCodePage() {
    return ansiCodePage;
}
void SetAnsiCodePage(int codePage) {
    ansiCodePage = codePage;
}

// The switch sees the effective page, so with an ANSI setting of 65001 page 0 is decoded as UTF-8.
std::u16string Decode(std::string_view bytes, int codePage) {
    switch (Effective(codePage)) {
        case 65001:
            return FromUtf8(bytes);
        case 1200:
            return DecodeUtf16(bytes, false);
        case 1201:
            return DecodeUtf16(bytes, true);
        case 12000:
            return DecodeUtf32(bytes, false);
        case 12001:
            return DecodeUtf32(bytes, true);
        default:
            return DecodeIconv(bytes, Effective(codePage));
    }
}

// Writes no byte-order mark; SaveTextFile adds it. UTF-32 has no case here and goes through iconv.
std::string Encode(std::u16string_view text, int codePage) {
    switch (Effective(codePage)) {
        case 65001:
            return ToUtf8(text);
        case 1200:
            return EncodeUtf16(text, false);
        case 1201:
            return EncodeUtf16(text, true);
        default:
            return EncodeIconv(text, Effective(codePage));
    }
}

// The whole name has to match, without trimming, and table keys must be lower case because the
// name is lowered first. "utf-16" without a byte order means little-endian, and "us-ascii" gives
// 20127, which Decode then treats as the ANSI page.
int IANACodePage(std::u16string_view name) {
    static const std::unordered_map<std::string, int> table = {
        {"utf-8", 65001},       {"utf8", 65001},        {"utf-16", 1200},
        {"utf-16le", 1200},     {"unicode", 1200},      {"utf-16be", 1201},
        {"unicodefffe", 1201},  {"utf-32", 12000},      {"utf-32le", 12000},
        {"utf-32be", 12001},    {"utf-7", 65000},       {"us-ascii", 20127},
        {"ascii", 20127},       {"iso-8859-1", 28591},  {"latin1", 28591},
        {"iso-8859-2", 28592},  {"iso-8859-3", 28593},  {"iso-8859-4", 28594},
        {"iso-8859-5", 28595},  {"iso-8859-6", 28596},  {"iso-8859-7", 28597},
        {"iso-8859-8", 28598},  {"iso-8859-9", 28599},  {"iso-8859-13", 28603},
        {"iso-8859-15", 28605}, {"windows-1250", 1250}, {"windows-1251", 1251},
        {"windows-1252", 1252}, {"windows-1253", 1253}, {"windows-1254", 1254},
        {"windows-1255", 1255}, {"windows-1256", 1256}, {"windows-1257", 1257},
        {"windows-1258", 1258}, {"windows-874", 874},   {"ibm037", 37},
        {"cp037", 37},          {"ebcdic-cp-us", 37},   {"437", 437},
        {"ibm437", 437},        {"cp437", 437},         {"ibm850", 850},
        {"cp850", 850},         {"ibm852", 852},        {"cp866", 866},
        {"ibm866", 866},        {"shift_jis", 932},     {"windows-31j", 932},
        {"gb2312", 936},        {"gbk", 936},           {"ks_c_5601-1987", 949},
        {"big5", 950},          {"koi8-r", 20866},      {"koi8-u", 21866},
        {"euc-jp", 51932},      {"euc-kr", 51949},      {"gb18030", 54936},
    };
    std::string key;
    for (char16_t c : LowerAscii16(name)) {
        // Tested before narrowing: U+0175 would be cut to 0x75, the letter u, and could turn an
        // unknown name into "utf-8".
        if (c > 0x7F) return 0;
        key += static_cast<char>(c);
    }
    auto it = table.find(key);
    return it == table.end() ? 0 : it->second;
}

int DetectBytesEncoding(std::string_view b) {
    // char may be signed, in which case the byte 0xFF would compare as -1 and match no mark.
    auto at = [&](size_t i) { return static_cast<unsigned char>(b[i]); };
    // The UTF-32 marks come first: FF FE 00 00 begins with FF FE and would otherwise be taken for
    // 1200.
    if (b.size() >= 4 && at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) return 12000;
    if (b.size() >= 4 && at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF) return 12001;
    if (b.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) return 1200;
    if (b.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) return 1201;
    if (b.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return 65001;
    return 0;
}

int DetectFileEncoding(const std::string& path) {
    // Four bytes cover the longest mark.
    return DetectBytesEncoding(ReadFileBytes(path, 4));
}

std::string ReadFileBytes(const std::string& path, std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string data;
    if (maxBytes == 0) {
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        data.resize(maxBytes);
        in.read(data.data(), static_cast<std::streamsize>(maxBytes));
        // A file of 2 bytes read with maxBytes 4 shrinks back to 2. Left padded with zeros, a file
        // holding just FF FE would be detected as UTF-32.
        data.resize(static_cast<size_t>(in.gcount()));
    }
    return data;
}

// maxBytes counts the mark too, so 4 bytes of a marked UTF-8 file leave 1 byte of text. Without a
// mark, encoding receives defaultCodePage as passed: 0 stays 0 and is not replaced by the ANSI
// page.
std::u16string ReadTextFile(const std::string& path, std::size_t maxBytes, int defaultCodePage,
                            int& encoding) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw VBError::FromErrno(errno, "ExtFileread.ReadTextFile", "");
    // Opening a folder with O_RDONLY succeeds, so the open below would not catch it.
    if (S_ISDIR(st.st_mode)) throw VBError(75, "ExtFileread.ReadTextFile", "Path/File access error: " + path);
    // Opened just to learn whether reading is allowed: ReadFileBytes returns an empty string on
    // failure, which would look like an empty file.
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) throw VBError::FromErrno(errno, "ExtFileread.ReadTextFile", "");
    ::close(fd);
    std::string bytes = ReadFileBytes(path, maxBytes);
    int bom = DetectBytesEncoding(bytes);
    if (bom != 0) {
        size_t markLength = (bom == 12000 || bom == 12001) ? 4 : (bom == 65001 ? 3 : 2);
        encoding = bom;
        return Decode(std::string_view(bytes).substr(markLength), bom);
    }
    encoding = defaultCodePage;
    return Decode(bytes, defaultCodePage);
}

// The number as passed decides about the mark, so page 0 gets none even when the ANSI page is
// 65001. UTF-32 is refused before the disk is touched.
bool SaveTextFile(const std::string& path, std::u16string_view text, int codePage) {
    std::string bytes;
    switch (codePage) {
        case 1200:
            bytes = "\xFF\xFE" + Encode(text, 1200);
            break;
        case 1201:
            bytes = "\xFE\xFF" + Encode(text, 1201);
            break;
        case 65001:
            bytes = "\xEF\xBB\xBF" + Encode(text, 65001);
            break;
        case 12000:
        case 12001:
            return false;
        default:
            bytes = Encode(text, codePage);
            break;
    }
    // The temporary file sits beside the target because rename replaces a file in one step only
    // within one file system. mkstemp overwrites the X characters in temp, so temp then holds the
    // real name.
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    size_t written = 0;
    // write may take part of the data, so each pass continues at written. An interrupted call is
    // repeated; a result of 0 counts as failure and cannot keep the loop spinning.
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    struct stat st {};
    // mkstemp gives access to the owner alone. Without copying the old mode, or setting 0644 for a
    // new file, saving would change who can read it.
    if (::stat(path.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    else
        ::fchmod(fd, 0644);
    // The data is flushed before the rename, so that the target name does not come to point at
    // content that is not yet on disk.
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

std::string GetDirectory(const std::string& path) {
    size_t slash = path.rfind('/');
    // "b.txt" gives an empty string, "/b.txt" gives "/" and "/a/b.txt" gives "/a".
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string GetName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The last dot counts: "a.tar.gz" gives "a.tar", and a name such as ".cfg" gives an empty string.
std::string GetBaseName(const std::string& path) {
    std::string name = GetName(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string GetExtension(const std::string& path) {
    std::string name = GetName(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string ChangeExtension(const std::string& path, const std::string& extension) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A dot in a folder name is no extension: in "/a.b/c" the dot at 2 lies before the slash at 4,
    // so the extension is appended. It is passed without its dot.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + "." + extension;
    return path.substr(0, dot + 1) + extension;
}

bool IsWindowsAbsolute(std::u16string_view path) {
    // Two characters decide, so "C:x" without a slash counts as well.
    if (path.size() >= 2 && path[1] == u':' &&
        ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')))
        return true;
    return path.size() >= 2 && (path[0] == u'\\' || path[0] == u'/') && path[0] == path[1];
}

// baseFolder must be absolute or empty, since the result is rebuilt from the root; empty means the
// current directory. ".." is resolved in the text, before symbolic links are followed.
std::string GetAbsolutePath(const std::string& baseFolder, std::u16string_view path) {
    if (IsWindowsAbsolute(path)) return ToUtf8(path);
    std::string native = ToUtf8(path);
    for (char& c : native)
        if (c == '\\') c = '/';
    std::string joined;
    if (!native.empty() && native[0] == '/') {
        joined = native;
    } else {
        std::string base = baseFolder;
        if (base.empty()) {
            char cwd[4096];
            if (::getcwd(cwd, sizeof cwd)) base = cwd;
        }
        joined = base + "/" + native;
    }
    std::vector<std::string> parts = Components(joined);
    std::string result;
    for (const std::string& part : parts) result += "/" + part;
    if (result.empty()) return "/";
    struct stat st {};
    // An exact match wins, and the folder searches below are spared.
    if (::stat(result.c_str(), &st) == 0) return result;
    // Windows file systems ignore letter case and real projects rely on it.
    std::string found;
    // Replaces one component at a time by its spelling on disk. With "/p/forms/main.frm" on disk,
    // "/p/Forms/Main.FRM" keeps p, then finds forms and main.frm.
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string candidate = found + "/" + parts[i];
        if (::lstat(candidate.c_str(), &st) != 0) {
            std::string match = FindNoCase(found, parts[i]);
            // One component without a match gives up the whole search: the path comes back as
            // written, not half corrected.
            if (match.empty()) return result;
            candidate = found + "/" + match;
        }
        found = candidate;
    }
    return found;
}

}  // namespace codrovan::readerfiles
