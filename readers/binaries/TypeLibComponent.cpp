/*
 * Opens a type library from a path, a registration or bytes in memory, and answers searches over
 * its types and over the members of one type. A type search gives handles; `SearchMembers` turns a
 * handle into a flat list by walking base interfaces and a class's default interfaces, and
 * `Member` expands one row of that list. References into other libraries go through `Resolve`,
 * which finds the file, opens it and keeps it in `others_`. Rows and caches hold plain pointers
 * into the libraries, so a load drops the member list, the name index and the import caches.
 */
#include "readers/binaries/TypeLibComponent.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/CaseFold.h"
#include "platform/PathResolve.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/binaries/MappedFile.h"
#include "tables/AnalysisContext.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

// Bounds both the recursion of the interface walks and the hops along aliases. The walks also stop
// at a type already in `walked_`, but a ring of aliases in a damaged library is ended by this
// limit alone.
constexpr int kMaxChain = 32;
// TYPE_E_LIBNOTREGISTERED, as the registered-library load reports it.
constexpr int kLibNotRegistered = -2147319779;

// The result of the parse is not looked at, so this suits well-formed literals such as the two
// below.
TypeLibGuid GuidOf(std::u16string_view text) {
    TypeLibGuid guid;
    TypeLibGuid::Parse(text, guid);
    return guid;
}
const TypeLibGuid kUnknown = GuidOf(u"{00000000-0000-0000-C000-000000000046}");
const TypeLibGuid kDispatch = GuidOf(u"{00020400-0000-0000-C000-000000000046}");

// Registry keys of type libraries spell version and locale in hex without leading zeros: 10 gives
// "a", 0x409 gives "409". The loop runs at least once, so that 0 gives "0", the key of the neutral
// locale, and not an empty text.
std::u16string Hex(uint32_t value) {
    static const char16_t kDigits[] = u"0123456789abcdef";
    std::u16string text;
    do {
        text.insert(text.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return text;
}

// The kinds fill the upper half and the member id the lower. The id goes through `uint32_t` first,
// because a negative one would otherwise spread its sign over the kinds: kinds 2 with id -4 gives
// 0x00000002FFFFFFFC.
uint64_t MemberKey(int invokeKinds, int32_t memberId) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(invokeKinds)) << 32) |
           static_cast<uint32_t>(memberId);
}

// `refKind` counts only for a user-defined type whose reference was resolved (`refKnown`). An
// alias is not followed here: a reference to one gives false even when an interface stands behind
// it.
bool IsObjectType(const TypeDesc& desc, TypeKind refKind, bool refKnown) {
    if (desc.VarType == VarTypeCode::Dispatch || desc.VarType == VarTypeCode::Unknown) return true;
    return desc.VarType == VarTypeCode::UserDefined && refKnown &&
           (refKind == TypeKind::Interface || refKind == TypeKind::Dispatch || refKind == TypeKind::CoClass);
}

}  // namespace

// Adds to the text already in `out`, accessor words first, then one word for each flag bit from
// low to high. The two tables differ because the same bit means different things: bit 0 is
// "restricted" on a function but "readonly" on a variable. A Get with flags 0x40 gives "propget,
// hidden".
void MemberObject::AppendAttributeWords(std::u16string& out) const {
    static constexpr std::u16string_view kFunctionWords[] = {
        u"restricted",   u"source",      u"bindable",         u"requestedit",     u"displaybind",
        u"defaultbind",  u"hidden",      u"usesgetlasterror", u"defaultcollelem", u"uidefault",
        u"nonbrowsable", u"replaceable", u"immediatebind"};
    static constexpr std::u16string_view kVariableWords[] = {
        u"readonly",     u"source",      u"bindable",     u"requestedit",     u"displaybind",
        u"defaultbind",  u"hidden",      u"restricted",   u"defaultcollelem", u"uidefault",
        u"nonbrowsable", u"replaceable", u"immediatebind"};
    // Commas are placed by comparing with this length, so none is put between the caller's own
    // text and the first word.
    const size_t start = out.size();
    auto add = [&](std::u16string_view word) {
        if (out.size() > start) out += u", ";
        out += word;
    };
    if (HasGet) add(u"propget");
    if (HasLet) add(u"propput");
    if (HasSet) add(u"propputref");
    for (int bit = 0; bit < 13; ++bit)
        if (AttributeFlags & (1u << bit)) add(DescKind == 2 ? kVariableWords[bit] : kFunctionWords[bit]);
}

// One row of a member walk. It copies nothing from the library and is valid only while the library
// is open. An event or plain function has `Func`, a variable has `Var`, and a property has one or
// more of `Get`, `Let` and `Set` with `Func` left null.
struct TypeLibComponent::Collected {
    // The name in the function's or variable's record (the library stays while the list does).
    const std::u16string* Name = nullptr;
    // A sum of bits: 1 function, 2 Get, 4 Let, 8 Set, 16 event, 32 constant. A variable that is
    // neither a constant nor part of an interface, such as a field of a record, keeps 0.
    int InvokeKinds = 0;
    int32_t MemberId = 0;
    const TypeLibrary* Library = nullptr;
    const FuncInfo* Func = nullptr;  // a function or event
    const FuncInfo* Get = nullptr;
    const FuncInfo* Let = nullptr;
    const FuncInfo* Set = nullptr;
    const VarInfo* Var = nullptr;
    TypeKind OwnerKind = TypeKind::Interface;
};

TypeLibComponent::TypeLibComponent(const ClassesRoot& classesRoot) : classesRoot_(classesRoot) {}
// Defined here, where `Collected` is complete: destroying the vector of rows needs the full type.
TypeLibComponent::~TypeLibComponent() = default;

// Gives the library in `path` and, in `resolved`, the path of the file it came from without any
// resource number. With sharing on, a reading in the analysis context is reused as long as the
// file's size and modification time are the same.
std::shared_ptr<const TypeLibrary> TypeLibComponent::ReadLibraryFile(const std::u16string& path,
                                                                     std::u16string& resolved) const {
    uint16_t resource = 1;
    std::optional<std::string> native = ExistingFile(path);
    // The whole path is tried as a file first, so a real file named "3" in a folder wins over the
    // resource reading.
    if (!native) {
        // "file\3": the third type library resource of the file.
        const size_t separator = path.find_last_of(u"\\/");
        // The limit of 6 is the separator and at most five digits, so `number` stays below 100000
        // and cannot overflow before the range check. "a.dll\3" gives resource 3 of "a.dll";
        // "a.dll\70000" is over 0xFFFF and ends as file not found.
        if (separator != std::u16string::npos && separator + 1 < path.size() &&
            path.size() - separator <= 6) {
            uint32_t number = 0;
            bool digits = true;
            for (size_t i = separator + 1; i < path.size(); ++i) {
                if (path[i] < u'0' || path[i] > u'9')
                    digits = false;
                else
                    number = number * 10 + (path[i] - u'0');
            }
            if (digits && number > 0 && number <= 0xFFFF) {
                native = ExistingFile(path.substr(0, separator));
                resource = static_cast<uint16_t>(number);
            }
        }
    }
    if (!native) throw VBError(53, "TypeLibComponent.LoadFile", "File not found");
    resolved = FromUtf8(*native);
    struct stat status {};
    TypeLibraryReadings::Reading* reading = nullptr;
    if (shareReadings_ && ::stat(native->c_str(), &status) == 0) {
        reading = &AnalysisContext::Current().Part<TypeLibraryReadings>().Readings[{*native, resource}];
        const uint64_t size = static_cast<uint64_t>(status.st_size);
        const int64_t time =
            static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
        if (reading->Library && reading->Size == size && reading->Time == time) {
            // A library this component already holds is read apart: each of its libraries is one
            // of its own, as the walks tell the types apart by their library.
            if (!Holds(reading->Library.get())) return reading->Library;
            // Without this the separate copy would be stored over the shared reading further down.
            reading = nullptr;
        } else {
            // The entry is emptied before the file is read. If the read throws, the new size and
            // time stand beside a null library, and the next call reads the file again instead of
            // returning the outdated one.
            reading->Library.reset();
            reading->Size = size;
            reading->Time = time;
        }
    }
    // The mapping ends with this call while the library lives on, so nothing in the library may
    // point into these bytes.
    const MappedFile file(*native, "TypeLibComponent.LoadFile");
    auto library = std::make_shared<const TypeLibrary>(TypeLibrary::Read(file.Bytes(), resource));
    if (reading) reading->Library = library;
    return library;
}

// Compares addresses, not contents: two readings of one file count as two libraries. A failed open
// leaves a null entry in `others_`, so the argument must not be null.
bool TypeLibComponent::Holds(const TypeLibrary* library) const {
    if (library == library_.get()) return true;
    for (const auto& [path, other] : others_)
        if (other.get() == library) return true;
    return false;
}

// The bytes are read before any member changes, so a throw leaves the previous library in use.
// `path` is not opened; it is recorded as the library's place, beside which `ImportPath` looks for
// imported files.
void TypeLibComponent::LoadData(std::string_view bytes, const std::u16string& path) {
    auto library = std::make_shared<const TypeLibrary>(TypeLibrary::Read(bytes));
    ++librariesRead_;
    ForgetMembers();
    // The old library goes: its imports were resolved from its address.
    importedTypes_.clear();
    importPaths_.clear();
    firstOfName_.clear();
    firstOfNameMade_ = false;
    library_ = std::move(library);
    file_ = path;
    fileOf_[library_.get()] = path;
}

// As in `LoadData`, a failed read leaves the old library in place. `librariesRead_` goes up even
// when the library came from the shared readings. The libraries in `others_` stay open across a
// load.
void TypeLibComponent::LoadFile(const std::u16string& path) {
    std::u16string resolved;
    std::shared_ptr<const TypeLibrary> library = ReadLibraryFile(path, resolved);
    ++librariesRead_;
    ForgetMembers();
    // The old library goes: its imports were resolved from its address.
    importedTypes_.clear();
    importPaths_.clear();
    firstOfName_.clear();
    firstOfNameMade_ = false;
    library_ = std::move(library);
    file_ = resolved;
    // This entry also marks the library as one opened here, which is what lets `Resolve` and
    // `ResolveImported` cache by its address.
    fileOf_[library_.get()] = resolved;
}

// Version 1.10 with locale 0x409 is looked up under "1.a\409\win32", then "win64", then both again
// under the neutral locale "0". A registration whose file is gone is passed over for the next one;
// an empty text means that none was found.
std::u16string TypeLibComponent::RegisteredFile(const TypeLibGuid& libid, int major, int minor,
                                                int32_t lcid) const {
    const std::u16string key = u"TypeLib\\" + libid.Text() + u"\\" + Hex(static_cast<uint16_t>(major)) +
                               u"." + Hex(static_cast<uint16_t>(minor)) + u"\\";
    for (uint32_t locale : {static_cast<uint32_t>(lcid), 0u}) {
        for (const char16_t* platform : {u"win32", u"win64"}) {
            const std::optional<std::u16string> file =
                classesRoot_.GetValue(key + Hex(locale) + u"\\" + platform, u"");
            if (file && ExistingFile(*file)) return *file;
        }
        // For locale 0 the first pass has already asked the neutral keys.
        if (lcid == 0) break;
    }
    return {};
}

// A malformed `libid` and an unregistered one end in the same error, before the current library is
// touched. A registered file that cannot be read throws from `LoadFile` instead.
void TypeLibComponent::LoadRegistered(const std::u16string& libid, int major, int minor, int32_t lcid) {
    TypeLibGuid guid;
    std::u16string file;
    if (TypeLibGuid::Parse(libid, guid)) file = RegisteredFile(guid, major, minor, lcid);
    if (file.empty())
        throw VBError(kLibNotRegistered, "TypeLibComponent.LoadRegistered", "Library not registered.");
    LoadFile(file);
}

// A filter is a set of flag bits, and one bit in common leaves a type or member out. The
// comparisons must come before the assignments, since they decide which caches no longer hold. The
// name index depends on the type filter alone and so survives a change of the other two.
void TypeLibComponent::SetFilters(uint16_t typeFilter, uint16_t functionFilter, uint16_t variableFilter) {
    if (typeFilter != typeFilter_ || functionFilter != functionFilter_ || variableFilter != variableFilter_) {
        ForgetMembers();
    }
    if (typeFilter != typeFilter_) {
        firstOfName_.clear();
        firstOfNameMade_ = false;
    }
    typeFilter_ = typeFilter;
    functionFilter_ = functionFilter;
    variableFilter_ = variableFilter;
}

bool TypeLibComponent::Searched(const TypeInfo& type, int mask) const {
    if (type.TypeFlags & typeFilter_) return false;
    // The default kinds leave out interfaces (classes stand for them) and unions.
    return mask != 4096 || (type.Kind != TypeKind::Interface && type.Kind != TypeKind::Dispatch &&
                            type.Kind != TypeKind::Union);
}

// Items come in library order. A handle is the type's index plus one, so the first type has handle
// 1 and number 0, and handle 0 stands for no type.
std::vector<SearchItem> TypeLibComponent::SearchTypes(int mask) const {
    std::vector<SearchItem> items;
    if (!library_) return items;
    for (size_t i = 0; i < library_->Types.size(); ++i) {
        const TypeInfo& type = library_->Types[i];
        if (!Searched(type, mask)) continue;
        SearchItem item;
        item.Name = type.Name;
        item.Handle = static_cast<int32_t>(i) + 1;
        item.TypeNumber = static_cast<int32_t>(i);
        if (type.Kind == TypeKind::CoClass) {
            item.KindBits = 1;
            if (type.TypeFlags & TypeLibFlags::TypeAppObject) item.KindBits |= 16;
        }
        items.push_back(std::move(item));
    }
    return items;
}

// An exact match wins over one that differs in case, and among equals the first type wins. With
// types "foo" (handle 1) and "Foo" (handle 2), "Foo" gives 2 and "FOO" gives 1. Mask 4096 bypasses
// the index, which also holds the interfaces and unions that this mask leaves out.
std::optional<int32_t> TypeLibComponent::SearchHandle(std::u16string_view name, int mask) const {
    if (!library_) return std::nullopt;
    if (mask != 4096) {
        // Every kind is searched: only the type filter leaves a type out.
        if (!firstOfNameMade_) {
            for (size_t i = 0; i < library_->Types.size(); ++i) {
                const TypeInfo& type = library_->Types[i];
                // `try_emplace` keeps the entry already there, so a repeated name gives its first
                // type, as the scan below does.
                if (Searched(type, mask)) firstOfName_.try_emplace(type.Name, static_cast<int32_t>(i) + 1);
            }
            firstOfNameMade_ = true;
        }
        if (const auto found = firstOfName_.find(name); found != firstOfName_.end()) return found->second;
    }
    std::optional<int32_t> anyCase;
    for (size_t i = 0; i < library_->Types.size(); ++i) {
        const TypeInfo& type = library_->Types[i];
        if (!Searched(type, mask)) continue;
        if (type.Name == name) return static_cast<int32_t>(i) + 1;
        if (!anyCase && TextView::EqualsNoCase(type.Name, name)) anyCase = static_cast<int32_t>(i) + 1;
    }
    return anyCase;
}

// Returns type numbers counted from zero, not handles, and does not apply the type filter.
std::vector<int32_t> TypeLibComponent::InterfaceList() const {
    std::vector<int32_t> list;
    if (!library_) return list;
    for (size_t i = 0; i < library_->Types.size(); ++i) {
        const TypeKind kind = library_->Types[i].Kind;
        if (kind == TypeKind::Interface || kind == TypeKind::Dispatch)
            list.push_back(static_cast<int32_t>(i));
    }
    return list;
}

// A number out of range, or no library loaded, gives an invalid handle instead of an error, so
// callers test `IsValid`. The handle does not keep its library open.
TypeHandle TypeLibComponent::Type(int32_t typeNumber) const {
    if (!library_ || typeNumber < 0 || typeNumber >= static_cast<int32_t>(library_->Types.size())) return {};
    return {library_.get(), typeNumber};
}

TypeHandle TypeLibComponent::TypeOfHandle(int32_t handle) const {
    return Type(handle - 1);
}

// A file that cannot be read is entered as null, so that later references to it fail at once
// instead of trying the file again. The key is the path as asked for; the resolved path goes into
// `fileOf_`, from where this library's own imports are searched.
const TypeLibrary* TypeLibComponent::OpenOther(const std::u16string& path) {
    const auto found = others_.find(path);
    if (found != others_.end()) return found->second.get();
    std::shared_ptr<const TypeLibrary> library;
    std::u16string resolved;
    try {
        library = ReadLibraryFile(path, resolved);
        ++librariesRead_;
    } catch (const VBError&) {
        library.reset();
    }
    const TypeLibrary* result = library.get();
    if (result) fileOf_[result] = resolved;
    others_[path] = std::move(library);
    return result;
}

// The registry comes first, then the folder of the importing library. If "/libs/a.tlb" records an
// import as "C:\sys\b.tlb", the recorded folder is dropped and "b.tlb" is looked for in "/libs".
// An empty text means not found.
std::u16string TypeLibComponent::ImportPath(const TypeLibrary* from, const ImportedLibrary& import) const {
    std::u16string file = RegisteredFile(import.Guid, import.MajorVersion, import.MinorVersion,
                                         static_cast<int32_t>(import.Lcid));
    if (!file.empty()) return file;
    // Else a library of the recorded file name beside the importing one.
    const auto own = fileOf_.find(from);
    if (own == fileOf_.end()) return {};
    const size_t nameStart = import.FileName.find_last_of(u"\\/");
    const std::u16string name =
        nameStart == std::u16string::npos ? import.FileName : import.FileName.substr(nameStart + 1);
    if (name.empty()) return {};
    const size_t folderEnd = own->second.find_last_of(u'/');
    const std::u16string candidate =
        PathResolve::Resolve(own->second.substr(0, folderEnd == std::u16string::npos ? 0 : folderEnd), name);
    return ExistingFile(candidate) ? candidate : std::u16string();
}

// A local reference needs only a range check, while an imported one may open another file. An
// index that fits no table gives an invalid handle. A library not in `fileOf_` is resolved without
// caching: nothing here keeps it alive, and a cached address could later belong to another
// library.
TypeHandle TypeLibComponent::Resolve(const TypeLibrary* library, const TypeRef& ref) {
    if (!library || ref.Index < 0) return {};
    if (ref.RefKind == TypeRef::Kind::Local) {
        if (ref.Index >= static_cast<int32_t>(library->Types.size())) return {};
        return {library, ref.Index};
    }
    if (ref.RefKind != TypeRef::Kind::Imported ||
        ref.Index >= static_cast<int32_t>(library->ImportedTypes.size()))
        return {};
    // A library's members name the same few imported types again and again, and finding the file
    // of an import asks the registry and the file system: each import of a library this component
    // opened is resolved once.
    if (!fileOf_.contains(library)) return ResolveImported(library, library->ImportedTypes[ref.Index]);
    const auto key = std::make_pair(library, ref.Index);
    if (const auto found = importedTypes_.find(key); found != importedTypes_.end()) return found->second;
    const TypeHandle type = ResolveImported(library, library->ImportedTypes[ref.Index]);
    // An invalid result is remembered too, so a missing import does not cost a new search for each
    // member that names it.
    importedTypes_.emplace(key, type);
    return type;
}

// The file is looked up once for each imported library, not for each type, as many types share one
// library. The type is then found by GUID or by its recorded index, and the range check at the end
// covers both ways.
TypeHandle TypeLibComponent::ResolveImported(const TypeLibrary* library, const ImportedType& imported) {
    if (imported.Library < 0 || imported.Library >= static_cast<int32_t>(library->ImportedLibraries.size()))
        return {};
    std::u16string made;
    const std::u16string* path = &made;
    if (fileOf_.contains(library)) {
        // The key's library stays while the open one does, as in importedTypes_.
        const auto key = std::make_pair(library, imported.Library);
        auto found = importPaths_.find(key);
        if (found == importPaths_.end())
            found =
                importPaths_.emplace(key, ImportPath(library, library->ImportedLibraries[imported.Library]))
                    .first;
        path = &found->second;
    } else {
        made = ImportPath(library, library->ImportedLibraries[imported.Library]);
    }
    if (path->empty()) return {};
    // `path` may point into `importPaths_`, which stays as it is during this call.
    const TypeLibrary* other = OpenOther(*path);
    if (!other) return {};
    const int32_t index = imported.ByGuid ? other->FindTypeByGuid(imported.Guid) : imported.Index;
    if (index < 0 || index >= static_cast<int32_t>(other->Types.size())) return {};
    return {other, index};
}

// Lists the members of the base first, then the type's own, so inherited members lead. The last
// part of the `walked_` key tells this walk from `Collect`: with one key for both, the entry made
// here would stop the call to `Collect` below. `asEvents` is in the key so that an interface can
// be listed once for its methods and once for its events.
void TypeLibComponent::CollectInterfaceChain(TypeHandle type, int asEvents, std::vector<Collected>& out,
                                             int depth) {
    if (!type.IsValid() || depth > kMaxChain ||
        !walked_.insert({type.Library, type.Index, asEvents, true}).second)
        return;
    const TypeInfo& info = type.Info();
    // The members of IUnknown and IDispatch are the plumbing of every interface, not its own.
    if (info.Guid == kUnknown || info.Guid == kDispatch) return;
    if (!info.ImplTypes.empty())
        CollectInterfaceChain(Resolve(type.Library, info.ImplTypes[0].Ref), asEvents, out, depth + 1);
    Collect(type, asEvents, out, depth + 1);
}

void TypeLibComponent::Collect(TypeHandle type, int asEvents, std::vector<Collected>& out, int depth) {
    if (!type.IsValid() || depth > kMaxChain ||
        !walked_.insert({type.Library, type.Index, asEvents, false}).second)
        return;
    const TypeInfo& info = type.Info();
    if (info.Kind == TypeKind::CoClass) {
        // The first entry of each sort stands until one flagged as default replaces it, and the
        // first flagged one stays. Of three interfaces where the second and third carry the flag,
        // the second is taken; with no flag at all it is the first.
        int defaultInterface = -1, defaultSource = -1;
        for (size_t i = 0; i < info.ImplTypes.size(); ++i) {
            const int32_t flags = info.ImplTypes[i].Flags;
            if (flags & TypeLibFlags::ImplSource) {
                if (defaultSource < 0 || (flags & TypeLibFlags::ImplDefault)) {
                    if (defaultSource < 0 ||
                        !(info.ImplTypes[defaultSource].Flags & TypeLibFlags::ImplDefault))
                        defaultSource = static_cast<int>(i);
                }
            } else if (defaultInterface < 0 ||
                       ((flags & TypeLibFlags::ImplDefault) &&
                        !(info.ImplTypes[defaultInterface].Flags & TypeLibFlags::ImplDefault))) {
                defaultInterface = static_cast<int>(i);
            }
        }
        // Interface members come before events in the list. The 16 passed for the source interface
        // makes each of its functions an event.
        if (defaultInterface >= 0)
            CollectInterfaceChain(Resolve(type.Library, info.ImplTypes[defaultInterface].Ref), 0, out,
                                  depth + 1);
        if (defaultSource >= 0)
            CollectInterfaceChain(Resolve(type.Library, info.ImplTypes[defaultSource].Ref), 16, out,
                                  depth + 1);
        return;
    }
    const bool isInterface = info.Kind == TypeKind::Interface || info.Kind == TypeKind::Dispatch;
    for (const FuncInfo& func : info.Funcs) {
        if (func.FuncFlags & functionFilter_) continue;
        Collected member;
        member.Name = &func.Name;
        member.MemberId = func.MemberId;
        member.Library = type.Library;
        member.OwnerKind = info.Kind;
        // Events are not folded: even an accessor in a source interface becomes a row of its own.
        if (asEvents) {
            member.InvokeKinds = 16;
            member.Func = &func;
        } else if (func.InvokeKind == 2 || func.InvokeKind == 4 || func.InvokeKind == 8) {
            // Accessors of one property are one member: fold into an earlier accessor.
            // The latest property of that member id with that name and no such accessor yet.
            Collected* property = nullptr;
            // Holds positions in `out`, not pointers, because `out` moves its rows as it grows.
            // The table lasts for the whole walk, so a Let in a derived interface can join the Get
            // of its base. If the derived interface has its own Get with the same id and name,
            // that Get starts a new row, and a following Let joins the newer one.
            std::vector<size_t>& candidates = propertiesById_[func.MemberId];
            for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
                Collected& candidate = out[*it];
                if (TextView::EqualsNoCase(*candidate.Name, func.Name) &&
                    !(candidate.InvokeKinds & func.InvokeKind)) {
                    property = &candidate;
                    break;
                }
            }
            if (!property) {
                candidates.push_back(out.size());
                out.push_back(member);
                property = &out.back();
            }
            property->InvokeKinds |= func.InvokeKind;
            (func.InvokeKind == 2   ? property->Get
             : func.InvokeKind == 4 ? property->Let
                                    : property->Set) = &func;
            continue;
        } else {
            member.InvokeKinds = 1;
            member.Func = &func;
        }
        out.push_back(std::move(member));
    }
    for (const VarInfo& var : info.Vars) {
        if (var.VarFlags & variableFilter_) continue;
        Collected member;
        member.Name = &var.Name;
        member.MemberId = var.MemberId;
        member.Library = type.Library;
        member.OwnerKind = info.Kind;
        member.Var = &var;
        // The kinds of a variable are sums of the accessor bits: 2 is Get alone, 6 adds Let, 10
        // adds Set instead, and 14 has all three.
        if (var.VarKind == 2) {
            member.InvokeKinds = 32;
        } else if (isInterface) {
            // A property of a dispatch interface: read-only ones have only a Get; an object can
            // be Set, a Variant both assigned and Set.
            if (var.VarFlags & TypeLibFlags::VarReadOnly)
                member.InvokeKinds = 2;
            else if (var.Type.VarType == VarTypeCode::Variant)
                member.InvokeKinds = 14;
            else if (var.Type.VarType == VarTypeCode::Dispatch || var.Type.VarType == VarTypeCode::Unknown ||
                     (var.Type.VarType == VarTypeCode::UserDefined && [&] {
                         // Runs only for user-defined types, since resolving the reference may
                         // open another library. A reference that cannot be resolved counts as no
                         // object, which gives 6.
                         const TypeHandle target = Resolve(type.Library, var.Type.Ref);
                         return target.IsValid() && IsObjectType(var.Type, target.Info().Kind, true);
                     }()))
                member.InvokeKinds = 10;
            else
                member.InvokeKinds = 6;
        }
        out.push_back(std::move(member));
    }
}

// The returned list stays valid until a search for another handle, a change of filters or a load.
// An invalid handle gives an empty list, not an error.
const std::vector<MemberItem>& TypeLibComponent::SearchMembers(int32_t handle) {
    if (searched_ && searchedHandle_ == handle) return memberItems_;
    std::vector<Collected>& collected = members_;
    ForgetMembers();
    // Both are working state of one walk. Positions left from an earlier walk would point at the
    // wrong rows of the emptied list, and types left in `walked_` would be skipped.
    propertiesById_.clear();
    walked_.clear();
    TypeHandle type = TypeOfHandle(handle);
    // An alias shows the members of the type it stands for.
    for (int depth = 0; type.IsValid() && type.Info().Kind == TypeKind::Alias && depth < kMaxChain; ++depth)
        type = type.Info().AliasValid && type.Info().AliasOf.VarType == VarTypeCode::UserDefined
                   ? Resolve(type.Library, type.Info().AliasOf.Ref)
                   : TypeHandle{};
    if (type.IsValid()) {
        if (type.Info().Kind == TypeKind::Interface || type.Info().Kind == TypeKind::Dispatch)
            CollectInterfaceChain(type, 0, collected, 0);
        else
            Collect(type, 0, collected, 0);
    }
    // Only the members of the type being walked are kept.
    memberItems_.reserve(collected.size());
    for (size_t i = 0; i < collected.size(); ++i) {
        const Collected& member = collected[i];
        memberItems_.push_back({member.Name, member.InvokeKinds, member.MemberId});
        memberIndex_.emplace_back(MemberKey(member.InvokeKinds, member.MemberId), i);
    }
    // Pairs with equal keys are ordered by their position, so the first of them is also the
    // earliest in the list.
    std::sort(memberIndex_.begin(), memberIndex_.end());
    // Set only once everything is built: if the walk throws, the next call starts over instead of
    // returning half a list.
    searched_ = true;
    searchedHandle_ = handle;
    return memberItems_;
}

// Must run whenever the library or a filter changes, as the rows point into the library and were
// chosen by the filters.
void TypeLibComponent::ForgetMembers() {
    searched_ = false;
    members_.clear();
    memberItems_.clear();
    memberIndex_.clear();
}

// `invokeKinds` must be the full sum that the list shows. A property with Get and Let is found
// under 6; asking for 2 throws error 5. The call may rebuild the list for another handle, which
// ends the use of a list returned earlier.
void TypeLibComponent::Member(int32_t handle, int invokeKinds, int32_t memberId, MemberObject& into) {
    SearchMembers(handle);
    // The first member of those kinds and id, as a search through the list finds it.
    const uint64_t key = MemberKey(invokeKinds, memberId);
    // Position 0 is the smallest possible, so the search lands on the earliest row with this key.
    const auto found =
        std::lower_bound(memberIndex_.begin(), memberIndex_.end(), std::make_pair(key, size_t{0}));
    if (found != memberIndex_.end() && found->first == key) return MakeMember(members_[found->second], into);
    throw VBError(5, "TypeLibComponent.Member", "Invalid procedure call or argument");
}

// `object` may be reused from an earlier member, so whatever a branch might not set is reset
// first. The description, value and defaults are pointers into the library and last no longer than
// it does.
void TypeLibComponent::MakeMember(const Collected& member, MemberObject& object) const {
    // Gives `Description` something to point at when the member has none, so that it is not null.
    static const std::u16string kNoDescription;
    object.Name = *member.Name;
    object.MemberId = member.MemberId;
    object.Description = &kNoDescription;
    object.DescKind = 1;
    object.Value = nullptr;
    object.Result.Library = member.Library;
    object.Params.clear();
    object.OptionalCount = 0;
    object.HasGet = object.HasLet = object.HasSet = false;
    // The accessor flags stay false here, even for a dispatch property whose row lists a Get.
    if (member.Var) {
        const VarInfo& var = *member.Var;
        object.DescKind = 2;
        object.Description = &var.Description;
        object.Value = &var.Value;
        object.ResultValid = var.TypeValid;
        object.Result.Desc = var.Type;
        object.AttributeFlags = var.VarFlags;
        return;
    }
    // With several accessors, the Get decides the result, parameters and flags, then the Let, then
    // the Set.
    const FuncInfo* primary = member.Get   ? member.Get
                              : member.Let ? member.Let
                              : member.Set ? member.Set
                                           : member.Func;
    // The description is chosen apart from `primary`: a text that only the Let carries is used
    // even when there is a Get.
    for (const FuncInfo* accessor : {member.Get, member.Let, member.Set, member.Func}) {
        if (accessor && !accessor->Description.empty()) {
            object.Description = &accessor->Description;
            break;
        }
    }
    object.HasGet = member.Get != nullptr;
    object.HasLet = member.Let != nullptr;
    object.HasSet = member.Set != nullptr;
    object.AttributeFlags = primary->FuncFlags;

    // The parameters VB sees: without [lcid] ones, and without the last one when it is the
    // result ([retval]) or the value of a Let or Set accessor alone.
    const TypeLibParam* last = nullptr;
    size_t seen = 0;
    for (const TypeLibParam& param : primary->Params)
        if (!(param.Flags & TypeLibFlags::ParamLcid)) {
            last = &param;
            ++seen;
        }
    object.ResultValid = primary->ResultValid;
    object.Result.Desc = primary->Result;
    bool dropLast = false;
    if (last && (last->Flags & TypeLibFlags::ParamRetval)) {
        // The [retval] parameter is what VB sees as the result.
        object.ResultValid = last->TypeValid;
        object.Result.Desc = last->Type;
        // A [retval] parameter is a pointer to the place for the result, so one level comes off: a
        // pointer to a Long is seen as a Long.
        if (object.Result.Desc.PointerLevel > 0) --object.Result.Desc.PointerLevel;
        dropLast = true;
    } else if (primary != member.Get && primary != member.Func && last) {
        // A Let or Set accessor alone: its last parameter is the property's value.
        object.ResultValid = last->TypeValid;
        object.Result.Desc = last->Type;
        dropLast = true;
    }
    // `dropLast` implies a last parameter, so `seen` is at least 1 here. For a value, an [lcid]
    // and a [retval] parameter, `seen` is 2 and `kept` is 1.
    const size_t kept = dropLast ? seen - 1 : seen;
    // Compilers differ in whether the optional count of a function includes the parameters with
    // a default value; it is counted here as the parameters that are optional without one.
    object.OptionalCount = primary->OptionalCount == -1 ? -1 : 0;
    object.Params.reserve(kept);
    for (const TypeLibParam& param : primary->Params) {
        // The dropped parameter is the last one without [lcid], so stopping at `kept` leaves out
        // exactly that one.
        if (object.Params.size() == kept) break;
        if (param.Flags & TypeLibFlags::ParamLcid) continue;
        MemberParam& view = object.Params.emplace_back();
        view.Name = param.Name;
        view.TypeValid = param.TypeValid;
        view.Type = {member.Library, param.Type};
        view.Flags = param.Flags;
        view.Optional = (param.Flags & TypeLibFlags::ParamOptional) != 0;
        view.HasDefault = (param.Flags & TypeLibFlags::ParamHasDefault) != 0;
        // Set even when there is no default value, so `HasDefault` must be looked at first.
        view.Default = &param.Default;
        // A stored -1 is passed on as it is and stops the counting. Otherwise three optional
        // parameters, one of them with a default value, count as 2.
        if (object.OptionalCount != -1 && view.Optional && !view.HasDefault) ++object.OptionalCount;
    }
}

}  // namespace codrovan
