#include "phase2/resolution/NameLookUp.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "platform/CaseFold.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/LineEnd.h"
#include "platform/TempFiles.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/ReportSink.h"

namespace codrovan {
namespace {

// Long loops over records let the user interface run this often.
constexpr int32_t kYieldEvery = 128;

// The entries a name of the batch has on average from which CombineRawData_Placed makes the table.
constexpr int32_t kPlacedEntriesPerName = 8;

uint32_t Mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// Four units lowered, packed into one number as they lie in memory. Reached only by a name with
// a unit beyond ASCII: kept out of line, so that the ASCII paths that call it stay small enough to
// be inlined.
[[gnu::noinline]] uint64_t LoweredQuad(const char16_t* units, size_t count) {
    uint64_t quad = 0;
    for (size_t i = 0; i < count; ++i) quad |= static_cast<uint64_t>(CaseFold::Lower(units[i])) << (16 * i);
    return quad;
}

constexpr uint64_t kNotAscii = 0xFF80FF80FF80FF80ull;

// Four ASCII units packed as they lie in memory, lowered together by adding to each the distances
// to 'A' and past 'Z': a unit from 'A' to 'Z' gains the bit of 32.
uint64_t LowerAsciiQuad(uint64_t quad) {
    constexpr uint64_t kSeventhBits = 0x0080008000800080ull;
    const uint64_t fromA = quad + 0x003F003F003F003Full, pastZ = quad + 0x0025002500250025ull;
    return quad | ((fromA & ~pastZ & kSeventhBits) >> 2);
}

// The units from at, one to three, packed as LoweredQuad packs them (read with loads of fixed
// size, never beyond them).
uint64_t TailQuad(const char16_t* at, size_t count) {
    if (count == 1) return at[0];
    uint32_t pair;
    std::memcpy(&pair, at, sizeof pair);
    return count == 2 ? pair : pair | static_cast<uint64_t>(at[2]) << 32;
}

// Inlined: the tail of nearly every word hashed ends here, and a call cost as much as the work.
[[gnu::always_inline]] inline uint64_t LoweredTail(const char16_t* at, size_t count) {
    const uint64_t quad = TailQuad(at, count);
    return (quad & kNotAscii) == 0 ? LowerAsciiQuad(quad) : LoweredQuad(at, count);
}

// The hash of a name as the table stores it (lower-cased), whatever the case of the text given;
// keep receives each lowered quad (the last one filled with zeros). Every word of phase 2 is
// hashed: four units are taken at a time, and four ASCII units (nearly every name) are lowered
// together.
template <class Keep>
uint32_t HashLoweredKeeping(std::u16string_view name, Keep keep) {
    constexpr uint64_t kOdd = 0x9E3779B97F4A7C15ull;
    uint64_t h = kOdd ^ name.size();
    const char16_t* at = name.data();
    size_t left = name.size();
    for (; left >= 4; at += 4, left -= 4) {
        uint64_t quad;
        std::memcpy(&quad, at, sizeof quad);
        quad = (quad & kNotAscii) == 0 ? LowerAsciiQuad(quad) : LoweredQuad(at, 4);
        keep(quad);
        h = (h ^ quad) * kOdd;
        h ^= h >> 32;
    }
    if (left > 0) {
        const uint64_t quad = LoweredTail(at, left);
        keep(quad);
        h = (h ^ quad) * kOdd;
        h ^= h >> 32;
    }
    return Mix(static_cast<uint32_t>(h));
}

// The four units lowered from at, as they lie in memory.
[[gnu::always_inline]] inline uint64_t LoweredQuadAt(const char16_t* at) {
    uint64_t quad;
    std::memcpy(&quad, at, sizeof quad);
    return (quad & kNotAscii) == 0 ? LowerAsciiQuad(quad) : LoweredQuad(at, 4);
}

// The longest name keyed by its ends alone.
constexpr size_t kMaxShort = 8;

// A name of up to eight units (most words of code) is hashed and compared by its first and its
// last four units lowered, windows that overlap below eight units and together hold every unit;
// below four units one window holds them all. Two loads and one mix instead of a loop.
struct ShortKey {
    uint64_t first = 0;
    uint64_t last = 0;
};

[[gnu::always_inline]] inline ShortKey ShortKeyOf(const char16_t* at, size_t size) {
    ShortKey key;
    if (size >= 4) {
        key.first = LoweredQuadAt(at);
        key.last = LoweredQuadAt(at + size - 4);
    } else if (size > 0) {
        key.first = key.last = LoweredTail(at, size);
    }
    return key;
}

[[gnu::always_inline]] inline uint32_t HashOf(const ShortKey& key, size_t size) {
    constexpr uint64_t kOdd = 0x9E3779B97F4A7C15ull, kLengthOdd = 0xC2B2AE3D27D4EB4Full;
    uint64_t h = (key.first ^ (key.last << 29 | key.last >> 35) ^ size * kLengthOdd) * kOdd;
    h ^= h >> 32;
    return Mix(static_cast<uint32_t>(h));
}

// The stored lowered name of size units (at most eight) is the name the key was made of.
[[gnu::always_inline]] inline bool EqualsShort(const ShortKey& key, const char16_t* stored, size_t size) {
    if (size < 4) return size == 0 || TailQuad(stored, size) == key.first;
    uint64_t first, last;
    std::memcpy(&first, stored, sizeof first);
    std::memcpy(&last, stored + size - 4, sizeof last);
    return first == key.first && last == key.last;
}

// A short name's comparison as the search of an inline function takes it: a type of this file
// (a lambda there would be a type of the table's, holding one of this file's).
struct ShortEquals {
    ShortKey key;
    size_t size;
    [[gnu::always_inline]] bool operator()(const char16_t* stored) const {
        return EqualsShort(key, stored, size);
    }
};

// A name of nine to sixteen units likewise, by four windows: its first eight and its last eight
// units, overlapping below sixteen.
constexpr size_t kMaxMiddle = 16;

struct MiddleKey {
    uint64_t quads[4] = {};
};

[[gnu::always_inline]] inline MiddleKey MiddleKeyOf(const char16_t* at, size_t size) {
    MiddleKey key;
    key.quads[0] = LoweredQuadAt(at);
    key.quads[1] = LoweredQuadAt(at + 4);
    key.quads[2] = LoweredQuadAt(at + size - 8);
    key.quads[3] = LoweredQuadAt(at + size - 4);
    return key;
}

[[gnu::always_inline]] inline uint32_t HashOf(const MiddleKey& key, size_t size) {
    constexpr uint64_t kOdd = 0x9E3779B97F4A7C15ull, kLengthOdd = 0xC2B2AE3D27D4EB4Full;
    uint64_t h = (key.quads[0] ^ (key.quads[1] << 29 | key.quads[1] >> 35) ^ size * kLengthOdd) * kOdd;
    h = (h ^ key.quads[2] ^ (key.quads[3] << 29 | key.quads[3] >> 35)) * kOdd;
    h ^= h >> 32;
    return Mix(static_cast<uint32_t>(h));
}

[[gnu::always_inline]] inline bool EqualsMiddle(const MiddleKey& key, const char16_t* stored, size_t size) {
    uint64_t quads[4];
    std::memcpy(&quads[0], stored, sizeof quads[0]);
    std::memcpy(&quads[1], stored + 4, sizeof quads[1]);
    std::memcpy(&quads[2], stored + size - 8, sizeof quads[2]);
    std::memcpy(&quads[3], stored + size - 4, sizeof quads[3]);
    return ((quads[0] ^ key.quads[0]) | (quads[1] ^ key.quads[1]) | (quads[2] ^ key.quads[2]) |
            (quads[3] ^ key.quads[3])) == 0;
}

uint32_t HashLowered(std::u16string_view name) {
    if (name.size() <= kMaxShort) return HashOf(ShortKeyOf(name.data(), name.size()), name.size());
    if (name.size() <= kMaxMiddle) return HashOf(MiddleKeyOf(name.data(), name.size()), name.size());
    return HashLoweredKeeping(name, [](uint64_t) {});
}

// The lowered quads a name of ordinary length is compared by, kept while it is hashed.
constexpr size_t kMaxQuads = 16;

// The lowered quads of a name of length units equal the stored lowered name.
bool EqualsQuads(const uint64_t* quads, const char16_t* stored, size_t length) {
    for (; length >= 4; stored += 4, length -= 4, ++quads) {
        uint64_t quad;
        std::memcpy(&quad, stored, sizeof quad);
        if (quad != *quads) return false;
    }
    return length == 0 || TailQuad(stored, length) == *quads;
}

// The text lowered equals the stored lowered name; four units are compared at a time, as hashed.
bool EqualsLowered(std::u16string_view text, const char16_t* lowered, size_t length) {
    if (text.size() != length) return false;
    const char16_t* at = text.data();
    size_t left = length;
    for (; left >= 4; at += 4, lowered += 4, left -= 4) {
        uint64_t quad, stored;
        std::memcpy(&quad, at, sizeof quad);
        std::memcpy(&stored, lowered, sizeof stored);
        if (((quad & kNotAscii) == 0 ? LowerAsciiQuad(quad) : LoweredQuad(at, 4)) != stored) return false;
    }
    return left == 0 || LoweredTail(at, left) == TailQuad(lowered, left);
}

// Ordinal order of UTF-16 code units: below 0, 0 or above 0.
int CompareNames(std::u16string_view a, std::u16string_view b) {
    return a.compare(b);
}

// Sorts each run of equal keys (sorted) by the names from the unit known: the units the keys
// hold, as far as both names go, are equal. Names are distinct, so the order is the one
// comparisons give.
template <class Key, class NameOf>
void SortTies(Key* first, Key* last, size_t unitsKnown, NameOf nameOf) {
    for (Key* run = first; run != last;) {
        Key* end = run + 1;
        while (end != last && end->SameKey(*run)) ++end;
        if (end - run > 1) {
            std::sort(run, end, [&](const Key& a, const Key& b) {
                const std::u16string_view nameA = nameOf(a.nr), nameB = nameOf(b.nr);
                const size_t from = std::min({unitsKnown, nameA.size(), nameB.size()});
                return CompareNames(nameA.substr(from), nameB.substr(from)) < 0;
            });
        }
        run = end;
    }
}

// Nine units of a name from one of its units, seven bits each, as one number (missing units
// zero). The first unit from 127 on (beyond ASCII, or its last unit) counts as 127 and ends the
// number: the numbers of two names then order as the names do or are equal. ascii is False
// when the number was ended so.
constexpr size_t kNarrowUnits = 9;

uint64_t NarrowKey(std::u16string_view name, size_t from, bool& ascii) {
    // A name that ends sooner is read from a copy padded with zeros: the key is read unit by
    // unit without a test.
    const char16_t* at = name.data() + std::min(from, name.size());
    char16_t padded[kNarrowUnits] = {};
    if (name.size() < from + kNarrowUnits) {
        if (from < name.size()) std::copy(at, name.data() + name.size(), padded);
        at = padded;
    }
    uint64_t key = 0;
    uint32_t beyond = 0;  // a unit from 127 on gives a bit beyond seven
    for (size_t i = 0; i < kNarrowUnits; ++i) {
        beyond |= (at[i] + 1u) & ~0x7Fu;
        key = key << 7 | (at[i] & 0x7Fu);
    }
    ascii = beyond == 0;
    if (ascii) return key;
    key = 0;
    bool ended = false;
    for (size_t i = 0; i < kNarrowUnits; ++i) {
        const uint32_t unit = at[i];
        const uint32_t part = ended ? 0 : unit >= 0x7F ? 0x7F : unit;
        ended |= unit >= 0x7F;
        key = key << 7 | part;
    }
    return key;
}

// The numbers 0 to count - 1 of distinct names (nameOf gives each) in ordinal order.
template <class NameOf>
std::vector<uint32_t> SortNames(int32_t count, NameOf nameOf) {
    const auto names = static_cast<size_t>(count);
    struct Narrow {
        uint64_t key;
        uint32_t nr;
        bool ascii;  // the key of the first nine units holds them as they are
        bool SameKey(const Narrow& other) const { return key == other.key; }
    };
    std::vector<Narrow> narrow(names);
    for (size_t nr = 0; nr < names; ++nr) {
        Narrow& n = narrow[nr];
        n.nr = static_cast<uint32_t>(nr);
        n.key = NarrowKey(nameOf(n.nr), 0, n.ascii);
    }
    // Eleven bits a digit, from a count of 2048: six passes over the 63 bits, a digit all keys
    // share passed over.
    {
        std::vector<Narrow> moved(names);
        std::vector<uint32_t> counts(2049);
        uint64_t any = 0, all = ~uint64_t{0};
        for (const Narrow& n : narrow) {
            any |= n.key;
            all &= n.key;
        }
        for (int shift = 0; shift < 63; shift += 11) {
            if ((((any ^ all) >> shift) & 0x7FF) == 0) continue;
            std::fill(counts.begin(), counts.end(), 0);
            for (const Narrow& n : narrow) ++counts[((n.key >> shift) & 0x7FF) + 1];
            for (size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
            for (const Narrow& n : narrow) moved[counts[(n.key >> shift) & 0x7FF]++] = n;
            narrow.swap(moved);
        }
    }
    // Names of equal keys whose first nine units are below 127 agree in them (as far as they go): they
    // are ordered by their next nine likewise, and only those whose keys agree again are compared
    // unit by unit, from the units known. Others are compared whole.
    for (size_t i = 0; i < names;) {
        size_t end = i + 1;
        while (end < names && narrow[end].key == narrow[i].key) ++end;
        Narrow* const first = narrow.data() + i;
        Narrow* const last = narrow.data() + end;
        i = end;
        if (last - first == 1) continue;
        bool ascii = true;
        for (Narrow* n = first; n != last; ++n) ascii &= n->ascii;
        if (!ascii) {
            SortTies(first, last, 0, nameOf);
            continue;
        }
        bool asciiNext = true;
        for (Narrow* n = first; n != last; ++n) {
            bool nextOfName;
            n->key = NarrowKey(nameOf(n->nr), kNarrowUnits, nextOfName);
            asciiNext &= nextOfName;
        }
        if (!asciiNext) {
            for (Narrow* n = first; n != last; ++n) n->key = 0;
            SortTies(first, last, kNarrowUnits, nameOf);
            continue;
        }
        std::sort(first, last, [](const Narrow& a, const Narrow& b) { return a.key < b.key; });
        SortTies(first, last, 2 * kNarrowUnits, nameOf);
    }
    std::vector<uint32_t> sorted(names);
    for (size_t i = 0; i < names; ++i) sorted[i] = narrow[i].nr;
    return sorted;
}

// The number and description of the error being handled, for errors that add their own step.
struct Failure {
    int number;
    std::string description;
};

// The failure being handled; a fault of the program is recorded as an internal error of where and
// passes on as error 51 "Internal error".
Failure CurrentFailure(std::string_view where) {
    const InternalError::Caught caught = InternalError::TranslateAndLog(where);
    return {caught.Number, caught.Description};
}

// A run file holds records of a fixed head (the length of the name, SeqNr, LocationNr, Scope,
// DataRefType and RefNr) followed by the name's UTF-16 units, in the machine's byte order; only
// this process reads them back.
struct RunRecordHead {
    uint32_t NameLength;
    int32_t SeqNr;
    int32_t LocationNr;
    int16_t Scope;
    int16_t DataRefType;
    int32_t RefNr;
};
static_assert(sizeof(RunRecordHead) == 20);

struct RunRecord {
    std::u16string Name;
    int32_t SeqNr = 0;
    LookUpDataRefRecord Target;
};

bool RecordLess(std::u16string_view nameA, int32_t seqA, std::u16string_view nameB, int32_t seqB) {
    const int c = CompareNames(nameA, nameB);
    return c < 0 || (c == 0 && seqA < seqB);
}

constexpr size_t kBufferSize = 1 << 20;

class RunWriter {
  public:
    // Writes to the open descriptor of a run (which the table keeps); path is the name the file
    // had, for messages.
    RunWriter(int fd, const std::string& path) : path_(path), fd_(fd), buffer_(new char[kBufferSize]) {}
    RunWriter(const RunWriter&) = delete;
    RunWriter& operator=(const RunWriter&) = delete;

    void Write(std::u16string_view name, int32_t seqNr, const LookUpDataRefRecord& target) {
        const RunRecordHead head{static_cast<uint32_t>(name.size()),
                                 seqNr,
                                 target.LocationNr,
                                 target.Scope,
                                 target.DataRefType,
                                 target.RefNr};
        const size_t nameBytes = name.size() * sizeof(char16_t);
        if (kBufferSize - used_ < sizeof head + nameBytes) Flush();
        if (sizeof head + nameBytes > kBufferSize) {
            Put(&head, sizeof head);
            Put(name.data(), nameBytes);
            return;
        }
        std::memcpy(buffer_.get() + used_, &head, sizeof head);
        std::memcpy(buffer_.get() + used_ + sizeof head, name.data(), nameBytes);
        used_ += sizeof head + nameBytes;
    }

    void Close() { Flush(); }

  private:
    void Put(const void* data, size_t size) {
        const auto* bytes = static_cast<const char*>(data);
        while (size > 0) {
            if (used_ == kBufferSize) Flush();
            const size_t n = std::min(size, kBufferSize - used_);
            std::memcpy(buffer_.get() + used_, bytes, n);
            used_ += n;
            bytes += n;
            size -= n;
        }
    }
    void Flush() {
        size_t done = 0;
        while (done < used_) {
            const ssize_t n = ::write(fd_, buffer_.get() + done, used_ - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw VBError::FromErrno(errno, "NameLookUp", path_);
            }
            done += static_cast<size_t>(n);
        }
        used_ = 0;
    }

    std::string path_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
};

class RunReader {
  public:
    // Reads the run on the open descriptor from its start; path is the name it had.
    RunReader(int fd, const std::string& path) : path_(path), fd_(fd), buffer_(new char[kBufferSize]) {
        Rewind();
    }
    RunReader(const RunReader&) = delete;
    RunReader& operator=(const RunReader&) = delete;

    // The next record; False at the end of the file.
    bool Next(RunRecord& record) {
        RunRecordHead head;
        if (end_ - begin_ >= sizeof head) {
            std::memcpy(&head, buffer_.get() + begin_, sizeof head);
            begin_ += sizeof head;
        } else if (!Get(&head, sizeof head, true)) {
            return false;
        }
        record.Name.resize(head.NameLength);
        const size_t nameBytes = head.NameLength * sizeof(char16_t);
        if (end_ - begin_ >= nameBytes) {
            std::memcpy(record.Name.data(), buffer_.get() + begin_, nameBytes);
            begin_ += nameBytes;
        } else {
            Get(record.Name.data(), nameBytes);
        }
        record.SeqNr = head.SeqNr;
        record.Target = {head.LocationNr, head.Scope, head.DataRefType, head.RefNr};
        return true;
    }

    void Rewind() {
        if (::lseek(fd_, 0, SEEK_SET) != 0) throw VBError::FromErrno(errno, "NameLookUp", path_);
        begin_ = end_ = 0;
    }

  private:
    // Reads size bytes; at the end of the file False when atRecordStart and nothing was read,
    // otherwise error 62.
    bool Get(void* data, size_t size, bool atRecordStart = false) {
        auto* bytes = static_cast<char*>(data);
        bool first = true;
        while (size > 0) {
            if (begin_ == end_) {
                ssize_t n;
                do {
                    n = ::read(fd_, buffer_.get(), kBufferSize);
                } while (n < 0 && errno == EINTR);
                if (n < 0) throw VBError::FromErrno(errno, "NameLookUp", path_);
                if (n == 0) {
                    if (atRecordStart && first) return false;
                    throw VBError(62, "NameLookUp", "Input past end of file");
                }
                begin_ = 0;
                end_ = static_cast<size_t>(n);
            }
            const size_t n = std::min(size, end_ - begin_);
            std::memcpy(bytes, buffer_.get() + begin_, n);
            begin_ += n;
            bytes += n;
            size -= n;
            first = false;
        }
        return true;
    }

    std::string path_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
};

// The order of the entries of one name in the finished table: by scope, and in the scopes that
// are asked at a location (2 to 9) by location, so that a lookup reaches the entries of its
// scope and location directly. Entries of one scope and location keep the order in which they
// were added, which is all that the lookups answer by.
bool TableOrderLess(const LookUpDataRefRecord& a, const LookUpDataRefRecord& b) {
    if (a.Scope != b.Scope) return a.Scope < b.Scope;
    return a.Scope >= 2 && a.LocationNr < b.LocationNr;
}

// Puts the entries of one scope of a name in order of location, keeping the added order among
// those of one location, as a stable sort does; scratch and counts are room it may use.
void StableSortByLocation(LookUpDataRefRecord* from, LookUpDataRefRecord* to,
                          std::vector<LookUpDataRefRecord>& scratch, std::vector<uint32_t>& counts) {
    const auto byLocation = [](const LookUpDataRefRecord& a, const LookUpDataRefRecord& b) {
        return a.LocationNr < b.LocationNr;
    };
    if (std::is_sorted(from, to, byLocation)) return;
    // The locations of one name's entries in a scope are few and close together, as a rule: a
    // count of them places the entries in one pass, in the order a stable sort gives.
    const auto [low, high] = std::minmax_element(from, to, byLocation);
    const int64_t span = int64_t{high->LocationNr} - low->LocationNr + 1;
    if (span > (to - from) * 2) {
        std::stable_sort(from, to, byLocation);
        return;
    }
    const int32_t base = low->LocationNr;
    counts.assign(static_cast<size_t>(span) + 1, 0);
    for (const LookUpDataRefRecord* e = from; e < to; ++e)
        ++counts[static_cast<size_t>(e->LocationNr - base) + 1];
    for (size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
    scratch.assign(from, to);
    for (const LookUpDataRefRecord& e : scratch) from[counts[static_cast<size_t>(e.LocationNr - base)]++] = e;
}

// Puts the entries of one name in table order, keeping the added order among equal ones, as a
// stable sort does. Most names of many entries are in that order already, or need only their
// scopes brought together: the entries are placed by a count of their scopes, and only a scope
// whose locations are out of order is sorted by location.
void StableSortTableOrder(LookUpDataRefRecord* first, LookUpDataRefRecord* last,
                          std::vector<LookUpDataRefRecord>& scratch) {
    if (last - first <= 32) {
        for (LookUpDataRefRecord* i = first + 1; i < last; ++i) {
            const LookUpDataRefRecord value = *i;
            LookUpDataRefRecord* j = i;
            for (; j > first && TableOrderLess(value, *(j - 1)); --j) *j = *(j - 1);
            *j = value;
        }
        return;
    }
    if (std::is_sorted(first, last, TableOrderLess)) return;
    // Every scope of an entry lies below the count (AddName and CopyNames refuse others).
    constexpr size_t kScopes = NameLookUp::kScopeCount;
    std::array<size_t, kScopes + 1> start{};
    for (const LookUpDataRefRecord* e = first; e < last; ++e) ++start[static_cast<size_t>(e->Scope) + 1];
    for (size_t s = 1; s <= kScopes; ++s) start[s] += start[s - 1];
    scratch.assign(first, last);
    std::array<size_t, kScopes + 1> next = start;
    for (const LookUpDataRefRecord& e : scratch) first[next[static_cast<size_t>(e.Scope)]++] = e;
    std::vector<uint32_t> counts;
    for (size_t s = 2; s < kScopes; ++s)
        StableSortByLocation(first + start[s], first + start[s + 1], scratch, counts);
}

uint64_t SourceKey(int32_t location, int32_t scope) {
    return static_cast<uint64_t>(static_cast<uint32_t>(location)) << 32 | static_cast<uint32_t>(scope);
}

[[noreturn, gnu::noinline]] void RefuseScope(const char* source) {
    throw VBError(5, source, "Invalid procedure call or argument");
}

// Asked for every entry added: the refusal stays out of line.
inline void CheckScope(int32_t scope, const char* source) {
    if (scope < 0 || scope >= NameLookUp::kScopeCount) [[unlikely]]
        RefuseScope(source);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Copy requests

// The copy requests indexed by their source. A request copies an entry at its source to its
// destination; that copy is matched again only by requests recorded after the one that made it,
// so one entry's copies are known from its location and scope alone.
class NameLookUp::CopyIndex {
  public:
    explicit CopyIndex(const std::vector<LookUpCopyRecord>& requests) : requests_(requests) {
        for (const LookUpCopyRecord& request : requests) MarkSource(request.SourceLoc, request.SourceScope);
        std::vector<size_t> position(requests.size());
        for (size_t r = 0; r < requests.size(); ++r) {
            auto& source = sources_[SourceKey(requests[r].SourceLoc, requests[r].SourceScope)];
            position[r] = source.requests.size();
            source.requests.push_back(static_cast<int32_t>(r));
        }
        for (auto& [key, source] : sources_) source.copiesFrom.assign(source.requests.size() + 1, 0);
        // Later requests first: the copies a request makes depend only on those after it.
        for (size_t r = requests.size(); r-- > 0;) {
            const auto& request = requests[r];
            const int64_t made = 1 + CopiesAfter(request.DestLoc, request.DestScope, static_cast<int32_t>(r));
            auto& source = sources_[SourceKey(request.SourceLoc, request.SourceScope)];
            source.copiesFrom[position[r]] = std::min(kCountLimit, made + source.copiesFrom[position[r] + 1]);
        }
    }

    bool Empty() const { return requests_.empty(); }

    // Whether some request may copy the entry, asked of every entry before AppendCopies: most
    // are at a place no request copies from.
    bool MayCopy(const LookUpDataRefRecord& entry) const {
        return !sources_.empty() && MaySource(entry.LocationNr, entry.Scope);
    }

    // The scopes some request copies from, a bit each: an entry of none of them has no copies. A
    // loop over many entries tests its bit without reading the index again for each.
    uint32_t SourceScopes() const { return sources_.empty() ? 0 : sourceScopes_; }

    // How many copies the requests make of one entry at a location and scope.
    int64_t CopiesOf(int32_t location, int32_t scope) const { return CopiesAfter(location, scope, -1); }

    // Appends the copies of an entry to the table.
    void AppendCopies(const LookUpDataRefRecord& entry, std::vector<LookUpDataRefRecord>& out) {
        const Source* source = Find(entry.LocationNr, entry.Scope);
        if (source == nullptr) return;
        stack_.clear();
        stack_.push_back({source, 0});
        while (!stack_.empty()) {
            auto [current, next] = stack_.back();
            if (next == current->requests.size()) {
                stack_.pop_back();
                continue;
            }
            stack_.back().second = next + 1;
            const int32_t r = current->requests[next];
            const auto& request = requests_[r];
            LookUpDataRefRecord copy = entry;
            copy.LocationNr = request.DestLoc;
            copy.Scope = static_cast<int16_t>(request.DestScope);
            out.push_back(copy);
            if (const Source* onward = Find(request.DestLoc, request.DestScope)) {
                const size_t from = Later(*onward, r);
                if (from < onward->requests.size()) stack_.push_back({onward, from});
            }
        }
    }

  private:
    // The locations the bits of MaySource cover: the numbers of modules and namespaces, which
    // stay far below it.
    static constexpr int32_t kBitLocations = 1 << 20;
    // Counts beyond this are more than any table can hold; they stop growing here.
    static constexpr int64_t kCountLimit = int64_t{1} << 40;

    struct Source {
        std::vector<int32_t> requests;    // request numbers in recorded order
        std::vector<int64_t> copiesFrom;  // copies that requests[i..] make of one entry here
    };

    // Whether some request copies from the location and scope. Every entry of the table asks
    // (twice): most are at a place no request copies from, and a bit tells so without a search.
    bool MaySource(int32_t location, int32_t scope) const {
        // Most entries are in a scope no request copies from (the late-bound names, the members
        // of namespaces): one bit of the scopes tells.
        if (scope >= 0 && scope < NameLookUp::kScopeCount && (sourceScopes_ >> scope & 1U) == 0) return false;
        // Places outside the bits (negative or far numbers, scopes out of range) are searched.
        if (!InBits(location, scope)) return true;
        const size_t bit =
            static_cast<size_t>(location) * NameLookUp::kScopeCount + static_cast<size_t>(scope);
        return bit < sourceBits_.size() && sourceBits_[bit];
    }
    static bool InBits(int32_t location, int32_t scope) {
        return location >= 0 && location < kBitLocations && scope >= 0 && scope < NameLookUp::kScopeCount;
    }
    void MarkSource(int32_t location, int32_t scope) {
        if (scope >= 0 && scope < NameLookUp::kScopeCount) sourceScopes_ |= 1U << scope;
        if (!InBits(location, scope)) return;
        const size_t bit =
            static_cast<size_t>(location) * NameLookUp::kScopeCount + static_cast<size_t>(scope);
        if (bit >= sourceBits_.size()) sourceBits_.resize(bit + 1, false);
        sourceBits_[bit] = true;
    }
    const Source* Find(int32_t location, int32_t scope) const {
        if (sources_.empty() || !MaySource(location, scope)) return nullptr;
        const auto it = sources_.find(SourceKey(location, scope));
        return it == sources_.end() ? nullptr : &it->second;
    }
    static size_t Later(const Source& source, int32_t request) {
        return static_cast<size_t>(std::upper_bound(source.requests.begin(), source.requests.end(), request) -
                                   source.requests.begin());
    }
    int64_t CopiesAfter(int32_t location, int32_t scope, int32_t request) const {
        const Source* source = Find(location, scope);
        return source == nullptr ? 0 : source->copiesFrom[Later(*source, request)];
    }

    const std::vector<LookUpCopyRecord>& requests_;
    std::unordered_map<uint64_t, Source> sources_;
    std::vector<bool> sourceBits_;  // location * kScopeCount + scope: a request copies from there
    uint32_t sourceScopes_ = 0;     // bit scope: a request copies from that scope
    std::vector<std::pair<const Source*, size_t>> stack_;
};

// ---------------------------------------------------------------------------------------------
// Names of the raw entries

// Inlined: every entry added asks it, and most find a name without the short cut.
[[gnu::always_inline]] inline int32_t NameLookUp::BatchNames::Intern(std::u16string_view name) {
    // A filler adds one name at several places in a row, passing the same text each time: a text
    // where the last one was given is compared with the last name, without a search. The text
    // there may have changed meanwhile, so it is compared; any other text is searched, with the
    // same answer.
    if (last >= 0 && name.data() == lastText) {
        const std::u16string_view known = Name(last);
        if (EqualsLowered(name, known.data(), known.size())) return last;
    }
    const int32_t nr = Find(name);
    lastText = name.data();
    return last = nr;
}

int32_t NameLookUp::BatchNames::Find(std::u16string_view name) {
    if (static_cast<size_t>(Count()) * 2 >= slots.size()) {
        std::vector<Slot> grown(std::max<size_t>(1024, slots.size() * 2));
        const size_t mask = grown.size() - 1;
        for (const Slot& slot : slots) {
            if (slot.NameNr == 0) continue;
            size_t at = slot.Hash & mask;
            while (grown[at].NameNr != 0) at = (at + 1) & mask;
            grown[at] = slot;
        }
        slots.swap(grown);
    }
    const size_t size = name.size();
    // The name is lowered once, into the quads it is hashed by (the hash Locate works out for
    // it), compared by and stored from. When every lowered unit is ASCII the stored name lowers
    // to itself, so that hash is the finished table's too; else that one is worked out anew.
    auto find = [&](uint32_t hash, bool ascii, auto equals, auto store) -> int32_t {
        const size_t mask = slots.size() - 1;
        size_t at = hash & mask;
        for (; slots[at].NameNr != 0; at = (at + 1) & mask) {
            const Slot& slot = slots[at];
            if (slot.Hash == hash && slot.Length == size && equals(units.data() + slot.Start))
                return static_cast<int32_t>(slot.NameNr - 1);
        }
        // The units in use end where the last name does; the array grows ahead of them, by
        // doubling, so that storing a name seldom calls out to grow it.
        const uint32_t start = starts.back();
        if (start + size > UINT32_MAX) throw std::bad_alloc();
        if (units.size() < start + size)
            units.resize(std::max<size_t>(units.size() * 2, start + size + 4096));
        char16_t* lowered = units.data() + start;
        store(lowered);
        starts.push_back(static_cast<uint32_t>(start + size));
        hashes.push_back(ascii ? hash : HashLowered({lowered, size}));
        slots[at] = {hash, static_cast<uint32_t>(Count()), start, static_cast<uint32_t>(size)};
        return Count() - 1;
    };
    auto put = [](char16_t* to, uint64_t quad, size_t count) {
        if (count > 0) std::memcpy(to, &quad, count * sizeof(char16_t));
    };
    if (size <= kMaxShort) {
        const ShortKey key = ShortKeyOf(name.data(), size);
        return find(
            HashOf(key, size), ((key.first | key.last) & kNotAscii) == 0,
            [&](const char16_t* stored) { return EqualsShort(key, stored, size); },
            [&](char16_t* to) {
                if (size < 4) return put(to, key.first, size);
                put(to, key.first, 4);
                put(to + size - 4, key.last, 4);
            });
    }
    if (size <= kMaxMiddle) {
        const MiddleKey key = MiddleKeyOf(name.data(), size);
        return find(
            HashOf(key, size), ((key.quads[0] | key.quads[1] | key.quads[2] | key.quads[3]) & kNotAscii) == 0,
            [&](const char16_t* stored) { return EqualsMiddle(key, stored, size); },
            [&](char16_t* to) {
                put(to, key.quads[0], 4);
                put(to + 4, key.quads[1], 4);
                put(to + size - 8, key.quads[2], 4);
                put(to + size - 4, key.quads[3], 4);
            });
    }
    if (size <= kMaxQuads * 4) {
        uint64_t quads[kMaxQuads];
        uint64_t* kept = quads;
        uint64_t all = 0;
        const uint32_t hash = HashLoweredKeeping(name, [&](uint64_t quad) {
            *kept++ = quad;
            all |= quad;
        });
        return find(
            hash, (all & kNotAscii) == 0,
            [&](const char16_t* stored) { return EqualsQuads(quads, stored, size); },
            [&](char16_t* to) {
                for (size_t i = 0; i < size; i += 4) put(to + i, quads[i / 4], std::min<size_t>(4, size - i));
            });
    }
    return find(
        HashLowered(name), false, [&](const char16_t* stored) { return EqualsLowered(name, stored, size); },
        [&](char16_t* to) {
            size_t i = 0;
            for (; i + 4 <= size; i += 4) {
                const uint64_t quad = LoweredQuadAt(name.data() + i);
                std::memcpy(to + i, &quad, sizeof quad);
            }
            for (; i < size; ++i) to[i] = CaseFold::Lower(name[i]);
        });
}

void NameLookUp::BatchNames::Clear() {
    units.clear();
    starts.assign(1, 0);
    hashes.clear();
    std::fill(slots.begin(), slots.end(), Slot());
    last = -1;
}

const std::vector<uint32_t>& NameLookUp::SortedBatchNames() {
    const auto known = static_cast<uint32_t>(batchOrder_.size());
    // The names from number from on, numbered from 0 (one type for both sorts below, so that
    // the sort is made once).
    const auto sortFrom = [this](uint32_t from) {
        return SortNames(rawNames_.Count() - static_cast<int32_t>(from), [this, from](uint32_t nr) {
            return rawNames_.Name(static_cast<int32_t>(from + nr));
        });
    };
    if (known == 0) {
        batchOrder_ = sortFrom(0);
        return batchOrder_;
    }
    // The names of a kept table are in order already: only the names added after them are
    // sorted, and the two orders merged. The names are distinct, so the merged order is the one
    // a sort of all of them gives.
    const std::vector<uint32_t> added = sortFrom(known);
    const auto nameOf = [this](uint32_t nr) { return rawNames_.Name(static_cast<int32_t>(nr)); };
    std::vector<uint32_t> merged;
    merged.reserve(known + added.size());
    size_t a = 0, b = 0;
    while (a < known && b < added.size()) {
        const uint32_t next = known + added[b];
        if (CompareNames(nameOf(next), nameOf(batchOrder_[a])) < 0) {
            merged.push_back(next);
            ++b;
        } else {
            merged.push_back(batchOrder_[a++]);
        }
    }
    merged.insert(merged.end(), batchOrder_.begin() + static_cast<std::ptrdiff_t>(a), batchOrder_.end());
    for (; b < added.size(); ++b) merged.push_back(known + added[b]);
    batchOrder_.swap(merged);
    return batchOrder_;
}

std::vector<uint32_t> NameLookUp::SortRaw() {
    // The distinct names are sorted once; the entries then fall into place by a counting sort on
    // the rank of their name. The raw array is in SeqNr order, and the counting sort keeps it.
    const int32_t names = rawNames_.Count();
    const std::vector<uint32_t>& sorted = SortedBatchNames();
    std::vector<uint32_t> rank(static_cast<size_t>(names));
    for (size_t i = 0; i < sorted.size(); ++i) rank[sorted[i]] = static_cast<uint32_t>(i);

    std::vector<uint32_t> start(static_cast<size_t>(names) + 1, 0);
    for (int32_t i = 0; i < rawInUse_; ++i)
        ++start[rank[static_cast<size_t>(raw_[static_cast<size_t>(i)].NameNr)] + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<uint32_t> order(static_cast<size_t>(rawInUse_));
    for (int32_t i = 0; i < rawInUse_; ++i)
        order[start[rank[static_cast<size_t>(raw_[static_cast<size_t>(i)].NameNr)]]++] =
            static_cast<uint32_t>(i);
    return order;
}

// ---------------------------------------------------------------------------------------------
// Filling

NameLookUp::NameLookUp() : data_(1), names_(1), scopeBounds_(1), dataRef_(1) {}

NameLookUp::~NameLookUp() {
    DeleteRunFiles();
}

void NameLookUp::AddNames(std::span<const std::u16string> arrayOfNewNames, int32_t locationNr, int16_t scope,
                          int16_t dataRefType, int32_t refNr) {
    for (const auto& name : arrayOfNewNames) AddName(name, locationNr, scope, dataRefType, refNr);
}

void NameLookUp::CopyNames(int32_t sourceLoc, int32_t sourceScope, int32_t destLoc, int32_t destScope) {
    CheckScope(destScope, "NameLookUp.CopyNames");
    const LookUpCopyRecord request{sourceLoc, sourceScope, destLoc, destScope};
    if (!copyRequests_.empty()) {
        const auto& last = copyRequests_.back();
        if (last.SourceLoc == sourceLoc && last.SourceScope == sourceScope && last.DestLoc == destLoc &&
            last.DestScope == destScope)
            return;
    }
    copyRequests_.push_back(request);
}

// Inline, as the code they stand for was: every raw entry comes through them.
[[gnu::always_inline]] inline bool NameLookUp::MakeRawRoom(const char* source) {
    if (rawInUse_ < rawAllocated_) return false;
    if (rawAllocated_ > maxRawInMemory_ / 2) {
        Raw_Save();
        return true;
    }
    GrowRaw(static_cast<int32_t>(NextRawRoom(rawAllocated_)), source);
    return false;
}

[[gnu::always_inline]] inline int32_t NameLookUp::InternRawName(std::u16string_view name,
                                                                const char* source) {
    try {
        return rawNames_.Intern(name);
    } catch (const std::bad_alloc&) {
        throw VBError(7, source, "Out of memory");
    }
}

void NameLookUp::AddName(std::u16string_view newName, int32_t locationNr, int16_t scope, int16_t dataRefType,
                         int32_t refNr) {
    CheckScope(scope, "NameLookUp.AddName");
    MakeRawRoom("NameLookUp.AddName");
    const int32_t nameNr = InternRawName(newName, "NameLookUp.AddName");
    ++seqNr_;
    raw_.push_back({nameNr, seqNr_, {locationNr, scope, dataRefType, refNr}});
    ++rawInUse_;
    TheHost().Yield().ToUser();
}

void NameLookUp::AddNameAt(std::u16string_view newName, std::span<const int32_t> locations, int16_t scope,
                           int16_t dataRefType, int32_t refNr) {
    CheckScope(scope, "NameLookUp.AddName");
    int32_t nameNr = -1;
    for (size_t at = 0; at < locations.size();) {
        // A run written out clears the names of the batch: the name is found again after it.
        if (MakeRawRoom("NameLookUp.AddName")) nameNr = -1;
        if (nameNr < 0) nameNr = InternRawName(newName, "NameLookUp.AddName");
        // The room left takes the next locations without a test for each: a name is added at
        // each of the namespaces its place lies in.
        const size_t count = std::min(locations.size() - at, static_cast<size_t>(rawAllocated_ - rawInUse_));
        for (size_t i = 0; i < count; ++i)
            raw_.push_back({nameNr,
                            seqNr_ + 1 + static_cast<int32_t>(i),
                            {locations[at + i], scope, dataRefType, refNr}});
        seqNr_ += static_cast<int32_t>(count);
        rawInUse_ += static_cast<int32_t>(count);
        at += count;
    }
    if (!locations.empty()) TheHost().Yield().ToUser();
}

void NameLookUp::Init(int32_t size) {
    DeleteRunFiles();
    locationSets_.clear();
    raw_.clear();
    rawNames_.Clear();
    namesOfKept_ = false;
    batchOrder_.clear();
    rawInUse_ = 0;
    rawAllocated_ = 0;
    copyRequests_.clear();
    GrowRaw(std::max(size, 0), "NameLookUp.Init");
}

void NameLookUp::GrowRaw(int32_t newAllocation, const char* source) {
    // The allocation figure moves only when the array did grow: after a failure the status
    // report still shows what the table holds.
    const std::string size = std::to_string(newAllocation);
    try {
        if (newAllocation >= failGrowthFrom_) throw std::bad_alloc();
        raw_.reserve(static_cast<size_t>(newAllocation));
    } catch (const std::bad_alloc&) {
        throw VBError(7, source, "Out of memory: Failed to allocate LookUpRawData(" + size + ")");
    } catch (const std::length_error&) {
        throw VBError(6, source, "Error allocating LookUpRawData(" + size + ")");
    }
    rawAllocated_ = newAllocation;
}

void NameLookUp::ReleaseRaw() {
    std::vector<LookUpRawRecord>().swap(raw_);
    rawNames_ = BatchNames();
    std::vector<uint32_t>().swap(batchOrder_);
    rawInUse_ = 0;
    rawAllocated_ = 0;
}

// ---------------------------------------------------------------------------------------------
// Runs

void NameLookUp::Raw_Save() {
    if (rawInUse_ == 0) return;
    std::string path;
    try {
        // Only this table reads a run again, through its descriptor: the file has no name, so a
        // run that is killed leaves nothing in the temporary folder.
        const int fd = TempFiles::CreateUnnamedFile("dazavaz-r-", &path);
        runFiles_.push_back(path);
        runFds_.push_back(fd);
        const std::vector<uint32_t> order = SortRaw();
        RunWriter writer(fd, path);
        int32_t written = 0;
        for (const uint32_t i : order) {
            const auto& entry = raw_[i];
            writer.Write(rawNames_.Name(entry.NameNr), entry.SeqNr, entry.Target);
            if (++written % kYieldEvery == 0) TheHost().Yield().ToUser();
        }
        writer.Close();
    } catch (const std::bad_alloc&) {
        throw;  // out of memory ends the analysis with its own message
    } catch (...) {
        const Failure failure = CurrentFailure("NameLookUp.Raw_Save");
        throw VBError(failure.number, "NameLookUp.Raw_Save",
                      failure.description + kCrLfBytes + "NameLookUp failed to create a temporary file." +
                          kCrLfBytes + "File name: " + (path.empty() ? "dazavaz-r-*.tmp" : path));
    }
    raw_.clear();
    rawNames_.Clear();
    namesOfKept_ = false;
    batchOrder_.clear();
    rawInUse_ = 0;
}

void NameLookUp::Raw_Merge(size_t runA, size_t runB) {
    const std::string pathA = runFiles_[runA], pathB = runFiles_[runB];
    std::string step;
    try {
        step = "opening file " + pathA;
        RunReader a(runFds_[runA], pathA);
        step = "opening file " + pathB;
        RunReader b(runFds_[runB], pathB);
        step = "creating file dazavaz-m-*.tmp";
        std::string path;
        const int fd = TempFiles::CreateUnnamedFile("dazavaz-m-", &path);
        runFiles_.push_back(path);
        runFds_.push_back(fd);
        step = "creating file " + path;
        RunWriter writer(fd, path);
        step = std::string("merging files ") + pathA + " and " + kCrLfBytes + pathB + " into" + kCrLfBytes +
               path;
        RunRecord ra, rb;
        bool hasA = a.Next(ra), hasB = b.Next(rb);
        int32_t written = 0;
        while (hasA || hasB) {
            // On equal name and SeqNr the record of the first run goes first.
            if (hasA && (!hasB || !RecordLess(rb.Name, rb.SeqNr, ra.Name, ra.SeqNr))) {
                writer.Write(ra.Name, ra.SeqNr, ra.Target);
                hasA = a.Next(ra);
            } else {
                writer.Write(rb.Name, rb.SeqNr, rb.Target);
                hasB = b.Next(rb);
            }
            if (++written % kYieldEvery == 0) TheHost().Yield().ToUser();
        }
        writer.Close();
    } catch (const std::bad_alloc&) {
        throw;  // out of memory ends the analysis with its own message
    } catch (...) {
        const Failure failure = CurrentFailure("NameLookUp.Raw_Merge");
        throw VBError(failure.number, "NameLookUp.Raw_Merge",
                      failure.description + kCrLfBytes + "Error " + step + " in Raw_Merge");
    }
    // Both runs are in the merged one: their space goes back at once.
    for (const size_t run : {runA, runB}) ::close(std::exchange(runFds_[run], -1));
}

// ---------------------------------------------------------------------------------------------
// Sorting

void NameLookUp::Sort() {
    TheHost().Yield().ToUser();
    data_.assign(1, LookUpDataRecord());
    names_.assign(1, NameScopes());
    scopeBounds_.assign(1, ScopeBounds());
    dataRef_.assign(1, LookUpDataRefRecord());
    dataNames_.clear();
    dataHashes_.clear();
    nameSlots_.assign(1, NameSlot());
    nameMask_ = 0;
    current_ = 0;
    try {
        CopyIndex copies(copyRequests_);
        // Where most names have many entries, the sorting of each name moves all of them: such a
        // table is placed in order at once. In one of few entries a name, gathering them by name
        // and sorting each name costs less.
        const bool placed =
            runFiles_.empty() && rawInUse_ >= int64_t{kPlacedEntriesPerName} * rawNames_.Count();
        if (placed) {
            CombineRawData_Placed(copies);
        } else if (runFiles_.empty()) {
            CombineRawData_Memory(copies);
        } else {
            Raw_Save();
            ReleaseRaw();
            TheHost().Yield().ToUser();
            // Pairs are merged over the growing list: with three runs, 1 and 2 give 4, then 3 and
            // 4 give 5, which holds everything.
            for (size_t i = 0; i + 1 < runFiles_.size(); i += 2) {
                Raw_Merge(i, i + 1);
                TheHost().Yield().ToUser();
            }
            CombineRawData_TempFile(copies);
        }
        TheHost().Yield().ToUser();
        FinishTable(placed);
    } catch (const std::bad_alloc&) {
        throw VBError(7, "NameLookUp.Sort", "Out of memory");
    }
    kept_.reset();
    if (std::exchange(keepEntries_, false) && runFiles_.empty()) {
        // The raw entries are only read while sorting: they are kept as they are, not copied.
        kept_ = std::make_unique<KeptEntries>();
        kept_->raw_ = std::move(raw_);
        kept_->names_ = std::move(rawNames_);
        // The units beyond the last name were never set: a later filling copies the names, not them.
        kept_->names_.units.resize(kept_->names_.starts.back());
        kept_->order_ = std::move(batchOrder_);
        kept_->copyRequests_ = copyRequests_;
    }
    ReleaseRaw();
    DeleteRunFiles();
}

std::unique_ptr<NameLookUp::KeptEntries> NameLookUp::TakeKept() {
    return std::move(kept_);
}

void NameLookUp::InitFrom(const KeptEntries& kept, int32_t size) {
    Init(size);
    rawNames_ = kept.names_;
    namesOfKept_ = true;
    batchOrder_ = kept.order_;
    copyRequests_ = kept.copyRequests_;
}

void NameLookUp::AppendKept(const KeptEntries& kept, int32_t from, int32_t to) {
    for (int32_t i = from; i < to;) {
        MakeRawRoom("NameLookUp.AppendKept");
        // The room left takes the next entries without a test for each; while the names of the
        // batch are the kept table's (no run was written), an entry keeps its name's number.
        const int32_t count = std::min({to - i, rawAllocated_ - rawInUse_, kYieldEvery});
        const LookUpRawRecord* const entries = kept.raw_.data() + i;
        if (namesOfKept_) {
            for (int32_t k = 0; k < count; ++k)
                raw_.push_back({entries[k].NameNr, seqNr_ + 1 + k, entries[k].Target});
            seqNr_ += count;
            rawInUse_ += count;
        } else {
            for (int32_t k = 0; k < count; ++k) {
                const int32_t nameNr =
                    InternRawName(kept.names_.Name(entries[k].NameNr), "NameLookUp.AppendKept");
                raw_.push_back({nameNr, ++seqNr_, entries[k].Target});
                ++rawInUse_;
            }
        }
        i += count;
        TheHost().Yield().ToUser();
    }
}

// Inline: every entry of a table of few entries a name made in memory is appended here, nearly all
// without copies.
inline void NameLookUp::AddEntry(const LookUpDataRefRecord& target, CopyIndex& copies) {
    auto& name = data_.back();
    dataRef_.push_back(target);
    if (name.First == 0) name.First = static_cast<int32_t>(dataRef_.size()) - 1;
    if (copies.MayCopy(target)) copies.AppendCopies(target, dataRef_);
    name.Last = static_cast<int32_t>(dataRef_.size()) - 1;
}

// The entries in memory of a table of many entries a name are placed in table order at once, in
// the table's own array, not gathered by name and then sorted name by name: a first walk of the
// sequence the table is made of (each raw entry in SeqNr order, followed by its copies) counts the
// entries of each name and scope, and a second puts each entry at the next place of its name and
// scope. Each scope held by location (2 to 9) is then ordered by location where it is not: entries
// of one name, scope and location keep their order in the sequence, as the stable sort of
// FinishTable keeps it. Beside the table and the raw entries this takes ten numbers a name and the
// room of a name's largest scope, less than the order of SortRaw.
void NameLookUp::CombineRawData_Placed(CopyIndex& copies) {
    const int32_t names = rawNames_.Count();
    const std::vector<uint32_t>& sorted = SortedBatchNames();
    TheHost().Yield().ToUser();
    // Ten numbers a name of the batch, by its number there (the walks read no record of the
    // table): until the entries are placed they count those of each scope, then mark where the
    // next one goes.
    std::vector<int32_t> places(static_cast<size_t>(names) * kScopeCount, 0);
    // The copies are counted before they are made, so that too many end the table before they
    // take the memory.
    int64_t entries = 0;
    std::vector<LookUpDataRefRecord> copied;
    const uint32_t sourceScopes = copies.SourceScopes();
    const auto walk = [&](auto visit) {
        entries = rawInUse_;
        // No array a walk reads or writes moves during it: reached through pointers taken here,
        // they are not looked up again for each entry after the calls that copies make.
        const LookUpRawRecord* const raw = raw_.data();
        int32_t* const placesOfName = places.data();
        for (int32_t from = 0; from < rawInUse_; from += kYieldEvery) {
            for (int32_t i = from, to = std::min(rawInUse_, from + kYieldEvery); i < to; ++i) {
                const LookUpRawRecord& entry = raw[i];
                int32_t* const place = placesOfName + static_cast<size_t>(entry.NameNr) * kScopeCount;
                visit(place, entry.Target);
                if ((sourceScopes >> entry.Target.Scope & 1U) != 0 && copies.MayCopy(entry.Target))
                    [[unlikely]] {
                    entries += copies.CopiesOf(entry.Target.LocationNr, entry.Target.Scope);
                    if (entries >= INT32_MAX) throw std::bad_alloc();
                    copied.clear();
                    copies.AppendCopies(entry.Target, copied);
                    for (const LookUpDataRefRecord& copy : copied) visit(place, copy);
                }
            }
            TheHost().Yield().ToUser();
        }
    };
    walk([](int32_t* place, const LookUpDataRefRecord& target) { ++place[target.Scope]; });
    // The records of the names in table order, with where each scope begins and ends. A name of
    // the batch that no entry has (a name the kept table had) is no name of the table.
    data_.reserve(static_cast<size_t>(names) + 1);
    dataHashes_.reserve(static_cast<size_t>(names));
    dataNames_.reserve(rawNames_.starts.back());
    int32_t next = 1;
    for (const uint32_t nr : sorted) {
        int32_t* const place = places.data() + static_cast<size_t>(nr) * kScopeCount;
        LookUpDataRecord name;
        name.First = next;
        for (int32_t scope = 0; scope < kScopeCount; ++scope) {
            const int32_t count = place[scope];
            if (count == 0) continue;
            name.FirstOfScope[scope] = next;
            name.LastOfScope[scope] = next + count - 1;
            place[scope] = next;
            next += count;
        }
        if (next == name.First) continue;
        name.Last = next - 1;
        const std::u16string_view text = rawNames_.Name(static_cast<int32_t>(nr));
        name.NameStart = static_cast<uint32_t>(dataNames_.size());
        name.NameLength = static_cast<uint32_t>(text.size());
        dataNames_.insert(dataNames_.end(), text.begin(), text.end());
        dataHashes_.push_back(rawNames_.hashes[nr]);
        data_.push_back(name);
    }
    dataRef_.resize(static_cast<size_t>(next));
    LookUpDataRefRecord* const placed = dataRef_.data();
    walk([placed](int32_t* place, const LookUpDataRefRecord& target) {
        placed[place[target.Scope]++] = target;
    });
    std::vector<LookUpDataRefRecord> scratch;
    std::vector<uint32_t> counts;
    for (size_t nr = 1; nr < data_.size(); ++nr) {
        const LookUpDataRecord& name = data_[nr];
        for (int32_t scope = 2; scope < kScopeCount; ++scope) {
            if (name.FirstOfScope[scope] != 0)
                StableSortByLocation(dataRef_.data() + name.FirstOfScope[scope],
                                     dataRef_.data() + name.LastOfScope[scope] + 1, scratch, counts);
        }
        if (nr % kYieldEvery == 0) TheHost().Yield().ToUser();
    }
}

void NameLookUp::CombineRawData_Memory(CopyIndex& copies) {
    const std::vector<uint32_t> order = SortRaw();
    TheHost().Yield().ToUser();
    int64_t entries = rawInUse_;
    if (!copies.Empty()) {
        for (int32_t i = 0; i < rawInUse_; ++i) {
            const auto& target = raw_[static_cast<size_t>(i)].Target;
            entries += copies.CopiesOf(target.LocationNr, target.Scope);
        }
    }
    if (entries >= INT32_MAX) throw std::bad_alloc();
    dataRef_.reserve(static_cast<size_t>(entries) + 1);
    data_.reserve(static_cast<size_t>(rawNames_.Count()) + 1);
    dataHashes_.reserve(static_cast<size_t>(rawNames_.Count()));
    dataNames_.reserve(rawNames_.starts.back());
    int32_t previous = -1;
    int32_t done = 0;
    for (const uint32_t i : order) {
        const auto& entry = raw_[i];
        if (entry.NameNr != previous) {
            OpenName(rawNames_.Name(entry.NameNr), rawNames_.hashes[static_cast<size_t>(entry.NameNr)]);
            previous = entry.NameNr;
        }
        AddEntry(entry.Target, copies);
        if (++done % kYieldEvery == 0) TheHost().Yield().ToUser();
    }
}

void NameLookUp::CombineRawData_TempFile(CopyIndex& copies) {
    const std::string path = runFiles_.back();
    std::string step;
    try {
        step = "opening " + path;
        RunReader reader(runFds_.back(), path);
        step = "reading " + path;
        RunRecord record;
        std::u16string previous;
        int64_t records = 0, entries = 0, names = 0, units = 0;
        bool first = true;
        while (reader.Next(record)) {
            // The first record opens a name even when its name is empty.
            if (first || record.Name != previous) {
                ++names;
                units += static_cast<int64_t>(record.Name.size());
                previous = record.Name;
                first = false;
            }
            entries += 1 + copies.CopiesOf(record.Target.LocationNr, record.Target.Scope);
            if (++records % kYieldEvery == 0) TheHost().Yield().ToUser();
        }
        step = "allocating LookUpDataRef(" + std::to_string(entries) + ")";
        if (entries >= INT32_MAX) throw std::bad_alloc();
        dataRef_.reserve(static_cast<size_t>(entries) + 1);
        step = "allocating LookUpData(" + std::to_string(names) + ")";
        if (units > UINT32_MAX) throw std::bad_alloc();
        data_.reserve(static_cast<size_t>(names) + 1);
        dataHashes_.reserve(static_cast<size_t>(names));
        dataNames_.reserve(static_cast<size_t>(units));
        step = "combining data";
        reader.Rewind();
        first = true;
        int32_t done = 0;
        while (reader.Next(record)) {
            if (first || record.Name != previous) {
                OpenName(record.Name, HashLowered(record.Name));
                previous = record.Name;
                first = false;
            }
            AddEntry(record.Target, copies);
            if (++done % kYieldEvery == 0) TheHost().Yield().ToUser();
        }
    } catch (const std::bad_alloc&) {
        throw;  // out of memory ends the analysis with its own message
    } catch (...) {
        const Failure failure = CurrentFailure("NameLookUp.CombineRawData_TempFile");
        throw VBError(failure.number, "NameLookUp.CombineRawData_TempFile",
                      failure.description + kCrLfBytes + "Error " + step + "." + kCrLfBytes +
                          "Failed to create name lookup table.");
    }
}

void NameLookUp::OpenName(std::u16string_view name, uint32_t hash) {
    LookUpDataRecord record;
    record.NameStart = static_cast<uint32_t>(dataNames_.size());
    record.NameLength = static_cast<uint32_t>(name.size());
    dataNames_.insert(dataNames_.end(), name.begin(), name.end());
    data_.push_back(record);
    dataHashes_.push_back(hash);
}

void NameLookUp::FinishTable(bool placed) {
    int32_t done = 0;
    std::vector<LookUpDataRefRecord> scratch;
    for (size_t nr = 1; !placed && nr < data_.size(); ++nr) {
        auto& name = data_[nr];
        LookUpDataRefRecord* first = dataRef_.data() + name.First;
        StableSortTableOrder(first, dataRef_.data() + name.Last + 1, scratch);
        // Sorted, the entries of each scope stand in one run.
        for (int32_t i = name.First; name.First != 0 && i <= name.Last;) {
            const int16_t scope = dataRef_[static_cast<size_t>(i)].Scope;
            int32_t last = i;
            while (last < name.Last && dataRef_[static_cast<size_t>(last) + 1].Scope == scope) ++last;
            name.FirstOfScope[scope] = i;
            name.LastOfScope[scope] = last;
            i = last + 1;
        }
        if (++done % kYieldEvery == 0) TheHost().Yield().ToUser();
    }
    const size_t names = data_.size() - 1;
    if (names == 0) return;
    size_t size = 2;
    while (size < names * 2) size *= 2;
    nameSlots_.assign(size, NameSlot());
    nameMask_ = size - 1;
    for (size_t nr = 1; nr <= names; ++nr) {
        const auto& name = data_[nr];
        const uint32_t hash = dataHashes_[nr - 1];
        size_t at = hash & nameMask_;
        while (nameSlots_[at].Key != kFreeSlot) at = (at + 1) & nameMask_;
        nameSlots_[at] = {SlotKey(hash, name.NameLength), static_cast<int32_t>(nr), name.NameStart};
    }
    std::vector<uint32_t>().swap(dataHashes_);
    KeepScopeBounds();
}

void NameLookUp::KeepScopeBounds() {
    const size_t names = data_.size();
    // The scopes each name has entries in, a bit a scope: the bounds are then counted and copied
    // scope by scope of those alone.
    std::vector<uint16_t> held(names);
    size_t bounds = 1;
    for (size_t nr = 1; nr < names; ++nr) {
        const int32_t* first = data_[nr].FirstOfScope;
        uint32_t scopes = 0;
        for (int32_t scope = 0; scope < kScopeCount; ++scope)
            scopes |= (first[scope] != 0 ? 1U : 0U) << scope;
        held[nr] = static_cast<uint16_t>(scopes);
        for (; scopes != 0; scopes &= scopes - 1) ++bounds;
    }
    names_.assign(names, NameScopes());
    scopeBounds_.resize(bounds);
    ScopeBounds* const start = scopeBounds_.data();
    ScopeBounds* next = start + 1;
    for (size_t nr = 1; nr < names; ++nr) {
        const LookUpDataRecord& record = data_[nr];
        NameScopes& name = names_[nr];
        // Bounds[scope] counts from 1: the name's first bounds stand just after Base.
        name.Base = static_cast<uint32_t>(next - start) - 1;
        uint8_t count = 0;
        for (uint32_t scopes = held[nr]; scopes != 0; scopes &= scopes - 1) {
            const int scope = __builtin_ctz(scopes);
            *next++ = {record.FirstOfScope[scope], record.LastOfScope[scope]};
            name.Bounds[scope] = ++count;
        }
    }
    std::vector<LookUpDataRecord>(1).swap(data_);
}

void NameLookUp::DeleteRunFiles() {
    for (const int fd : runFds_) {
        if (fd >= 0) ::close(fd);
    }
    runFds_.clear();
    runFiles_.clear();
}

// ---------------------------------------------------------------------------------------------
// Lookups

uint32_t NameLookUp::HashName(std::u16string_view name) {
    return HashLowered(name);
}

// Inlined: every probe of every word looked for.
template <class Equals>
[[gnu::always_inline]] inline int32_t NameLookUp::ProbeName(uint32_t hash, size_t size, Equals equals) const {
    const uint64_t key = SlotKey(hash, size);
    const NameSlot* const slots = nameSlots_.data();
    for (size_t at = hash & nameMask_;; at = (at + 1) & nameMask_) {
        const NameSlot& slot = slots[at];
        if (slot.Key == key) {
            // The lookups that follow read the name's record: fetch it while the text is compared.
            __builtin_prefetch(&names_[static_cast<size_t>(slot.NameNr)]);
            if (equals(dataNames_.data() + slot.NameStart)) return slot.NameNr;
        } else if (slot.Key == kFreeSlot) {
            return 0;
        }
    }
}

// Every word of phase 2 is looked for: a name of ordinary length is lowered once and compared
// lowered. The names of up to eight units, most words, are found inline in Locate; the longer
// ones apart, so that the registers the longer ones take are not saved for every word.
[[gnu::always_inline]] inline int32_t NameLookUp::FindName(std::u16string_view name, uint32_t& hash) const {
    const size_t size = name.size();
    if (size > kMaxShort) return FindLongerName(name, hash);
    const ShortKey key = ShortKeyOf(name.data(), size);
    hash = HashOf(key, size);
    return ProbeName(hash, size, ShortEquals{key, size});
}

[[gnu::noinline]] int32_t NameLookUp::FindLongerName(std::u16string_view name, uint32_t& hash) const {
    const size_t size = name.size();
    if (size <= kMaxMiddle) {
        const MiddleKey key = MiddleKeyOf(name.data(), size);
        hash = HashOf(key, size);
        return ProbeName(hash, size, [&](const char16_t* stored) { return EqualsMiddle(key, stored, size); });
    }
    if (size <= kMaxQuads * 4) {
        uint64_t quads[kMaxQuads];
        uint64_t* kept = quads;
        hash = HashLoweredKeeping(name, [&kept](uint64_t quad) { *kept++ = quad; });
        return ProbeName(hash, size,
                         [&](const char16_t* stored) { return EqualsQuads(quads, stored, size); });
    }
    hash = HashLowered(name);
    return ProbeName(hash, size, [&](const char16_t* stored) { return EqualsLowered(name, stored, size); });
}

bool NameLookUp::Locate(std::u16string_view nameToFind) {
    if (!nameToFind.empty() && nameToFind.front() == u'.') nameToFind.remove_prefix(1);
    if (!nameToFind.empty() && nameToFind.back() == u'.') nameToFind.remove_suffix(1);
    // The text and its hash are kept for LocatedHash. A word located again right after it was
    // is searched again too: that is too seldom to pay for a comparison with the current name
    // made for every word.
    located_ = nameToFind;
    uint32_t hash;
    current_ = FindName(nameToFind, hash);
    locatedHash_ = hash | kHashKnown;
    return current_ != 0;
}

// Inlined: LookUpEntry and Scan ask it for nearly every question about a scope held by location,
// and the call cost as much as the short walk.
[[gnu::always_inline]] inline int32_t NameLookUp::FirstAtLocation(int32_t first, int32_t last,
                                                                  int32_t locationNr) const {
    const auto* begin = dataRef_.data() + first;
    const auto* end = dataRef_.data() + last + 1;
    // A name has few entries in a scope, as a rule: a short range is walked, a longer one halved.
    if (end - begin <= 8) {
        while (begin != end && begin->LocationNr < locationNr) ++begin;
        return static_cast<int32_t>(begin - dataRef_.data());
    }
    const auto* at = std::lower_bound(
        begin, end, locationNr,
        [](const LookUpDataRefRecord& entry, int32_t location) { return entry.LocationNr < location; });
    return static_cast<int32_t>(at - dataRef_.data());
}

template <class Visit>
bool NameLookUp::Scan(int32_t lookUpType, int32_t locationNr, bool anyLocation, int32_t requiredResultType,
                      Visit visit) const {
    if (current_ == 0 || !HasEntries(lookUpType)) return false;
    const ScopeBounds& bounds = BoundsOf(lookUpType);
    const int32_t first = bounds.First, last = bounds.Last;
    // Scopes 0 and 1 keep their entries in the order added; the others are ordered by location.
    const bool byLocation = lookUpType >= 2;
    for (int32_t i = byLocation ? FirstAtLocation(first, last, locationNr) : first; i <= last; ++i) {
        const auto& entry = dataRef_[static_cast<size_t>(i)];
        if (!anyLocation && entry.LocationNr != locationNr) {
            if (byLocation) break;
            continue;
        }
        if ((entry.DataRefType & requiredResultType) != 0 && visit(entry)) return true;
    }
    return false;
}

bool NameLookUp::LookUpEntry(int32_t lookUpType, int32_t locationNr, int32_t& resultRefNr,
                             int32_t& resultType, int32_t requiredResultType) const {
    // Asked for nearly every word, in a scope where LookUp saw the current name has entries: the
    // walk of Scan without its checks. Scopes 0 and 1 answer at any location; the others hold
    // their entries by location, so the walk ends at the first entry of another location.
    const ScopeBounds& bounds = BoundsOf(lookUpType);
    const int32_t first = bounds.First, last = bounds.Last;
    const LookUpDataRefRecord* end = dataRef_.data() + last + 1;
    auto answer = [&](const LookUpDataRefRecord& entry) {
        resultRefNr = entry.RefNr;
        resultType = entry.DataRefType;
        return true;
    };
    if (lookUpType <= 1) {
        for (const LookUpDataRefRecord* entry = dataRef_.data() + first; entry != end; ++entry)
            if ((entry->DataRefType & requiredResultType) != 0) return answer(*entry);
        return false;
    }
    for (const LookUpDataRefRecord* entry = dataRef_.data() + FirstAtLocation(first, last, locationNr);
         entry != end && entry->LocationNr == locationNr; ++entry)
        if ((entry->DataRefType & requiredResultType) != 0) return answer(*entry);
    return false;
}

std::span<const LookUpResult> NameLookUp::LookUpAll(int32_t lookUpType, int32_t locationNr,
                                                    int32_t requiredResultType) {
    results_.clear();
    Scan(lookUpType, locationNr, false, requiredResultType, [this](const LookUpDataRefRecord& entry) {
        results_.push_back({entry.RefNr, entry.DataRefType});
        return false;
    });
    return results_;
}

std::span<const LookUpResult> NameLookUp::LookUpAllAt(int32_t lookUpType, std::span<const uint8_t> locations,
                                                      int32_t requiredResultType) {
    results_.clear();
    Scan(lookUpType, 0, true, requiredResultType, [&](const LookUpDataRefRecord& entry) {
        const auto at = static_cast<uint32_t>(entry.LocationNr);
        if (at < locations.size() && locations[at] != 0) results_.push_back({entry.RefNr, entry.DataRefType});
        return false;
    });
    return results_;
}

int32_t NameLookUp::LookUpAllCount(int32_t lookUpType, int32_t locationNr, int32_t requiredResultType) const {
    int32_t count = 0;
    Scan(lookUpType, locationNr, false, requiredResultType, [&count](const LookUpDataRefRecord&) {
        ++count;
        return false;
    });
    return count;
}

void NameLookUp::ReportDataAllocation() const {
    ReportSink& out = ReportSink::Current();
    auto number = [](int64_t n) { return FromUtf8(std::to_string(n)); };
    if (rawInUse_ > 0) out.TablePrint(false, {u"LookUpRawData", number(rawInUse_), number(rawAllocated_)});
    if (NameCount() > 0) out.TablePrint(false, {u"LookUpData", number(NameCount())});
    if (DataRefCount() > 0) out.TablePrint(false, {u"LookUpDataRef", number(DataRefCount())});
}

}  // namespace codrovan
