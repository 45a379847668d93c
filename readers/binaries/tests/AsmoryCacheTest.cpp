#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Utf.h"
#include "readers/binaries/AsmoryCache.h"
#include "readers/binaries/AsmoryContents.h"
#include "readers/binaries/AssemblyNeeds.h"
#include "readers/binaries/CliMetadata.h"
#include "testsupport/ScratchDir.h"

namespace codrovan {
namespace {

const std::string kCacheFixtures = std::string(CODROVAN_FIXTURES) + "/assemblies";

// Everything read, written as the cache writes it, so that two readings compare whole.
std::string Encoded(const AsmoryAssembly::Contents& contents) {
    AsmoryCache::Writer writer(AsmoryCache::Key{});
    for (const std::u16string& name : contents.Namespaces) writer.AddNamespace(name);
    for (const AsmoryType& type : contents.Types) writer.AddCandidate(0, "", {}, &type, nullptr);
    for (const AsmoryEnum& e : contents.Enums) writer.AddCandidate(0, "", {}, nullptr, &e);
    return writer.Finish();
}

constexpr std::string_view kProjectText =
    "Module Program\r\n    Sub Main()\r\n        Dim t As New Tree(3)\r\n"
    "        Console.WriteLine(t.Age(Nothing))\r\n    End Sub\r\nEnd Module\r\n";

AsmoryContents::NameSet ProjectNames() {
    AsmoryContents::NameSet names;
    AsmoryContents::AddNames(kProjectText, names);
    return names;
}

struct Reading {
    std::string encoded;
    bool fromCache = false;
};

// The Orchard fixture copied where the tests may change it, and its cache file beside it.
class AsmoryCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::copy_file(kCacheFixtures + "/lib/Orchard.dll", scratch_.Native("Orchard.dll"));
        bytes_ = scratch_.Read("Orchard.dll");
        metadata_ = std::make_unique<CliMetadata>(bytes_);
        key_ = *AsmoryCache::KeyOf(scratch_.Native("Orchard.dll"));
        cacheFile_ = AsmoryCache::FileOf(scratch_.Native("cache/codrovan"), key_);
        AsmoryContents::NeededTypes plain(*metadata_);
        AsmoryContents::NameSet names = ProjectNames();
        while (plain.ReadRound(names)) {
        }
        expected_ = Encoded(plain.Take());
    }
    Reading ReadCached(const AsmoryCache::Key& key, const std::string& cacheFile = "") {
        AsmoryContents::NeededTypes types(*metadata_, cacheFile.empty() ? cacheFile_ : cacheFile, key);
        AsmoryContents::NameSet names = ProjectNames();
        while (types.ReadRound(names)) {
        }
        return {Encoded(types.Take()), types.FromCache()};
    }
    std::string CacheBytes() const {
        std::ifstream in(cacheFile_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteCache(const std::string& bytes) const {
        std::ofstream(cacheFile_, std::ios::binary | std::ios::trunc) << bytes;
    }

    testing::ScratchDir scratch_;
    std::string bytes_;
    std::unique_ptr<CliMetadata> metadata_;
    AsmoryCache::Key key_;
    std::string cacheFile_;
    std::string expected_;
};

// The first reading makes the file (its folders too), the second reads it and leaves it as it
// was; both read what the assembly's own tables give.
TEST_F(AsmoryCacheTest, MadeOnceThenRead) {
    const Reading cold = ReadCached(key_);
    EXPECT_FALSE(cold.fromCache);
    EXPECT_EQ(cold.encoded, expected_);
    const std::string made = CacheBytes();
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(std::filesystem::status(scratch_.Native("cache/codrovan")).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    const Reading warm = ReadCached(key_);
    EXPECT_TRUE(warm.fromCache);
    EXPECT_EQ(warm.encoded, expected_);
    EXPECT_EQ(CacheBytes(), made);
    // A folder that cannot be made (its parent is a file, for root too): the tables made serve.
    scratch_.Write("file", "x");
    const Reading unsaved = ReadCached(key_, scratch_.Native("file/cache/x.tables"));
    EXPECT_FALSE(unsaved.fromCache);
    EXPECT_EQ(unsaved.encoded, expected_);
}

// A round of the cache file's tables asks only what the names added since the round before lead
// to: names added after a round that read nothing are found, and another set of names is asked
// whole.
TEST_F(AsmoryCacheTest, RoundsAskWhatTheNamesAddedLeadTo) {
    ReadCached(key_);
    for (const bool grown : {true, false}) {
        AsmoryContents::NeededTypes types(*metadata_, cacheFile_, key_);
        AsmoryContents::NameSet none{"nothing"};
        EXPECT_FALSE(types.ReadRound(none)) << grown;
        AsmoryContents::NameSet other = ProjectNames();
        if (grown) AsmoryContents::AddNames(kProjectText, none);
        AsmoryContents::NameSet& names = grown ? none : other;
        while (types.ReadRound(names)) {
        }
        EXPECT_EQ(Encoded(types.Take()), expected_) << grown;
    }
}

// The file of an assembly whose path, size or time differ is no hit; the reading makes it anew
// for the file as it is now.
TEST_F(AsmoryCacheTest, MadeAnewWhenTheAssemblyChanges) {
    ReadCached(key_);
    const std::string made = CacheBytes();
    struct Case {
        const char* what;
        void (*change)(AsmoryCache::Key&);
    };
    for (const Case& c : {
             Case{"path", [](AsmoryCache::Key& k) { k.path += "x"; }},
             Case{"size", [](AsmoryCache::Key& k) { ++k.size; }},
             Case{"seconds", [](AsmoryCache::Key& k) { --k.modifiedSeconds; }},
             Case{"nanoseconds", [](AsmoryCache::Key& k) { ++k.modifiedNanoseconds; }},
         }) {
        AsmoryCache::Key changed = key_;
        c.change(changed);
        EXPECT_FALSE(AsmoryCache::Tables::Parse(made, changed)) << c.what;
    }
    // The assembly touched: a new time, the same contents.
    const std::filesystem::path assembly = scratch_.Native("Orchard.dll");
    std::filesystem::last_write_time(assembly,
                                     std::filesystem::last_write_time(assembly) + std::chrono::seconds(5));
    const AsmoryCache::Key touched = *AsmoryCache::KeyOf(assembly.string());
    ASSERT_NE(touched, key_);
    const Reading again = ReadCached(touched);
    EXPECT_FALSE(again.fromCache);
    EXPECT_EQ(again.encoded, expected_);
    EXPECT_TRUE(AsmoryCache::Tables::Load(cacheFile_, touched));
    EXPECT_FALSE(AsmoryCache::Tables::Load(cacheFile_, key_));
}

// A file of another version of the format, another program's file, an empty or cut file and
// every damaged byte: never read as tables, never a crash; what is read is what the assembly
// gives, and a file found damaged is made anew.
TEST_F(AsmoryCacheTest, DamagedOrForeignFilesAreMadeAnew) {
    ReadCached(key_);
    const std::string made = CacheBytes();
    std::vector<std::pair<std::string, std::string>> damaged;
    std::string otherVersion = made;
    otherVersion[8] = static_cast<char>(AsmoryCache::kFormatVersion + 1);
    damaged.emplace_back("another version", otherVersion);
    damaged.emplace_back("another program's file", "[Desktop Entry]\nName=x\n");
    damaged.emplace_back("empty", "");
    for (const size_t length : {size_t{8}, size_t{31}, size_t{32}, made.size() / 2, made.size() - 1})
        damaged.emplace_back("cut at " + std::to_string(length), made.substr(0, length));
    damaged.emplace_back("a byte more", made + "x");
    // A byte flipped: each of the header, then some 250 places spread over the index and records.
    const size_t step = std::max<size_t>(1, made.size() / 250);
    for (size_t at = 0; at < made.size(); at += at < 32 ? 1 : step) {
        std::string flipped = made;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
        damaged.emplace_back("byte " + std::to_string(at), std::move(flipped));
    }
    for (const auto& [what, bytes] : damaged) {
        WriteCache(bytes);
        const Reading reading = ReadCached(key_);
        EXPECT_EQ(reading.encoded, expected_) << what;
        // Damage in a record no project asked for is not seen, nor needs to be.
        if (!reading.fromCache) {
            EXPECT_EQ(CacheBytes(), made) << what << ": made anew";
        }
    }
    WriteCache(otherVersion);
    EXPECT_FALSE(ReadCached(key_).fromCache);
    EXPECT_EQ(CacheBytes(), made);
}

// A file of another format version is made anew in its place: the name comes from the assembly's
// path alone, as every version named it (this is the name of mscorlib's file since the first).
TEST(AsmoryCacheFormat, NamesTheFileAsEveryVersionNamedIt) {
    EXPECT_EQ(AsmoryCache::FileOf("/cache", AsmoryCache::Key{"/usr/lib/mono/4.5/mscorlib.dll", 1, 2, 3}),
              "/cache/835396f9dc3ed74e.tables");
}

// The fuzz seeds, written by a script of their own from the format's description, read as it
// says; the seed of another version is refused and a damaged record is not read.
TEST(AsmoryCacheFormat, ReadsTheFilesAnotherWriterMade) {
    const std::string seeds = std::string(CODROVAN_FIXTURES) + "/../../fuzz/seeds/AssemblyCacheFuzz/";
    const AsmoryCache::Key key{"/fuzz/a.dll", 7680, 1, 2};
    auto bytesOf = [&](const char* name) {
        std::ifstream in(seeds + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::unique_ptr<AsmoryCache::Tables> tables =
        AsmoryCache::Tables::FromBytes(bytesOf("orchard"), key);
    ASSERT_TRUE(tables);
    EXPECT_EQ(tables->Namespaces(), (std::vector<std::u16string>{u"Orchard", u"Orchard.Trees"}));
    const std::vector<AsmoryCache::Candidate>& candidates = tables->Candidates();
    ASSERT_EQ(candidates.size(), 4u);
    EXPECT_EQ(candidates[1].name, "grove");
    const std::span<const std::string_view> members = tables->Members(candidates[1]);
    EXPECT_EQ(std::vector<std::string_view>(members.begin(), members.end()),
              std::vector<std::string_view>{"plant"});
    EXPECT_EQ(candidates[3].kind, AsmoryCache::EntryKind::None);
    AsmoryType tree;
    ASSERT_TRUE(tables->ReadType(candidates[0], tree));
    EXPECT_EQ(tree.FullName, u"Orchard.Trees.Tree");
    EXPECT_EQ(tree.BaseType, u"Orchard.Trees.Plant");
    ASSERT_EQ(tree.Fields.size(), 2u);
    EXPECT_TRUE(tree.Fields[1].IsConstant);
    EXPECT_EQ(tree.Fields[1].Value, u"\"oak\"");
    ASSERT_EQ(tree.Members.size(), 3u);
    EXPECT_EQ(tree.Members[1].Parameters, u"ByVal at As Date");
    EXPECT_EQ(tree.Members[2].Flags, AsmoryMemberFlags::Default | AsmoryMemberFlags::ReadOnly);
    EXPECT_EQ(tree.Members[2].Kind, AsmoryMemberKind::Property);
    ASSERT_EQ(tree.NestedTypes.size(), 1u);
    EXPECT_EQ(tree.NestedTypes[0].Members[0].ReturnType, u"Double");
    ASSERT_EQ(tree.Enums.size(), 1u);
    EXPECT_EQ(tree.Enums[0].Members[1].Value, u"2");
    AsmoryEnum color;
    EXPECT_FALSE(tables->ReadType(candidates[2], tree)) << "an enum's record is no type";
    ASSERT_TRUE(tables->ReadEnum(candidates[2], color));
    EXPECT_EQ(color.UnderlyingType, u"Byte");
    EXPECT_EQ(color.Members[1].Value, u"&H2");
    EXPECT_FALSE(AsmoryCache::Tables::FromBytes(bytesOf("other-version"), key));
    EXPECT_FALSE(
        AsmoryCache::Tables::FromBytes(bytesOf("orchard"), AsmoryCache::Key{"/fuzz/b.dll", 7680, 1, 2}));
    const std::unique_ptr<AsmoryCache::Tables> damaged =
        AsmoryCache::Tables::FromBytes(bytesOf("damaged-record"), key);
    ASSERT_TRUE(damaged) << "the index is whole";
    EXPECT_TRUE(damaged->ReadType(damaged->Candidates()[0], tree));
    EXPECT_FALSE(damaged->ReadEnum(damaged->Candidates()[2], color)) << "the last record is damaged";
}

// A record read as an outline is checked as a whole reading checks it, and read with a choice
// makes only the fields and members kept, nested types choosing for themselves.
TEST(AsmoryCacheFormat, OutlinedRecordsMakeOnlyWhatIsChosen) {
    const std::string seeds = std::string(CODROVAN_FIXTURES) + "/../../fuzz/seeds/AssemblyCacheFuzz/";
    const AsmoryCache::Key key{"/fuzz/a.dll", 7680, 1, 2};
    auto bytesOf = [&](const char* name) {
        std::ifstream in(seeds + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::unique_ptr<AsmoryCache::Tables> tables =
        AsmoryCache::Tables::FromBytes(bytesOf("orchard"), key);
    ASSERT_TRUE(tables);
    AsmoryCache::TypeOutline outline;
    ASSERT_TRUE(tables->ReadOutline(tables->Candidates()[0], outline));
    std::u16string buffer;
    EXPECT_EQ(AsmoryCache::Decode(outline.baseType, buffer), u"Orchard.Trees.Plant");
    ASSERT_EQ(outline.members.size(), 3u);
    EXPECT_EQ(AsmoryCache::Decode(outline.members[1].parameters, buffer), u"ByVal at As Date");
    ASSERT_EQ(outline.nested.size(), 1u);
    EXPECT_EQ(AsmoryCache::Decode(outline.nested[0].members[0].returnType, buffer), u"Double");
    EXPECT_FALSE(tables->ReadOutline(tables->Candidates()[2], outline)) << "an enum's record is no type";
    struct AgeAndKind final : AsmoryCache::MemberChoice {
        OfType Of(const AsmoryType& type) const override { return {type.FullName == u"Branch", false}; }
        bool KeepsField(std::u16string_view name) const override { return name == u"Kind"; }
        bool KeepsMember(AsmoryMemberKind, int32_t, std::u16string_view name) const override {
            return name == u"Age";
        }
    } choice;
    AsmoryType tree;
    ASSERT_TRUE(tables->ReadOutline(tables->Candidates()[0], outline));
    ASSERT_TRUE(tables->ReadOutlined(tables->Candidates()[0], outline, tree, choice));
    ASSERT_EQ(tree.Fields.size(), 1u);
    EXPECT_EQ(tree.Fields[0].Value, u"\"oak\"");
    ASSERT_EQ(tree.Members.size(), 1u) << "no constructor, no Item";
    EXPECT_EQ(tree.Members[0].Parameters, u"ByVal at As Date");
    ASSERT_EQ(tree.NestedTypes.size(), 1u);
    EXPECT_EQ(tree.NestedTypes[0].Members.size(), 1u) << "the nested type keeps all";
    ASSERT_EQ(tree.Enums.size(), 1u);
    const std::unique_ptr<AsmoryCache::Tables> damaged =
        AsmoryCache::Tables::FromBytes(bytesOf("damaged-record"), key);
    ASSERT_TRUE(damaged);
    EXPECT_TRUE(damaged->ReadOutline(damaged->Candidates()[0], outline));
}

// Debian's mono reference assemblies (skipped where they are not installed): a form's chosen
// types through four assemblies are the same read from their own tables, from cache files being
// made and from those files.
TEST(AssemblyNeedsCache, FrameworkReadFromItsCacheFiles) {
    const std::vector<std::u16string> assemblies = {
        u"/usr/lib/mono/gac/System.Windows.Forms/4.0.0.0__b77a5c561934e089/System.Windows.Forms.dll",
        u"/usr/lib/mono/gac/System/4.0.0.0__b77a5c561934e089/System.dll", u"/usr/lib/mono/4.5/mscorlib.dll",
        u"/usr/lib/mono/gac/System.Drawing/4.0.0.0__b03f5f7f11d50a3a/System.Drawing.dll"};
    for (const std::u16string& path : assemblies)
        if (!std::filesystem::exists(ToUtf8(path)))
            GTEST_SKIP() << "Debian's mono reference assemblies are not installed (" << ToUtf8(path) << ")";
    testing::ScratchDir scratch;
    scratch.Write("Form1.vb",
                  "Public Class Form1\r\n    Inherits System.Windows.Forms.Form\r\n    Sub Measure()\r\n"
                  "        Dim w = Me.ClientRectangle.Width\r\n    End Sub\r\nEnd Class\r\n");
    const std::vector<std::u16string> sources = {scratch.U16("Form1.vb")};
    auto read = [&](const std::string& folder, size_t fromCache) {
        AssemblyNeeds needs;
        needs.Select(assemblies, sources, folder);
        EXPECT_EQ(needs.FromCache(), fromCache) << folder;
        std::vector<std::string> encoded;
        for (const std::u16string& path : assemblies) {
            std::unique_ptr<AsmoryAssembly> assembly = needs.Take(path);
            EXPECT_TRUE(assembly && assembly->Open(0, 0)) << ToUtf8(path);
            if (!assembly) return encoded;
            encoded.push_back(
                Encoded({assembly->GetTypes(), assembly->GetEnums(), assembly->GetNamespaces()}));
        }
        return encoded;
    };
    const std::vector<std::string> own = read("", 0);
    EXPECT_EQ(read(scratch.Native("cache"), 0), own) << "cold";
    EXPECT_EQ(read(scratch.Native("cache"), assemblies.size()), own) << "warm";
}

}  // namespace
}  // namespace codrovan
