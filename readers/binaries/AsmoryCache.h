#pragma once
// The tables of a framework assembly kept between analyses: every visible top-level type as the
// reading of needed types chooses among them (its name, and the names of its members when they
// find it too) and what it reads of each, made once from the assembly's metadata and kept in a
// file of the user's cache folder. An analysis then reads of that file the index and the records
// of the types its projects name, as it would read them from the assembly.
//
// A cache file belongs to one assembly file: it holds that file's path, size and modification
// time and the version of its own format, and is used only when all four match. It is never
// trusted without its check: every count and offset is bounded by the bytes there are, the index
// and each record carry a checksum, and one that does not match makes the file a miss to be
// rebuilt. Files are written under a temporary name and renamed, so a reader never sees half of
// one.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "readers/binaries/Asmory.h"

namespace codrovan {

class MappedFile;

namespace AsmoryCache {

// The version of the file's format, and of what the reader of assemblies makes of a type: a
// change to either (a field more, a type name written otherwise) takes a new number, so that the
// files of an older build are rebuilt rather than read.
constexpr uint32_t kFormatVersion = 2;

// The checksum of the file's index and records, a word of the bytes at a time in four running
// values; it also serves as the hash of texts read from the tables.
uint64_t Checksum(std::string_view bytes);

// What identifies the assembly file a cache file was made of.
struct Key {
    std::string path;  // native
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    bool operator==(const Key&) const = default;
};

// The key of a regular file; nothing when it cannot be asked.
std::optional<Key> KeyOf(const std::string& nativePath);

// The cache file of an assembly in a folder: named by a digest of its path (the file itself
// holds the path, so two paths of one digest only take each other's place).
std::string FileOf(const std::string& folder, const Key& key);

// What a candidate type reads as: nothing (left out, or not readable), a type or an enum.
enum class EntryKind : uint8_t { None = 0, Type = 1, Enum = 2 };

// A visible top-level type as the choosing sees it. Its names are views of the cache file's
// bytes (every analysis reads the index of every framework assembly it names): its members'
// are among the tables' Members.
struct Candidate {
    uint32_t type = 0;                          // its TypeDef row
    std::string_view name;                      // written lower-cased, without the generic arity
    uint32_t firstMember = 0, memberCount = 0;  // its members' names, for a type they find too
    EntryKind kind = EntryKind::None;
    uint64_t offset = 0;  // of its record among the records
    uint32_t length = 0;
    uint64_t checksum = 0;
};

// Makes the bytes of a cache file: the namespaces and candidates in the order given.
class Writer {
  public:
    explicit Writer(Key key);
    void AddNamespace(std::u16string_view name);
    // A candidate with what it reads as (at most one of type and enumeration).
    void AddCandidate(uint32_t type, std::string name, std::vector<std::string> members,
                      const AsmoryType* read, const AsmoryEnum* readEnum);
    std::string Finish();

  private:
    struct Written {
        uint32_t type = 0;
        std::string name;
        std::vector<std::string> members;
        EntryKind kind = EntryKind::None;
        uint64_t offset = 0;
        uint32_t length = 0;
        uint64_t checksum = 0;
    };
    Key key_;
    std::vector<std::u16string> namespaces_;
    std::vector<Written> candidates_;
    std::string records_;
};

// What the choosing of types reads of a type's record before it knows which members it keeps:
// views of the record's texts (UTF-16, little-endian), the type's nested types as well. Its members
// are kept whole, so that the reading of the record with a choice (Tables::ReadOutlined) takes
// them from the outline rather than reading them again.
struct TypeOutline {
    std::string_view baseType, implements, fullName;
    AsmoryTypeKind kind = AsmoryTypeKind::Class;
    struct Field {
        std::string_view name, typeName;
    };
    struct Member {
        std::string_view documentation, implements, name, parameters, returnType, generics;
        int32_t flags = 0;
        ScopeLevel scope = ScopeLevel::None;
        AsmoryMemberKind kind = AsmoryMemberKind::Sub;
        // Room for the choosing's hash of the name, made as it reads the outline (`hashed` once made).
        uint32_t nameHash = 0;
        bool hashed = false;
    };
    std::vector<Field> fields;
    std::vector<Member> members;
    std::vector<TypeOutline> nested;
    // Where the record's members end (this type's, after its nested types).
    size_t membersEnd = 0;
};

// Which fields and members of a type a reading makes: the others are passed over in the record,
// not made to be dropped after.
class MemberChoice {
  public:
    // What a type keeps, asked once its header (names, kind, base and interfaces) is read.
    struct OfType {
        bool all = true;           // every field and member
        bool constructors = true;  // else: its constructors
    };
    virtual OfType Of(const AsmoryType& header) const = 0;
    // Of a type that keeps not all: a field by its name, a member other than a constructor.
    virtual bool KeepsField(std::u16string_view name) const = 0;
    virtual bool KeepsMember(AsmoryMemberKind kind, int32_t flags, std::u16string_view name) const = 0;
    // The same asked of a field's name and of a member where they stand in the record (UTF-16,
    // little-endian): the name decoded into the buffer and asked as above, unless the choice reads
    // the units itself.
    virtual bool KeepsFieldUnits(std::string_view units, std::u16string& buffer) const;
    virtual bool KeepsMemberUnits(const TypeOutline::Member& member, std::u16string& buffer) const;

  protected:
    ~MemberChoice() = default;
};

// A text of a record as an outline holds it, decoded into the buffer.
std::u16string_view Decode(std::string_view units, std::u16string& buffer);

// The index of a cache file's bytes, checked, and its records read on demand.
class Tables {
  public:
    // The tables of a cache file's bytes; nothing when the bytes are damaged, of another format
    // version or of another file than `key` names. Parse keeps views of the bytes (the caller
    // keeps them); Load maps the file and FromBytes holds the bytes for as long as the tables live.
    static std::unique_ptr<Tables> Parse(std::string_view bytes, const Key& key);
    static std::unique_ptr<Tables> Load(const std::string& cacheFile, const Key& key);
    static std::unique_ptr<Tables> FromBytes(std::string bytes, const Key& key);
    ~Tables();

    const std::vector<Candidate>& Candidates() const { return candidates_; }
    // The lower-cased names of a candidate's members.
    std::span<const std::string_view> Members(const Candidate& candidate) const {
        return std::span<const std::string_view>(members_).subspan(candidate.firstMember,
                                                                   candidate.memberCount);
    }
    const std::vector<std::u16string>& Namespaces() const { return namespaces_; }
    // The record of a candidate; false when it does not pass its check (the file is damaged).
    bool ReadType(const Candidate& candidate, AsmoryType& type) const;
    // The outline of a type's record, checked as ReadType checks it: false when ReadType would be.
    bool ReadOutline(const Candidate& candidate, TypeOutline& outline) const;
    // A record that ReadOutline passed into the outline, read with the fields and members the
    // choice keeps (the outline's views are of the tables' bytes: it is used while they stay).
    bool ReadOutlined(const Candidate& candidate, const TypeOutline& outline, AsmoryType& type,
                      const MemberChoice& choice) const;
    bool ReadEnum(const Candidate& candidate, AsmoryEnum& readEnum) const;

  private:
    Tables() = default;
    std::string_view Record(const Candidate& candidate) const;
    std::unique_ptr<MappedFile> mapped_;
    std::string owned_;
    std::string_view records_;
    std::vector<Candidate> candidates_;
    std::vector<std::string_view> members_;
    std::vector<std::u16string> namespaces_;
};

// Writes a cache file atomically, making its folder (mode 0700) when missing; false when it could
// not be written (the analysis then goes on with the tables it made).
bool Save(const std::string& cacheFile, std::string_view bytes);

}  // namespace AsmoryCache
}  // namespace codrovan
