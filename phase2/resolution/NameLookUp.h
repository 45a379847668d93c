#pragma once
// The name lookup table: which program elements a name can denote, seen from a location and with
// a kind of visibility (its scope). Filled once (Init, AddName, CopyNames), sorted once, then only
// read: Locate makes a name current and LookUp, LookUpAll and LookUpAllCount ask about it.
//
// Names compare without regard to case: they are lower-cased when added and when located, then
// compared by their UTF-16 code units. The entries of one name keep the order in which they were
// added, so the first entry added answers LookUp first. The table stores numbers whose meaning
// belongs to the caller; only scopes 0 to 9 exist.
//
// Beyond 2,097,152 raw entries the filling writes sorted runs to files of the private temporary
// folder and merges them when sorting; the result is the same table as in memory, and the run
// files are gone when Sort returns (or when the table is released).
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace codrovan {

// The target part of an entry: what survives sorting.
struct LookUpDataRefRecord {
    int32_t LocationNr = 0;
    int16_t Scope = 0;
    int16_t DataRefType = 0;
    int32_t RefNr = 0;
};

// Every name visible at SourceLoc in SourceScope is visible at DestLoc in DestScope too.
struct LookUpCopyRecord {
    int32_t SourceLoc = 0;
    int32_t SourceScope = 0;
    int32_t DestLoc = 0;
    int32_t DestScope = 0;
};

// One answer of LookUpAll.
struct LookUpResult {
    int32_t RefNr = 0;
    int32_t DataRefType = 0;
};

class NameLookUp {
  public:
    static constexpr int32_t kScopeCount = 10;
    // The most raw entries held in memory: the next one writes them out as a run.
    static constexpr int32_t kMaxRawInMemory = 2097152;

    NameLookUp();
    // Deletes the run files that remain.
    ~NameLookUp();
    NameLookUp(const NameLookUp&) = delete;
    NameLookUp& operator=(const NameLookUp&) = delete;

    // AddName for every name, all with the same location, scope, type and number.
    void AddNames(std::span<const std::u16string> arrayOfNewNames, int32_t locationNr, int16_t scope,
                  int16_t dataRefType, int32_t refNr);
    // Records a copy request, applied when sorting. A request equal to the last one is ignored.
    void CopyNames(int32_t sourceLoc, int32_t sourceScope, int32_t destLoc, int32_t destScope);
    // Finishes the table: applies the copy requests, sorts, builds the index, deletes the runs.
    void Sort();
    // The first entry of the current name that matches (type 0 or 1: any location; 3 to 9: the
    // given location; 2: never) and whose type shares a bit with requiredResultType (-1: any).
    bool LookUp(int32_t lookUpType, int32_t locationNr, int32_t& resultRefNr, int32_t& resultType,
                int32_t requiredResultType) const {
        // Most questions of phase 2 are about a scope in which the current name has no entry:
        // they are answered here. Scope 2 holds the late-bound candidates, which only LookUpAllAt
        // reads.
        if (lookUpType == 2 || !HasEntries(lookUpType)) return false;
        return LookUpEntry(lookUpType, locationNr, resultRefNr, resultType, requiredResultType);
    }
    // Whether the current name has an entry in that scope at all: without one, LookUp, LookUpAll
    // and LookUpAllCount find nothing there, so a caller may skip the question.
    // Asked at nearly every scope a word meets: no current name reads the placeholder record 0,
    // which has no entry in any scope.
    bool HasEntries(int32_t lookUpType) const {
        return lookUpType >= 0 && lookUpType < kScopeCount &&
               names_[static_cast<size_t>(current_)].Bounds[lookUpType] != 0;
    }
    // Whether the current name may have an entry at that location of a scope held by location (2
    // to 9): the entries of such a scope are ordered by location, so a location before the first
    // or after the last has none. A word met in a class's scopes has entries in the scope of
    // module members, as a rule, but not at most of the modules of the chain of its bases.
    bool MayHaveEntriesAt(int32_t lookUpType, int32_t locationNr) const {
        if (!HasEntries(lookUpType)) return false;
        const ScopeBounds& bounds = BoundsOf(lookUpType);
        return dataRef_[static_cast<size_t>(bounds.First)].LocationNr <= locationNr &&
               locationNr <= dataRef_[static_cast<size_t>(bounds.Last)].LocationNr;
    }
    // The locations of the current name's first and last entries in that scope, between which
    // MayHaveEntriesAt looks; false, and nothing set, when it has no entry there.
    bool EntryLocations(int32_t lookUpType, int32_t& first, int32_t& last) const {
        if (!HasEntries(lookUpType)) return false;
        const ScopeBounds& bounds = BoundsOf(lookUpType);
        first = dataRef_[static_cast<size_t>(bounds.First)].LocationNr;
        last = dataRef_[static_cast<size_t>(bounds.Last)].LocationNr;
        return true;
    }
    // Whether the current name has entries in that scope and in no other: a name only the
    // built-in keywords hold is asked of no scope of a location.
    bool HasEntriesOnlyIn(int32_t lookUpType) const {
        if (!HasEntries(lookUpType)) return false;
        const uint8_t* bounds = names_[static_cast<size_t>(current_)].Bounds;
        int32_t others = 0;
        for (int32_t scope = 0; scope < kScopeCount; ++scope)
            others |= scope == lookUpType ? 0 : bounds[scope];
        return others == 0;
    }
    // Every entry of the current name in that scope, at that location, of a required type, in
    // table order. Empty when none matches. The answer stays valid until the next LookUpAll.
    std::span<const LookUpResult> LookUpAll(int32_t lookUpType, int32_t locationNr,
                                            int32_t requiredResultType);
    // Sets of locations that the table's readers ask about at once (LookUpAllAt), each under a
    // number of theirs: sets[n] holds a byte a location, not 0 at the locations of set n. Init
    // clears them.
    void SetLocationSets(std::vector<std::vector<uint8_t>> sets) { locationSets_ = std::move(sets); }
    // Set n; empty (no location) where there is none.
    std::span<const uint8_t> LocationSet(int32_t n) const {
        if (n < 0 || static_cast<size_t>(n) >= locationSets_.size()) return {};
        return locationSets_[static_cast<size_t>(n)];
    }
    // Every entry of the current name in that scope whose location locations marks (a byte not 0
    // at its index; a location beyond them is not marked) and of a required type, in table order:
    // in a scope held by location, by location. Valid until the next LookUpAll.
    std::span<const LookUpResult> LookUpAllAt(int32_t lookUpType, std::span<const uint8_t> locations,
                                              int32_t requiredResultType);
    int32_t LookUpAllCount(int32_t lookUpType, int32_t locationNr, int32_t requiredResultType) const;
    void AddName(std::u16string_view newName, int32_t locationNr, int16_t scope, int16_t dataRefType,
                 int32_t refNr);
    // AddName at each of the locations in turn, the name lowered and found once.
    void AddNameAt(std::u16string_view newName, std::span<const int32_t> locations, int16_t scope,
                   int16_t dataRefType, int32_t refNr);
    // Starts the filling with room for size raw entries, none in use and no copy requests.
    void Init(int32_t size);

    // The raw entries and copy requests a table was sorted from, for a later filling that enters
    // most of them again in the same order (KeepEntries, TakeKept, InitFrom, AppendKept).
    class KeptEntries;
    // The next Sort keeps what it sorts, when every raw entry stayed in memory (TakeKept).
    void KeepEntries() { keepEntries_ = true; }
    // What the last Sort kept; null when it kept nothing.
    std::unique_ptr<KeptEntries> TakeKept();
    // Init, with the copy requests of the kept table: its raw entries are then appended, in
    // ranges, among new ones (AppendKept, AddName).
    void InitFrom(const KeptEntries& kept, int32_t size);
    // Appends the kept raw entries from..to-1 in their order, as AddName would have added them.
    void AppendKept(const KeptEntries& kept, int32_t from, int32_t to);
    // How many raw entries the filling added so far; -1 once a run was written, after which
    // the positions of the entries are no longer counted.
    int32_t RawPosition() const { return runFiles_.empty() ? rawInUse_ : -1; }
    // Makes a name current (one leading and one trailing "." ignored); True when it exists.
    bool Locate(std::u16string_view nameToFind);
    // The hash names are found by, the same whatever the case of their letters: names equal
    // without regard to case have equal hashes.
    static uint32_t HashName(std::u16string_view name);
    // The hash of text when text is the very text Locate was given last (its dots taken off),
    // at the same place; else False. A caller that keys the word it located by this hash need
    // not hash the word a second time. Like making the located name current again, this holds
    // only while that text stands where it stood.
    bool LocatedHash(std::u16string_view text, uint32_t& hash) const {
        if ((locatedHash_ & kHashKnown) == 0 || text.data() != located_.data() ||
            text.size() != located_.size())
            return false;
        hash = static_cast<uint32_t>(locatedHash_);
        return true;
    }
    // The name made current last (0: none), and making it current again: a caller that asks
    // about the same text twice locates it once.
    int32_t CurrentName() const { return current_; }
    void MakeCurrent(int32_t nameNr) { current_ = nameNr >= 0 && nameNr <= NameCount() ? nameNr : 0; }
    // Rows of the memory table of the status report: "LookUpRawData", "LookUpData", "LookUpDataRef".
    void ReportDataAllocation() const;

    // The sizes the status report shows.
    int32_t RawCount() const { return rawInUse_; }
    int32_t RawAllocated() const { return rawAllocated_; }
    int32_t NameCount() const { return static_cast<int32_t>(names_.size()) - 1; }
    int32_t DataRefCount() const { return static_cast<int32_t>(dataRef_.size()) - 1; }

  private:
    friend class NameLookUpTestAccess;

    // A raw entry: its name is a number in the names of the current batch.
    struct LookUpRawRecord {
        int32_t NameNr;
        int32_t SeqNr;
        LookUpDataRefRecord Target;
    };
    // A name while the table is made: where its entries and those of each scope begin and end.
    struct LookUpDataRecord {
        uint32_t NameStart = 0;
        uint32_t NameLength = 0;
        int32_t First = 0;
        int32_t Last = 0;
        int32_t FirstOfScope[kScopeCount] = {};
        int32_t LastOfScope[kScopeCount] = {};
    };
    // A name of the finished table: the bounds of each scope that holds entries of it, the
    // Bounds[scope]-th of those from Base in scopeBounds_ (0: none). Most names have entries in
    // one or two scopes, so that the finished table keeps a few bytes a name and not the ten
    // pairs of numbers the making of the table writes.
    struct ScopeBounds {
        int32_t First = 0;
        int32_t Last = 0;
    };
    struct NameScopes {
        uint32_t Base = 0;
        uint8_t Bounds[kScopeCount] = {};
    };
    // Allocates elements without setting them, where they are written over before being read.
    template <class T>
    struct UnsetAllocator : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = UnsetAllocator<U>;
        };
        UnsetAllocator() = default;
        template <class U>
        UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
        template <class U>
        void construct(U* at) noexcept {
            ::new (static_cast<void*>(at)) U;
        }
        template <class U, class... Args>
        void construct(U* at, Args&&... args) {
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
        }
    };
    // The distinct lower-cased names of the raw entries in memory, each stored once.
    struct BatchNames {
        struct Slot {
            uint32_t Hash = 0;
            uint32_t NameNr = 0;  // name number + 1, 0: free
            uint32_t Start = 0;
            uint32_t Length = 0;
        };
        std::vector<char16_t, UnsetAllocator<char16_t>> units;  // in use up to starts.back()
        std::vector<uint32_t> starts = {0};                     // name i is units[starts[i], starts[i + 1])
        // The hash of name i as the finished table keys it, worked out when it was stored.
        std::vector<uint32_t> hashes;
        std::vector<Slot> slots;             // open addressing
        int32_t last = -1;                   // the name interned last
        const char16_t* lastText = nullptr;  // where its text was given (when last >= 0)
        // The number of the lower-cased name, stored when new.
        int32_t Intern(std::u16string_view name);
        // Intern without the last name's short cut.
        int32_t Find(std::u16string_view name);
        std::u16string_view Name(int32_t nr) const {
            return {units.data() + starts[nr], starts[nr + 1] - starts[nr]};
        }
        int32_t Count() const { return static_cast<int32_t>(starts.size()) - 1; }
        void Clear();
    };
    class CopyIndex;

    void GrowRaw(int32_t newAllocation, const char* source);
    // The room the raw array grows to from room entries, one step of the adding: it doubles.
    static int64_t NextRawRoom(int64_t room) { return room == 0 ? 1 : room * 2; }
    // Room for one raw entry more where the array is full: it grows, or where it may grow no more
    // the entries are written out as a run, which clears the names of the batch (true).
    bool MakeRawRoom(const char* source);
    // The name's number among the names of the batch; running out of memory is an error of source.
    int32_t InternRawName(std::u16string_view name, const char* source);
    void ReleaseRaw();
    // The indices of the raw entries in memory in table order: by name, then by SeqNr.
    std::vector<uint32_t> SortRaw();
    // The numbers of the names of the batch in table order, kept in batchOrder_ too.
    const std::vector<uint32_t>& SortedBatchNames();
    void Raw_Save();
    // Merges runs runA and runB (numbers in the list of runs) into a new run at its end.
    void Raw_Merge(size_t runA, size_t runB);
    void CombineRawData_Memory(CopyIndex& copies);
    // CombineRawData_Memory with the entries in table order and the scopes of each name set, as
    // FinishTable puts and sets them.
    void CombineRawData_Placed(CopyIndex& copies);
    void CombineRawData_TempFile(CopyIndex& copies);
    // Opens the next name of the table; hash is the one HashName gives for it.
    void OpenName(std::u16string_view name, uint32_t hash);
    // Appends an entry and its copies to the current name.
    void AddEntry(const LookUpDataRefRecord& target, CopyIndex& copies);
    // Puts the entries of each name in table order and sets where its scopes begin and end, unless
    // CombineRawData_Placed did both (placed); then makes the index of the names.
    void FinishTable(bool placed);
    // The names' scopes of the finished table (names_, scopeBounds_), made from data_, which then goes.
    void KeepScopeBounds();
    // The bounds of the current name in a scope where it has entries (HasEntries).
    const ScopeBounds& BoundsOf(int32_t lookUpType) const {
        const NameScopes& name = names_[static_cast<size_t>(current_)];
        return scopeBounds_[name.Base + name.Bounds[lookUpType]];
    }
    void DeleteRunFiles();
    // The number of the name (0: none); its hash (HashName) goes to hash.
    int32_t FindName(std::u16string_view name, uint32_t& hash) const;
    // FindName for a name too long to be keyed by its ends alone.
    int32_t FindLongerName(std::u16string_view name, uint32_t& hash) const;
    // The name of size units and that hash whose stored text equals answers.
    template <class Equals>
    int32_t ProbeName(uint32_t hash, size_t size, Equals equals) const;
    // LookUp for a name with entries in the scope.
    bool LookUpEntry(int32_t lookUpType, int32_t locationNr, int32_t& resultRefNr, int32_t& resultType,
                     int32_t requiredResultType) const;
    int32_t FirstAtLocation(int32_t first, int32_t last, int32_t locationNr) const;
    // Visits the entries of the current name in a scope that are at the location (or at any
    // location) and of a required type, in table order, until visit answers True.
    template <class Visit>
    bool Scan(int32_t lookUpType, int32_t locationNr, bool anyLocation, int32_t requiredResultType,
              Visit visit) const;

    std::vector<LookUpRawRecord> raw_;
    BatchNames rawNames_;
    int32_t rawInUse_ = 0;
    int32_t rawAllocated_ = 0;
    int32_t seqNr_ = 0;
    std::vector<LookUpCopyRecord> copyRequests_;
    std::vector<std::string> runFiles_;  // the names the runs had, for messages
    std::vector<int> runFds_;            // the open runs (-1: merged and closed); they have no name

    // Entry 0 of each of these arrays is a placeholder: numbers start at 1 and 0 means none. The
    // placeholder name record is always there and always empty. data_ holds the names while the
    // table is made, names_ and scopeBounds_ once it is finished.
    std::vector<LookUpDataRecord> data_;
    std::vector<NameScopes> names_;
    std::vector<ScopeBounds> scopeBounds_;
    std::vector<LookUpDataRefRecord> dataRef_;
    std::vector<char16_t> dataNames_;
    // The hashes of the names of data_ (name nr at nr - 1), from their batch or run, while the
    // table is made: the index of FinishTable reuses them.
    std::vector<uint32_t> dataHashes_;
    // Hash index of the names of data_; a slot holds where the name's text is, so that reading
    // the text need not wait for the record. Its hash and the length of its name are one key,
    // compared at once; a free slot's key would be a name's of 2^32 - 1 units, more than any
    // source holds.
    static constexpr uint64_t kFreeSlot = ~uint64_t{0};
    static uint64_t SlotKey(uint32_t hash, size_t length) {
        return hash | static_cast<uint64_t>(length) << 32;
    }
    struct NameSlot {
        uint64_t Key = kFreeSlot;
        int32_t NameNr = 0;
        uint32_t NameStart = 0;
    };
    // Never empty, a power of two and never full: a search ends at a free slot without testing
    // for the end or for a table without names.
    std::vector<NameSlot> nameSlots_ = std::vector<NameSlot>(1);
    size_t nameMask_ = 0;
    int32_t current_ = 0;
    // The text Locate was given last and its hash, with kHashKnown once a text was located.
    static constexpr uint64_t kHashKnown = uint64_t{1} << 32;
    std::u16string_view located_;
    uint64_t locatedHash_ = 0;
    std::vector<LookUpResult> results_;

    std::vector<std::vector<uint8_t>> locationSets_;

    bool keepEntries_ = false;
    std::unique_ptr<KeptEntries> kept_;
    // The names of the raw entries are the kept table's (InitFrom), until a run is written.
    bool namesOfKept_ = false;
    // The table order of the first names of the batch: of the kept table's names (InitFrom), so
    // that a filling that enters them again sorts only the names it adds; of all of them once
    // SortedBatchNames made it.
    std::vector<uint32_t> batchOrder_;

    // The raw entries held in memory before a run is written, and the allocation from which
    // growing the raw array fails: tests lower them to reach runs and failures with few names.
    int32_t maxRawInMemory_ = kMaxRawInMemory;
    int32_t failGrowthFrom_ = INT32_MAX;
};

class NameLookUp::KeptEntries {
  public:
    int32_t Count() const { return static_cast<int32_t>(raw_.size()); }

  private:
    friend class NameLookUp;
    std::vector<LookUpRawRecord> raw_;
    BatchNames names_;
    std::vector<uint32_t> order_;  // the table order of names_
    std::vector<LookUpCopyRecord> copyRequests_;
};

}  // namespace codrovan
