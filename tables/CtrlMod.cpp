/*
 * Fills the control table and answers questions about the controls in it. The records of one file
 * lie in one unbroken run of numbers, a container directly before its contents, with Level as the
 * nesting depth; containers, children and subtrees are all found by walking that order. AddCtrl
 * builds the runs, and InitCtrlLayout then derives the absolute rectangles and the array flags.
 * The neighbour searches compare those rectangles, so they need the layout to have been made
 * first. Lookups given a number outside the table answer 0, false or an empty text.
 */
#include "tables/CtrlMod.h"

#include <algorithm>
#include <unordered_map>

#include "tables/modPhysModule.h"
#include "vbruntime/TextView.h"

namespace codrovan::CtrlMod {

using namespace TextView;

namespace {

// The class in lower case without its library part ("vb.label" → "label").
std::u16string ShortClass(const CtrlRecord& rec) {
    // A control whose class name is empty is judged by the type as written, so the class tests
    // work for it too.
    std::u16string_view cls = rec.ClassName.empty() ? std::u16string_view(rec.TypeAsWritten) : rec.ClassName;
    size_t dot = cls.rfind(u'.');
    if (dot != std::u16string_view::npos) cls = cls.substr(dot + 1);
    return Lower(cls);
}

// The names in the list must be in lower case and without a library part, since they are compared
// exactly with ShortClass's result.
bool ClassIn(const CtrlRecord& rec, std::initializer_list<std::u16string_view> classes) {
    std::u16string cls = ShortClass(rec);
    return std::find(classes.begin(), classes.end(), cls) != classes.end();
}

bool IsUnfocusableClass(const CtrlRecord& rec) {
    return ClassIn(rec, {u"label", u"frame", u"shape", u"line", u"image"});
}

// lowerProgID is in lower case, so comparing without regard to case asks the same as lowering
// both names, without a copy of each per control.
bool IsFullClass(const CtrlRecord& rec, std::u16string_view lowerProgID) {
    return EqualsNoCase(rec.TypeAsWritten, lowerProgID) || EqualsNoCase(rec.ClassName, lowerProgID);
}

// A control counts as visible when either flag is set, so one hidden by its property still counts
// if code sets Visible.
bool IsVisibleByPropsOrCode(const CtrlRecord& rec) {
    return rec.Visible || rec.VisibleSetInCode;
}
bool IsEnabledByPropsOrCode(const CtrlRecord& rec) {
    return rec.Enabled || rec.EnabledSetInCode;
}

// The file's controls as a range of numbers; empty when it has none.
std::pair<int32_t, int32_t> FileRange(int32_t fileNr) {
    // The range 1 to 0 makes a loop from first to last run zero times, so callers need no test of
    // their own.
    if (!Files().IsValid(fileNr)) return {1, 0};
    const FileRecord& file = Files()[fileNr];
    if (file.FirstCtrlNr <= 0) return {1, 0};
    // The upper end is held to the table's count, so a loop over the range can't index past the
    // last record.
    return {file.FirstCtrlNr, std::min(file.LastCtrlNr, Ctrls().Count())};
}

// The member pointer picks the flag to look for, Default or Cancel; the button must also be a
// command button that can be seen and enabled.
bool UsableButton(int32_t fileNr, bool CtrlRecord::*flag) {
    auto [first, last] = FileRange(fileNr);
    for (int32_t nr = first; nr <= last; ++nr) {
        const CtrlRecord& rec = Ctrls()[nr];
        if (rec.*flag && ClassIn(rec, {u"commandbutton"}) && IsVisibleByPropsOrCode(rec) &&
            IsEnabledByPropsOrCode(rec))
            return true;
    }
    return false;
}

// The comparisons are strict, so rectangles that merely touch don't overlap: 0 to 100 and 100 to
// 200 share no height.
bool OverlapVertically(const CtrlRecord& a, const CtrlRecord& b) {
    return a.AbsTop < b.AbsBottom && b.AbsTop < a.AbsBottom;
}
bool OverlapHorizontally(const CtrlRecord& a, const CtrlRecord& b) {
    return a.AbsLeft < b.AbsRight && b.AbsLeft < a.AbsRight;
}

}  // namespace

// The controls of a file must be added in one go, containers first: the file keeps only its first
// and last number, and everything between them is taken as its own.
int32_t AddCtrl(int32_t fileNr, std::u16string_view className, std::u16string_view name,
                std::u16string_view typeAsWritten) {
    CtrlRecord rec;
    rec.FileNr = fileNr;
    rec.ClassName = std::u16string(className);
    rec.Name = std::u16string(name);
    rec.TypeAsWritten = std::u16string(typeAsWritten);
    int32_t nr = Ctrls().Append(std::move(rec));
    if (Files().IsValid(fileNr)) {
        FileRecord& file = Files()[fileNr];
        if (file.FirstCtrlNr == 0) file.FirstCtrlNr = nr;
        file.LastCtrlNr = nr;
    }
    return nr;
}

// One pass is enough because a container comes before its contents, so its absolute place is known
// when they are reached. Places are relative to the form's upper left corner.
void InitCtrlLayout() {
    CtrlTable& table = Ctrls();
    std::vector<int32_t> containers;  // the last control seen on each nesting level
    int32_t currentFile = -1;
    std::unordered_map<std::u16string, int32_t> members;  // lower-case name → array members in the file
    auto flagArrays = [&](int32_t fileNr) {
        auto [first, last] = FileRange(fileNr);
        for (int32_t nr = first; nr <= last; ++nr) {
            CtrlRecord& rec = table[nr];
            // Only a name held by more than one array member in the file sets the flag. The counts
            // are complete only after the file's last record, hence the calls at each change of
            // file and after the loop.
            rec.IsMultiMemberArray = rec.IsArrayMember && members[Lower(rec.Name)] > 1;
        }
    };
    for (int32_t nr = 1; nr <= table.Count(); ++nr) {
        CtrlRecord& rec = table[nr];
        if (rec.FileNr != currentFile) {
            if (currentFile >= 0) flagArrays(currentFile);
            currentFile = rec.FileNr;
            containers.clear();
            members.clear();
        }
        if (rec.IsArrayMember) ++members[Lower(rec.Name)];
        size_t level = rec.Level;
        // Resizing drops deeper levels left from an earlier branch and fills skipped levels with
        // 0. After levels 0, 1, 2, 1 the old level 2 entry is gone; a jump from 0 to 2 leaves
        // level 1 at 0, and the origin stays 0.
        containers.resize(level + 1);
        containers[level] = nr;
        float originX = 0, originY = 0;
        if (level > 0 && containers[level - 1] > 0) {
            originX = table[containers[level - 1]].AbsLeft;
            originY = table[containers[level - 1]].AbsTop;
        }
        // The form's own Left and Top are left out, which makes its corner the origin for
        // everything on it.
        if (level == 0) {
            rec.AbsLeft = 0;
            rec.AbsTop = 0;
            rec.AbsRight = rec.Width;
            rec.AbsBottom = rec.Height;
        } else if (ClassIn(rec, {u"line"})) {
            // A line may be drawn from either end, so its ends are ordered first: X1 = 900 and X2
            // = 300 in a container at 100 give 400 to 1000. The overlap tests rely on left not
            // exceeding right.
            rec.AbsLeft = originX + std::min(rec.X1, rec.X2);
            rec.AbsRight = originX + std::max(rec.X1, rec.X2);
            rec.AbsTop = originY + std::min(rec.Y1, rec.Y2);
            rec.AbsBottom = originY + std::max(rec.Y1, rec.Y2);
        } else {
            // Adding to the container's absolute place covers any depth: a frame at 200 holding a
            // button at Left 50 and Width 100 gives 250 to 350.
            rec.AbsLeft = originX + rec.Left;
            rec.AbsTop = originY + rec.Top;
            rec.AbsRight = rec.AbsLeft + rec.Width;
            rec.AbsBottom = rec.AbsTop + rec.Height;
        }
    }
    if (currentFile >= 0) flagArrays(currentFile);
}

std::u16string GetDisplayName(int32_t ctrlNr) {
    if (!Ctrls().IsValid(ctrlNr)) return {};
    const CtrlRecord& rec = Ctrls()[ctrlNr];
    if (!rec.IsArrayMember) return rec.Name;
    return rec.Name + u"(" + Number(rec.Index) + u")";
}

// Shows the lowest and highest index of the array, not its gaps: members 0, 2 and 5 of "cmd" give
// "cmd(0..5)", a lone member 3 gives "cmd(3)". The file's records are searched, so the array flags
// aren't needed.
std::u16string GetArrayName(int32_t ctrlNr) {
    if (!Ctrls().IsValid(ctrlNr)) return {};
    const CtrlRecord& rec = Ctrls()[ctrlNr];
    if (!rec.IsArrayMember) return rec.Name;
    int32_t low = rec.Index, high = rec.Index;
    auto [first, last] = FileRange(rec.FileNr);
    for (int32_t nr = first; nr <= last; ++nr) {
        const CtrlRecord& other = Ctrls()[nr];
        if (!other.IsArrayMember || !EqualsNoCase(other.Name, rec.Name)) continue;
        low = std::min(low, other.Index);
        high = std::max(high, other.Index);
    }
    if (low == high) return rec.Name + u"(" + Number(low) + u")";
    return rec.Name + u"(" + Number(low) + u".." + Number(high) + u")";
}

// The last single ampersand decides: "&Save &As" gives "A". The key comes back in upper case, or
// empty when there is none.
std::u16string GetHotkey(std::u16string_view caption) {
    std::u16string key;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (i + 1 >= caption.size()) {
            key.clear();  // a text ending in "&" has no access key
            break;
        }
        if (caption[i + 1] == u'&') {
            ++i;  // "&&" is a literal ampersand
            continue;
        }
        char16_t c = caption[i + 1];
        key = std::u16string(1, (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c);
        // The accented Latin-1 letters also lie 32 below their lower case forms, so "é" (E9)
        // becomes "É" (C9). F7 is the division sign and has no other case.
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) key = std::u16string(1, char16_t(c - 32));
    }
    return key;
}

std::u16string GetShortClass(int32_t ctrlNr) {
    return Ctrls().IsValid(ctrlNr) ? ShortClass(Ctrls()[ctrlNr]) : std::u16string();
}

// The file's first record stands for the form itself, so its caption is the form's.
std::u16string GetFormCaption(int32_t fileNr) {
    auto [first, last] = FileRange(fileNr);
    return first <= last ? Ctrls()[first].Caption : std::u16string();
}

int32_t GetFileNr(int32_t ctrlNr) {
    return Ctrls().IsValid(ctrlNr) ? Ctrls()[ctrlNr].FileNr : 0;
}

// For a control array this is the member with the lowest control number, whatever its index.
int32_t FindCtrl(int32_t vbModuleNr, std::u16string_view name) {
    if (!VBModules().IsValid(vbModuleNr)) return 0;
    auto [first, last] = FileRange(VBModules()[vbModuleNr].File);
    for (int32_t nr = first; nr <= last; ++nr)
        if (EqualsNoCase(Ctrls()[nr].Name, name)) return nr;
    return 0;
}

// Walks back over siblings and their contents to the nearest record one level up: with levels 0,
// 1, 2, 2 the fourth record finds the second.
int32_t GetContainer(int32_t ctrlNr) {
    if (!Ctrls().IsValid(ctrlNr)) return 0;
    const CtrlRecord& rec = Ctrls()[ctrlNr];
    if (rec.Level == 0) return 0;
    for (int32_t nr = ctrlNr - 1; nr >= 1; --nr) {
        const CtrlRecord& other = Ctrls()[nr];
        if (other.FileNr != rec.FileNr) break;
        if (other.Level + 1 == rec.Level) return nr;
        // A record more than one level up means that the container's level was skipped, and
        // nothing further back can hold the control.
        if (other.Level < rec.Level) break;
    }
    return 0;
}

// Compares the control's own place with the container's size, so the layout pass isn't needed. The
// text names the side and is empty whenever the answer is false.
bool IsOutsideContainer(int32_t ctrlNr, std::u16string& text) {
    text.clear();
    if (!Ctrls().IsValid(ctrlNr)) return false;
    const CtrlRecord& rec = Ctrls()[ctrlNr];
    // Code that sets Left or Top may well bring the control into view; menus and lines have no
    // rectangle of their own.
    if (rec.Level == 0 || rec.LeftSetInCode || rec.TopSetInCode || ClassIn(rec, {u"menu", u"line"}))
        return false;
    const int32_t containerNr = GetContainer(ctrlNr);
    if (containerNr == 0) return false;
    const CtrlRecord& container = Ctrls()[containerNr];
    float width = 0, height = 0;
    // VB writes the places and sizes of a form's children in twips whatever the ScaleMode of
    // their container (a form in pixels or in a scale of its own too): they are measured against
    // the container's size in twips, a form's client size, a frame's or picture box's size.
    if (container.Level == 0 || ClassIn(container, {u"frame", u"picturebox"})) {
        width = container.Width;
        height = container.Height;
    } else {
        // Other containers (tab controls among them) park the controls of hidden pages far outside.
        return false;
    }
    // Without a size there is nothing to measure against, and every control at 0 or beyond would
    // count as outside.
    if (width <= 0 || height <= 0) return false;
    // Only a control with no part in view counts: with Width 500, Left = -500 is too far left and
    // -499 is not. The sides are tested in turn, so a control off both left and top is reported as
    // left.
    if (rec.Left + rec.Width <= 0)
        text = u"Too far left";
    else if (rec.Left >= width)
        text = u"Too far right";
    else if (rec.Top + rec.Height <= 0)
        text = u"Too far up";
    else if (rec.Top >= height)
        text = u"Too far down";
    return !text.empty();
}

// A control isn't inside itself. The climb ends because each container has a lower number than its
// contents.
bool IsInside(int32_t ctrlNr, int32_t containerNr) {
    if (containerNr <= 0) return false;
    for (int32_t nr = GetContainer(ctrlNr); nr > 0; nr = GetContainer(nr))
        if (nr == containerNr) return true;
    return false;
}

// Contents follow their container directly, so looking at the next record is enough.
bool HasChildren(int32_t ctrlNr) {
    if (!Ctrls().IsValid(ctrlNr) || ctrlNr + 1 > Ctrls().Count()) return false;
    return Ctrls()[ctrlNr + 1].Level == Ctrls()[ctrlNr].Level + 1 &&
           Ctrls()[ctrlNr + 1].FileNr == Ctrls()[ctrlNr].FileNr;
}

bool HasFocusableChild(int32_t ctrlNr) {
    if (!Ctrls().IsValid(ctrlNr)) return false;
    const CtrlRecord& rec = Ctrls()[ctrlNr];
    for (int32_t nr = ctrlNr + 1; nr <= Ctrls().Count(); ++nr) {
        const CtrlRecord& child = Ctrls()[nr];
        // The contents at any depth end at the first record that is no deeper, or at the end of
        // the file.
        if (child.FileNr != rec.FileNr || child.Level <= rec.Level) break;
        if (child.TabIndex > 0 && !IsUnfocusableClass(child)) return true;
    }
    return false;
}

// A container without children gives false as well, so true means that there are children and none
// is of the listed classes.
bool HasNoCaptionedChildren(int32_t ctrlNr) {
    if (!HasChildren(ctrlNr)) return false;
    const CtrlRecord& rec = Ctrls()[ctrlNr];
    for (int32_t nr = ctrlNr + 1; nr <= Ctrls().Count(); ++nr) {
        const CtrlRecord& child = Ctrls()[nr];
        if (child.FileNr != rec.FileNr || child.Level <= rec.Level) break;
        if (ClassIn(child, {u"checkbox", u"optionbutton", u"label", u"commandbutton", u"frame"}))
            return false;
    }
    return true;
}

// First means the lowest control number, not the lowest index. A control outside an array is its
// own first.
bool IsFirstOfArray(int32_t ctrlNr) {
    if (!Ctrls().IsValid(ctrlNr)) return false;
    const CtrlRecord& rec = Ctrls()[ctrlNr];
    if (!rec.IsArrayMember) return true;
    auto [first, last] = FileRange(rec.FileNr);
    for (int32_t nr = first; nr <= last && nr < ctrlNr; ++nr)
        if (EqualsNoCase(Ctrls()[nr].Name, rec.Name)) return false;
    return true;
}

// A wider exclusion than IsUnfocusableClass, which serves the tab order: timers, data controls and
// menus are refused here too.
bool CanGetFocus(int32_t ctrlNr) {
    if (!Ctrls().IsValid(ctrlNr)) return false;
    return !ClassIn(Ctrls()[ctrlNr],
                    {u"label", u"image", u"timer", u"data", u"menu", u"shape", u"line", u"frame"});
}

// The Visible property alone doesn't make this false: a control hidden by it still passes if it
// has a size. Lines and menus pass without a size, and so does a visible control with a class
// module.
bool IsVisibleAtRuntime(int32_t ctrlNr) {
    if (!Ctrls().IsValid(ctrlNr)) return false;
    const CtrlRecord& rec = Ctrls()[ctrlNr];
    if (rec.InvisibleAtRuntime) return false;
    if (ClassIn(rec, {u"line", u"menu"})) return true;
    if (rec.ClassModule > 0 && IsVisibleByPropsOrCode(rec)) return true;
    return rec.Width != 0 && rec.Height != 0;
}

// An invalid number gives false here, so false doesn't prove that the control can be seen.
bool IsNeverVisible(int32_t ctrlNr) {
    return Ctrls().IsValid(ctrlNr) && !IsVisibleByPropsOrCode(Ctrls()[ctrlNr]);
}

bool IsNeverEnabled(int32_t ctrlNr) {
    return Ctrls().IsValid(ctrlNr) && !IsEnabledByPropsOrCode(Ctrls()[ctrlNr]);
}

// Gives 0 when the form has no top-level menu, 1 when all of them stay hidden and 2 as soon as one
// can be seen. Submenus lie deeper than level 1 and don't count.
int32_t GetMenuState(int32_t fileNr) {
    auto [first, last] = FileRange(fileNr);
    int32_t state = 0;
    for (int32_t nr = first; nr <= last; ++nr) {
        const CtrlRecord& rec = Ctrls()[nr];
        if (rec.Level != 1 || !ClassIn(rec, {u"menu"})) continue;
        if (IsVisibleByPropsOrCode(rec)) return 2;
        state = 1;
    }
    return state;
}

bool IsDefaultButtonUsable(int32_t fileNr) {
    return UsableButton(fileNr, &CtrlRecord::Default);
}

bool IsCancelButtonUsable(int32_t fileNr) {
    return UsableButton(fileNr, &CtrlRecord::Cancel);
}

// Lists control numbers by rising TabIndex, leaving out the form's record and those with TabIndex
// 0 or less.
std::vector<int32_t> GetTabOrder(int32_t fileNr) {
    std::vector<int32_t> list;
    auto [first, last] = FileRange(fileNr);
    int32_t skipBelowLevel = -1;  // inside a tab container: skip records deeper than it
    for (int32_t nr = first + 1; nr <= last; ++nr) {
        const CtrlRecord& rec = Ctrls()[nr];
        // A tab strip anywhere in the file empties the whole answer, including what was already
        // collected.
        if (IsFullClass(rec, u"mscomctllib.tabstrip") || IsFullClass(rec, u"comctllib.tabstrip")) return {};
        if (skipBelowLevel >= 0) {
            // The first record no deeper than the container ends the skipping and is then handled
            // normally, so it may start another skip.
            if (rec.Level > skipBelowLevel) continue;
            skipBelowLevel = -1;
        }
        // The container itself can still enter the list; just its contents are left out.
        if (IsFullClass(rec, u"mhtablib.mhtab") || IsFullClass(rec, u"vsocxlib.videosoftindextab"))
            skipBelowLevel = rec.Level;
        if (rec.TabIndex > 0) list.push_back(nr);
    }
    // Stable, so that controls with the same TabIndex keep their table order.
    std::stable_sort(list.begin(), list.end(),
                     [](int32_t a, int32_t b) { return Ctrls()[a].TabIndex < Ctrls()[b].TabIndex; });
    return list;
}

// Takes and returns positions in the list, not control numbers. The search wraps around: from
// position 2 of three it tries 0, then 1. It gives -1 when no other entry can take the focus.
int32_t NextInTabOrder(const std::vector<int32_t>& list, int32_t position) {
    auto count = static_cast<int32_t>(list.size());
    if (count == 0 || position < 0 || position >= count) return -1;
    for (int32_t i = (position + 1) % count; i != position; i = (i + 1) % count)
        if (!IsUnfocusableClass(Ctrls()[list[static_cast<size_t>(i)]])) return i;
    return -1;
}

// Among the controls sharing some height with this one, takes the nearest left edge beyond its
// own: from 100, with candidates at 400 and 250, the one at 250. On a tie the earlier in the list
// stays; 0 means none.
int32_t FindRightNeighbour(const std::vector<int32_t>& list, int32_t ctrlNr) {
    if (!Ctrls().IsValid(ctrlNr)) return 0;
    const CtrlRecord& rec = Ctrls()[ctrlNr];
    int32_t best = 0;
    for (int32_t nr : list) {
        const CtrlRecord& other = Ctrls()[nr];
        if (nr == ctrlNr || !OverlapVertically(rec, other) || other.AbsLeft <= rec.AbsLeft) continue;
        if (best == 0 || other.AbsLeft < Ctrls()[best].AbsLeft) best = nr;
    }
    return best;
}

// Mirrors the search to the right by comparing right edges, so the highest AbsRight below the
// control's own wins.
int32_t FindLeftNeighbour(const std::vector<int32_t>& list, int32_t ctrlNr) {
    if (!Ctrls().IsValid(ctrlNr)) return 0;
    const CtrlRecord& rec = Ctrls()[ctrlNr];
    int32_t best = 0;
    for (int32_t nr : list) {
        const CtrlRecord& other = Ctrls()[nr];
        if (nr == ctrlNr || !OverlapVertically(rec, other) || other.AbsRight >= rec.AbsRight) continue;
        if (best == 0 || other.AbsRight > Ctrls()[best].AbsRight) best = nr;
    }
    return best;
}

// The same search downwards: candidates must share some width, and the nearest lower top edge
// wins.
int32_t FindLowerNeighbour(const std::vector<int32_t>& list, int32_t ctrlNr) {
    if (!Ctrls().IsValid(ctrlNr)) return 0;
    const CtrlRecord& rec = Ctrls()[ctrlNr];
    int32_t best = 0;
    for (int32_t nr : list) {
        const CtrlRecord& other = Ctrls()[nr];
        if (nr == ctrlNr || !OverlapHorizontally(rec, other) || other.AbsTop <= rec.AbsTop) continue;
        if (best == 0 || other.AbsTop < Ctrls()[best].AbsTop) best = nr;
    }
    return best;
}

int32_t GetVBModuleNr(int32_t ctrlNr) {
    if (!Ctrls().IsValid(ctrlNr)) return 0;
    return modPhysModule::FindVBModuleOfFile(Ctrls()[ctrlNr].FileNr);
}

int32_t GetLogModuleNr(int32_t ctrlNr) {
    int32_t vbModuleNr = GetVBModuleNr(ctrlNr);
    return VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].LogModule : 0;
}

// The handler's name is built without an index, so all members of a control array find the same
// one: "cmd" and "Click" look for "cmd_Click", whatever the letter case.
int32_t FindEventHandler(int32_t ctrlNr, std::u16string_view eventName) {
    if (!Ctrls().IsValid(ctrlNr)) return 0;
    const int32_t logNr = GetLogModuleNr(ctrlNr);
    if (!LogModules().IsValid(logNr)) return 0;
    const std::u16string handlerName = Ctrls()[ctrlNr].Name + u"_" + std::u16string(eventName);
    for (const int32_t procNr : LogModules()[logNr].ProcList)
        if (Procs().IsValid(procNr) && EqualsNoCase(Procs()[procNr].Name, handlerName)) return procNr;
    return 0;
}

bool HasEventHandler(int32_t ctrlNr, std::u16string_view eventName) {
    return FindEventHandler(ctrlNr, eventName) != 0;
}

}  // namespace codrovan::CtrlMod
