/*
 * Keeps bookmarks as numbered slots and carries them between the settings, the analysis tables and
 * the menu. Load builds records from stored names and Resolve looks them up in the tables; Add and
 * deletion change records in memory and set Changed, and Save writes just those slots. A slot's
 * position is its identity, used as storage key, menu tag and argument of Jump, so deletion marks
 * a record and leaves the others in their places. Resolved numbers belong to one analysis, so Load
 * has to run again once the tables change.
 */
#include "windows/codeview/Bookmarks.h"

#include <algorithm>
#include <utility>

#include "platform/InternalError.h"
#include "platform/InternalFault.h"
#include "platform/SettingsStore.h"
#include "tables/CodeAtLine.h"
#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/modPhysModule.h"
#include "tables/modVBModule.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/SortedFinder.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

constexpr std::u16string_view kSection = u"Bookmarks";
// Keys above this are no bookmark positions: a stray key such as "4000000000" must not make
// millions of empty slots.
constexpr int32_t kMostPositions = 99999;

std::u16string Number(int64_t n) {
    return PROFILE32::ToSettingText(n);
}

// The position a key names: its decimal text as Save writes it; 0 for any other key.
int32_t PositionOf(std::u16string_view key) {
    // Longer keys are refused before any arithmetic, so n cannot overflow. A leading zero is
    // refused too, because Save finds an entry by the position's exact text: "07" would load as
    // slot 7 but be saved under a second key "7".
    if (key.empty() || key.size() > 5 || key[0] == u'0') return 0;
    int32_t n = 0;
    for (char16_t c : key) {
        if (c < u'0' || c > u'9') return 0;
        n = n * 10 + (c - u'0');
    }
    return n <= kMostPositions ? n : 0;
}

// Joins the names by tabs into the text that Find compares exactly. Module and procedure are
// lowered here, so the comparison itself needs no case rule.
std::u16string MakeKey(std::u16string_view filename, std::u16string_view moduleName,
                       std::u16string_view procName) {
    // The path keeps its letter case: two Linux files that differ only in case are two places.
    std::u16string key(filename);
    key += u'\t';
    key += TextView::Lower(moduleName);
    key += u'\t';
    key += TextView::Lower(procName);
    return key;
}

std::u16string StoredValue(const BookmarkRecord& bookmark) {
    if (bookmark.Deleted) return {};
    return bookmark.Filename + u'\t' + bookmark.ModuleName + u'\t' + bookmark.ProcName + u'\t' +
           Number(bookmark.LineNr);
}

// Fills gaps between stored positions. Changed stays false, so Save writes no entry for a slot
// that storage never had.
BookmarkRecord FreeSlot() {
    BookmarkRecord slot;
    slot.Deleted = true;
    return slot;
}

}  // namespace

Bookmarks::Bookmarks() : Bookmarks(SettingsStore::Instance()) {}

Bookmarks::Bookmarks(SettingsStore& store) : store_(store) {
    Load();
}

Bookmarks::~Bookmarks() {
    try {
        Save();
    } catch (...) {
        // A settings store that cannot be written loses the changes of this session only, as any
        // setting stored in passing does.
        InternalError::PassOverInHandler("Bookmarks.Save");
    }
}

// Goes from the last slot down, so of two live records with the same key the higher position is
// found. Returns 0 when none matches.
int32_t Bookmarks::Find(const std::u16string& key) const {
    for (int32_t n = Count(); n >= 1; --n) {
        const BookmarkRecord& bookmark = Record(n);
        if (!bookmark.Deleted && !bookmark.Invalid && bookmark.Key == key) return n;
    }
    return 0;
}

// The record keeps its slot, so the positions of the others stay valid; Changed makes the next
// Save store an empty value.
void Bookmarks::MarkDeleted(int32_t position) {
    if (position < 1 || position > Count()) return;
    BookmarkRecord& bookmark = records_[static_cast<size_t>(position - 1)];
    bookmark.Deleted = true;
    bookmark.Changed = true;
}

void Bookmarks::Add(std::u16string_view Filename, std::u16string_view ModuleName,
                    std::u16string_view ProcName, int32_t LineNr) {
    const std::u16string key = MakeKey(Filename, ModuleName, ProcName);
    if (const int32_t n = Find(key); n > 0) {
        BookmarkRecord& bookmark = records_[static_cast<size_t>(n - 1)];
        bookmark.LineNr = LineNr;
        bookmark.Changed = true;
    } else {
        // The search for a free slot begins at nextFree_, behind the slot the last new bookmark
        // took, and ends at the first hit; without one the list grows by a slot.
        int32_t position = 0;
        for (int32_t i = std::max(nextFree_, 1); i <= Count() && position == 0; ++i)
            if (Record(i).Deleted && !Record(i).Invalid) position = i;
        if (position == 0) {
            records_.emplace_back();
            position = Count();
        }
        BookmarkRecord& bookmark = records_[static_cast<size_t>(position - 1)];
        bookmark = BookmarkRecord();
        bookmark.Filename = std::u16string(Filename);
        bookmark.ModuleName = std::u16string(ModuleName);
        bookmark.ProcName = std::u16string(ProcName);
        bookmark.LineNr = LineNr;
        bookmark.Key = key;
        bookmark.Changed = true;
        nextFree_ = position + 1;
        Resolve(position);
    }
    Save();
}

// Narrows from file to module to procedure and leaves the target at the deepest level found: view
// type 1 goes with a file number, 2 with a module, 3 with a procedure. Invalid is set but not
// cleared here, so callers pass a record that was just reset.
void Bookmarks::Resolve(int32_t position) {
    BookmarkRecord& bookmark = records_[static_cast<size_t>(position - 1)];
    bookmark.Approximate = false;
    bookmark.FileNr = bookmark.ModuleNr = bookmark.ProcNr = 0;
    bookmark.TargetNumber = bookmark.TargetViewType = 0;
    // The file index ignores letter case, as Windows paths do; a bookmark names one Linux file.
    int32_t fileNr = FileModule::FindFile(bookmark.Filename, true);
    if (fileNr > 0 && Files()[fileNr].Path != bookmark.Filename) fileNr = 0;
    if (fileNr == 0) {
        // The names stay in the record and in storage, so a later Load can resolve the bookmark
        // once its file is in the analysis.
        bookmark.Invalid = true;
        return;
    }
    bookmark.FileNr = fileNr;
    if (bookmark.ModuleName.empty()) {
        bookmark.TargetNumber = fileNr;
        bookmark.TargetViewType = 1;
        return;
    }
    const int32_t moduleNr = modPhysModule::FindVBModuleByQualifiedName(bookmark.ModuleName, fileNr);
    if (moduleNr == 0) {
        bookmark.Approximate = true;
        bookmark.TargetNumber = fileNr;
        bookmark.TargetViewType = 1;
        return;
    }
    // Set before the search for the procedure, so a failed search leaves the module as the target,
    // and ModuleNr tells List which name was missing.
    bookmark.ModuleNr = moduleNr;
    bookmark.TargetNumber = moduleNr;
    bookmark.TargetViewType = 2;
    if (bookmark.ProcName.empty()) return;
    for (const int32_t procNr : Procs().ProcsOfFile(fileNr)) {
        if (Procs()[procNr].VBModuleNr != moduleNr) continue;
        if (TextView::EqualsNoCase(ProcModule::GetDisplayName(procNr, false, false), bookmark.ProcName)) {
            bookmark.ProcNr = procNr;
            bookmark.TargetNumber = procNr;
            bookmark.TargetViewType = 3;
            return;
        }
    }
    bookmark.Approximate = true;
}

void Bookmarks::Load() {
    records_.clear();
    // Each key names its bookmark's position, in whatever order the store lists the keys; positions
    // without a key are free slots, and keys that are no position belong to no bookmark.
    for (const auto& [name, value] : store_.ReadSection(kSection)) {
        const int32_t position = PositionOf(name);
        if (position == 0) continue;
        // Only ever grows the list. Keys "3" then "1" make three slots at the first key; the
        // second fills slot 1, and slot 2 stays free. The reference below is taken after this step
        // because growing can move the records.
        if (position > Count()) records_.resize(static_cast<size_t>(position), FreeSlot());
        BookmarkRecord& bookmark = records_[static_cast<size_t>(position - 1)];
        bookmark = BookmarkRecord();
        if (value.empty()) {
            bookmark.Deleted = true;
            continue;
        }
        std::vector<std::u16string_view> parts;
        for (std::u16string_view rest = value;;) {
            const size_t tab = rest.find(u'\t');
            parts.push_back(rest.substr(0, tab));
            if (tab == std::u16string_view::npos) break;
            rest.remove_prefix(tab + 1);
        }
        if (parts.size() != 4) {
            // Kept in storage as it is: neither listed, matched nor reused.
            bookmark.Invalid = true;
            continue;
        }
        bookmark.Filename = std::u16string(parts[0]);
        bookmark.ModuleName = std::u16string(parts[1]);
        bookmark.ProcName = std::u16string(parts[2]);
        int32_t line = 0;
        bookmark.LineNr = PROFILE32::FromSettingText(TextView::Trim(parts[3]), line) ? line : 0;
        bookmark.Key = MakeKey(bookmark.Filename, bookmark.ModuleName, bookmark.ProcName);
        Resolve(position);
    }
}

// Changed slots are collected first, then merged into a fresh read of the section, so entries that
// belong to no bookmark survive.
void Bookmarks::Save() {
    std::vector<std::pair<int32_t, std::u16string>> changed;
    for (int32_t n = 1; n <= Count(); ++n) {
        BookmarkRecord& bookmark = records_[static_cast<size_t>(n - 1)];
        if (!bookmark.Changed) continue;
        changed.emplace_back(n, StoredValue(bookmark));
        bookmark.Changed = false;
    }
    if (changed.empty()) return;
    // One change of the section: the other values stay as they are, in their places.
    std::vector<std::pair<std::u16string, std::u16string>> values = store_.ReadSection(kSection);
    for (auto& [position, value] : changed) {
        const std::u16string key = Number(position);
        bool found = false;
        // The loop does not stop at the first match: a key listed twice gets the value in both
        // places, which is why it is copied here and moved only when appended.
        for (auto& [name, old] : values)
            if (name == key) {
                old = value;
                found = true;
            }
        if (!found) values.emplace_back(key, std::move(value));
    }
    store_.ReplaceSection(kSection, values);
}

void Bookmarks::Jump(int32_t bmk) {
    if (bmk < 1 || bmk > Count()) return;
    const BookmarkRecord& bookmark = Record(bmk);
    if (OnJump) OnJump(bookmark.TargetNumber, bookmark.TargetViewType, bookmark.LineNr);
}

void Bookmarks::List(BookmarkMenu& menu) {
    MenuItemArray& items = menu.BookmarkItems();
    for (int32_t k = 0; k <= items.UBound(); ++k) items.SetVisible(k, false);
    std::vector<std::pair<std::u16string, int32_t>> listed;
    for (int32_t n = 1; n <= Count(); ++n) {
        const BookmarkRecord& bookmark = Record(n);
        if (bookmark.Deleted || bookmark.Invalid || bookmark.FileNr == 0) continue;
        std::u16string caption;
        // The tables have no entry for the missing part, so its stored name is shown: the
        // procedure's if the module was found, else the module's.
        if (bookmark.Approximate) {
            caption = u"? " + (bookmark.ModuleNr > 0 ? bookmark.ProcName : bookmark.ModuleName) + u'\t' +
                      modVBModule::ModuleDisplayName(bookmark.FileNr, bookmark.ModuleNr);
        } else {
            caption = DazavazMainModule::GetLocationText(bookmark.TargetNumber, bookmark.TargetViewType);
        }
        listed.emplace_back(std::move(caption), n);
    }
    const int32_t count = static_cast<int32_t>(listed.size());
    SortedFinder sort([&listed](int32_t index1, int32_t index2) {
        return TextView::CompareNoCase(listed[static_cast<size_t>(index1 - 1)].first,
                                       listed[static_cast<size_t>(index2 - 1)].first);
    });
    sort.Sort(1, count);
    for (int32_t k = 1; k <= count; ++k) {
        const auto& [caption, position] = listed[static_cast<size_t>(sort.GetIndex(k) - 1)];
        if (k > items.UBound()) items.Load(k);
        items.SetCaption(k, MenuCaptionText(caption));
        // The rank k depends on the sorting, so the tag keeps the bookmark's position, which
        // Delete reads back.
        items.SetTag(k, Number(position));
        items.SetVisible(k, true);
    }
    menu.SetSeparatorVisible(count > 0);
    menu.SetDeleteEnabled(count > 0);
    menu.SetMenuEnabled(true);
}

// Takes its entries from the visible menu items, so List must have filled the menu before.
// Removals are just marked while the dialog is up; one Save and one List follow after it is gone.
void Bookmarks::Delete(BookmarkMenu& menu) {
    deletedSomething_ = false;
    if (!CreateDeletion) throw InternalFault("Bookmarks.Delete", "no deletion dialog");
    std::unique_ptr<BookmarkDeletion> dialog = CreateDeletion();
    dialog->Delete = [this](int32_t ID) { Deletion_Delete(ID); };
    MenuItemArray& items = menu.BookmarkItems();
    for (int32_t k = 1; k <= items.UBound(); ++k) {
        if (!items.Visible(k)) continue;
        std::u16string text = MenuCaptionName(items.Caption(k));
        // "Foo", tab, "Module1" becomes "Foo - Module1". The next search starts 3 characters on,
        // behind the inserted text.
        for (size_t tab = text.find(u'\t'); tab != std::u16string::npos; tab = text.find(u'\t', tab + 3))
            text.replace(tab, 1, u" - ");
        int32_t position = 0;
        PROFILE32::FromSettingText(items.Tag(k), position);
        dialog->AddItem(text, position);
    }
    dialog->Display(u"Delete bookmarks");
    dialog.reset();
    if (deletedSomething_) {
        Save();
        List(menu);
    }
}

void Bookmarks::Deletion_Delete(int32_t ID) {
    MarkDeleted(ID);
    deletedSomething_ = true;
}

}  // namespace codrovan
