#pragma once
// What the assembly reader reads from an assembly's metadata: its identity (the manifest) and
// its contents (types, enums and their members as Visual Basic sees them).
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "readers/binaries/Asmory.h"
#include "readers/binaries/AsmoryCache.h"
#include "readers/binaries/CliMetadata.h"

namespace codrovan::AsmoryContents {

// The name, version, culture, public key token and runtime version of the manifest; nothing
// for metadata without an Assembly row (a module that is no assembly).
std::optional<AsmoryAssembly::Identity> ReadIdentity(const CliMetadata& metadata);

// The types and enums that other assemblies can use: public types, and the public and
// protected types nested in them (at most kMaxNesting levels deep), with their public and
// protected members; compiler-generated names are left out. Types and enums come grouped by
// namespace, in table order within a namespace. A member whose metadata cannot be read is left
// out.
AsmoryAssembly::Contents Read(const CliMetadata& metadata);

constexpr uint32_t kMaxNesting = 32;

// Names as a project writes them, lower-cased in their ASCII letters: the words of its texts.
// Every word of the source files and of the declarations read is looked up here: the names' bytes
// lie in one buffer and their places in one flat table (open addressing, linear probing), and a
// word read by AddNames is looked up by the hash made as it was read, not hashed again.
class NameSet {
  public:
    NameSet() = default;
    NameSet(std::initializer_list<std::string_view> names);

    // The hash the set keys a name by (FNV-1a over its bytes).
    static constexpr uint32_t kHashStart = 2166136261u;
    static constexpr uint32_t HashStep(uint32_t hash, char c) {
        return (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    static uint32_t Hash(std::string_view name) {
        uint32_t hash = kHashStart;
        for (const char c : name) hash = HashStep(hash, c);
        return hash;
    }

    bool contains(std::string_view name) const { return Contains(name, Hash(name)); }
    // Most names asked are not held (a type's members, the framework's types): one bit of the
    // hash's in a table of bits four times the slots' count answers most of them before the slots.
    // Inline wherever it is asked, so that the bit is tested without a call: the choosing of the
    // framework's types asks it of every waiting candidate's names in every round.
    [[gnu::always_inline]] bool Contains(std::string_view name, uint32_t hash) const {
        return MayContain(hash) && Holds(name, hash);
    }
    // False when the set holds no name of the hash, as the table of bits alone answers it.
    bool MayContain(uint32_t hash) const {
        const uint32_t bit = FilterBit(hash);
        return !filter_.empty() && (filter_[bit >> 6] & (1ull << (bit & 63))) != 0;
    }
    // True when the name was not held before.
    bool insert(std::string_view name) { return Insert(name, Hash(name)); }
    bool Insert(std::string_view name, uint32_t hash);
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The hashes of the names in the order they came, from the name that came as number `from`:
    // those the set took since it held `from` names.
    std::span<const uint32_t> HashesFrom(size_t from) const {
        return std::span<const uint32_t>(order_).subspan(from);
    }
    // Adds the names of another set, in the order they came to it.
    void InsertAll(const NameSet& other);
    void clear();
    // The same names, in whatever order they came.
    bool operator==(const NameSet& other) const;

  private:
    struct Slot {
        uint64_t at = 0;  // of the name in bytes_
        uint32_t length = kEmpty;
        uint32_t hash = 0;
    };
    static constexpr uint32_t kEmpty = UINT32_MAX;
    size_t SlotOf(uint32_t hash) const { return (hash * 2654435769u) >> shift_; }
    // Other bits of the hash than the slot's, for the filter of 4 bits a slot.
    uint32_t FilterBit(uint32_t hash) const { return (hash * 0x85EBCA6Bu) >> (shift_ - 2); }
    bool Holds(std::string_view name, uint32_t hash) const;
    std::string_view NameAt(const Slot& slot) const {
        return std::string_view(bytes_).substr(slot.at, slot.length);
    }
    void Grow();
    std::vector<Slot> slots_;
    std::vector<uint64_t> filter_;  // a bit set for each name's FilterBit
    std::vector<uint32_t> order_;   // the names' hashes as they came
    std::string bytes_;
    size_t count_ = 0;
    uint32_t shift_ = 32;
};

enum class TextOf;

// The words that the reading of texts into one NameSet met last, by their bytes as written: a
// word met in an earlier text is in the names already, as the names only grow, so that a word the
// texts share is lowered and looked up in the names once, not once a text. It keeps the set it
// serves and how many names that held, and begins anew when given another or one that holds fewer
// (emptied, or made in its place).
class RecentWords {
  private:
    friend void AddNames(std::string_view text, NameSet& names, NameSet* bases, RecentWords* recent,
                         TextOf kind);
    struct Place {
        uint64_t bytes = 0;  // of a word of up to eight bytes, else its first eight
        uint64_t last = 0;   // the last eight bytes of a longer word
        uint32_t start = 0, length = 0;
        uint32_t text = 0;  // the text a word of more than sixteen bytes was met in, by number
    };
    std::vector<Place> places_;
    const NameSet* names_ = nullptr;
    size_t count_ = 0;  // of the names after the text before
    uint32_t text_ = 0;
};

// What a text is to AddNames: declarations, every word of which counts, or a source file, whose
// comment lines (the first byte other than a blank or a tab an apostrophe) name nothing that the
// analysis resolves. A comment after code is read as the code is: a quote or an XML literal
// before it may hold the apostrophe, which only a reading of the line as VB tells.
enum class TextOf { Declarations, SourceFile };
// Adds the names of a text (the words of letters, digits, "_" and every byte beyond ASCII).
void AddNames(std::string_view text, NameSet& names);
// The same, adding to `bases` the type that each Inherits statement names (its last dotted word);
// with `recent`, the words met last in the texts read before into the same names are passed over.
void AddNames(std::string_view text, NameSet& names, NameSet* bases, RecentWords* recent = nullptr,
              TextOf kind = TextOf::Declarations);
// Adds the base type of each type whose name the bases hold, and of an interface the written
// names hold (every interface it inherits); true when it added one. A framework type that a
// project's class stands on keeps every member (see NeededTypes::Take), as a class's metrics count
// what it inherits, and so does an interface that a written one inherits, as a class implementing
// the written one answers for its members too.
bool AddBaseNames(const std::vector<AsmoryType>& types, NameSet& bases, const NameSet& written);

// Adds the names that the declarations of read types lead to (see NeededTypes): an assembly
// read whole that names the framework's types.
void AddDeclaredNames(const std::vector<AsmoryType>& types, NameSet& names);

// Reads of an assembly only the types that a project needs, in rounds over one or more
// assemblies: a round reads each type not read yet whose name is among the names (a module, or a
// type with extension methods, also when one of its methods' names is), and adds the names its
// declarations write (base type, interfaces, the types of its fields and the results of its
// members, those of its nested types), so that a chain of member accesses, an inherited member
// and a type of another assembly are found. Rounds go on until no assembly reads a type more.
// The bytes of the cache file of an assembly's metadata: every visible top-level type read.
std::string CacheTables(const CliMetadata& metadata, const AsmoryCache::Key& key);

class NeededTypes {
  public:
    explicit NeededTypes(const CliMetadata& metadata);
    // The same read from the tables of a cache file (AsmoryCache) when they are those of the
    // assembly file that `key` names: the metadata is then read only when the cache file is
    // missing, stale or damaged, to make it anew (and the file written again).
    NeededTypes(const CliMetadata& metadata, std::string cacheFile, AsmoryCache::Key key);
    ~NeededTypes();
    NeededTypes(const NeededTypes&) = delete;
    NeededTypes& operator=(const NeededTypes&) = delete;

    // One round; true when it read a type (and so may have added names). The rounds are given
    // one set of names that only grows (never emptied and filled again): a round asks only what
    // the names added since the round before lead to, and asks every candidate waiting again when
    // given another set or one that holds fewer.
    bool ReadRound(NameSet& names);
    // The types read, in the order Read gives them, and every namespace of the visible types.
    AsmoryAssembly::Contents Take();
    // AddBaseNames over the types read.
    bool AddBaseNames(NameSet& bases, const NameSet& written) const;
    // The same as Take with only the members of each type that a written name reaches: those
    // the names hold, its constructors where the type's name is written, its operators and
    // default members, and those that For Each, Using and the like stand on; an interface the
    // written names hold and a type the bases hold keep all of theirs.
    AsmoryAssembly::Contents Take(const NameSet& written, const NameSet& bases);
    // Whether the types came from a cache file that was there and passed its check.
    bool FromCache() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace codrovan::AsmoryContents
