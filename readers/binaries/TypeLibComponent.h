#pragma once
// The type library component that the library reader drives: it opens a type library (a file, or
// a library registered in the classes-root store), lists and searches its types, searches the
// members of a type as the Visual Basic object browser shows them, and resolves the types that a
// library imports from other libraries.
//
// Members are seen the VB way: a [retval] parameter becomes the result and an [lcid] parameter is
// hidden; the accessors of a property are searched as one member whose invoke kinds are the sum
// of its accessors' (2 get, 4 let, 8 set), with the property's type as its result and without its
// value parameter; a class shows the members of its default interface and, as events (16), those
// of its default source interface; an interface shows the members of its base interfaces
// (IUnknown and IDispatch excepted) before its own.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ClassesRoot.h"
#include "readers/binaries/TypeLibrary.h"

namespace codrovan {

// A type of the open library or of a library that it imports.
struct TypeHandle {
    const TypeLibrary* Library = nullptr;
    int32_t Index = -1;

    bool IsValid() const { return Library != nullptr && Index >= 0; }
    const TypeInfo& Info() const { return Library->Types[static_cast<size_t>(Index)]; }
};

// A type descriptor with the library whose type references it uses.
struct TypeView {
    const TypeLibrary* Library = nullptr;
    TypeDesc Desc;
};

struct SearchItem {
    std::u16string Name;
    int32_t Handle = 0;      // search handle of the type
    int32_t TypeNumber = 0;  // the type's number in the library
    int KindBits = 0;        // 1 a class, 16 the library's application object
};

struct MemberItem {
    // The name in the library's own records, which stay while the component holds the library:
    // a walk lists thousands of members, each name copied and dropped again.
    const std::u16string* Name = nullptr;
    int InvokeKinds = 0;  // 1 function, 2 get, 4 let, 8 set, 16 event, 32 constant; 0 a field
    int32_t MemberId = 0;
};

// A member's parameter and its object as the walk reads them: views into the library's own
// records (which stay while the component holds the library), so that reading a member copies
// none of its names, texts or values.
struct MemberParam {
    std::u16string_view Name;
    bool TypeValid = true;
    TypeView Type;
    uint32_t Flags = 0;
    bool Optional = false;
    bool HasDefault = false;
    const ConstValue* Default = nullptr;
};

struct MemberObject {
    std::u16string_view Name;
    int32_t MemberId = 0;
    const std::u16string* Description = nullptr;
    int DescKind = 1;                   // 1 function, 2 variable
    const ConstValue* Value = nullptr;  // of a constant
    bool ResultValid = true;
    TypeView Result;  // the result or the variable's type
    std::vector<MemberParam> Params;
    int OptionalCount = 0;  // -1: the last parameter is a parameter array
    // What the attribute words tell: the accessors of a property (propget, propput,
    // propputref) and the flags of the function or variable.
    bool HasGet = false, HasLet = false, HasSet = false;
    uint16_t AttributeFlags = 0;
    // Appends the attribute words joined by ", ".
    void AppendAttributeWords(std::u16string& out) const;
};

// The type library files parsed in one analysis (a part of its context), by file and resource:
// the project file's reference and phase 1 read the same libraries, and every library of a
// project imports the same few others. A reading serves only a file of the same size and time;
// they go once phase 1 has walked its last file of libraries (a component keeps those it holds).
struct TypeLibraryReadings {
    struct Reading {
        uint64_t Size = 0;
        int64_t Time = 0;
        std::shared_ptr<const TypeLibrary> Library;
    };
    std::map<std::pair<std::string, uint16_t>, Reading> Readings;
};

class TypeLibComponent {
  public:
    explicit TypeLibComponent(const ClassesRoot& classesRoot = ClassesRoot::Instance());
    ~TypeLibComponent();
    TypeLibComponent(const TypeLibComponent&) = delete;
    TypeLibComponent& operator=(const TypeLibComponent&) = delete;

    // Opens a library file: a type library, or a DLL, OCX or EXE whose TYPELIB resource holds one
    // ("file\3" picks resource 3 when no file of that whole name exists). Throws VBError: 53 when
    // the file does not exist, 321 when it holds no readable library.
    void LoadFile(const std::u16string& path);
    // Opens a library from the bytes of a file that `path` names (imports are looked for beside it).
    void LoadData(std::string_view bytes, const std::u16string& path);
    // Opens the library registered for a LIBID, version and LCID (hexadecimal key names below
    // "TypeLib\{LIBID}", the "win32" or else "win64" file). Throws VBError -2147319779 (library
    // not registered) when no registration names an existing file.
    void LoadRegistered(const std::u16string& libid, int major, int minor, int32_t lcid);
    // The file registered for a library, or empty.
    std::u16string RegisteredFile(const TypeLibGuid& libid, int major, int minor, int32_t lcid) const;

    bool IsLoaded() const { return library_ != nullptr; }
    const TypeLibrary& Library() const { return *library_; }
    const std::u16string& ContainingFile() const { return file_; }

    // Filters: types whose flags share a bit with the type filter, functions and variables whose
    // flags share a bit with theirs, are left out of searches.
    void SetFilters(uint16_t typeFilter, uint16_t functionFilter, uint16_t variableFilter);

    // The types of the library: mask 4096 (the default kinds) gives every type but interfaces
    // and unions; 239 every type. Library order.
    std::vector<SearchItem> SearchTypes(int mask) const;
    // The search handle of the type of that name (exact case first, then any case); nothing when
    // the search does not include it.
    std::optional<int32_t> SearchHandle(std::u16string_view name, int mask) const;
    // The interfaces and dispatch interfaces of the library, in library order.
    std::vector<int32_t> InterfaceList() const;
    TypeHandle Type(int32_t typeNumber) const;
    TypeHandle TypeOfHandle(int32_t handle) const;

    // The members of a searched type.
    const std::vector<MemberItem>& SearchMembers(int32_t handle);
    // The member of a search result, read into `into` (whose room is reused from member to
    // member); throws VBError 5 when the search gave no such member.
    void Member(int32_t handle, int invokeKinds, int32_t memberId, MemberObject& into);

    // The type a reference names, loading an imported library when needed; invalid when it
    // cannot be found.
    TypeHandle Resolve(const TypeLibrary* library, const TypeRef& ref);
    // The name under which a referenced type is written.
    std::u16string EquivalentTypeName(const std::u16string& name) const { return name; }
    // Opens a library file apart from the open library (cached); null when it cannot be read.
    const TypeLibrary* OpenOther(const std::u16string& path);

    // Whether the files are read through the analysis's readings (TypeLibraryReadings), for the
    // readers of an analysis; off, each is parsed anew for this component.
    void ShareReadings(bool share) { shareReadings_ = share; }

    // How many libraries this component has read from files (the open one and imported ones).
    int32_t LibrariesRead() const { return librariesRead_; }

  private:
    struct Collected;
    bool Searched(const TypeInfo& type, int mask) const;
    void Collect(TypeHandle type, int asEvents, std::vector<Collected>& out, int depth);
    void CollectInterfaceChain(TypeHandle type, int asEvents, std::vector<Collected>& out, int depth);
    void MakeMember(const Collected& member, MemberObject& object) const;
    // Drops the members of the last search.
    void ForgetMembers();
    std::shared_ptr<const TypeLibrary> ReadLibraryFile(const std::u16string& path,
                                                       std::u16string& resolved) const;
    bool Holds(const TypeLibrary* library) const;
    std::u16string ImportPath(const TypeLibrary* from, const ImportedLibrary& import) const;
    TypeHandle ResolveImported(const TypeLibrary* library, const ImportedType& imported);

    const ClassesRoot& classesRoot_;
    std::shared_ptr<const TypeLibrary> library_;
    std::u16string file_;
    uint16_t typeFilter_ = 0, functionFilter_ = 0, variableFilter_ = 0;
    std::map<std::u16string, std::shared_ptr<const TypeLibrary>> others_;  // by path; null: unreadable
    std::unordered_map<const TypeLibrary*, std::u16string> fileOf_;
    // What Resolve found for each imported type reference, by the referencing library and the
    // reference's index (the libraries stay while the open one does).
    std::map<std::pair<const TypeLibrary*, int32_t>, TypeHandle> importedTypes_;
    // The file of each imported library, by the importing library and the import's index: its
    // many imported types share it, and finding it asks the registry and the file system.
    std::map<std::pair<const TypeLibrary*, int32_t>, std::u16string> importPaths_;
    // The first type of each exact name that the type filter leaves in, made at the first search
    // by name after the library or the filter changed: a library's walk seeks every interface by
    // its name, and each search read all the types.
    mutable std::unordered_map<std::u16string_view, int32_t> firstOfName_;
    mutable bool firstOfNameMade_ = false;
    // The members of the last type searched (searchedHandle_ when searched_): the walk reads
    // one type at a time.
    bool searched_ = false;
    int32_t searchedHandle_ = 0;
    std::vector<Collected> members_;
    // While members are collected: the properties found so far by member id (indexes).
    std::unordered_map<int32_t, std::vector<size_t>> propertiesById_;
    // The walks of one member search already made: interfaces and coclasses that name each other
    // would otherwise be walked again on every path to them, exponentially often.
    std::set<std::tuple<const TypeLibrary*, int32_t, int, bool>> walked_;
    std::vector<MemberItem> memberItems_;
    // The members of the searched type by invoke kinds and member id (as (kinds << 32) | id),
    // then by position: the walk reads every member by its kinds and id, and searching the list
    // for each would be quadratic in the type's members.
    std::vector<std::pair<uint64_t, size_t>> memberIndex_;
    int32_t librariesRead_ = 0;
    bool shareReadings_ = false;
};

}  // namespace codrovan
