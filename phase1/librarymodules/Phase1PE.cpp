/*
 * Turns the export table of a DLL into a library module with procedures and links the Declares of
 * that DLL to them. Analyze loads the image, AddExports enters the named exports and indexes all
 * listed ones by ordinal, and LinkDeclares then looks up each Declare by name or ordinal. The
 * lookup maps are filled by the first step and read by the second, which may still add an export
 * that has no name.
 */
#include "phase1/librarymodules/Phase1PE.h"

#include <exception>
#include <limits>

#include "phase1/ANALYSIS2.h"
#include "phase1/ErrorMessage.h"
#include "platform/CaseFold.h"
#include "platform/InternalError.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/binaries/MappedFile.h"
#include "tables/ProcInfo.h"
#include "tables/Tables.h"
#include "tables/modPhysModule.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

// The number that a text begins with ("00003 (&H3)" gives 3, "#12" after its "#" 12); -1 when it
// begins with no digit or does not fit 32 bits.
int64_t LeadingNumber(std::u16string_view text) {
    // Starting at -1 keeps "no digit" apart from the number 0: "0" gives 0, "abc" gives -1.
    int64_t value = -1;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        value = (value < 0 ? 0 : value) * 10 + (c - u'0');
        // Tested after every digit, so the 64-bit value cannot overflow however long the text is;
        // "2147483648" already gives -1.
        if (value > std::numeric_limits<int32_t>::max()) return -1;
    }
    return value;
}

}  // namespace

Phase1PE::Phase1PE(HypertextBuilder buildHypertext) : buildHypertext_(std::move(buildHypertext)) {}

void Phase1PE::AnalyzeDeclaredLibrary(int32_t fileNr, HypertextBuilder buildHypertext) {
    // A new reader for each library: the lookup maps keep their entries after Analyze, and the
    // exports of one DLL must not answer for another.
    Phase1PE reader(std::move(buildHypertext));
    reader.Analyze(fileNr);
}

void Phase1PE::Analyze(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return;
    const std::u16string path = Files()[fileNr].Path;
    if (!ExistingFile(path)) return;
    PEInfo image;
    if (const int32_t loaded = image.Load(path); loaded != 0) {
        // A DLL that is there but cannot be read would otherwise lose its module without a word;
        // one that is nowhere is told where the Declare names it.
        if (loaded != PEInfo::kFileNotFound)
            ErrorMessage::RecordError(u"The library " + path + u" cannot be read (" +
                                          (loaded == PEInfo::kBadFormat      ? u"not a PE image"
                                           : loaded == PEInfo::kAccessDenied ? u"permission denied"
                                                                             : u"it cannot be opened") +
                                          u"); its exports are left out.",
                                      1, fileNr, 0);
        return;
    }
    // Only the requested file itself, never one the load found in its place.
    if (CaseFold::CompareNoCase(image.Filename(), path) == 0) {
        fileNr_ = fileNr;
        libModuleNr_ = modPhysModule::AddVBModule(Files()[fileNr].ModuleName, fileNr, 0, ModuleKind::Dll,
                                                  ScopeLevel::Public, ScopeLevel::Public, u"", u"");
        // The order matters: the Declares can only be linked to exports already entered, and the
        // hypertext is built last so that it also covers exports that linking has added.
        AddExports(image);
        LinkDeclares();
        if (buildHypertext_) buildHypertext_(libModuleNr_);
    }
    image.Unload();
    fileNr_ = 0;
}

void Phase1PE::AddExports(const PEInfo& image) {
    int32_t count = 0;
    try {
        image.EnumerateExportedFunctions(exports_, count);
        // Reached only when the enumeration did not throw, so the flag tells a DLL without exports
        // from one whose table could not be read.
        Files()[fileNr_].ExportsRead = true;
    } catch (const VBError&) {
        // An export table that cannot be read gives no exports; the file stays a module.
        InternalError::CountPassedOver("Phase1PE.AddExports");
        exports_.clear();
        count = 0;
    } catch (...) {
        InternalError::RethrowOutOfMemory();
        InternalError::LogCurrent("Phase1PE.AddExports");
        exports_.clear();
        count = 0;
    }
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        // Entered before AddExport and for nameless exports too, since FindExportByOrdinal needs
        // them later. When an ordinal is listed twice, emplace keeps the first.
        listIndexByOrdinal_.emplace(LeadingNumber(exports_[i].Ordinal), i);
        try {
            AddExport(i, false);
        } catch (const VBError&) {
            // One export that cannot be added leaves the others.
            InternalError::CountPassedOver("Phase1PE.AddExport");
        } catch (...) {
            InternalError::RethrowOutOfMemory();
            InternalError::LogCurrent("Phase1PE.AddExport");
        }
    }
}

int32_t Phase1PE::AddExport(size_t index, bool forced) {
    const PEInfo::ExportText& entry = exports_[index];
    if (entry.Name.empty() && !forced) return 0;
    const int64_t ordinal = LeadingNumber(entry.Ordinal);
    // Without a usable ordinal nothing is added, even when the export has a name.
    if (ordinal < 0) return 0;
    const int32_t procNr = ANALYSIS2::AddProc();
    if (firstExportProcNr_ == 0) firstExportProcNr_ = procNr;
    ProcRecord& proc = Procs()[procNr];
    // A nameless export with ordinal 12 is called "_ordinal_12".
    proc.Name = entry.Name.empty() ? u"_ordinal_" + FromUtf8(std::to_string(ordinal)) : entry.Name;
    proc.FileNr = fileNr_;
    proc.VBModuleNr = libModuleNr_;
    proc.IsDllExport = true;
    proc.SetOrdinal(static_cast<int32_t>(ordinal));
    proc.Scope = ScopeLevel::Public;
    // Every export starts as undeclared; LinkDeclares changes this for those that a Declare names.
    proc.Dead = kUndeclaredExport;
    proc.IsUndeclaredExport = true;
    ++VBModules()[libModuleNr_].ProcEntryCount;
    // Of names that differ only in case each gets its procedure, but a lookup finds the first one.
    procByName_.emplace(CaseFold::LowerText(proc.Name), procNr);
    procByOrdinal_.emplace(ordinal, procNr);
    return procNr;
}

int32_t Phase1PE::FindExportByOrdinal(int64_t ordinal) {
    const auto known = procByOrdinal_.find(ordinal);
    if (known != procByOrdinal_.end()) return known->second;
    // An export by ordinal only enters the module once a Declare names it.
    const auto listed = listIndexByOrdinal_.find(ordinal);
    // AddExport enters the new procedure in procByOrdinal_, so a second Declare of the same
    // ordinal gets the same number instead of another procedure. 0 means that the DLL lists no
    // such ordinal.
    return listed == listIndexByOrdinal_.end() ? 0 : AddExport(listed->second, true);
}

void Phase1PE::LinkDeclares() {
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
        const ProcRecord& declare = Procs()[nr];
        if ((!declare.IsDeclare && !declare.IsDllImport) || declare.DllFileNr() != fileNr_) continue;
        std::u16string first, second;
        if (!ProcInfo(nr).GetDeclareAliases(first, second)) continue;
        int32_t exportNr = 0;
        // In a Like pattern "[#]" is the character itself and the bare "#" one digit: "#12" is
        // taken as ordinal 12, while "#abc" is looked up as a name.
        if (VBBuiltins::Like(first, u"[#]#*")) {
            const int64_t ordinal = LeadingNumber(std::u16string_view(first).substr(1));
            if (ordinal >= 0) exportNr = FindExportByOrdinal(ordinal);
        } else {
            // The first alias wins; the second is tried only when the first is empty or not
            // exported.
            for (const std::u16string* alias : {&first, &second}) {
                if (alias->empty()) continue;
                const auto found = procByName_.find(CaseFold::LowerText(*alias));
                if (found != procByName_.end()) {
                    exportNr = found->second;
                    break;
                }
            }
        }
        // The entry is looked up again because finding an ordinal may have added procedures to the
        // table since declare was taken. A Declare without a match gets 0.
        Procs()[nr].SetDllExportNr(exportNr);
        if (exportNr != 0) {
            Procs()[exportNr].Dead = kDeclaredExport;
            Procs()[exportNr].IsUndeclaredExport = false;
        }
    }
}

}  // namespace codrovan
