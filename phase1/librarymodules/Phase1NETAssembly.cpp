/*
 * Reads a .NET assembly through the assembly reader and enters its contents into the analysis
 * tables. ReadAssembly adds a module for the assembly itself, then walks the types, the enums and
 * the namespaces still left over, in that order. The walk shares container_, the number of the
 * module that new entries go under: Push and Pop move it along a stack as types nest, while
 * EnterNamespace and LeaveNamespace switch it between chains of namespace modules. Members take
 * their repeated modifier letters, keywords and parameter lists from texts_. The reader yields to
 * the message loop as it goes, and asks for a stop between top-level types and between enums.
 */
#include "phase1/librarymodules/Phase1NETAssembly.h"

#include <algorithm>
#include <iterator>

#include "phase1/ANALYSIS2.h"
#include "platform/CaseFold.h"
#include "platform/InternalFault.h"
#include "platform/VBError.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/LocalIdentMod.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/Types.h"
#include "tables/modPhysModule.h"

namespace codrovan {

namespace {

// The namespace and the name of a dotted full name: the parts before and after its last ".".
std::pair<std::u16string_view, std::u16string_view> SplitFullName(std::u16string_view fullName) {
    const size_t dot = fullName.rfind(u'.');
    // "System.IO.File" gives "System.IO" and "File"; "File" alone gives an empty namespace and
    // "File". Both parts are views of the argument, so its text has to outlive them.
    if (dot == std::u16string_view::npos) return {{}, fullName};
    return {fullName.substr(0, dot), fullName.substr(dot + 1)};
}

// How a kind of member is entered: returnsValue decides whether ReadMember writes an "As type"
// into the header and the declaration, property goes into the procedure's record.
struct MemberKindInfo {
    bool returnsValue;
    PropertyKind property;
};

MemberKindInfo KindInfo(AsmoryMemberKind kind) {
    switch (kind) {
        case AsmoryMemberKind::Function:
        case AsmoryMemberKind::Operator:
            return {true, PropertyKind::None};
        case AsmoryMemberKind::Property:
            return {true, PropertyKind::NetProperty};
        case AsmoryMemberKind::PropertyGet:
            return {true, PropertyKind::Get};
        case AsmoryMemberKind::PropertySet:
            return {false, PropertyKind::Set};
        // Constructors and events come here too: they get no result type and no property kind.
        default:
            return {false, PropertyKind::None};
    }
}

}  // namespace

Phase1NETAssembly::Phase1NETAssembly(Phase1NETAssemblyServices services) : services_(std::move(services)) {
    // Both are called later without a test, and an empty std::function would throw in the middle
    // of a read, with the tables half filled.
    if (!services_.StopRequested || !services_.YieldToMessageLoop)
        throw InternalFault("Phase1NETAssembly.Create", "no stop flag or yield installed");
    if (!services_.LoadFromFile)
        services_.LoadFromFile = [](std::u16string_view path) { return AsmoryReader().LoadFromFile(path); };
    if (services_.SharedTexts) texts_ = services_.SharedTexts;
}

void Phase1NETAssembly::Push(int32_t vbModuleNr) {
    ++top_;
    // Slots above top_ are kept after a Pop and used again, so the vector's size is the greatest
    // depth reached, not the current one. As top_ grows by one at a time, it is at most one past
    // the last slot.
    if (top_ >= stack_.size())
        stack_.push_back(vbModuleNr);
    else
        stack_[top_] = vbModuleNr;
    container_ = vbModuleNr;
}

void Phase1NETAssembly::Pop() {
    // The bottom slot holds the assembly's module and is never popped. A Pop at the bottom just
    // puts container_ back to the assembly.
    if (top_ > 0) --top_;
    container_ = stack_[top_];
}

void Phase1NETAssembly::LeaveNamespace() {
    if (namespace_.empty()) return;
    Pop();
    namespace_.clear();
}

void Phase1NETAssembly::EnterNamespace(std::u16string_view ns, bool lookForExisting) {
    // Types of one namespace that follow each other share its chain this way. An empty ns also
    // ends here when no namespace is open.
    if (ns == namespace_) return;
    if (ns.empty()) {
        // Enums always leave; a type only at the level of namespaces (a nested type stays in
        // the type that holds it).
        const ModuleKind kind = VBModules()[container_].Kind;
        if (lookForExisting || kind == ModuleKind::Namespace || kind == ModuleKind::NetAssembly)
            LeaveNamespace();
        return;
    }
    LeaveNamespace();
    const std::u16string key = CaseFold::LowerText(ns);
    if (lookForExisting) {
        const auto existing = chains_.find(key);
        if (existing != chains_.end()) {
            // Nothing is pushed here. This works because the callers that look for an existing
            // chain are at the bottom of the stack: the Pop in LeaveNamespace then leaves top_ at
            // 0 and returns container_ to the assembly.
            container_ = existing->second;
            namespace_ = ns;
            return;
        }
    }
    // For "System.IO" under an assembly module 1, with 2 and 3 as the next numbers, "System"
    // becomes module 2 with parent 1 and "IO" module 3 with parent 2. Both then get 2 as the first
    // and 3 as the last of their chain.
    int32_t first = 0, last = 0, parent = container_;
    for (std::u16string_view rest = ns; !rest.empty();) {
        const size_t dot = rest.find(u'.');
        const std::u16string_view part = rest.substr(0, dot);
        rest = dot == std::u16string_view::npos ? std::u16string_view() : rest.substr(dot + 1);
        if (part.empty()) continue;
        last = modPhysModule::AddVBModule(part, fileNr_, parent, ModuleKind::Namespace, ScopeLevel::Public,
                                          ScopeLevel::Public, u"", u"");
        if (first == 0) first = last;
        parent = last;
    }
    // A name made of dots alone has no parts: no module was added, so nothing is pushed and
    // namespace_ stays empty, which keeps LeaveNamespace from popping too much.
    if (first == 0) return;
    // This relies on the modules of a chain having consecutive numbers, so no other module may be
    // added while the parts are.
    for (int32_t nr = first; nr <= last; ++nr) {
        VBModules()[nr].NameChainFirst = first;
        VBModules()[nr].NameChainLast = last;
    }
    // Only the full name is a key: after "System.IO" there is no entry for "System". When types
    // open the same namespace again later, emplace keeps the chain that was entered first.
    chains_.emplace(key, last);
    Push(last);
    namespace_ = ns;
}

bool Phase1NETAssembly::ReadAssembly(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return false;
    fileNr_ = fileNr;
    // The chains hold module numbers that belong to the assembly read before.
    chains_.clear();
    std::unique_ptr<AsmoryAssembly> assembly;
    try {
        // A VBError, like an empty result, means that the file gives no assembly, and nothing has
        // been entered yet. Exceptions of other types go on to the caller.
        assembly = services_.LoadFromFile(Files()[fileNr].Path);
    } catch (const VBError&) {
        assembly.reset();
    }
    if (!assembly) return false;

    FileModule::SetModuleName(fileNr, assembly->Name());
    FileRecord& file = Files()[fileNr];
    file.RuntimeVersion = assembly->RuntimeVersion();
    file.Culture = assembly->Culture();
    file.AssemblyVersion = assembly->Version();
    file.PublicKeyToken = assembly->PublicKeyToken();

    assemblyModule_ = modPhysModule::AddVBModule(assembly->Name(), fileNr, 0, ModuleKind::NetAssembly,
                                                 ScopeLevel::Public, ScopeLevel::Public, u"", u"");
    // The stack starts over with the assembly's module at the bottom, whatever depth an earlier
    // read ended at. This has to come before the first type, since EnterNamespace takes its parent
    // from container_.
    stack_.assign(1, assemblyModule_);
    top_ = 0;
    container_ = assemblyModule_;
    namespace_.clear();

    bool result = false;
    if (assembly->Open(0, 0)) {
        for (const AsmoryType& type : assembly->GetTypes()) {
            // Asked between top-level types only: a type once begun is read to its end, with its
            // nested types, so that Push and Pop stay in pairs.
            if (services_.StopRequested()) break;
            ReadType(type);
        }
        ReadEnums(assembly->GetEnums(), true);
        // Read for what a project needs: the namespaces of the types left out are still there.
        LeaveNamespace();
        for (const std::u16string& ns : assembly->GetNamespaces()) {
            // The keys are lower-cased, so a namespace that differs only in case from one already
            // entered is passed over.
            if (chains_.contains(CaseFold::LowerText(ns))) continue;
            EnterNamespace(ns, true);
            LeaveNamespace();
        }
        result = true;
    }
    assembly->Close();
    LeaveNamespace();
    return result;
}

void Phase1NETAssembly::ReadType(const AsmoryType& type) {
    ModuleKind kind;
    switch (type.Kind) {
        case AsmoryTypeKind::Module:
            kind = ModuleKind::Module;
            break;
        case AsmoryTypeKind::Structure:
            kind = ModuleKind::Structure;
            break;
        case AsmoryTypeKind::Interface:
            kind = ModuleKind::Interface;
            break;
        default:
            kind = ModuleKind::Class;
    }
    const auto [ns, name] = SplitFullName(type.FullName);
    // Must precede AddVBModule, which takes container_ as the parent. With false a new chain is
    // always pushed, so the Pop below finds the namespace again under the type; a chain entered
    // without a push would be lost there.
    EnterNamespace(ns, false);
    const int32_t module = modPhysModule::AddVBModule(name, fileNr_, container_, kind, type.Scope, type.Scope,
                                                      type.GUID, type.Documentation);
    VBModuleRecord& record = VBModules()[module];
    record.InheritsText = type.BaseType;
    record.ImplementsText = type.Implements;
    if (!type.GenericParameters.empty()) record.TypeParams = u"(Of " + type.GenericParameters + u")";
    // From here to the Pop, enums, fields, members and nested types go under this type. The nested
    // ones come back to this method and push one level more.
    Push(module);
    ReadEnums(type.GetEnums(), false);
    for (const AsmoryField& field : type.GetFields()) ReadField(field);
    for (const AsmoryMember& member : type.GetMembers()) ReadMember(member);
    for (const AsmoryType& nested : type.GetNestedTypes()) ReadType(nested);
    Pop();
    services_.YieldToMessageLoop();
}

void Phase1NETAssembly::ReadEnums(const std::vector<AsmoryEnum>& enums, bool withNamespaces) {
    for (size_t i = 0; i < enums.size(); ++i) {
        if (i > 0) {
            services_.YieldToMessageLoop();
            // Asked after the yield, so that a stop set while the message loop ran takes effect
            // before the next enum.
            if (services_.StopRequested()) break;
        }
        ReadEnum(enums[i], withNamespaces);
    }
}

void Phase1NETAssembly::ReadEnum(const AsmoryEnum& e, bool withNamespaces) {
    std::u16string_view name = e.FullName;
    // Enums of the assembly carry their namespace in the full name and have to find its module
    // first. Those of a type keep the name as given and go under the type in container_.
    if (withNamespaces) {
        const auto [ns, last] = SplitFullName(e.FullName);
        EnterNamespace(ns, true);
        name = last;
    }
    StructRecord record;
    record.Name = name;
    record.Kind = StructKind::Enum;
    record.FileNr = fileNr_;
    record.VBModuleNr = container_;
    record.Scope = record.DeclaredScope = e.Scope;
    record.Guid = e.GUID;
    record.UnderlyingType = e.UnderlyingType;
    record.LivenessState = kLibraryState;
    StructMod::AddStruct(std::move(record));
    // AddEntry is given no number of the enum, so the entries are added straight after their own
    // AddStruct, before any other.
    for (const AsmoryEnumMember& member : e.GetMembers()) {
        StructEntry entry;
        entry.Name = member.Name;
        entry.Text = member.Value;
        entry.LivenessState = kLibraryState;
        StructMod::AddEntry(std::move(entry));
    }
    services_.YieldToMessageLoop();
}

void Phase1NETAssembly::ReadField(const AsmoryField& field) {
    // Module number 0 stands for no module, so there is nothing to hold the field.
    if (container_ == 0) return;
    // The scope's codes are asked for whatever the scope is, while ReadMember leaves them out for
    // Public.
    std::u16string letters = Types::GetScopeCodes(field.Scope);
    if (field.IsConstant) letters += ModifierLetters::Const;
    if (field.Attributes & AsmoryFieldAttributes::ReadOnly) letters += ModifierLetters::ReadOnly;
    const int32_t ident = IdentMod::AddIdent(container_, letters, field.Name, u"", u"", field.TypeName,
                                             field.IsConstant, 0, true, field.Value);
    Idents()[ident].LivenessState = kLibraryState;
    services_.YieldToMessageLoop();
}

void Phase1NETAssembly::ReadMember(const AsmoryMember& member) {
    if (container_ == 0) return;
    const MemberKindInfo info = KindInfo(member.Kind);
    // The names compared are views of a known length: every member is compared with both.
    using namespace std::string_view_literals;
    std::u16string_view name = member.Name;
    uint32_t conversion = 0;
    // Both conversion operators are entered under the name CType. The direction lives on in
    // conversion, which becomes the letter ">" for widening and "<" for narrowing.
    if (name == u"Widening CType"sv) {
        conversion = 1;
        name = u"CType";
    } else if (name == u"Narrowing CType"sv) {
        conversion = 2;
        name = u"CType";
    }
    static constexpr std::pair<int32_t, char16_t> kFlagLetters[] = {
        {AsmoryMemberFlags::Shared, ModifierLetters::Shared},
        {AsmoryMemberFlags::Shadows, ModifierLetters::Shadows},
        {AsmoryMemberFlags::Default, ModifierLetters::Default},
        {AsmoryMemberFlags::Overrides, ModifierLetters::Overrides},
        {AsmoryMemberFlags::Overridable, ModifierLetters::Overridable},
        {AsmoryMemberFlags::Overloads, ModifierLetters::Overloads},
        {AsmoryMemberFlags::NotOverridable, ModifierLetters::NotOverridable},
        {AsmoryMemberFlags::MustOverride, ModifierLetters::MustOverride},
        {AsmoryMemberFlags::ReadOnly, ModifierLetters::ReadOnly},
        {AsmoryMemberFlags::WriteOnly, ModifierLetters::WriteOnly},
    };
    // Flags without a letter, such as Extension, are masked out of the key, so they do not split
    // one declaration kind into several.
    static constexpr int32_t kLetterFlags = [] {
        int32_t all = 0;
        for (const auto& flag : kFlagLetters) all |= flag.first;
        return all;
    }();
    // The letters and the keywords are those of the scope, the flags that have letters, the
    // conversion and the kind: made once for each such declaration kind, not for every member.
    // Each part keeps bits of its own in the key, so that no two kinds share one.
    static_assert(static_cast<uint32_t>(AsmoryMemberKind::Operator) < (1u << 8));
    static_assert(static_cast<uint32_t>(kLetterFlags) < (1u << 14));
    // The kind takes bits 0 to 7, the scope starts at bit 8, the conversion takes bits 16 and 17
    // and the flags 18 to 31. A narrowing conversion, for example, adds 2 << 16, or 0x20000. A new
    // flag letter must still fit the 14 bits that are left for flags.
    const uint32_t kindKey = static_cast<uint32_t>(member.Kind) | static_cast<uint32_t>(member.Scope) << 8 |
                             conversion << 16 | static_cast<uint32_t>(member.Flags & kLetterFlags) << 18;
    // References to elements of an unordered_map stay valid when it grows, so declarationKind and
    // the view of its letters can be used to the end of the method.
    const auto [known, isNewKind] = texts_->declarationKinds.try_emplace(kindKey);
    Phase1NETAssemblyTexts::DeclarationKind& declarationKind = known->second;
    if (isNewKind) {
        std::u16string& letters = declarationKind.letters;
        if (member.Scope != ScopeLevel::Public) letters = Types::GetScopeCodes(member.Scope);
        for (const auto& [bit, letter] : kFlagLetters)
            if (member.Flags & bit) letters += letter;
        if (conversion == 1)
            letters += u'>';
        else if (conversion == 2)
            letters += u'<';
    }
    const std::u16string_view letters = declarationKind.letters;
    const bool isEvent = member.Kind == AsmoryMemberKind::Event;
    // Only the result's type: the parameters are added from the list read once below, so the
    // header has no list for AddProcedure to parse (and find empty) first. Every member read
    // comes here: the header, the kind and the declaration are made in buffers kept between
    // members.
    header_.clear();
    if (info.returnsValue) {
        header_ += u"As ";
        header_ += member.ReturnType;
    }
    // The scope passed is Public for every member; a different one reaches the procedure through
    // its letters.
    const int32_t procNr = ANALYSIS2::AddProcedure(header_, name, ScopeLevel::Public, info.returnsValue,
                                                   container_, letters, 0, isEvent, false, false);
    if (procNr > 0) {
        ProcRecord& proc = Procs()[procNr];
        proc.Dead = isEvent ? kLibraryEventState : kLibraryState;
        proc.PropertyKind = info.property;
        proc.SetDescription(member.Documentation);
        proc.IsOperator = member.Kind == AsmoryMemberKind::Operator;
        proc.SetImplementsList(member.Implements);
        proc.IsImplementation = !member.Implements.empty();
        if (!member.GenericParameters.empty()) proc.SetTypeParams(u"(Of " + member.GenericParameters + u")");
        if (member.Kind == AsmoryMemberKind::Constructor)
            proc.Role = (member.Flags & AsmoryMemberFlags::Shared) ? ProcRole::SharedConstructor
                                                                   : ProcRole::Constructor;
        // Kept apart from isNewKind, because the first member of a kind may get no procedure and
        // then leaves letters without keywords. The call is given just the number, so the property
        // kind, operator flag and role are set in the record before it.
        if (!declarationKind.keywordsMade) {
            declarationKind.keywords = ProcModule::GetDeclarationKeywords(procNr);
            declarationKind.keywordsMade = true;
        }
        // "keywords name(parameters) As type", its parts copied into their places in one resize:
        // appending each part is a call of its own, eight for every member.
        std::u16string& declaration = declaration_;
        const std::u16string_view keywordText = declarationKind.keywords;
        // The 3 is for the space and the two parentheses, the 4 for " As ". "Public Function",
        // "Add", "a As Integer" and "Integer" need 15 + 3 + 12 + 3 + 7 + 4 = 44 characters. The
        // sum must match the copies below exactly: they check no bounds, and the buffer may still
        // hold the text of the member before.
        declaration.resize(keywordText.size() + name.size() + member.Parameters.size() + 3 +
                           (info.returnsValue ? member.ReturnType.size() + 4 : 0));
        char16_t* out = std::copy(keywordText.begin(), keywordText.end(), declaration.data());
        *out++ = u' ';
        out = std::copy(name.begin(), name.end(), out);
        // Position of the "(", 19 in that example. The list handed on below starts there and is
        // two longer than the parameters, so it includes both parentheses.
        const size_t listStart = static_cast<size_t>(out - declaration.data());
        *out++ = u'(';
        out = std::copy(member.Parameters.begin(), member.Parameters.end(), out);
        *out++ = u')';
        if (info.returnsValue) {
            static constexpr std::u16string_view kAs = u" As ";
            out = std::copy(kAs.begin(), kAs.end(), out);
            std::copy(member.ReturnType.begin(), member.ReturnType.end(), out);
        }
        if (!member.Parameters.empty()) {
            texts_->parameterLists.AddTo(
                std::u16string_view(declaration).substr(listStart, member.Parameters.size() + 2),
                FileModule::GetVBVersion(fileNr_), procNr);
        }
        // Looked up again after the parameters were added, once for what is left to set.
        ProcRecord& done = Procs()[procNr];
        // Both numbers are inclusive: parameters 41 to 43 give 3. A first number of 0 means that
        // the list added none, and the count is left alone.
        if (!member.Parameters.empty() && done.FirstParamNr > 0)
            done.ParamCount = done.LastParamNr - done.FirstParamNr + 1;
        done.SetDeclareText(declaration);
        done.IsExtensionMethod = (member.Flags & AsmoryMemberFlags::Extension) != 0;
    }
    services_.YieldToMessageLoop();
}

}  // namespace codrovan
