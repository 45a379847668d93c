/*
 * Keeps the links between projects and files, between projects, and between friend assemblies in
 * the shared tables, and finds projects by key. Membership is stored on both sides, in the
 * project's FileNrs and FileSet and in the file's ProjNrs, so changes must go through the add and
 * remove functions here to keep them in step. Look-ups either scan the table or use DazavazIndex,
 * which remembers the keys it indexed in order to notice when the table has changed under it.
 * Project numbers start at 1, which leaves 0 free to mean none.
 */
#include "tables/ProjModule.h"

#include <algorithm>
#include <vector>

#include "platform/CaseFold.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/TextView.h"

namespace codrovan::ProjModule {

using namespace TextView;

namespace {

// An empty text is refused first, since it would otherwise match the first project whose field is
// empty.
int32_t FindBy(std::u16string_view text, std::u16string ProjRecord::*field) {
    if (text.empty()) return 0;
    ProjTable& table = Projs();
    for (int32_t nr = 1; nr <= table.Count(); ++nr)
        if (EqualsNoCase(table[nr].*field, text)) return nr;
    return 0;
}

}  // namespace

void AddFileToDazavaz(int32_t fileNr, int32_t projNr) {
    if (!Files().IsValid(fileNr) || !Projs().IsValid(projNr)) return;
    FileRecord& file = Files()[fileNr];
    ProjRecord& proj = Projs()[projNr];
    if (!FileModule::IsInDazavaz(fileNr, projNr)) {
        proj.FileNrs.push_back(fileNr);
        proj.FileSet.insert(fileNr);
        file.ProjNrs.push_back(projNr);
    }
    // The owner is the lowest holder: a file owned by project 5 moves to 3 when 3 adds it, and
    // stays with 3 when 7 does.
    if (file.ProjNr == 0 || file.ProjNr > projNr) file.ProjNr = projNr;
    if (FileModule::IsCodeKind(file.Kind)) {
        VBVersionCode version = proj.VBVersion;
        // ProjNrs already contains this project here. Holders at None are skipped, as None would
        // otherwise win as the lowest. This part also runs for a file that is a member already, so
        // a repeated call picks up changed project versions.
        for (int32_t other : file.ProjNrs) {
            VBVersionCode v = Projs()[other].VBVersion;
            if (v > VBVersionCode::None && (version == VBVersionCode::None || v < version)) version = v;
        }
        if (version == VBVersionCode::None)
            version = FileModule::GetVBVersionForDazavaz(file.Path, proj.DefaultVBVersion);
        file.VBVersion = version;
    }
}

void RemoveFileFromDazavaz(int32_t fileNr, int32_t projNr) {
    if (!Files().IsValid(fileNr) || !Projs().IsValid(projNr)) return;
    ProjRecord& proj = Projs()[projNr];
    auto& members = proj.FileNrs;
    members.erase(std::remove(members.begin(), members.end(), fileNr), members.end());
    proj.FileSet = std::unordered_set<int32_t>(members.begin(), members.end());
    auto& holders = Files()[fileNr].ProjNrs;
    holders.erase(std::remove(holders.begin(), holders.end(), projNr), holders.end());
    // Must come after the erase: the new owner is the lowest of the holders that remain.
    ResetFileDazavaz(fileNr);
}

void ResetFileDazavaz(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return;
    FileRecord& file = Files()[fileNr];
    const auto& holders = file.ProjNrs;
    // The empty test guards the dereference, because min_element returns the end iterator for an
    // empty list.
    file.ProjNr = holders.empty() ? 0 : *std::min_element(holders.begin(), holders.end());
}

bool AddDazavazReference(int32_t projNr, int32_t referencedProjNr) {
    if (projNr == referencedProjNr || !Projs().IsValid(projNr) || !Projs().IsValid(referencedProjNr))
        return false;
    if (ReferencesDazavaz(projNr, referencedProjNr)) return false;
    Projs()[projNr].ReferencedProjNrs.push_back(referencedProjNr);
    return true;
}

bool RemoveDazavazReference(int32_t projNr, int32_t referencedProjNr) {
    if (!Projs().IsValid(projNr)) return false;
    auto& refs = Projs()[projNr].ReferencedProjNrs;
    auto it = std::find(refs.begin(), refs.end(), referencedProjNr);
    if (it == refs.end()) return false;
    refs.erase(it);
    return true;
}

// Looks at direct references only. If project 1 references 2 and 2 references 3, the answer for 1
// and 3 is false.
bool ReferencesDazavaz(int32_t projNr, int32_t otherProjNr) {
    if (!Projs().IsValid(projNr)) return false;
    const auto& refs = Projs()[projNr].ReferencedProjNrs;
    return std::find(refs.begin(), refs.end(), otherProjNr) != refs.end();
}

bool IsDazavazVisibleFrom(int32_t projNr, int32_t usingProjNr) {
    // Tested before validity, so a number always sees itself, even one that is not in the table.
    if (projNr == usingProjNr) return true;
    if (!Projs().IsValid(projNr)) return false;
    return IsExposingDazavaz(projNr) && ReferencesDazavaz(usingProjNr, projNr);
}

bool IsLibraryDazavaz(int32_t projNr) {
    if (!Projs().IsValid(projNr)) return false;
    DazavazType type = Projs()[projNr].Type;
    return type == DazavazType::ActiveXControl || type == DazavazType::ActiveXDll ||
           type == DazavazType::ClassLibrary;
}

int32_t FindDazavazByGUID(std::u16string_view guid) {
    return FindBy(guid, &ProjRecord::Guid);
}

// Compares the path as text, so two different spellings of one path do not match.
int32_t FindDazavazByFilename(std::u16string_view path) {
    return FindBy(path, &ProjRecord::ProjFilename);
}

int32_t FindDazavazByAssemblyName(std::u16string_view name) {
    return FindBy(name, &ProjRecord::Name);
}

size_t DazavazIndex::Hash::operator()(std::u16string_view text) const {
    // Every letter: GUIDs made by a tool may differ in their first digits only, and paths of one
    // folder at their ends; keys that shared a hash made each insertion walk all of them.
    return static_cast<size_t>(CaseFold::HashLower(text, CaseFold::kHashLowerStart ^ text.size()));
}

// Must agree with Hash: texts that are equal here need the same hash, or the map would miss them.
// Hash therefore lowers the letters too.
bool DazavazIndex::Equal::operator()(std::u16string_view a, std::u16string_view b) const {
    return EqualsNoCase(a, b);
}

// With nothing indexed yet, Refresh finds no difference and only appends, so Starts() is 0 after
// construction.
DazavazIndex::DazavazIndex() {
    Refresh();
}

void DazavazIndex::Refresh() {
    const ProjTable& table = Projs();
    // Compared as bytes: each pass compares every project's keys, long paths among them.
    const auto equal = TextView::SameUnits;
    // With 3 projects indexed and 2 in the table this is false at once, which also keeps the loop
    // below from reading past the table's end.
    bool same = indexed_.size() <= static_cast<size_t>(table.Count());
    for (size_t i = 0; same && i < indexed_.size(); ++i) {
        const ProjRecord& record = table[static_cast<int32_t>(i) + 1];
        const Keys& keys = indexed_[i];
        same = equal(keys.guid, record.Guid) && equal(keys.filename, record.ProjFilename) &&
               equal(keys.name, record.Name);
    }
    if (!same) {
        ++starts_;
        byGUID_.clear();
        byFilename_.clear();
        byName_.clear();
        // Emptying this list makes IndexAppended begin again at project 1; the maps and the list
        // must be cleared together.
        indexed_.clear();
    }
    IndexAppended();
}

void DazavazIndex::IndexAppended() {
    const ProjTable& table = Projs();
    // The first project of a key keeps it, as the searches find the first.
    auto add = [](Map& map, std::u16string_view text, int32_t nr) {
        if (!text.empty()) map.try_emplace(std::u16string(text), nr);
    };
    // With 3 projects indexed and 5 in the table, only 4 and 5 are added. Keys of earlier projects
    // are not checked here; that is left to Refresh.
    for (int32_t nr = static_cast<int32_t>(indexed_.size()) + 1; nr <= table.Count(); ++nr) {
        const ProjRecord& record = table[nr];
        add(byGUID_, record.Guid, nr);
        add(byFilename_, record.ProjFilename, nr);
        add(byName_, record.Name, nr);
        // Stored even when all keys are empty, because entry i must stay the record of project i +
        // 1.
        indexed_.push_back(Keys{record.Guid, record.ProjFilename, record.Name});
    }
}

int32_t DazavazIndex::Find(const Map& map, std::u16string_view text) {
    if (text.empty()) return 0;
    const auto it = map.find(text);
    return it == map.end() ? 0 : it->second;
}

// The reference is to the one index of the current analysis, so a later call updates the same
// object the caller holds.
const DazavazIndex& RefreshedDazavazIndex() {
    DazavazIndex& index = AnalysisContext::Current().Part<DazavazIndex>();
    index.Refresh();
    return index;
}

uint32_t DefaultBaseAddress(int32_t projNr) {
    VBVersionCode version = Projs().IsValid(projNr) ? Projs()[projNr].VBVersion : VBVersionCode::None;
    return version < VBVersionCode::VB2005 ? 0x11000000u : 0x400000u;
}

void AddInternalsVisibleTo(std::u16string_view projNrText, std::u16string_view assemblyName) {
    int32_t projNr = 0;
    for (char16_t c : projNrText) {
        // The size test comes before the multiplication, so a long row of digits returns before it
        // can overflow. Any other character drops the whole request: "12" gives 12, "1a" records
        // nothing.
        if (c < u'0' || c > u'9' || projNr > ProjTable::kMaxProjs) return;
        projNr = projNr * 10 + (c - u'0');
    }
    if (!Projs().IsValid(projNr)) return;
    ProjRecord& proj = Projs()[projNr];
    proj.Friends.Names.emplace_back(assemblyName);
    bool matched = false;
    // Does not stop at the first match: every other project of that name is linked, in both
    // directions. Only projects in the table at this moment are found.
    for (int32_t other = 1; other <= Projs().Count(); ++other) {
        if (other == projNr || !EqualsNoCase(Projs()[other].Name, assemblyName)) continue;
        matched = true;
        proj.Friends.ProjNrs.push_back(Number(other));
        Projs()[other].FriendOf.ProjNrs.push_back(Number(projNr));
    }
    if (!matched) proj.Friends.HasOutsideFriend = true;
}

std::u16string GetVBVersionList() {
    std::vector<std::u16string> names;
    for (const ProjRecord& proj : Projs()) {
        if (proj.VBA.IsVBA) {
            // A VBAVersion of 60000 gives "VBA6".
            names.push_back(u"VBA" + Number(proj.VBA.VBAVersion / 10000));
        } else if (proj.VBVersion != VBVersionCode::None) {
            names.push_back(DazavazMainModule::VBVersionName(static_cast<int32_t>(proj.VBVersion)));
        }
    }
    // unique drops only neighbouring duplicates, so the sort must come first. The order is that of
    // text: "VBA10" comes before "VBA6".
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::u16string list;
    for (const auto& name : names) {
        if (!list.empty()) list += u", ";
        list += name;
    }
    return list;
}

// Wider than IsLibraryDazavaz, which leaves out ActiveX EXEs and VBA hosts. The version matters
// only for Windows and console EXEs; for the other kinds the type decides alone.
bool IsExposingDazavaz(int32_t projNr) {
    if (!Projs().IsValid(projNr)) return false;
    const ProjRecord& proj = Projs()[projNr];
    switch (proj.Type) {
        case DazavazType::ActiveXExe:
        case DazavazType::ActiveXControl:
        case DazavazType::ActiveXDll:
        case DazavazType::ClassLibrary:
        case DazavazType::VBAHost:
            return true;
        case DazavazType::WindowsExe:
        case DazavazType::ConsoleExe:
            return proj.VBVersion >= VBVersionCode::VB2005;
        default:
            return false;
    }
}

}  // namespace codrovan::ProjModule
