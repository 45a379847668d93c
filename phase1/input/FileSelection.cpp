#include "phase1/input/FileSelection.h"

#include <algorithm>

#include "phase1/AnalysisState.h"
#include "phase1/input/AnalysisOptions.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "vbruntime/Filename.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

using TextView::Number;

// The file is in the table, not missing, of an analysable kind and still on disk.
bool CanAnalyze(int32_t fileNr) {
    return FileModule::IsAnalyzable(fileNr) && Filename::FileExists(Files()[fileNr].Path);
}

}  // namespace

std::u16string FileSelectionServices::GetDazavazTitle() {
    std::u16string title;
    for (const ProjRecord& proj : Projs()) {
        if (!title.empty()) title += u" + ";
        title += proj.Title.empty() ? proj.Name : proj.Title;
    }
    return title;
}

FileSelection::FileSelection(FileSelectionServices& services, SettingsStore& store)
    : services_(services), store_(store) {
    Source.OnAddFile = [this](int32_t nr, bool& cancel) { OfferSource(nr, cancel); };
    Lib.OnAddFile = [this](int32_t nr, bool& cancel) { OfferLib(nr, cancel); };
    Source.SelectionChanged = [this] { UpdateCountLabel(); };
    Lib.SelectionChanged = [this] { UpdateCountLabel(); };
}

void FileSelection::Fill() {
    Caption = u"Select files to analyze: " + services_.GetDazavazTitle();

    const auto& names = AnalysisState().BuildConfigurations;
    Configs.clear();
    SelectedConfig = -1;
    ConfigVisible = !names.empty();
    for (size_t i = 0; i < names.size(); ++i) Configs.push_back({names[i], static_cast<int32_t>(i + 1)});
    // A sorted list: equal texts keep the order in which they were added.
    std::stable_sort(Configs.begin(), Configs.end(), [](const ConfigEntry& a, const ConfigEntry& b) {
        return TextView::CompareNoCase(a.Text, b.Text) < 0;
    });
    for (size_t i = 0; i < Configs.size(); ++i)
        if (Configs[i].ItemData == 1) SelectedConfig = static_cast<int>(i);

    populating_ = true;
    Source.Populate(true);
    // Libraries new to the list are selected too: the projects reference them, and an analysis
    // without them resolves none of their names (the analysis without a user reads them as well).
    Lib.Populate(true);
    populating_ = false;
    UpdateCountLabel();

    DependenciesVisible = Projs().Count() > 1;

    std::vector<int32_t> versions;
    for (const ProjRecord& proj : Projs()) versions.push_back(static_cast<int32_t>(proj.VBVersion));
    if (DazavazMainModule::GetMaxVBVersion(versions) < 4) {
        AnalyzeDLLs = false;
        AnalyzeDLLsEnabled = false;
    } else {
        AnalyzeDLLsEnabled = true;
    }
    UpdateCountLabel();
    RaiseChanged();
}

void FileSelection::Restore() {
    std::u16string key = AnalysisOptions::FindOptionsKey(store_);
    if (key.empty()) return;

    Source.SelectAll();
    Lib.SelectAll();
    for (const auto& [name, value] : store_.ReadSection(key)) {
        if (!TextView::StartsWithNoCase(name, u"notfile")) continue;
        int32_t nr = FileModule::FindFile(value, true);
        if (nr == 0) continue;
        Source.Selected(nr, false);
        Lib.Selected(nr, false);
    }

    AnalyzeDLLs = PROFILE32::ReadSetting(store_, key, u"DLLs", false);

    std::u16string config = PROFILE32::ReadSetting(store_, key, u"Config", std::u16string(u"Release"));
    int found = FindConfig(config);
    if (found >= 0) {
        SelectedConfig = found;
    } else if (Configs.size() > 1) {
        // The second entry of the sorted list: of Debug and Release, the Release one.
        SelectedConfig = 1;
    } else if (!Configs.empty()) {
        SelectedConfig = 0;
    }
    UpdateCountLabel();
    RaiseChanged();
}

void FileSelection::StoreChoices() {
    const bool differs = Source.SelectedCount() < Source.ListCount() ||
                         Lib.SelectedCount() < Lib.ListCount() || AnalyzeDLLs || !Configs.empty();
    if (!differs) {
        std::u16string key = AnalysisOptions::FindOptionsKey(store_);
        if (!key.empty()) AnalysisOptions::ClearOptionValues(key, true, store_);
        return;
    }
    std::u16string key = AnalysisOptions::GetOptionsKey(store_);
    if (key.empty()) return;
    AnalysisOptions::ClearOptionValues(key, false, store_);
    PROFILE32::StoreSetting(store_, key, u"DLLs", AnalyzeDLLs);
    Source.Cache();
    Lib.Cache();
    int k = 0;
    const int32_t fileCount = Files().Count();
    for (int32_t nr = 1; nr <= fileCount; ++nr) {
        bool notSelected = (Source.CachedContains(nr) && !Source.CachedSelected(nr)) ||
                           (Lib.CachedContains(nr) && !Lib.CachedSelected(nr));
        if (notSelected) PROFILE32::StoreSetting(store_, key, u"NotFile" + Number(++k), Files()[nr].Path);
    }
    if (SelectedConfig >= 0 && SelectedConfig < static_cast<int>(Configs.size()))
        PROFILE32::StoreSetting(store_, key, u"Config", Configs[static_cast<size_t>(SelectedConfig)].Text);
}

void FileSelection::Commit() {
    Source.Cache();
    Lib.Cache();
    FileTable& files = Files();
    for (int32_t nr = 1; nr <= files.Count(); ++nr) {
        if (!FileModule::IsAnalyzable(nr)) continue;
        FileRecord& rec = files[nr];
        rec.Selected = Source.CachedSelected(nr) || Lib.CachedSelected(nr);
        if (!rec.Selected && rec.LibraryReferences.empty() && !rec.IsAssembly) {
            rec.Kind = FileKind::UnanalyzedFile;
            rec.HasCode = false;
            rec.IsBinary = false;
            rec.IsDeclaredLibrary = false;
            rec.IsFormLike = false;
            rec.IsDesigner = false;
        }
    }
    AnalysisStateRecord& state = AnalysisState();
    state.AnalyzeDeclaredDLLs = AnalyzeDLLs;
    if (SelectedConfig >= 0 && SelectedConfig < static_cast<int>(Configs.size()))
        state.ChosenConfiguration = Configs[static_cast<size_t>(SelectedConfig)].Text;
}

void FileSelection::AddProjects() {
    std::u16string path = services_.AskDazavazFile();
    if (path.empty()) return;
    AnalysisState().Kind = InputKind::Several;
    services_.SetHourglass(true);
    if (services_.OpenInput(path)) Fill();
    services_.SetHourglass(false);
}

void FileSelection::UpdateCountLabel() {
    if (populating_) return;
    const int32_t selected = Source.SelectedCount(), listed = Source.ListCount();
    SourceLabel = u"&Source code files\r\n(" + Number(selected) + u"/" + Number(listed) + u" selected)";
    PartialNoteVisible = selected < listed;
    // An analysis needs at least one source file; an empty one would also be remembered as the
    // choice for these projects.
    AnalyzeEnabled = selected >= 1;
    RaiseChanged();
}

void FileSelection::SetAnalyzeDLLs(bool on) {
    AnalyzeDLLs = on;
    UpdateCountLabel();
}

void FileSelection::SelectConfig(int index) {
    SelectedConfig = (index >= 0 && index < static_cast<int>(Configs.size())) ? index : -1;
}

int FileSelection::FindConfig(std::u16string_view text) const {
    for (size_t i = 0; i < Configs.size(); ++i)
        if (TextView::EqualsNoCase(Configs[i].Text, text)) return static_cast<int>(i);
    return -1;
}

void FileSelection::OfferSource(int32_t fileNr, bool& cancel) {
    cancel = !(FileModule::IsCodeKind(Files()[fileNr].Kind) && CanAnalyze(fileNr));
}

void FileSelection::OfferLib(int32_t fileNr, bool& cancel) {
    if (!CanAnalyze(fileNr)) {
        cancel = true;
        return;
    }
    if (FileModule::HasReferences(fileNr)) {
        if (!tlbTested_) {
            tlbAvailable_ = services_.TestTLBInf(true);
            tlbTested_ = true;
        }
        cancel = !tlbAvailable_;
        return;
    }
    cancel = !Files()[fileNr].IsAssembly;
}

void FileSelection::RaiseChanged() {
    if (Changed) Changed();
}

}  // namespace codrovan
