/*
 * Gives a name used in an expression its value: the name is resolved, the value text of its
 * declaration is fetched, and that text is evaluated, which may ask for further names.
 * ResolveValue and EvaluateConstant thus recurse into each other through EvalWithPhase2. They
 * share location_, the place where names are looked up; ConstantValueOfWord moves it to a
 * declaration and ResolveValue puts it back. InitIConstant sets the starting place and the mode
 * before the first request. A name that gets no value yields an Error Variant with one of the
 * class's codes.
 */
#include "resolution/Phase2Constants.h"

#include "common/TextView.h"
#include "database/IdentInfo.h"
#include "database/ProcModule.h"
#include "database/StructMod.h"
#include "database/Tables.h"
#include "database/Types.h"
#include "database/modLogModule.h"

namespace codrovan {

void Phase2Constants::InitIConstant(int32_t locationType, int32_t locationNr, int32_t structNr, bool nonConstants) {
    location_ = {locationType, locationNr, structNr};
    nonConstants_ = nonConstants;
    lastName_.clear();
    // An empty lastName_ means that no request is in progress; ResolveValue relies on this, so a
    // new start must not keep the old name.
    lastLocation_ = {};
}

// Joins the lower-case name and the full location, so equal names at different places get
// different keys: Max asked in module 4 gives "max@2:4:0".
std::u16string Phase2Constants::ResolutionKey(std::u16string_view constantName) const {
    std::u16string key = TextView::Lower(constantName);
    key += u'@';
    key += TextView::Number(location_.LocationType);
    key += u':';
    key += TextView::Number(location_.LocationNr);
    key += u':';
    key += TextView::Number(location_.StructNr);
    return key;
}

Variant Phase2Constants::ResolveValue(std::u16string_view constantName) {
    const std::u16string name = TextView::Lower(constantName);
    // Name and place must both match: a request for the same name from {3, 9, 0} while the one
    // from {2, 4, 0} is open does not count as repeated.
    if (!lastName_.empty() && name == lastName_ && location_ == lastLocation_)
        return Variant::FromError(kRepeated);
    // The saved pair lives on the call stack, so each nested request restores the one that was
    // open around it.
    const std::u16string outerName = lastName_;
    const ResolverLocation outerLocation = lastLocation_;
    lastName_ = name;
    lastLocation_ = location_;
    // Each name of an expression is resolved where the expression is written: the location moves
    // to a constant's declaration only while its own value text is evaluated. The request ends
    // with its answer, so the same name twice in one expression (A + A) is no repetition.
    const ResolverLocation here = location_;
    Variant value = EvaluateConstant(name, here);
    location_ = here;
    lastName_ = outerName;
    lastLocation_ = outerLocation;
    return value;
}

// Modules and procedures are traced to their file, whose version sets the language rules for the
// evaluation; 0 when no valid file is found.
int32_t Phase2Constants::VersionAt(const ResolverLocation& at) const {
    int32_t fileNr = 0;
    if (at.LocationType == 1) fileNr = at.LocationNr;
    if (at.LocationType == 2 && VBModules().IsValid(at.LocationNr)) fileNr = VBModules()[at.LocationNr].File;
    if (at.LocationType == 3 && Procs().IsValid(at.LocationNr)) fileNr = Procs()[at.LocationNr].FileNr;
    return Files().IsValid(fileNr) ? static_cast<int32_t>(Files()[fileNr].VBVersion) : 0;
}

// Leaves location_ at the declaration when it returns; ResolveValue restores it for its callers.
Variant Phase2Constants::EvaluateConstant(std::u16string_view constantName, const ResolverLocation& at) {
    location_ = at;
    const std::u16string name = TextView::Lower(TextView::Trim(constantName));
    // A call or an index never has a constant value.
    if (name.empty() || name.find(u'(') != std::u16string::npos) return Variant::FromError(kNotFound);
    ResolvedName word;
    if (!names_.ResolveName(name, at, word)) return Variant::FromError(kNotFound);
    const Variant valueText = ConstantValueOfWord(word);
    // Only a String is text still to be evaluated; an Error goes back to the caller unchanged.
    if (!valueText.IsString()) return valueText;
    if (TextView::EqualsNoCase(TextView::Trim(valueText.StringValue()), name)) return Variant::FromError(kRepeated);
    EvalWithPhase2 evaluator;
    // Uses location_ and not `at`, because the value text follows the version of the file that
    // declares it.
    evaluator.Init(this, VersionAt(location_));
    return evaluator.Evaluate(valueText.StringValue());
}

Variant Phase2Constants::ConstantValueOfWord(const ResolvedName& word) {
    switch (word.awsType) {
        case 1:
        case 6:
        case 7:
        case 8:
        case 9: {
            if (!nonConstants_ || !Procs().IsValid(word.awsProc)) return Variant::FromError(kNotFound);
            const ProcRecord& proc = Procs()[word.awsProc];
            const bool returnsValue = proc.IsFunction || proc.PropertyKind == PropertyKind::Get;
            const bool known = returnsValue && !proc.ReturnValueSet && ProcModule::HasBody(word.awsProc) &&
                               !proc.IsDllImport &&
                               (proc.IsOverridden || proc.IsOverloaded || proc.IsExtensionTarget) &&
                               modLogModule::GetUnifiedType(proc.LogModuleNr) != UnifiedModuleType::Interface;
            if (!known) return Variant::FromError(kNotConstant);
            // location_ is not moved in this branch, so the default value text is evaluated at the
            // place of the use.
            return Variant::FromString(Types::GetDefaultValue(TextView::Lower(proc.ReturnType),
                                                              Files()[proc.FileNr].VBVersion));
        }
        case 3:
        case 5: {
            const bool local = word.awsType == 5;
            const IdentTable& table = local ? LocalIdents() : Idents();
            if (!table.IsValid(word.awsIdent)) return Variant::FromError(kNotFound);
            const IdentRecord& ident = table[word.awsIdent];
            Variant value = ident.IsConst ? Variant::FromString(ident.ValueText)
                                          : VariableInitialValue(word.awsIdent, local);
            // Names in the value text must be looked up where it was written. For Const B = C in
            // module 4, used in procedure 9, C is resolved at {2, 4, 0}. After an error there is
            // no text to evaluate, so the place stays.
            if (!value.IsError()) {
                if (local)
                    location_ = {3, ident.ProcNr, 0};
                else
                    location_ = {2, ident.VBModuleNr, 0};
            }
            return value;
        }
        case 11: {
            if (!Structs().IsValid(word.awsStruct)) return Variant::FromError(kNotFound);
            const StructRecord& record = Structs()[word.awsStruct];
            if (record.Kind != StructKind::Enum) return Variant::FromError(kNotFound);
            // The enum goes into StructNr so that a member's value can name other members of the
            // same enum without a prefix. An enum outside a module is looked up from its file.
            location_ = record.VBModuleNr != 0 ? ResolverLocation{2, record.VBModuleNr, word.awsStruct}
                                               : ResolverLocation{1, record.FileNr, word.awsStruct};
            return Variant::FromString(StructMod::GetEnumEntryValue(word.awsStruct, word.awsStructEntry));
        }
        default:
            return Variant::FromError(kNotFound);
    }
}

// The codes tell the cases apart: kNotFound when variables are not asked for, kNotConstant when
// the value can change, kEmptyInitialValue when the variable has no initial text.
Variant Phase2Constants::VariableInitialValue(int32_t identNr, bool isLocal) const {
    if (!nonConstants_) return Variant::FromError(kNotFound);
    const IdentInfo info(identNr, isLocal);
    if (!info.IsConstantValue()) return Variant::FromError(kNotConstant);
    const std::u16string initial = info.InitialValueVB();
    if (initial.empty()) return Variant::FromError(kEmptyInitialValue);
    return Variant::FromString(initial);
}

}  // namespace codrovan
