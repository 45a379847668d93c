// Accessibility between modules and projects, and exposure outside the analysed projects.
#include <gtest/gtest.h>

#include "phase2/semantics/Overloads.h"
#include "phase2/semantics/Scope.h"
#include "phase2/semantics/tests/TableBuilder.h"
#include "tables/ProjModule.h"
#include "tables/tests/TestTableServices.h"

namespace codrovan::testing {
namespace {

using T = TableBuilder;

// In these calls the first module holds the member and the second is the one that wants to use it,
// so swapping them asks the opposite question. Both directions are tested because a grant works
// one way only.
TEST(ScopeAccess, FriendNeedsTheSameProjectOrInternalsVisibleTo) {
    // Not named again, but kept for the whole test; the rows are made through the static functions
    // of T.
    TableBuilder tables;
    const int32_t a = T::Project(u"AppA", VBVersionCode::VB2010);
    const int32_t b = T::Project(u"LibB", VBVersionCode::VB2010);
    const int32_t inA = T::Module(u"UserA", T::File(u"A/UserA.vb", FileKind::CodeFile, {a}),
                                  ModuleKind::Class, ScopeLevel::Public);
    const int32_t inB = T::Module(u"Helper", T::File(u"B/Helper.vb", FileKind::CodeFile, {b}),
                                  ModuleKind::Class, ScopeLevel::Public);
    const int32_t alsoB = T::Module(u"Other", T::File(u"B/Other.vb", FileKind::CodeFile, {b}),
                                    ModuleKind::Class, ScopeLevel::Public);

    EXPECT_TRUE(Scope::IsAccessibleFrom(inB, alsoB, ScopeLevel::Friend));
    EXPECT_FALSE(Scope::IsAccessibleFrom(inB, inA, ScopeLevel::Friend));
    // B grants InternalsVisibleTo to A's assembly: A sees B's Friend members, not the other way.
    ProjModule::AddInternalsVisibleTo(u"2", u"AppA");
    EXPECT_TRUE(Scope::IsAccessibleFrom(inB, inA, ScopeLevel::Friend));
    EXPECT_FALSE(Scope::IsAccessibleFrom(inA, inB, ScopeLevel::Friend));
    // The first project is the one that receives access, the second the one that grants it.
    EXPECT_TRUE(Scope::IsFriendDazavaz(a, b));
    EXPECT_FALSE(Scope::IsFriendDazavaz(b, a));
    // The only friend of B is AppA, which is itself among the projects, so nothing outside them
    // gains access.
    EXPECT_FALSE(Scope::HasFriendOutsideAnalysis(b));
    // UserA does not inherit from Helper, so only the Friend half of the level lets it in.
    EXPECT_TRUE(Scope::IsAccessibleFrom(inB, inA, ScopeLevel::ProtectedFriend));
    EXPECT_TRUE(Scope::IsAccessibleFrom(inB, inA, ScopeLevel::Public));
    EXPECT_FALSE(Scope::IsAccessibleFrom(inB, inA, ScopeLevel::Private));
    EXPECT_FALSE(Scope::IsAccessibleFrom(inB, inA, ScopeLevel::None));
}

// Private access is decided by nesting and Protected access by inheritance, each followed over
// more than one step.
TEST(ScopeAccess, PrivateReachesNestedClassesAndProtectedReachesDerivedOnes) {
    TableBuilder tables;
    const int32_t p = T::Project(u"App", VBVersionCode::VB2010);
    const int32_t file = T::File(u"Shapes.vb", FileKind::CodeFile, {p});
    const int32_t container = T::Module(u"Holder", file, ModuleKind::Class, ScopeLevel::Public);
    const int32_t outer = T::Module(u"Outer", file, ModuleKind::Class, ScopeLevel::Public, container);
    const int32_t middle = T::Module(u"Middle", file, ModuleKind::Class, ScopeLevel::Public, outer);
    // Inner lies two levels inside Outer, so access to Outer's private members needs the walk
    // through Middle and not just a look at the direct container.
    const int32_t inner = T::Module(u"Inner", file, ModuleKind::Class, ScopeLevel::Public, middle);
    EXPECT_TRUE(Scope::IsAccessibleFrom(outer, inner, ScopeLevel::Private));
    // Nesting helps only from the inside out: the class that contains Outer does not see its
    // private members.
    EXPECT_FALSE(Scope::IsAccessibleFrom(outer, container, ScopeLevel::Private));
    // Module 0 means there is no asking module, and it gets no private access.
    EXPECT_FALSE(Scope::IsAccessibleFrom(outer, 0, ScopeLevel::Private));

    const int32_t base = T::Module(u"Shape", file, ModuleKind::Class, ScopeLevel::Public);
    const int32_t derived = T::Module(u"Circle", file, ModuleKind::Class, ScopeLevel::Public);
    const int32_t nestedInDerived =
        T::Module(u"Helper", file, ModuleKind::Class, ScopeLevel::Public, derived);
    const int32_t unrelated = T::Module(u"Other", file, ModuleKind::Class, ScopeLevel::Public);
    T::Inherits(derived, base);
    EXPECT_TRUE(Scope::IsAccessibleFrom(base, derived, ScopeLevel::Protected));
    // Helper inherits nothing itself; it gets access because the class around it derives from
    // Shape.
    EXPECT_TRUE(Scope::IsAccessibleFrom(base, nestedInDerived, ScopeLevel::Protected));
    EXPECT_FALSE(Scope::IsAccessibleFrom(base, unrelated, ScopeLevel::Protected));
    // A base chain that comes back to itself in erroneous code ends.
    T::Inherits(base, derived);
    EXPECT_FALSE(Scope::IsAccessibleFrom(base, unrelated, ScopeLevel::Protected));
}

TEST(ScopeAccess, WithOneProjectEveryFileSeesFriendMembers) {
    TableBuilder tables;
    const int32_t p = T::Project(u"App", VBVersionCode::VB6);
    const int32_t one = T::Module(u"modOne", T::File(u"modOne.bas", FileKind::Module, {p}),
                                  ModuleKind::SourceFile, ScopeLevel::Public);
    // This file belongs to no project at all, so comparing projects would refuse it. With a single
    // project in the tables it is let in all the same.
    const int32_t stray = T::Module(u"modStray", T::File(u"modStray.bas", FileKind::Module, {}),
                                    ModuleKind::SourceFile, ScopeLevel::Public);
    EXPECT_TRUE(Scope::IsAccessibleFrom(one, stray, ScopeLevel::Friend));
}

TEST(ScopeExposure, ProjectKindVersionAndInheritability) {
    PlainViewServices views;
    TableBuilder tables;
    // Both are Windows programs and differ only in version: a public class of the VB2003 one is
    // not exposed, that of the VB2005 one is.
    const int32_t old = T::Project(u"Old", VBVersionCode::VB2003, DazavazType::WindowsExe);
    const int32_t fresh = T::Project(u"Fresh", VBVersionCode::VB2005, DazavazType::WindowsExe);
    const int32_t oldClass = T::Module(u"Report", T::File(u"Old/Report.vb", FileKind::CodeFile, {old}),
                                       ModuleKind::Class, ScopeLevel::Public);
    const int32_t freshClass = T::Module(u"Report", T::File(u"Fresh/Report.vb", FileKind::CodeFile, {fresh}),
                                         ModuleKind::Class, ScopeLevel::Public);
    EXPECT_FALSE(Scope::IsExposedScope(old, oldClass, ScopeLevel::Public));
    EXPECT_TRUE(Scope::IsExposedScope(fresh, freshClass, ScopeLevel::Public));
    EXPECT_TRUE(Scope::IsExposedScope(fresh, freshClass, ScopeLevel::Protected));
    EXPECT_FALSE(Scope::IsExposedScope(fresh, freshClass, ScopeLevel::Private));
    EXPECT_FALSE(Scope::IsExposedScope(fresh, freshClass, ScopeLevel::Friend));
    // One exposing project is enough, and here it is Fresh.
    EXPECT_TRUE(Scope::AnyDazavazExposes());

    LogModules()[T::Log(freshClass)].ModifierLetters = u"BE";  // Public NotInheritable
    // Nobody outside can derive from a class that is NotInheritable, so its protected members are
    // out of reach there, while its public ones stay exposed.
    EXPECT_FALSE(Scope::IsExposedScope(fresh, freshClass, ScopeLevel::Protected));
    EXPECT_TRUE(Scope::IsExposedScope(fresh, freshClass, ScopeLevel::Public));

    // Friend members are exposed only to a friend assembly outside the analysis; with project 0
    // any project that holds the file decides.
    ProjModule::AddInternalsVisibleTo(u"2", u"Outsider.Tests");
    EXPECT_TRUE(Scope::IsScopeExposed(ScopeLevel::Friend, fresh));
    EXPECT_TRUE(Scope::IsExposedScope(fresh, freshClass, ScopeLevel::Friend));
    EXPECT_TRUE(Scope::IsExposedScope(0, freshClass, ScopeLevel::Friend));
    // The grant was made by Fresh alone. The file of this class belongs to Old, so project 0 finds
    // no holder with an outside friend.
    EXPECT_FALSE(Scope::IsExposedScope(0, oldClass, ScopeLevel::Friend));
}

// A class library whose exposed file holds a public class, a friend class and a private class
// nested in the first, and an application project beside it (not yet referring to it).
struct LibraryAndApp {
    int32_t lib, app, libFile, api, hidden, nested;
};

// The caller needs a TableBuilder in place first. The reference from the application to the
// library is left out, so that a test can look at access both before and after adding it.
LibraryAndApp MakeLibraryAndApp() {
    LibraryAndApp m{};
    m.lib = T::Project(u"Lib", VBVersionCode::VB2010, DazavazType::ClassLibrary);
    m.app = T::Project(u"App", VBVersionCode::VB2010, DazavazType::WindowsExe);
    m.libFile = T::File(u"Lib/Api.vb", FileKind::CodeFile, {m.lib});
    // Set by hand on the file's own record, and before the modules are added to that file.
    Files()[m.libFile].Exposed = true;
    m.api = T::Module(u"Api", m.libFile, ModuleKind::Class, ScopeLevel::Public);
    m.hidden = T::Module(u"Hidden", m.libFile, ModuleKind::Class, ScopeLevel::Friend);
    m.nested = T::Module(u"Nested", m.libFile, ModuleKind::Class, ScopeLevel::Private, m.api);
    return m;
}

TEST(ScopeModules, NestedModulesAndReferencedProjects) {
    TableBuilder tables;
    // The names are bound by position to the fields of LibraryAndApp. All are int32_t, so a
    // changed order would still compile and silently swap their meaning.
    const auto [lib, app, libFile, api, hidden, nested] = MakeLibraryAndApp();
    const int32_t user = T::Module(u"User", T::File(u"App/User.vb", FileKind::CodeFile, {app}),
                                   ModuleKind::Class, ScopeLevel::Public);

    // Even a public class is out of reach while the application does not refer to the library; the
    // same question succeeds once the reference is added.
    EXPECT_FALSE(Scope::IsModuleAccessible(T::Log(api), user, 0));
    ProjModule::AddDazavazReference(app, lib);
    EXPECT_TRUE(Scope::IsFileVisibleInDazavaz(libFile, app));
    EXPECT_TRUE(Scope::IsModuleAccessible(T::Log(api), user, 0));
    // The reference opens only what is public: Hidden is Friend in another project, and Nested is
    // private to Api.
    EXPECT_FALSE(Scope::IsModuleAccessible(T::Log(hidden), user, 0));
    EXPECT_FALSE(Scope::IsModuleAccessible(T::Log(nested), user, 0));
    // Api is the container of Nested and so may use its private class.
    EXPECT_TRUE(Scope::IsModuleAccessible(T::Log(nested), api, 0));
    EXPECT_TRUE(Scope::IsModuleAccessibleInDazavaz(T::Log(api), app));
    EXPECT_FALSE(Scope::IsModuleAccessibleInDazavaz(T::Log(hidden), app));
    // The same Friend class that the application cannot use is accessible within its own project.
    EXPECT_TRUE(Scope::IsModuleAccessibleInDazavaz(T::Log(hidden), lib));
}

// While the walk keeps its answers, an accessibility asked again, or through a nested module's
// container, is answered from what was kept: each answer is the tables' own.
TEST(ScopeModules, KeptAnswersOfTheWalkAreThoseOfTheTables) {
    TableBuilder tables;
    const auto [lib, app, libFile, api, hidden, nested] = MakeLibraryAndApp();
    // Public inside a public class, so its accessibility also depends on that of its container
    // Api, which is asked for earlier in the loop.
    const int32_t open = T::Module(u"Open", libFile, ModuleKind::Class, ScopeLevel::Public, api);
    const int32_t user = T::Module(u"User", T::File(u"App/User.vb", FileKind::CodeFile, {app}),
                                   ModuleKind::Class, ScopeLevel::Public);
    ProjModule::AddDazavazReference(app, lib);
    // Opened only after the last row and the reference are in place, so no kept answer can be
    // older than the tables it came from.
    const Overloads::KeptAnswersScope kept;
    // The first round works the answers out, and the second asks the same again while they are
    // kept; both have to agree.
    for (int asked = 0; asked < 2; ++asked) {
        EXPECT_TRUE(Scope::IsModuleAccessible(T::Log(api), user, 0));
        EXPECT_FALSE(Scope::IsModuleAccessible(T::Log(hidden), user, 0));
        EXPECT_FALSE(Scope::IsModuleAccessible(T::Log(nested), user, 0));
        EXPECT_TRUE(Scope::IsModuleAccessible(T::Log(nested), api, 0));
        EXPECT_TRUE(Scope::IsModuleAccessible(T::Log(open), user, 0));
        // Hidden was refused to User a few lines up and is granted to Api here, so an answer must
        // be kept for the asking module too, not for the asked one alone.
        EXPECT_TRUE(Scope::IsModuleAccessible(T::Log(hidden), api, 0));
    }
}

}  // namespace
}  // namespace codrovan::testing
