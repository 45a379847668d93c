#include "readers/binaries/AsmoryCache.h"

#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <span>
#include <vector>

#include "platform/FileSave.h"
#include "platform/InternalFault.h"
#include "platform/VBError.h"
#include "readers/binaries/AsmoryContents.h"
#include "readers/binaries/MappedFile.h"

namespace codrovan::AsmoryCache {

namespace {

// One step of the checksum's mixing: the word folded into the running value.
constexpr uint64_t Mix(uint64_t h, uint64_t word) {
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 32);
}

// The words after the last whole block, and the bytes after the last whole word.
uint64_t Finish(uint64_t h, const char* p, size_t size, size_t i) {
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = Mix(h, word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p + i, size - i);
    h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 29);
}

// The digest of an assembly's path that names its cache file: the words mixed one after the
// other, as the files of every format version were named, so that a new version rewrites the
// files in their places rather than leaving the old ones beside the new.
uint64_t PathDigest(std::string_view bytes) {
    return Finish(0x9E3779B97F4A7C15ull ^ bytes.size(), bytes.data(), bytes.size(), 0);
}

}  // namespace

// A checksum against damage (a cut file, flipped bits, another program's file), not against
// forgery: a word at a time, so that checking what an analysis reads costs little beside it.
uint64_t Checksum(std::string_view bytes) {
    // Every load checks each cache file's index and every record it reads (megabytes for the
    // framework): four running values, one for each word of a 32-byte block, so that the
    // multiplications of a block do not wait on one another, folded into one after the last block.
    const char* p = bytes.data();
    uint64_t lanes[4] = {0x9E3779B97F4A7C15ull ^ bytes.size(), 0x6A09E667F3BCC909ull, 0xBB67AE8584CAA73Bull,
                         0x3C6EF372FE94F82Bull};
    size_t i = 0;
    for (; i + 32 <= bytes.size(); i += 32) {
        uint64_t words[4];
        std::memcpy(words, p + i, 32);
        for (size_t k = 0; k < 4; ++k) lanes[k] = Mix(lanes[k], words[k]);
    }
    uint64_t h = lanes[0];
    if (i > 0)
        for (size_t k = 1; k < 4; ++k) h = Mix(h, lanes[k]);
    return Finish(h, p, bytes.size(), i);
}

namespace {

// The file starts with its magic, the format version, the index's size and checksum; the index
// follows, then the records it points into.
constexpr char kCacheMagic[8] = {'C', 'D', 'V', 'A', 'S', 'M', 'T', 'B'};
constexpr size_t kCacheHeaderSize = 32;

class Out {
  public:
    explicit Out(std::string& bytes) : bytes_(bytes) {}
    void U8(uint8_t value) { bytes_ += static_cast<char>(value); }
    void U32(uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    void U64(uint64_t value) {
        for (int i = 0; i < 8; ++i) bytes_ += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Bytes(std::string_view text) {
        U32(static_cast<uint32_t>(text.size()));
        bytes_ += text;
    }
    void Text(std::u16string_view text) {
        U32(static_cast<uint32_t>(text.size()));
        for (const char16_t c : text) {
            bytes_ += static_cast<char>(c & 0xFF);
            bytes_ += static_cast<char>(c >> 8);
        }
    }
    void Enum(const AsmoryEnum& e) {
        Text(e.UnderlyingType);
        Text(e.FullName);
        I32(static_cast<int32_t>(e.Scope));
        Text(e.GUID);
        U32(static_cast<uint32_t>(e.Members.size()));
        for (const AsmoryEnumMember& member : e.Members) {
            Text(member.Name);
            Text(member.Value);
        }
    }
    void Type(const AsmoryType& type) {
        Text(type.Documentation);
        Text(type.GUID);
        Text(type.Implements);
        Text(type.BaseType);
        Text(type.FullName);
        I32(static_cast<int32_t>(type.Scope));
        I32(static_cast<int32_t>(type.Kind));
        Text(type.GenericParameters);
        U32(static_cast<uint32_t>(type.Enums.size()));
        for (const AsmoryEnum& e : type.Enums) Enum(e);
        U32(static_cast<uint32_t>(type.Fields.size()));
        for (const AsmoryField& field : type.Fields) {
            Text(field.TypeName);
            I32(field.Attributes);
            U8(field.IsConstant ? 1 : 0);
            Text(field.Name);
            I32(static_cast<int32_t>(field.Scope));
            Text(field.Value);
        }
        U32(static_cast<uint32_t>(type.NestedTypes.size()));
        for (const AsmoryType& nested : type.NestedTypes) Type(nested);
        U32(static_cast<uint32_t>(type.Members.size()));
        for (const AsmoryMember& member : type.Members) {
            Text(member.Documentation);
            I32(member.Flags);
            Text(member.Implements);
            Text(member.Name);
            Text(member.Parameters);
            Text(member.ReturnType);
            I32(static_cast<int32_t>(member.Scope));
            I32(static_cast<int32_t>(member.Kind));
            Text(member.GenericParameters);
        }
    }

  private:
    std::string& bytes_;
};

// Reads what Out wrote; every read is bounded by the bytes (Fail throws VBError past them),
// and every count by the bytes left, so damaged bytes end the read rather than a loop or an
// allocation.
class In {
  public:
    explicit In(std::string_view bytes) : bytes_(bytes) {}
    bool AtEnd() const { return position_ == bytes_.size(); }
    // Every record's every count and text comes here: each read is bounded once, by Advance.
    uint8_t U8() { return static_cast<uint8_t>(bytes_[Advance(1)]); }
    uint32_t U32() {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + Advance(4);
        if constexpr (std::endian::native == std::endian::little) {
            uint32_t value;
            std::memcpy(&value, p, 4);
            return value;
        } else {
            return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        }
    }
    uint64_t U64() {
        const uint64_t low = U32();
        return low | (static_cast<uint64_t>(U32()) << 32);
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // A count of items of at least `minimum` bytes each.
    uint32_t Count(uint32_t minimum) {
        const uint32_t count = U32();
        if (static_cast<uint64_t>(count) * minimum > bytes_.size() - position_) Fail();
        return count;
    }
    std::string_view Bytes() {
        const uint32_t length = Count(1);
        return bytes_.substr(Advance(length), length);
    }
    // A text's units where they stand, bounded as Text bounds them: every text of every record
    // read comes here, so its length is checked against the bytes left once.
    [[gnu::always_inline]] std::string_view Units() {
        const uint64_t size = 2ull * U32();
        if (size > bytes_.size() - position_) Fail();
        const size_t at = position_;
        position_ += static_cast<size_t>(size);
        return std::string_view(bytes_.data() + at, static_cast<size_t>(size));
    }
    // Decoded into the string in hand: every text of every record read comes here, so each is
    // made in its place rather than made and then moved there.
    void Text(std::u16string& text) { Assign(Units(), text); }
    static void Assign(std::string_view raw, std::u16string& text) {
        const size_t length = raw.size() / 2;
        // Most of a library member's six texts are empty (no documentation, no Implements, no
        // type parameters): they are cleared, not resized to nothing and copied from nothing.
        if (length == 0) {
            text.clear();
            return;
        }
        text.resize(length);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(text.data(), raw.data(), raw.size());
        } else {
            for (size_t i = 0; i < length; ++i)
                text[i] = static_cast<char16_t>(static_cast<uint8_t>(raw[2 * i]) |
                                                (static_cast<uint8_t>(raw[2 * i + 1]) << 8));
        }
    }
    std::u16string Text() {
        std::u16string text;
        Text(text);
        return text;
    }
    ScopeLevel Scope() {
        const int32_t scope = I32();
        if (scope < static_cast<int32_t>(ScopeLevel::None) ||
            scope > static_cast<int32_t>(ScopeLevel::Public))
            Fail();
        return static_cast<ScopeLevel>(scope);
    }
    int32_t Ranged(int32_t last) {
        const int32_t value = I32();
        if (value < 0 || value > last) Fail();
        return value;
    }
    // The records are read into the items they fill: the counts are bounded by the bytes left,
    // so what is reserved is bounded by the record.
    void Enum(AsmoryEnum& e) {
        Text(e.UnderlyingType);
        Text(e.FullName);
        e.Scope = Scope();
        Text(e.GUID);
        const uint32_t count = Count(8);
        e.Members.reserve(count);
        for (uint32_t n = count; n > 0; --n) {
            AsmoryEnumMember& member = e.Members.emplace_back();
            Text(member.Name);
            Text(member.Value);
        }
    }
    // A type's record; with a choice, only the fields and members it keeps are made (`name` is
    // the buffer the choice may decode a name into). Every byte is read and checked, here or, for
    // the members of a record outlined before (`outline`, its outline), when it was outlined: they
    // are taken from the outline rather than read again.
    void Type(uint32_t depth, AsmoryType& type, const MemberChoice* choice, std::u16string& name,
              const TypeOutline* outline) {
        // The reader nests types no deeper than this; a deeper record is no record of ours.
        if (depth > AsmoryContents::kMaxNesting) Fail();
        Text(type.Documentation);
        Text(type.GUID);
        Text(type.Implements);
        Text(type.BaseType);
        Text(type.FullName);
        type.Scope = Scope();
        type.Kind = static_cast<AsmoryTypeKind>(Ranged(static_cast<int32_t>(AsmoryTypeKind::Interface)));
        Text(type.GenericParameters);
        const MemberChoice::OfType keeps = choice ? choice->Of(type) : MemberChoice::OfType{};
        uint32_t count = Count(20);
        type.Enums.reserve(count);
        for (uint32_t n = count; n > 0; --n) Enum(type.Enums.emplace_back());
        count = Count(21);
        if (keeps.all) type.Fields.reserve(count);
        for (uint32_t n = count; n > 0; --n) {
            const std::string_view typeName = Units();
            const int32_t attributes = I32();
            const uint8_t constant = U8();
            if (constant > 1) Fail();
            const std::string_view fieldName = Units();
            const ScopeLevel scope = Scope();
            const std::string_view value = Units();
            if (!keeps.all && !choice->KeepsFieldUnits(fieldName, name)) continue;
            AsmoryField& field = type.Fields.emplace_back();
            Assign(typeName, field.TypeName);
            field.Attributes = attributes;
            field.IsConstant = constant == 1;
            Assign(fieldName, field.Name);
            field.Scope = scope;
            Assign(value, field.Value);
        }
        count = Count(48);
        // The same bytes outlined give as many nested types and the members' end after the place
        // read: another outline is the program's fault, not a damaged record.
        if (outline && (outline->nested.size() != count || outline->membersEnd > bytes_.size()))
            throw InternalFault("AsmoryCache.Type", "an outline does not match its record");
        type.NestedTypes.reserve(count);
        for (uint32_t n = 0; n < count; ++n)
            Type(depth + 1, type.NestedTypes.emplace_back(), choice, name,
                 outline ? &outline->nested[n] : nullptr);
        if (outline) {
            position_ = outline->membersEnd;
            KeepMembers(outline->members, keeps, choice, type, name);
            return;
        }
        count = Count(36);
        std::vector<TypeOutline::Member> members;
        members.reserve(count);
        for (uint32_t n = count; n > 0; --n) members.push_back(Member());
        KeepMembers(members, keeps, choice, type, name);
    }
    // A type that keeps not all its members keeps few: those kept are found first and made in room
    // reserved for them alone, not moved each time the room grows.
    static void KeepMembers(std::span<const TypeOutline::Member> members, const MemberChoice::OfType& keeps,
                            const MemberChoice* choice, AsmoryType& type, std::u16string& name) {
        if (keeps.all) {
            type.Members.reserve(members.size());
            for (const TypeOutline::Member& member : members) Make(member, type.Members.emplace_back());
            return;
        }
        std::vector<const TypeOutline::Member*> kept;
        for (const TypeOutline::Member& member : members)
            if (member.kind == AsmoryMemberKind::Constructor ? keeps.constructors
                                                             : choice->KeepsMemberUnits(member, name))
                kept.push_back(&member);
        type.Members.reserve(kept.size());
        for (const TypeOutline::Member* member : kept) Make(*member, type.Members.emplace_back());
    }
    // A member of a record read and checked, as Type and Outline both read it.
    TypeOutline::Member Member() {
        TypeOutline::Member member;
        member.documentation = Units();
        member.flags = I32();
        member.implements = Units();
        member.name = Units();
        member.parameters = Units();
        member.returnType = Units();
        member.scope = Scope();
        member.kind = static_cast<AsmoryMemberKind>(Ranged(static_cast<int32_t>(AsmoryMemberKind::Operator)));
        member.generics = Units();
        return member;
    }
    static void Make(const TypeOutline::Member& units, AsmoryMember& member) {
        Assign(units.documentation, member.Documentation);
        member.Flags = units.flags;
        Assign(units.implements, member.Implements);
        Assign(units.name, member.Name);
        Assign(units.parameters, member.Parameters);
        Assign(units.returnType, member.ReturnType);
        member.Scope = units.scope;
        member.Kind = units.kind;
        Assign(units.generics, member.GenericParameters);
    }
    // The same record read as an outline: what Type reads and checks, with only views kept.
    void Outline(uint32_t depth, TypeOutline& outline) {
        if (depth > AsmoryContents::kMaxNesting) Fail();
        Units();
        Units();
        outline.implements = Units();
        outline.baseType = Units();
        outline.fullName = Units();
        Scope();
        outline.kind = static_cast<AsmoryTypeKind>(Ranged(static_cast<int32_t>(AsmoryTypeKind::Interface)));
        Units();
        for (uint32_t n = Count(20); n > 0; --n) {
            Units();
            Units();
            Scope();
            Units();
            for (uint32_t m = Count(8); m > 0; --m) {
                Units();
                Units();
            }
        }
        outline.fields.clear();
        for (uint32_t n = Count(21); n > 0; --n) {
            TypeOutline::Field& field = outline.fields.emplace_back();
            field.typeName = Units();
            I32();
            if (U8() > 1) Fail();
            field.name = Units();
            Scope();
            Units();
        }
        outline.nested.clear();
        for (uint32_t n = Count(48); n > 0; --n) Outline(depth + 1, outline.nested.emplace_back());
        outline.members.clear();
        const uint32_t count = Count(36);
        outline.members.reserve(count);
        for (uint32_t n = count; n > 0; --n) outline.members.push_back(Member());
        outline.membersEnd = position_;
    }
    [[noreturn]] static void Fail() { throw VBError(5, "AsmoryCache", "Damaged cache file"); }

  private:
    size_t Advance(uint64_t length) {
        if (length > bytes_.size() - position_) Fail();
        const size_t at = position_;
        position_ += static_cast<size_t>(length);
        return at;
    }
    std::string_view bytes_;
    size_t position_ = 0;
};

}  // namespace

std::optional<Key> KeyOf(const std::string& nativePath) {
    struct stat info;
    if (::stat(nativePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return Key{nativePath, static_cast<uint64_t>(info.st_size), static_cast<int64_t>(info.st_mtim.tv_sec),
               static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

std::string FileOf(const std::string& folder, const Key& key) {
    static const char digits[] = "0123456789abcdef";
    const uint64_t digest = PathDigest(key.path);
    std::string name;
    for (int shift = 60; shift >= 0; shift -= 4) name += digits[(digest >> shift) & 15];
    return folder + "/" + name + ".tables";
}

Writer::Writer(Key key) : key_(std::move(key)) {}

void Writer::AddNamespace(std::u16string_view name) {
    namespaces_.emplace_back(name);
}

void Writer::AddCandidate(uint32_t type, std::string name, std::vector<std::string> members,
                          const AsmoryType* read, const AsmoryEnum* readEnum) {
    Written candidate{type, std::move(name), std::move(members), EntryKind::None, records_.size(), 0, 0};
    Out out(records_);
    if (read) {
        candidate.kind = EntryKind::Type;
        out.Type(*read);
    } else if (readEnum) {
        candidate.kind = EntryKind::Enum;
        out.Enum(*readEnum);
    }
    const std::string_view record = std::string_view(records_).substr(candidate.offset);
    candidate.length = static_cast<uint32_t>(record.size());
    candidate.checksum = Checksum(record);
    candidates_.push_back(std::move(candidate));
}

std::string Writer::Finish() {
    std::string index;
    Out out(index);
    out.Bytes(key_.path);
    out.U64(key_.size);
    out.U64(static_cast<uint64_t>(key_.modifiedSeconds));
    out.U64(static_cast<uint64_t>(key_.modifiedNanoseconds));
    out.U32(static_cast<uint32_t>(namespaces_.size()));
    for (const std::u16string& name : namespaces_) out.Text(name);
    out.U32(static_cast<uint32_t>(candidates_.size()));
    for (const Written& candidate : candidates_) {
        out.U32(candidate.type);
        out.Bytes(candidate.name);
        out.U32(static_cast<uint32_t>(candidate.members.size()));
        for (const std::string& member : candidate.members) out.Bytes(member);
        out.U8(static_cast<uint8_t>(candidate.kind));
        out.U64(candidate.offset);
        out.U32(candidate.length);
        out.U64(candidate.checksum);
    }
    std::string bytes(kCacheMagic, sizeof kCacheMagic);
    Out head(bytes);
    head.U32(kFormatVersion);
    head.U32(0);
    head.U64(index.size());
    head.U64(Checksum(index));
    bytes += index;
    bytes += records_;
    return bytes;
}

std::unique_ptr<Tables> Tables::Parse(std::string_view bytes, const Key& key) {
    if (bytes.size() < kCacheHeaderSize ||
        bytes.substr(0, sizeof kCacheMagic) != std::string_view(kCacheMagic, 8))
        return nullptr;
    try {
        In head(bytes.substr(sizeof kCacheMagic, kCacheHeaderSize - sizeof kCacheMagic));
        if (head.U32() != kFormatVersion || head.U32() != 0) return nullptr;
        const uint64_t indexSize = head.U64();
        const uint64_t indexChecksum = head.U64();
        if (indexSize > bytes.size() - kCacheHeaderSize) return nullptr;
        const std::string_view index = bytes.substr(kCacheHeaderSize, indexSize);
        if (Checksum(index) != indexChecksum) return nullptr;
        In in(index);
        Key stored;
        stored.path = std::string(in.Bytes());
        stored.size = in.U64();
        stored.modifiedSeconds = static_cast<int64_t>(in.U64());
        stored.modifiedNanoseconds = static_cast<int64_t>(in.U64());
        if (!(stored == key)) return nullptr;
        std::unique_ptr<Tables> tables(new Tables());
        tables->records_ = bytes.substr(kCacheHeaderSize + indexSize);
        for (uint32_t n = in.Count(4); n > 0; --n) tables->namespaces_.push_back(in.Text());
        for (uint32_t n = in.Count(33); n > 0; --n) {
            Candidate candidate;
            candidate.type = in.U32();
            candidate.name = in.Bytes();
            candidate.memberCount = in.Count(4);
            candidate.firstMember = static_cast<uint32_t>(tables->members_.size());
            for (uint32_t m = candidate.memberCount; m > 0; --m) tables->members_.push_back(in.Bytes());
            const uint8_t kind = in.U8();
            if (kind > static_cast<uint8_t>(EntryKind::Enum)) return nullptr;
            candidate.kind = static_cast<EntryKind>(kind);
            candidate.offset = in.U64();
            candidate.length = in.U32();
            candidate.checksum = in.U64();
            if (candidate.offset > tables->records_.size() ||
                candidate.length > tables->records_.size() - candidate.offset)
                return nullptr;
            tables->candidates_.push_back(std::move(candidate));
        }
        if (!in.AtEnd()) return nullptr;
        return tables;
    } catch (const VBError&) {
        return nullptr;
    }
}

std::unique_ptr<Tables> Tables::Load(const std::string& cacheFile, const Key& key) {
    std::unique_ptr<MappedFile> mapped;
    try {
        mapped = std::make_unique<MappedFile>(cacheFile, "AsmoryCache");
    } catch (const VBError&) {
        return nullptr;
    }
    std::unique_ptr<Tables> tables = Parse(mapped->Bytes(), key);
    if (tables) tables->mapped_ = std::move(mapped);
    return tables;
}

std::unique_ptr<Tables> Tables::FromBytes(std::string bytes, const Key& key) {
    // The index keeps views of the bytes: they are put in their place before it is parsed.
    std::unique_ptr<Tables> holder(new Tables());
    holder->owned_ = std::move(bytes);
    std::unique_ptr<Tables> tables = Parse(holder->owned_, key);
    if (!tables) return nullptr;
    holder->records_ = tables->records_;
    holder->candidates_ = std::move(tables->candidates_);
    holder->members_ = std::move(tables->members_);
    holder->namespaces_ = std::move(tables->namespaces_);
    return holder;
}

Tables::~Tables() = default;

std::string_view Tables::Record(const Candidate& candidate) const {
    if (candidate.offset > records_.size() || candidate.length > records_.size() - candidate.offset)
        return {};
    return records_.substr(candidate.offset, candidate.length);
}

bool Tables::ReadType(const Candidate& candidate, AsmoryType& type) const {
    const std::string_view record = Record(candidate);
    if (candidate.kind != EntryKind::Type || Checksum(record) != candidate.checksum) return false;
    type = AsmoryType();
    try {
        In in(record);
        std::u16string name;
        in.Type(0, type, nullptr, name, nullptr);
        return in.AtEnd();
    } catch (const VBError&) {
        return false;
    }
}

bool Tables::ReadOutline(const Candidate& candidate, TypeOutline& outline) const {
    const std::string_view record = Record(candidate);
    if (candidate.kind != EntryKind::Type || Checksum(record) != candidate.checksum) return false;
    try {
        In in(record);
        in.Outline(0, outline);
        return in.AtEnd();
    } catch (const VBError&) {
        return false;
    }
}

bool Tables::ReadOutlined(const Candidate& candidate, const TypeOutline& outline, AsmoryType& type,
                          const MemberChoice& choice) const {
    // Its checksum was checked with its outline: the bytes are mapped or held unchanged since.
    if (candidate.kind != EntryKind::Type) return false;
    type = AsmoryType();
    try {
        In in(Record(candidate));
        std::u16string name;
        in.Type(0, type, &choice, name, &outline);
        return in.AtEnd();
    } catch (const VBError&) {
        return false;
    }
}

std::u16string_view Decode(std::string_view units, std::u16string& buffer) {
    In::Assign(units, buffer);
    return buffer;
}

bool MemberChoice::KeepsFieldUnits(std::string_view units, std::u16string& buffer) const {
    return KeepsField(Decode(units, buffer));
}

bool MemberChoice::KeepsMemberUnits(const TypeOutline::Member& member, std::u16string& buffer) const {
    return KeepsMember(member.kind, member.flags, Decode(member.name, buffer));
}

bool Tables::ReadEnum(const Candidate& candidate, AsmoryEnum& readEnum) const {
    const std::string_view record = Record(candidate);
    if (candidate.kind != EntryKind::Enum || Checksum(record) != candidate.checksum) return false;
    readEnum = AsmoryEnum();
    try {
        In in(record);
        in.Enum(readEnum);
        return in.AtEnd();
    } catch (const VBError&) {
        return false;
    }
}

bool Save(const std::string& cacheFile, std::string_view bytes) {
    const size_t slash = cacheFile.rfind('/');
    if (slash == std::string::npos || slash == 0) return false;
    // The missing folders from the top down, private to the user as the cache folder is.
    const std::string folder = cacheFile.substr(0, slash);
    for (size_t from = 1;;) {
        const size_t next = folder.find('/', from);
        const std::string made = folder.substr(0, next);
        struct stat info;
        if (::stat(made.c_str(), &info) != 0) {
            if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
        } else if (!S_ISDIR(info.st_mode)) {
            return false;
        }
        if (next == std::string::npos) break;
        from = next + 1;
    }
    return SaveFileAtomically(cacheFile, bytes, 0600) == 0;
}

}  // namespace codrovan::AsmoryCache
