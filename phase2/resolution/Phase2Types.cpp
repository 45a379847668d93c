// Type resolution between the phases: the type names that phase 1 kept as written (an intrinsic
// type, a class, a library-qualified class, a generic type with its arguments) become type
// references, so that phase 2, the views and the reports can follow a variable to its class,
// record or enum. The same walk resolves a whole expression for the type rules.
//
// Each name is resolved afresh at its declaring location with the word lookup of phase 2 (no
// references recorded). A failing name is kept and reported once per pass: a pass over every
// identifier of a large project must not stop at a message per name.
#include <algorithm>
#include <functional>
#include <new>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "phase1/ErrorMessage.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase2/resolution/NameLookUp.h"
#include "phase2/resolution/Phase2.h"
#include "phase2/semantics/TypeInference.h"
#include "platform/CaseFold.h"
#include "platform/InternalError.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/AnalysisContext.h"
#include "tables/DefType.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "tables/Types.h"
#include "tables/modLogModule.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

// The locals whose initializer calls a member and whose type Option Infer could not give while
// the type references were set: an extension method's call resolves only once the extension
// methods' targets are marked, after that pass (SetInferredTypeRefs).
struct LocalsInferredLater {
    std::vector<int32_t> numbers;
};

std::vector<int32_t>& InferredLater() {
    return AnalysisContext::Current().Part<LocalsInferredLater>().numbers;
}

// The type arguments of the generic types inferred for identifiers declared without a type, by
// table (the top bit for a local) and number: the type reference names the class alone.
struct InferredArguments {
    std::unordered_map<uint64_t, std::u16string> texts;
};

uint64_t InferredKey(bool isLocal, int32_t identNr) {
    return (isLocal ? 1ull << 32 : 0) | static_cast<uint32_t>(identNr);
}

// Keeps the arguments of the type inferred for the identifier where it resolved to a class
// written with them: a generic class, or a library's class nested in one, which has its
// container's type parameters and none of its own.
void KeepInferredArguments(bool isLocal, int32_t identNr, std::u16string_view inferred, int32_t kind,
                           int32_t nr) {
    if (kind != 1 || !LogModules().IsValid(nr)) return;
    std::u16string_view arguments = TypeInference::WrittenTypeArguments(TextView::Trim(inferred));
    if (arguments.empty()) arguments = TypeInference::ContainerTypeArguments(inferred, nr);
    if (arguments.empty()) return;
    AnalysisContext::Current().Part<InferredArguments>().texts[InferredKey(isLocal, identNr)] = arguments;
}

}  // namespace

using TextView::Lower;
using TextView::Trim;
using namespace std::string_view_literals;

namespace {

constexpr int32_t kKeywordLookup = 1, kKeywordResult = 256;
constexpr int32_t kNew = 271, kSub = 313, kFunction = 314;
constexpr int32_t kVB2005 = 10;

// Generic object types: the type numbers of kind 0 that phase 2 also pushes as scope types.
// Asked for every declared type: the names of the name's length alone are compared, as views of
// a known length (a plain literal has its length counted at each comparison).
int32_t GenericObjectType(std::u16string_view lowerName) {
    switch (lowerName.size()) {
        case 4:
            return lowerName == u"form"sv ? 21 : 0;
        case 6:
            return lowerName == u"object"sv ? 20 : 0;
        case 7:
            if (lowerName == u"variant"sv) return 20;
            if (lowerName == u"mdiform"sv) return 22;
            return lowerName == u"control"sv ? 23 : 0;
        default:
            return 0;
    }
}

// In VB.NET, Form, MDIForm and Control are no words of the language: a type of that name (the
// framework's System.Windows.Forms.Form, a class of the project) is the one meant, and only a
// name that finds no type is the generic object. The generic number, or 0 for a name that is
// generic in every version or in none.
int32_t NetGenericObjectType(std::u16string_view lowerName, int32_t version) {
    if (version < 8) return 0;
    const int32_t generic = GenericObjectType(lowerName);
    return generic == 21 || generic == 22 || generic == 23 ? generic : 0;
}

// The generic number of such a name that resolved to no logical module, the kind as it stood.
void FallBackToGenericObject(int32_t generic, int32_t kindBefore, int32_t& kind, int32_t& nr) {
    if (generic == 0 || (kind == 1 && nr > 0)) return;
    kind = kindBefore;
    nr = generic;
}

// The error being handled as the resolution errors list it; a fault of the program is recorded as an
// internal error of where and listed as error 51 "Internal error".
std::u16string CurrentErrorText(std::string_view where) {
    try {
        throw;
    } catch (const VBError& vb) {
        return U16("Error #" + std::to_string(vb.Number()) + ": ") + FromUtf8(vb.Description()) + u" - " +
               FromUtf8(vb.Source());
    } catch (...) {
        const InternalError::Caught caught = InternalError::TranslateAndLog(where);
        return U16("Error #" + std::to_string(caught.Number) + ": ") + FromUtf8(caught.Description);
    }
}

// A library type writes the framework's types by their full names ("system.io.stream"), which mean
// the same in every top-level library type of one namespace: the first word is the framework's
// root namespace there, as no library type's own members or type parameters are named so. A
// generic type shares too: its type parameters are no names the look-up knows (they stay a text
// of the module), and a name's generic arguments are passed over, not looked up. The key of such
// a name at a library module's place (2, or -2 for its members' parameters): the namespace, the
// version, whether a data type is required and the name; false for any other. Inline in the walk
// of the declared names, which asks it for every name; the driver's steps ask Phase2::RootedNameKey.
[[gnu::always_inline]] inline bool RootedInNamespace(int32_t placeType, int32_t placeNr,
                                                     std::u16string_view name, int32_t version,
                                                     bool requireDataType, std::u16string& key) {
    // Asked for every name not answered without a place: the name is tried before the tables,
    // with views of a known length (a plain literal has its length counted at each call).
    if (placeType != 2 && placeType != -2) return false;
    if (!name.starts_with(u"system."sv) && !name.starts_with(u"microsoft."sv)) return false;
    if (!VBModules().IsValid(placeNr)) return false;
    const VBModuleRecord& module = VBModules()[placeNr];
    if (!module.IsLibrary || !VBModules().IsValid(module.Parent)) return false;
    const ModuleKind parent = VBModules()[module.Parent].Kind;
    if (parent != ModuleKind::Namespace && parent != ModuleKind::NetAssembly) return false;
    key.resize(4 + name.size());
    key[0] = static_cast<char16_t>(static_cast<uint32_t>(module.Parent) & 0xFFFF);
    key[1] = static_cast<char16_t>(static_cast<uint32_t>(module.Parent) >> 16);
    key[2] = static_cast<char16_t>(version);
    key[3] = requireDataType ? u'1' : u'0';
    std::copy(name.begin(), name.end(), key.begin() + 4);
    return true;
}

}  // namespace

bool Phase2::RootedNameKey(int32_t placeType, int32_t placeNr, std::u16string_view name, int32_t version,
                           bool requireDataType, std::u16string& key) {
    return RootedInNamespace(placeType, placeNr, name, version, requireDataType, key);
}

void Phase2::ResetResolutionState(int32_t locationType, int32_t locationNr) {
    if (fixedPlaces_) {
        MoveToConstantLocation(locationType, locationNr);
        return;
    }
    ResetLocation();
    SetLocation(locationType, locationNr);
}

int32_t Phase2::ResolveTypename(std::u16string_view typeName, int32_t curLocationType, int32_t curLocationNr,
                                int32_t& typeRefType, bool requireDataType) {
    int32_t result = 0;
    try {
        ResetResolutionState(curLocationType, curLocationNr);
        // Lowered into the room the walk keeps: most type names are resolved on one walk.
        TextView::LowerInto(Trim(typeName), resolutionText_);
        LineText = resolutionText_;
        ParseContext_Reset(true);
        Flags.TypeNameExpected = true;
        bool resolved = false;
        // Every declared type comes here: the word views the lowered text (or joined), which no
        // look-up of a type name writes, so it is not copied.
        std::u16string joined;
        for (bool first = true;; first = false) {
            int32_t start = 0;
            const std::u16string_view word =
                VBParse::GetNextWord(LineText, VBVersion, VBParse::kNoSeparators, start, false, joined);
            if (word.empty() || word == u"with"sv) break;
            Flags.TypeNameExpected = true;
            // "Global." names from the root of the namespaces, as in a statement: the designer
            // writes its controls' types so (Global.System.Windows.Forms.Button).
            if (first && word == u"global"sv && VBVersion >= kVB2005 && LineText.starts_with(u'.')) {
                AddParseScope(ProjNr, 0);
                continue;
            }
            if (!LookUpWordNoRef(word)) {
                resolved = false;
                break;
            }
            resolved = true;
            // Generic arguments, array bounds and the arguments of As New belong to the type, not
            // to a member chain: "Box(Of String)()" is a Box.
            while (TextView::LTrim(LineText).starts_with(u'('))
                LineText = VBParseShared::SkipLeadingParentheses(TextView::LTrim(LineText));
        }
        if (resolved) {
            switch (awsType) {
                case WordMeaning::kLogModule:
                case WordMeaning::kCastType:
                    typeRefType = 1;
                    result = awsLogModule;
                    break;
                case WordMeaning::kStruct:
                    typeRefType = 2;
                    result = awsStruct;
                    break;
                case WordMeaning::kNamespace:
                    if (!requireDataType) {
                        typeRefType = 4;
                        result = awsLogModule;
                    }
                    break;
                default:
                    break;
            }
        }
    } catch (const std::bad_alloc&) {
        throw;  // out of memory ends the analysis, not the resolution of one name
    } catch (const std::exception&) {
        resolutionErrors_.push_back(CurrentErrorText("Phase2.ResolveTypeName") + u" in RTN: " +
                                    std::u16string(typeName));
    }
    LineText = {};
    return result;
}

void Phase2::SetTypeRef(int32_t declareLocationType, int32_t declareLocationNr, std::u16string_view typeName,
                        int32_t& typeRefType, int32_t& typeRefNr, int32_t vbVersion, bool requireDataType) {
    const int32_t netGeneric = NetGenericObjectType(typeName, vbVersion);
    if (const int32_t generic = GenericObjectType(typeName); generic != 0 && netGeneric == 0) {
        typeRefNr = generic;
        return;
    }
    if (Types::IsValueType(typeName, static_cast<VBVersionCode>(vbVersion))) return;
    const int32_t kindBefore = typeRefType;
    typeRefNr =
        ResolveTypename(typeName, declareLocationType, declareLocationNr, typeRefType, requireDataType);
    FallBackToGenericObject(netGeneric, kindBefore, typeRefType, typeRefNr);
}

bool Phase2::ResolveTargets(std::u16string_view expression, int32_t curLocationType, int32_t curLocationNr,
                            int32_t structNr, bool skipParenth, int32_t curLineNr,
                            const TargetCallback& targetResolved) {
    if (Trim(expression).empty()) return false;
    bool result = true;
    std::u16string error;
    ResetResolutionState(curLocationType, curLocationNr);
    LineNr = curLineNr;
    if (structNr > 0) AddScope(structNr, 6, false);
    resolutionText_ = Lower(Trim(expression));
    LineText = resolutionText_;
    ParseContext_Reset(true);
    NameLookUp& names = Names();
    // Whether the text goes on right after a word that was resolved, with nothing between.
    bool afterWord = false;
    while (!Trim(LineText).empty()) {
        if (skipParenth && TextView::LTrim(LineText).starts_with(u"(")) {
            // The parenthesis after a word that takes no arguments (a variable, a property
            // without parameters) is its type's default member, as the walk takes it: a member
            // after it is the default member's, dt.Rows(0).Item("Name") a DataRow's Item, not the
            // collection's. Skipped, the member was looked up in the collection, and the value of
            // rows(0).Item("Name").ToString had no type. (A parenthesis that ends the expression
            // is typed by what it gives, TypeInference::GenericMemberType.)
            const std::u16string_view text = LineText;
            const std::u16string_view opening = TextView::LTrim(text);
            if (afterWord && VBVersion > 7 && IsPostDotted(opening, VBVersion)) {
                // As the walk asks it: with the parenthesis read. The member is handed on with the
                // text the word was, which tells the callback whose default member it is.
                LineText = opening.substr(1);
                const bool applied = ApplyDefaultMember(false);
                LineText = text;
                // (A variable as default member comes only from a classic module's attribute.)
                if (applied && targetResolved && awsType == WordMeaning::kDefaultMember &&
                    Procs().IsValid(awsProc))
                    targetResolved(5, awsProc, LineText);
                // The parenthesis is the default member's own: a parenthesis after it is its
                // result's default member (rows(i)("Name").ToString, a DataRow's Item).
                if (applied && MemberParenthesesToSkip > 0) --MemberParenthesesToSkip;
                afterWord = applied;
            } else {
                afterWord = false;
            }
            LineText = VBParseShared::SkipLeadingParentheses(opening);
            continue;
        }
        afterWord = false;
        const std::u16string word = VBParse::GetNextWord(LineText, VBVersion, VBParse::kSeparators);
        if (word.empty()) {
            result = false;
            break;
        }
        try {
            if (word == u"(") {
                SaveParseContext();
                continue;
            }
            if (word == u")") {
                ParseContext_Restore(LineTextIsPostDotted());
                continue;
            }
            if (!VBParse::IsIdentifierChar(word[0], VBVersion) && word[0] != u'.' && word[0] != u'!' &&
                word[0] != u'[')
                continue;
            names.Locate(word);
            int32_t ref = 0, type = 0;
            if (names.LookUp(kKeywordLookup, 0, ref, type, kKeywordResult)) {
                if (ref == kNew) {
                    Flags.AfterNew = true;
                    continue;
                }
                if ((ref == kSub || ref == kFunction) && EnterLambda(LineNr, ref)) continue;
            }
            Flags.TypeNameExpected = Flags.AfterNew;
            if (!LookUpWordNoRef(word)) {
                result = false;
                break;
            }
            result = true;
            int32_t destType = 0, destNr = 0;
            switch (WordMeaning::Grouped(awsType)) {
                case WordMeaning::kProcedure:
                    destType = 5, destNr = awsProc;
                    break;
                case WordMeaning::kLogModule:
                case WordMeaning::kCastType:
                    destType = 6, destNr = awsLogModule;
                    break;
                case WordMeaning::kIdent:
                    destType = 1, destNr = awsIdent;
                    break;
                case WordMeaning::kLocal:
                    destType = 2, destNr = awsIdent;
                    break;
                case WordMeaning::kStruct:
                    destType = 3, destNr = awsStruct;
                    break;
                case WordMeaning::kStructEntry:
                    destType = 4;
                    destNr =
                        Structs().IsValid(awsStruct) ? Structs()[awsStruct].EntryBase + awsStructEntry : 0;
                    break;
                case WordMeaning::kControl:
                    destType = 9, destNr = awsControl;
                    break;
                case WordMeaning::kNone:
                    result = false;
                    break;
                default:
                    break;
            }
            if (result && Types::IsTypeChar(Trim(LineText)) && Trim(LineText).size() == 1) LineText = {};
            if (destType != 0 && targetResolved) targetResolved(destType, destNr, LineText);
            afterWord = result;
        } catch (const std::bad_alloc&) {
            throw;  // out of memory ends the analysis, not the resolution of one name
        } catch (const std::exception&) {
            // The walk goes on past a failing step; the error is reported once at the end.
            const std::u16string text = CurrentErrorText("Phase2.ResolveTargets");
            if (error.empty()) error = text;
        }
    }
    if (!error.empty()) resolutionErrors_.push_back(error + u" in ResolveTargets");
    while (SavedCount > 0) ParseContext_Restore(false);
    LineText = {};
    return result;
}

void Phase2::SetTypeRefs() {
    std::vector<int32_t>& inferredLater = InferredLater();
    inferredLater.clear();
    // Whatever ends the pass, the resolutions after it set their places up anew.
    struct FixedPlaces {
        Phase2& walk;
        explicit FixedPlaces(Phase2& w) : walk(w) {
            walk.fixedPlaces_ = true;
            walk.constantLocation_.Valid = false;
        }
        ~FixedPlaces() {
            walk.fixedPlaces_ = false;
            walk.constantLocation_.Valid = false;
        }
    } fixed(*this);
    auto yield = [] {};
    auto report = [this](std::u16string_view pass) {
        std::vector<std::u16string> errors = TakeResolutionErrors();
        if (errors.empty()) return;
        std::u16string text = U16(std::to_string(errors.size())) + u" type names could not be resolved " +
                              std::u16string(pass) + u"; the first: " + errors.front();
        ErrorMessage::RecordError(text, 1, 0, 0);
    };
    auto versionOf = [](int32_t fileNr) {
        return Files().IsValid(fileNr) ? static_cast<int32_t>(Files()[fileNr].VBVersion) : 0;
    };

    // The lowered type name of the record in hand: one buffer for the whole pass, not a string
    // per record.
    std::u16string typeName;

    // The names resolved at the place in hand. The pass writes none of the tables a place's scopes
    // come from, so a name means the same at one place each time it is asked, and the members of a
    // module (a library class's hundreds of members among them) ask for the same few types over
    // and over; a failing name reports its error again, so the counts stay as they were.
    struct Resolved {
        int32_t kind;  // the reference's kind when the name set it, else -1
        int32_t nr;
        std::u16string error;  // the error the name met, empty when none
    };
    struct Place {
        int32_t type = -1, nr = 0, version = 0;
        bool requireDataType = false;
    } place;
    // Both are asked with the name in hand, which is copied only when it is new. Keys are compared
    // as bytes: the traits compare 16-bit units one by one, and every name found is compared.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>{}(name); }
    };
    using ResolvedNames = std::unordered_map<std::u16string, Resolved, NameHash, TextView::EqualUnits>;
    ResolvedNames resolvedHere;
    // The framework's names as the library's types write them, by namespace (RootedInNamespace).
    ResolvedNames rootedInNamespace;
    std::u16string rootedKey;
    // placeType and placeNr name the place whose answers are shared: the location itself, or the
    // module of a library member whose own scope cannot take the name (see sharesModulePlace).
    // A generic object type's number, or no reference for a value type, needs no place: true when
    // the name is one of those, answered here.
    auto setPlacelessTypeRef = [](std::u16string_view name, int32_t& nr, int32_t version) {
        if (NetGenericObjectType(name, version) != 0) return false;
        if (const int32_t generic = GenericObjectType(name); generic != 0) {
            nr = generic;
            return true;
        }
        return Types::IsValueType(name, static_cast<VBVersionCode>(version));
    };
    // The reference of a name that setPlacelessTypeRef does not answer (VB.NET's Form and Control
    // among them, the generic objects where they find no type).
    auto setPlacedTypeRef = [&](int32_t locationType, int32_t locationNr, int32_t placeType, int32_t placeNr,
                                std::u16string_view name, int32_t& kind, int32_t& nr, int32_t version,
                                bool requireDataType) {
        auto seek = [](auto& map, std::u16string_view key) {
            auto found = map.find(key);
            if (found != map.end()) return std::pair{found, false};
            return std::pair{map.emplace(std::u16string(key), Resolved{}).first, true};
        };
        ResolvedNames::iterator it;
        bool isNew;
        if (RootedInNamespace(placeType, placeNr, name, version, requireDataType, rootedKey)) {
            std::tie(it, isNew) = seek(rootedInNamespace, rootedKey);
        } else {
            if (place.type != placeType || place.nr != placeNr || place.version != version ||
                place.requireDataType != requireDataType) {
                place = {placeType, placeNr, version, requireDataType};
                // Most places ask for a few names while the table keeps the buckets of the place
                // that asked for most: a few entries are taken out one by one rather than every
                // bucket cleared at each place.
                if (resolvedHere.size() * 8 < resolvedHere.bucket_count())
                    for (auto entry = resolvedHere.begin(); entry != resolvedHere.end();)
                        entry = resolvedHere.erase(entry);
                else
                    resolvedHere.clear();
            }
            std::tie(it, isNew) = seek(resolvedHere, name);
        }
        Resolved& resolved = it->second;
        if (isNew) {
            const size_t errors = resolutionErrors_.size();
            resolved.kind = -1;
            resolved.nr = ResolveTypename(name, locationType, locationNr, resolved.kind, requireDataType);
            if (resolutionErrors_.size() > errors) resolved.error = resolutionErrors_.back();
        } else if (!resolved.error.empty()) {
            resolutionErrors_.push_back(resolved.error);
        }
        const int32_t kindBefore = kind;
        if (resolved.kind != -1) kind = resolved.kind;
        nr = resolved.nr;
        FallBackToGenericObject(NetGenericObjectType(name, version), kindBefore, kind, nr);
    };
    auto setTypeRef = [&](int32_t locationType, int32_t locationNr, int32_t placeType, int32_t placeNr,
                          std::u16string_view name, int32_t& kind, int32_t& nr, int32_t version,
                          bool requireDataType) {
        if (setPlacelessTypeRef(name, nr, version)) return;
        setPlacedTypeRef(locationType, locationNr, placeType, placeNr, name, kind, nr, version,
                         requireDataType);
    };

    // Procedures: the return types of functions and properties without a type character.
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        ProcRecord& proc = Procs()[p];
        if (!proc.IsFunction && proc.PropertyKind != PropertyKind::Get &&
            proc.PropertyKind != PropertyKind::NetProperty)
            continue;
        if (!Trim(proc.TypeChar()).empty()) continue;
        if (!proc.ReturnType.empty())
            TextView::LowerInto(Trim(proc.ReturnType), typeName);
        else
            TextView::LowerInto(Trim(DefType::GetDefaultType(proc.Name, proc.FileNr)), typeName);
        if (typeName.empty() || !VBModules().IsValid(proc.VBModuleNr)) continue;
        int32_t kind = static_cast<int32_t>(proc.ReturnRefKind), nr = proc.ReturnRefNr;
        setTypeRef(2, proc.VBModuleNr, 2, proc.VBModuleNr, typeName, kind, nr, versionOf(proc.FileNr), true);
        proc.ReturnRefKind = static_cast<TypeRefKind>(kind == 4 ? 0 : kind);
        proc.ReturnRefNr = nr;
    }
    report(u"of procedures");
    yield();

    // Records: every field of a Type or Structure.
    for (int32_t s = 1; s <= Structs().Count(); ++s) {
        StructRecord& record = Structs()[s];
        if (record.Kind != StructKind::Type || !VBModules().IsValid(record.VBModuleNr)) continue;
        for (StructEntry& entry : record.Entries) {
            int32_t kind = 0, nr = 0;
            TextView::LowerInto(Trim(entry.Text), typeName);
            if (!typeName.empty())
                setTypeRef(2, record.VBModuleNr, 2, record.VBModuleNr, typeName, kind, nr,
                           versionOf(record.FileNr), true);
            entry.TypeRefKind = kind;
            entry.TypeRefNr = nr;
        }
    }
    report(u"of records");
    yield();

    // Controls: a control whose class is a user control or a class of the analysed code.
    std::vector<int32_t> versions;
    for (const ProjRecord& proj : Projs()) versions.push_back(static_cast<int32_t>(proj.VBVersion));
    if (DazavazMainModule::GetMaxVBVersion(versions) >= 4) {
        for (int32_t c = 1; c <= Ctrls().Count(); ++c) {
            CtrlRecord& ctrl = Ctrls()[c];
            if (Trim(ctrl.TypeAsWritten).empty() || !Files().IsValid(ctrl.FileNr)) continue;
            int32_t kind = 0;
            const int32_t nr = ResolveTypename(Lower(Trim(ctrl.TypeAsWritten)), 1, ctrl.FileNr, kind, true);
            if (kind != 1 || nr <= 0 || !LogModules().IsValid(nr)) continue;
            if (!modLogModule::IsUserControl(nr) && LogModules()[nr].Kind != ModuleKind::Class) continue;
            ctrl.ClassModule = nr;
            FileModule::AddLogModuleDependency(ctrl.FileNr, nr);
        }
    }
    report(u"of controls");
    yield();

    // A parameter of a library member (its procedure's only locals) sees at its procedure what it
    // sees at the member's module, unless the procedure's own names take the type name's first
    // word: a parameter of that name. A type parameter is no name the look-up knows (it stays a
    // text of the procedure), so a generic member shares too. So the members of a library class
    // share the answers for the types of their parameters.
    auto sharesModulePlace = [](int32_t procNr, std::u16string_view name) {
        const ProcRecord& proc = Procs()[procNr];
        if (!VBModules().IsValid(proc.VBModuleNr) || !VBModules()[proc.VBModuleNr].IsLibrary) return false;
        // The first word ends at a dot, a parenthesis or a blank; sought unit by unit, as a
        // general search for any of three units costs more over a name this short.
        size_t end = 0;
        while (end < name.size() && name[end] != u'.' && name[end] != u'(' && name[end] != u' ') ++end;
        const std::u16string_view first = name.substr(0, end);
        const IdentTable& locals = LocalIdents();
        for (int32_t p = proc.FirstParamNr; p > 0 && p <= proc.LastParamNr; ++p) {
            if (!locals.IsValid(p)) continue;
            const IdentRecord& param = locals[p];
            if (param.ProcNr == procNr && CaseFold::EqualsNoCase(param.Name, first)) return false;
        }
        return true;
    };
    // A type name is looked up with the procedure's locals and parameters passed over (they
    // answer no word while a type name is expected), so a local sees at its procedure what it
    // sees at any other procedure of the same module and class, with type parameters or without
    // (those are no names the look-up knows): the procedures of a module share the answers for
    // their locals' types. A procedure of a class other than its module's or in another file
    // keeps its answers to itself, as does a library member (sharesModulePlace decides for those).
    auto sharesSiblingsPlace = [](int32_t procNr) {
        const ProcRecord& proc = Procs()[procNr];
        if (!VBModules().IsValid(proc.VBModuleNr)) return false;
        const VBModuleRecord& module = VBModules()[proc.VBModuleNr];
        return !module.IsLibrary && proc.FileNr == module.File &&
               (proc.LogModuleNr == 0 || proc.LogModuleNr == module.LogModule);
    };

    // Identifiers: declared type, else the inferred or default one.
    std::u16string inferred;
    auto identPass = [&](IdentTable& table, bool isLocal) {
        for (int32_t i = 1; i <= table.Count(); ++i) {
            IdentRecord& ident = table[i];
            if (isLocal && ident.IsRemoved) continue;
            if (Types::IsTypeChar(ident.TypeChar)) continue;
            TextView::LowerInto(Trim(ident.TypeName), typeName);
            inferred.clear();
            if (typeName.empty()) {
                inferred = TypeInference::GetIdentTypeName(i, isLocal);
                TextView::LowerInto(Trim(inferred), typeName);
            }
            if (typeName.empty()) {
                if (isLocal && TypeInference::InfersFromMemberCall(i)) inferredLater.push_back(i);
                continue;
            }
            const int32_t location = isLocal ? ident.ProcNr : ident.VBModuleNr;
            if (isLocal ? !Procs().IsValid(location) : !VBModules().IsValid(location)) continue;
            // Most types are intrinsic ones, answered before the place that would share them is
            // sought: a library member's parameter compares its type with every parameter's name.
            const int32_t version = versionOf(ident.FileNr);
            if (int32_t nr = ident.TypeRefNr; setPlacelessTypeRef(typeName, nr, version)) {
                ident.TypeRefNr = nr;
                continue;
            }
            int32_t kind = ident.TypeRefKind, nr = ident.TypeRefNr;
            int32_t placeType = isLocal ? 3 : 2, placeNr = location;
            if (isLocal && sharesModulePlace(location, typeName))
                placeType = -2, placeNr = Procs()[location].VBModuleNr;
            else if (isLocal && sharesSiblingsPlace(location))
                placeType = -3, placeNr = Procs()[location].VBModuleNr;
            setPlacedTypeRef(isLocal ? 3 : 2, location, placeType, placeNr, typeName, kind, nr, version,
                             true);
            ident.TypeRefKind = kind;
            ident.TypeRefNr = nr;
            if (!inferred.empty()) KeepInferredArguments(isLocal, i, inferred, kind, nr);
        }
    };
    AnalysisContext::Current().Part<InferredArguments>().texts.clear();
    identPass(Idents(), false);
    identPass(LocalIdents(), true);
    report(u"of identifiers");
    ResetLocation();
}

std::u16string_view Phase2::InferredTypeArguments(bool isLocal, int32_t identNr) {
    const auto& texts = AnalysisContext::Current().Part<InferredArguments>().texts;
    if (texts.empty()) return {};
    const auto it = texts.find(InferredKey(isLocal, identNr));
    return it == texts.end() ? std::u16string_view() : std::u16string_view(it->second);
}

void Phase2::SetInferredTypeRefs() {
    std::vector<int32_t>& later = InferredLater();
    // Without a module that declares extension methods (the framework's System.Core not read, as
    // a rule) no call is one, and the locals would only fail again.
    if (later.empty() ||
        std::none_of(LogModules().begin(), LogModules().end(),
                     [](const LogModuleRecord& module) { return module.DeclaresExtensionMethods; })) {
        later.clear();
        return;
    }
    std::u16string typeName;
    IdentTable& locals = LocalIdents();
    for (const int32_t i : later) {
        if (!locals.IsValid(i) || locals[i].TypeRefNr != 0 || !Procs().IsValid(locals[i].ProcNr)) continue;
        const std::u16string inferred = TypeInference::InferType(i, true);
        TextView::LowerInto(Trim(inferred), typeName);
        if (typeName.empty()) continue;
        IdentRecord& ident = locals[i];
        int32_t kind = ident.TypeRefKind, nr = 0;
        SetTypeRef(3, ident.ProcNr, typeName, kind, nr,
                   static_cast<int32_t>(FileModule::GetVBVersion(ident.FileNr)), true);
        if (nr == 0) continue;
        ident.TypeRefKind = kind;
        ident.TypeRefNr = nr;
        KeepInferredArguments(true, i, inferred, kind, nr);
    }
    later.clear();
    // A name that cannot be resolved reports nothing here, as the locals' types were reported with
    // the other identifiers'.
    TakeResolutionErrors();
    ResetLocation();
}

}  // namespace codrovan
