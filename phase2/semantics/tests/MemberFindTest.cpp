// Member lookup through base classes and base interfaces, and inherited members.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "phase2/semantics/MemberFind.h"
#include "phase2/semantics/tests/TableBuilder.h"

namespace codrovan::testing {
namespace {

using T = TableBuilder;

class MemberFindTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const int32_t p = T::Project(u"App", VBVersionCode::VB2010);
        file = T::File(u"Shapes.vb", FileKind::CodeFile, {p});
        base = T::Module(u"Shape", file, ModuleKind::Class, ScopeLevel::Public);
        derived = T::Module(u"Circle", file, ModuleKind::Class, ScopeLevel::Public);
        T::Inherits(derived, base);
    }
    TableBuilder tables;
    int32_t file = 0, base = 0, derived = 0;
};

TEST_F(MemberFindTest, PublicBaseMembersAreInheritedPrivateOnesAndConstructorsNot) {
    const int32_t draw = T::Proc(u"Draw", base, ScopeLevel::Public);
    const int32_t secret = T::Proc(u"Secret", base, ScopeLevel::Private);
    const int32_t ctor = T::Proc(u"New", base, ScopeLevel::Public);
    Procs()[ctor].Role = ProcRole::Constructor;
    const int32_t count = T::Ident(u"Count", base, ScopeLevel::Protected, u"Integer");
    const int32_t limit = T::Const(u"Limit", base, ScopeLevel::Public, u"10");

    EXPECT_TRUE(MemberFind::IsInheritedMember(T::Log(derived), draw));
    EXPECT_FALSE(MemberFind::IsInheritedMember(T::Log(derived), secret));
    EXPECT_FALSE(MemberFind::IsInheritedMember(T::Log(derived), ctor));
    EXPECT_TRUE(MemberFind::IsInheritedVariable(T::Log(derived), count));
    EXPECT_FALSE(MemberFind::IsInheritedVariable(T::Log(derived), limit));

    int32_t nr = 0;
    EXPECT_EQ(MemberFind::FindMember(T::Log(derived), u"draw", nr, 0, 0), MemberFind::kProcedure);
    EXPECT_EQ(nr, draw);
    EXPECT_EQ(MemberFind::FindMember(T::Log(derived), u"count", nr, 0, 0), MemberFind::kModuleVariable);
    // With accessor 0 each base is searched from its own module: its Private members count there.
    EXPECT_EQ(MemberFind::FindMember(T::Log(derived), u"secret", nr, 0, 1), MemberFind::kProcedure);
    EXPECT_EQ(MemberFind::FindMember(T::Log(derived), u"secret", nr, derived, 0), 0);
    EXPECT_EQ(MemberFind::FindMember(T::Log(derived), u"draw", nr, 0, 1), 0);
}

TEST_F(MemberFindTest, OverloadsWithAnotherSignatureKeepTheBaseMember) {
    const int32_t baseDraw = T::Proc(u"Draw", base, ScopeLevel::Public);
    const int32_t overload = T::Proc(u"Draw", derived, ScopeLevel::Public, u"BL");
    T::Param(overload, u"Integer");
    EXPECT_TRUE(MemberFind::IsInheritedMember(T::Log(derived), baseDraw));

    // The same signature hides it.
    Procs()[overload].ParamCount = 0;
    EXPECT_FALSE(MemberFind::IsInheritedMember(T::Log(derived), baseDraw));
}

TEST_F(MemberFindTest, RedeclaringOrOverridingHidesTheBaseMember) {
    const int32_t baseDraw = T::Proc(u"Draw", base, ScopeLevel::Public);
    const int32_t hiding = T::Proc(u"Draw", derived, ScopeLevel::Public);
    EXPECT_FALSE(MemberFind::IsInheritedMember(T::Log(derived), baseDraw));
    Procs()[hiding].Modifiers = u"BV";  // Overrides with the same signature
    EXPECT_FALSE(MemberFind::IsInheritedMember(T::Log(derived), baseDraw));
    T::Param(hiding, u"String");  // Overrides of another signature: the base is asked
    EXPECT_TRUE(MemberFind::IsInheritedMember(T::Log(derived), baseDraw));
}

TEST_F(MemberFindTest, InterfaceInheritingTwoInterfacesFindsTheMemberOfTheFirst) {
    const int32_t first = T::Module(u"IFirst", file, ModuleKind::Interface, ScopeLevel::Public);
    const int32_t second = T::Module(u"ISecond", file, ModuleKind::Interface, ScopeLevel::Public);
    const int32_t both = T::Module(u"IBoth", file, ModuleKind::Interface, ScopeLevel::Public);
    LogModules()[T::Log(both)].InheritedInterfaces = {T::Log(second), T::Log(first)};
    const int32_t run = T::Proc(u"Run", first, ScopeLevel::Public);
    int32_t nr = 0;
    EXPECT_EQ(MemberFind::FindMember(T::Log(both), u"run", nr, 0, 0), MemberFind::kProcedure);
    EXPECT_EQ(nr, run);
}

// Erroneous code: modules that inherit each other. Every walk ends.
// Every question of a family of classes, asked with and without the member index.
struct Answers {
    std::vector<int32_t> all;
    bool operator==(const Answers&) const = default;
};

Answers AskEverything(const std::vector<std::u16string>& names) {
    Answers answers;
    for (int32_t m = 1; m <= LogModules().Count(); ++m) {
        for (int32_t p = 1; p <= Procs().Count(); ++p)
            answers.all.push_back(MemberFind::IsInheritedMember(m, p));
        for (int32_t v = 1; v <= Idents().Count(); ++v)
            answers.all.push_back(MemberFind::IsInheritedVariable(m, v));
        for (const std::u16string& name : names) {
            for (const int32_t scope : {0, 1, 4}) {
                int32_t nr = -1;
                answers.all.push_back(MemberFind::FindMember(m, name, nr, 0, scope));
                answers.all.push_back(nr);
            }
            answers.all.push_back(MemberFind::FindModuleVariable(name, m));
        }
    }
    return answers;
}

// Whether each procedure and each variable is inherited by each module, asked one module at a time
// or of all the modules at once, in the same order.
std::vector<int32_t> AskInherited(bool ofAllAtOnce) {
    std::vector<int32_t> modules;
    for (int32_t m = 1; m <= LogModules().Count(); ++m) modules.push_back(m);
    std::vector<MemberFind::InheritedMember> members;
    for (int32_t p = 1; p <= Procs().Count(); ++p) members.emplace_back(MemberFind::kProcedure, p);
    for (int32_t v = 1; v <= Idents().Count(); ++v) members.emplace_back(MemberFind::kModuleVariable, v);
    std::vector<std::vector<char>> each(members.size());
    for (size_t k = 0; k < members.size(); ++k) {
        if (ofAllAtOnce) {
            members[k].IsInheritedByEach(modules, each[k]);
        } else {
            for (const int32_t m : modules) each[k].push_back(members[k].IsInheritedBy(m));
        }
    }
    std::vector<int32_t> answers;
    for (size_t m = 0; m < modules.size(); ++m)
        for (size_t k = 0; k < members.size(); ++k) answers.push_back(each[k][m]);
    return answers;
}

// A family of classes with names met twice in one module in other cases, letters beyond ASCII,
// hidden, shadowed and private members, overloads and overrides, a removed procedure in a list, a
// constant, a constructor, and nested modules and types of one name.
std::vector<std::u16string> MakeFamily(int32_t file, int32_t base, int32_t derived) {
    const int32_t square = T::Module(u"Square", file, ModuleKind::Class, ScopeLevel::Public);
    T::Inherits(square, derived);
    T::Proc(u"Draw", base, ScopeLevel::Public);
    T::Proc(u"DRAW", base, ScopeLevel::Private);
    T::Proc(u"Größe", base, ScopeLevel::Public);
    T::Proc(u"ΣΙΓΜΑ", derived, ScopeLevel::Public);
    T::Proc(u"größe", derived, ScopeLevel::Private);
    const int32_t overload = T::Proc(u"Draw", derived, ScopeLevel::Public, u"BL");
    T::Param(overload, u"Integer");
    const int32_t overriding = T::Proc(u"Area", square, ScopeLevel::Public, u"BV");
    T::Param(overriding, u"String");
    T::Proc(u"area", base, ScopeLevel::Protected);
    LogModules()[T::Log(square)].ProcList.push_back(Procs().Count() + 5);
    T::Ident(u"Count", base, ScopeLevel::Protected, u"Integer");
    T::Ident(u"COUNT", base, ScopeLevel::Public, u"Long");
    T::Ident(u"Größe", square, ScopeLevel::Public, u"Long");
    T::Ident(u"Hidden", derived, ScopeLevel::Private, u"Long");
    T::Const(u"Limit", base, ScopeLevel::Public, u"10");
    Procs()[T::Proc(u"New", base, ScopeLevel::Public)].Role = ProcRole::Constructor;
    T::Module(u"Inner", file, ModuleKind::Class, ScopeLevel::Public, base);
    T::Module(u"INNER", file, ModuleKind::Class, ScopeLevel::Private, derived);
    T::Module(u"inner", file, ModuleKind::Class, ScopeLevel::Public, derived);
    T::Struct(u"Point", base, StructKind::Type, ScopeLevel::Public, {});
    T::Struct(u"POINT", derived, StructKind::Type, ScopeLevel::Private, {});
    T::Struct(u"Point", derived, StructKind::Enum, ScopeLevel::Public, {});
    return {u"draw",  u"DRAW",   u"größe", u"GRÖSSE", u"σιγμα", u"area",   u"count",
            u"Count", u"hidden", u"inner", u"point",  u"Point", u"absent", u""};
}

TEST_F(MemberFindTest, TheIndexAnswersAsTheWalk) {
    const std::vector<std::u16string> names = MakeFamily(file, base, derived);

    const Answers walked = AskEverything(names);
    ASSERT_FALSE(walked.all.empty());
    {
        const MemberFind::MemberIndexScope index;
        const MemberFind::MemberIndexScope nested;
        EXPECT_EQ(AskEverything(names), walked);
    }
    EXPECT_EQ(AskEverything(names), walked);
}

// One member asked of every module answers as each question asked alone: made before an index,
// then asked while one lives, in a second one whose names are numbered anew, and after both.
TEST_F(MemberFindTest, OneMemberAskedOfManyModulesAnswersAsEachQuestion) {
    MakeFamily(file, base, derived);
    std::vector<int32_t> alone;
    for (int32_t m = 0; m <= LogModules().Count() + 1; ++m) {
        for (int32_t p = 0; p <= Procs().Count() + 1; ++p)
            alone.push_back(MemberFind::IsInheritedMember(m, p));
        for (int32_t v = 0; v <= Idents().Count() + 1; ++v)
            alone.push_back(MemberFind::IsInheritedVariable(m, v));
    }
    std::vector<MemberFind::InheritedMember> members;
    for (int32_t p = 0; p <= Procs().Count() + 1; ++p) members.emplace_back(MemberFind::kProcedure, p);
    for (int32_t v = 0; v <= Idents().Count() + 1; ++v) members.emplace_back(MemberFind::kModuleVariable, v);
    auto ask = [&] {
        std::vector<int32_t> answers;
        for (int32_t m = 0; m <= LogModules().Count() + 1; ++m)
            for (const MemberFind::InheritedMember& member : members)
                answers.push_back(member.IsInheritedBy(m));
        return answers;
    };
    // The same questions asked of the whole list of modules at once, in the order of ask.
    auto askEach = [&] {
        std::vector<int32_t> modules;
        for (int32_t m = 0; m <= LogModules().Count() + 1; ++m) modules.push_back(m);
        std::vector<std::vector<char>> each(members.size());
        for (size_t k = 0; k < members.size(); ++k) members[k].IsInheritedByEach(modules, each[k]);
        std::vector<int32_t> answers;
        for (size_t m = 0; m < modules.size(); ++m)
            for (size_t k = 0; k < members.size(); ++k) answers.push_back(each[k][m]);
        return answers;
    };
    EXPECT_TRUE(std::find(alone.begin(), alone.end(), 1) != alone.end());
    {
        const MemberFind::MemberIndexScope index;
        EXPECT_EQ(ask(), alone);
        EXPECT_EQ(askEach(), alone);
    }
    {
        const MemberFind::MemberIndexScope index;
        EXPECT_EQ(askEach(), alone);
    }
    {
        // Another name first, so that a number kept from the first index would name another.
        int32_t nr = 0;
        const MemberFind::MemberIndexScope index;
        MemberFind::FindMember(T::Log(derived), u"absent", nr, 0, 0);
        EXPECT_EQ(ask(), alone);
    }
    EXPECT_EQ(ask(), alone);
    EXPECT_EQ(askEach(), alone);
}

// Classes deriving from one base share the answers that cannot differ between them: not those of
// a name a class declares itself, nor those that depend on what the class may see (a Friend member
// seen from another project); a chain with a base interface, or coming back to a class, is walked.
TEST_F(MemberFindTest, SiblingsShareOnlyTheAnswersThatCannotDiffer) {
    std::vector<std::u16string> names = MakeFamily(file, base, derived);
    const int32_t other = T::Project(u"Other", VBVersionCode::VB2010);
    const int32_t remote = T::Module(u"Remote", T::File(u"Remote.vb", FileKind::CodeFile, {other}),
                                     ModuleKind::Class, ScopeLevel::Public);
    const int32_t oval = T::Module(u"Oval", file, ModuleKind::Class, ScopeLevel::Public);
    T::Inherits(remote, derived);
    T::Inherits(oval, derived);
    const int32_t nearby = T::Proc(u"Nearby", base, ScopeLevel::Friend);
    T::Proc(u"Guard", base, ScopeLevel::Protected);
    T::Proc(u"Draw", oval, ScopeLevel::Public);
    names.insert(names.end(), {u"nearby", u"guard"});
    EXPECT_TRUE(MemberFind::IsInheritedMember(T::Log(oval), nearby));
    EXPECT_FALSE(MemberFind::IsInheritedMember(T::Log(remote), nearby));

    const int32_t shape = T::Module(u"IShape", file, ModuleKind::Interface, ScopeLevel::Public);
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        if (step == 1) LogModules()[T::Log(derived)].InheritedInterfaces = {T::Log(shape)};
        if (step == 2) {
            LogModules()[T::Log(derived)].InheritedInterfaces.clear();
            T::Inherits(base, oval);
        }
        const Answers walked = AskEverything(names);
        const std::vector<int32_t> inherited = AskInherited(false);
        {
            // The siblings asked in one list, before any single question filled the index.
            const MemberFind::MemberIndexScope index;
            EXPECT_EQ(AskInherited(true), inherited);
        }
        const MemberFind::MemberIndexScope index;
        EXPECT_EQ(AskEverything(names), walked);
        EXPECT_EQ(AskInherited(true), inherited);
    }
}

// A list of modules shares an answer only between siblings of one base: a class whose base hides
// the member, asked after a sibling that inherits it, and a class that declares the name itself.
TEST_F(MemberFindTest, ModulesAskedInOneListAnswerAsEachAlone) {
    const int32_t plain = T::Module(u"Plain", file, ModuleKind::Class, ScopeLevel::Public);
    const int32_t hider = T::Module(u"Hider", file, ModuleKind::Class, ScopeLevel::Public);
    const int32_t below = T::Module(u"Below", file, ModuleKind::Class, ScopeLevel::Public);
    const int32_t other = T::Module(u"Other", file, ModuleKind::Class, ScopeLevel::Public);
    T::Inherits(plain, base);
    T::Inherits(hider, base);
    T::Inherits(below, hider);
    T::Inherits(other, base);
    const int32_t paint = T::Proc(u"Paint", base, ScopeLevel::Public);
    T::Proc(u"Paint", hider, ScopeLevel::Public);
    const std::vector<int32_t> modules = {
        T::Log(plain), T::Log(hider), T::Log(below), T::Log(derived), T::Log(other), T::Log(base), 0,
        T::Log(below)};
    const std::vector<char> expected = {1, 0, 0, 1, 1, 0, 0, 0};
    const MemberFind::InheritedMember member(MemberFind::kProcedure, paint);
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed);
        std::optional<MemberFind::MemberIndexScope> index;
        if (indexed) index.emplace();
        std::vector<char> each, alone;
        member.IsInheritedByEach(modules, each);
        for (const int32_t m : modules) alone.push_back(member.IsInheritedBy(m));
        EXPECT_EQ(each, expected);
        EXPECT_EQ(alone, expected);
    }
}

TEST_F(MemberFindTest, IndexedSearchesReadEachListOnce) {
    // Each public member of a base asked of each of its four descendants: without the index each
    // question reads the descendant's whole list, so four times the members cost sixteen times.
    auto reads = [&](int members) {
        const int32_t root = T::Module(u"Root" + std::u16string(1, char16_t(u'A' + members % 26)), file,
                                       ModuleKind::Class, ScopeLevel::Public);
        std::vector<int32_t> children;
        for (int c = 0; c < 4; ++c) {
            children.push_back(T::Module(u"Child", file, ModuleKind::Class, ScopeLevel::Public));
            T::Inherits(children.back(), root);
        }
        std::vector<int32_t> procs;
        for (int n = 0; n < members; ++n) {
            procs.push_back(T::Proc(u"M" + std::u16string(1, char16_t(u'A' + n % 26)) +
                                        std::u16string(1, char16_t(u'a' + n / 26)),
                                    root, ScopeLevel::Public));
            for (const int32_t child : children)
                T::Proc(u"Own" + std::u16string(1, char16_t(u'a' + n)), child, ScopeLevel::Public);
        }
        const MemberFind::MemberIndexScope index;
        const int64_t before = MemberFind::MemberListReads();
        for (const int32_t p : procs)
            for (const int32_t child : children) EXPECT_TRUE(MemberFind::IsInheritedMember(T::Log(child), p));
        return MemberFind::MemberListReads() - before;
    };
    const int64_t small = reads(8), large = reads(32);
    EXPECT_GT(small, 0);
    EXPECT_LE(large, small * 9 / 2);
}

TEST_F(MemberFindTest, CyclicInheritsEnds) {
    const int32_t a = T::Module(u"IA", file, ModuleKind::Interface, ScopeLevel::Public);
    const int32_t b = T::Module(u"IB", file, ModuleKind::Interface, ScopeLevel::Public);
    LogModules()[T::Log(a)].InheritedInterfaces = {T::Log(b), T::Log(a)};
    LogModules()[T::Log(b)].InheritedInterfaces = {T::Log(a)};
    int32_t nr = 0;
    EXPECT_EQ(MemberFind::FindMember(T::Log(a), u"missing", nr, 0, 0), 0);

    T::Inherits(base, derived);
    T::Param(T::Proc(u"Draw", base, ScopeLevel::Public, u"BL"), u"Double");
    T::Param(T::Proc(u"Draw", derived, ScopeLevel::Public, u"BL"), u"Integer");
    const int32_t elsewhere = T::Proc(
        u"Draw", T::Module(u"Other", file, ModuleKind::Class, ScopeLevel::Public), ScopeLevel::Public);
    EXPECT_EQ(MemberFind::FindMember(T::Log(derived), u"missing", nr, 0, 0), 0);
    // Each overload sends the test on to the base class, which leads back to the start.
    EXPECT_FALSE(
        MemberFind::IsInheritedMemberTest(T::Log(derived), u"draw", elsewhere, MemberFind::kProcedure));
    const int32_t nested = T::Module(u"Inner", file, ModuleKind::Class, ScopeLevel::Public, base);
    EXPECT_EQ(MemberFind::FindMember(T::Log(derived), u"inner", nr, 0, 0), MemberFind::kNestedModule);
    EXPECT_EQ(nr, T::Log(nested));
}

// Chains of base classes longer than the walk keeps in its own room: a member of the root is found
// from every class of a chain of 12, with and without the index, and once the root names the last
// class as its base a missing name ends the walk round the cycle.
TEST_F(MemberFindTest, LongChainsAndLongCyclesEnd) {
    std::vector<int32_t> chain = {base};
    for (int i = 0; i < 11; ++i) {
        chain.push_back(T::Module(u"Level" + std::u16string(1, static_cast<char16_t>(u'a' + i)), file,
                                  ModuleKind::Class, ScopeLevel::Public));
        T::Inherits(chain.back(), chain[chain.size() - 2]);
    }
    const int32_t draw = T::Proc(u"Draw", base, ScopeLevel::Public);
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "indexed" : "walked");
        std::optional<MemberFind::MemberIndexScope> scope;
        if (indexed) scope.emplace();
        for (const int32_t m : chain) {
            int32_t nr = 0;
            EXPECT_EQ(MemberFind::FindMember(T::Log(m), u"draw", nr, 0, 0), MemberFind::kProcedure);
            EXPECT_EQ(nr, draw);
        }
        EXPECT_TRUE(MemberFind::IsInheritedMember(T::Log(chain.back()), draw));
    }
    LogModules()[T::Log(base)].BaseModule = T::Log(chain.back());
    for (const int32_t m : chain) {
        int32_t nr = 0;
        EXPECT_EQ(MemberFind::FindMember(T::Log(m), u"missing", nr, 0, 0), 0);
    }
}

}  // namespace
}  // namespace codrovan::testing
