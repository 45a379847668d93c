/*
 * Answers questions about one parameter from the local identifier, procedure and file tables, read
 * afresh at each call. The plain accessors return fields of the parameter's record. The two tests
 * at the end combine that record with facts about its procedure or the language version of its
 * file.
 */
#include "tables/ParamInfo.h"

#include "tables/FileModule.h"
#include "tables/IdentInfo.h"
#include "tables/IdentMod.h"
#include "tables/ProcInfo.h"

namespace codrovan {

// An invalid number reads entry 0, so the accessors need no check of their own.
const IdentRecord& ParamInfo::Rec() const {
    return LocalIdents()[LocalIdents().IsValid(nr_) ? nr_ : 0];
}

IdentInfo ParamInfo::IdentInfo() const {
    return codrovan::IdentInfo(nr_, true);
}

ProcInfo ParamInfo::ProcInfo() const {
    return codrovan::ProcInfo(Rec().ProcNr);
}

std::optional<ParamInfo> ParamInfo::NextParamInfo() const {
    const int32_t procNr = Rec().ProcNr;
    // Parameters of one procedure are numbered consecutively: with LastParamNr 12, number 11
    // yields 12 and 12 yields nothing.
    if (!Procs().IsValid(procNr) || nr_ >= Procs()[procNr].LastParamNr) return std::nullopt;
    return ParamInfo(nr_ + 1);
}

PassingMode ParamInfo::ParamType() const {
    return Rec().Passing;
}
bool ParamInfo::IsOptional() const {
    return Rec().IsOptional;
}
bool ParamInfo::IsParamArray() const {
    return Rec().IsParamArray;
}

bool ParamInfo::IsOptionalNeverPassed() const {
    const IdentRecord& rec = Rec();
    if (!rec.IsOptional || rec.ArgumentPassed) return false;
    const codrovan::ProcInfo proc = ProcInfo();
    if (!Procs().IsValid(proc.Nr())) return false;
    const ProcRecord& procRec = Procs()[proc.Nr()];
    // Without a recorded caller "never passed" would hold trivially; handlers, overrides,
    // implementations and callbacks have a signature that is fixed elsewhere.
    return !proc.IsExposed() && procRec.CallerCount > 0 && procRec.IsEventHandler == false &&
           procRec.HandlerKind <= 0 && !procRec.IsImplementation && !proc.IsOverrides() &&
           !procRec.IsCallback;
}

bool ParamInfo::MustBeByRef() const {
    const IdentRecord& rec = Rec();
    const VBVersionCode version = FileModule::GetVBVersion(rec.FileNr);
    if (version < VBVersionCode::VB3 || version > VBVersionCode::VBA7) return false;
    if (rec.IsParamArray || rec.IsArray || !rec.Bounds.empty()) return true;
    const Objectness objectness = IdentMod::GetObjectness(rec);
    // An undetermined objectness counts too, so doubt is settled in favour of ByRef.
    return objectness == Objectness::Unknown || objectness == Objectness::ClassicRecord;
}

}  // namespace codrovan
