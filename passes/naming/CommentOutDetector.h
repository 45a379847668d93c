#pragma once
// Commented-out code: decides comment by comment whether a comment of the analysed code looks like
// code that was commented out, and reports every run of adjacent such comment lines as one problem
// "Possibly commented-out code". Phase 2 hands it each comment of a file in order; one detector
// serves a whole analysis and counts the lines of every run it reported.
//
// The decision is a fixed sequence of heuristic tests (code lines that exist in the project,
// keywords, operators, punctuation, word patterns). A comment that starts with a character code
// cannot start with, such as "$", is never taken for code: that is how users exempt a comment.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "phase2/resolution/Phase2Services.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "vbruntime/TextArena.h"

namespace codrovan {

class ProblemStore;

class CommentOutDetector final : public CommentOut {
  public:
    // What a comment looks like. NotCode and ClearlyNotCode act alike on runs; they differ only
    // in the diagnostic report.
    enum class Classification : int16_t { NotCode = 0, Empty = 1, Code = 2, ClearlyNotCode = 3 };

    explicit CommentOutDetector(ProblemStore& problems) : problems_(problems) {}

    // The lines of all runs reported during the analysis.
    int32_t CommentedOutLines = 0;

    // One comment: from its apostrophe or Rem on (a comment line: the whole trimmed line).
    // firstLine and lastLine are the physical lines of its logical line; isTrailing is set for a
    // comment after code. procNr is accepted and not used.
    void CheckComment(std::u16string_view fullComment, int32_t procNr, int32_t firstLine, int32_t lastLine,
                      bool isTrailing) override;
    // Closes the open run of the current file, reporting it.
    void EndFile() override;
    // Prepares for a whole analysis over the finished phase-1 tables: the code lines of the
    // project, the type characters in use.
    void Initialize();
    // The code lines of a classic text as Initialize keeps them, hashed: a worker of phase 1 cuts
    // them beside the text (touching no table), and Initialize takes them instead of reading the
    // text's lines itself. Lines from the text's start on: Initialize keeps those of the code part.
    // A text normalised as it was loaded (a prepared file's) holds no tab, which is then not sought.
    static FileModule::PreparedCodeLines CutCodeLines(const FileText& text, bool normalised = false);
    // The same of a text of version (a VB.NET file's own, or any classic one), growing in the
    // room a worker keeps (which the result's lines and units are then copied from at their size).
    static FileModule::PreparedCodeLines CutCodeLines(const FileText& text, bool normalised,
                                                      FileModule::PrepareRoom& room,
                                                      VBVersionCode version = VBVersionCode::VBA7);
    void InitializeFile(int32_t fileNr) override;
    // Phase 2 is over: the code lines of the project go (a large part of the heap through the
    // steps after it). CommentedOutLines stays; a comment classified after it is an internal fault
    // (InternalFault) until Initialize.
    void ReleaseLines();
    // Lists every comment of every analysed source file with its classification.
    void ReportCommentedOut();

    Classification Classify(std::u16string_view fullComment) const;
    // The code a comment may hold: without its Rem or apostrophes and its own trailing comment.
    static std::u16string_view CodeOf(std::u16string_view fullComment);

  private:
    // The distinct code lines of the project, compared with case. Only membership is asked, and a
    // large project has as many distinct lines as lines: an open-addressed table holds one view
    // per line, into the loaded texts or into chunks of copied characters, a fraction of what a
    // string per line (twice, in a numbered list and its index) took.
    class LineSet {
      public:
        void Clear();
        // Clear, and the room of the slots given back too.
        void Release();
        // copy: keep the characters here; otherwise they must outlive the set (until Clear).
        // compact: the line's units as the bytes of a compact loaded text (FileText), which the
        // slot keeps instead of the line's own units; they too must outlive the set.
        void Add(std::u16string_view line, bool copy, const char* compact = nullptr);
        // The same with the line's Hash given.
        void Add(std::u16string_view line, bool copy, const char* compact, uint32_t hash);
        // A line of a compact loaded text given by its bytes alone (not copied) and its Hash: its
        // units need not be widened to be kept.
        void AddCompact(const char* bytes, uint32_t size, uint32_t hash);
        bool Contains(std::u16string_view line) const;
        // The hash of a line's units, which the kept answers of Classify use too.
        static uint32_t Hash(std::u16string_view line);
        // The same for a line of a compact loaded text given by its bytes (see FileText::Unit).
        static uint32_t HashCompact(std::string_view bytes);

      private:
        // The length's top bit marks a slot that keeps compact bytes.
        static constexpr uint32_t kCompact = 1u << 31;
        struct Slot {
            const void* text = nullptr;  // char16_t units, or bytes when compact
            uint32_t length = 0;         // with kCompact when compact
            uint32_t hash = 0;
        };
        static bool SameUnits(const Slot& slot, std::u16string_view line);
        // The slot that holds the line, or the free slot where it belongs.
        size_t Place(std::u16string_view line, uint32_t hash) const;
        // The same for a line whose units are also the given bytes of a compact loaded text.
        size_t PlaceCompact(std::u16string_view line, const char* bytes, uint32_t hash) const;
        void Grow();
        TextArena texts_{32768};
        std::vector<Slot> slots_;  // a power of two in size, at most three quarters used
        size_t used_ = 0;
    };

    enum class RunState : int16_t { Idle = 0, InRun = 2 };

    // Classify's tests themselves, without the answers kept.
    Classification ClassifyAnew(std::u16string_view fullComment) const;
    bool IsStartChar(char16_t c) const { return c < 128 && startChars_[c]; }
    bool IsEndChar(char16_t c) const { return c < 128 && endChars_[c]; }
    int Version() const { return static_cast<int>(version_); }
    // Whether the text holds, outside its strings, a sequence that code does not hold.
    bool HasNonCodeSequence(std::u16string_view text) const;
    bool HasPlainWords(std::u16string_view text) const;
    // The same over the words of a text as the code splitter gives them.
    static bool HasPlainWords(const std::vector<std::u16string_view>& pieces);
    bool HasOperatorInCodePosition(std::u16string_view text, std::u16string_view op) const;
    bool LooksLikeCallWithParentheses(std::u16string_view text) const;
    static bool LooksLikeCallWithoutParentheses(const std::vector<std::u16string_view>& pieces);
    void CloseRun(bool singleLine);
    // What a comment line's text alone says of the usage examples of documentation (see
    // InExample), as bits: what the lines before it make of them is InExample's.
    using ExampleFacts = uint8_t;
    static ExampleFacts ExampleFactsOf(std::u16string_view fullComment);
    // Whether the comment line belongs to a usage example of documentation, which shows code on
    // purpose: the lines after an "@example" tag or an "Example:" heading up to the next tag,
    // those of a code fence or <pre> block, and those indented under a heading that ends with a
    // colon, each within one block of comment lines.
    bool InExample(ExampleFacts facts, int32_t firstLine, int32_t lastLine);
    // A comment line's answer, or none where it belongs to an example. Its example facts are kept
    // with its answer: one look-up serves both for a line met before.
    std::optional<Classification> ClassifyCommentLine(std::u16string_view fullComment, int32_t firstLine,
                                                      int32_t lastLine);
    // Whether the answers and facts of the text are kept (see classified_).
    bool KeepsAnswerOf(std::u16string_view fullComment) const;
    // Whether the code of a comment after code is a statement of its own: an assignment, a Call,
    // a statement of the code beginnings.
    bool IsWholeStatement(std::u16string_view text) const;
    // "Libre = 31" where the file notes that name at numbers more than once: the free values
    // of an enum, no members.
    bool IsPlaceholder(std::span<const std::u16string_view> words) const;
    void FindPlaceholders();

    ProblemStore& problems_;
    LineSet knownLines_;
    bool released_ = false;
    std::u16string freeTypeChars_;
    int32_t fileNr_ = 0;
    VBVersionCode version_ = VBVersionCode::None;
    std::array<bool, 128> startChars_{};
    std::array<bool, 128> endChars_{};
    RunState state_ = RunState::Idle;
    // The words of the comment Classify weighs, and of a part of it that a test splits again:
    // their room is kept from one comment to the next.
    mutable std::vector<std::u16string_view> words_;
    mutable std::vector<std::u16string_view> pieces_;
    mutable std::vector<std::u16string_view> statement_;
    // The names the current file notes at numbers more than once (see IsPlaceholder).
    std::vector<std::u16string> placeholders_;
    // The answers of Classify for the comment texts met so far in files of one version, without
    // placeholders: documentation repeats its lines from file to file ("''' <summary>"), and an
    // answer depends on nothing else that changes while the code lines are kept. A comment line's
    // example facts, which depend on its text alone, are kept with its answer.
    class Answers {
      public:
        // A comment line that shows an example is not classified, and a comment after code is
        // not asked for its facts: each may be missing from a text kept.
        static constexpr int8_t kNoAnswer = -1;
        static constexpr ExampleFacts kNoFacts = 0xFF;
        // 16 bytes: a text kept is a short comment (Classify keeps none longer), its length a
        // 16-bit number.
        struct Slot {
            const char16_t* text = nullptr;
            uint32_t hash = 0;
            uint16_t length = 0;
            int8_t answer = kNoAnswer;  // a Classification
            ExampleFacts facts = kNoFacts;
        };
        static_assert(sizeof(Slot) == 16);
        void Clear();
        // What is kept for the text of the hash (LineSet::Hash), or null.
        Slot* Find(std::u16string_view text, uint32_t hash);
        // Keeps a copy of the text with what is known of it from the second time it is met on:
        // most comments are met once, and their copies took nearly all of the answers' memory. At
        // most kMost texts, so that a project of ever new comments does not keep them all, and
        // none of more than 65,535 units.
        void Add(std::u16string_view text, uint32_t hash, int8_t answer, ExampleFacts facts);

      private:
        static constexpr size_t kMost = size_t{1} << 15;
        // Whether a text of the hash was met before (a text of another with the same hash may
        // have been: it is then kept at once); notes the hash otherwise. Once kMost hashes are
        // noted, every text is kept when first met.
        bool MetBefore(uint32_t hash);
        size_t Place(std::u16string_view text, uint32_t hash) const;
        TextArena texts_{16384};
        std::vector<Slot> slots_;  // a power of two in size, at most three quarters used
        size_t used_ = 0;
        // The hashes of the texts met, open-addressed like the slots (0 free; a hash of 0 is
        // noted as 1).
        std::vector<uint32_t> met_;
        size_t metUsed_ = 0;
    };
    mutable Answers classified_;
    // The answer the text's slot holds, else the text classified and its answer kept (in the slot,
    // or in a new one with the facts given).
    Classification KeptAnswer(std::u16string_view text, uint32_t hash, Answers::Slot* kept,
                              ExampleFacts facts) const;
    // The version of the files whose answers classified_ holds; none before the first file.
    std::optional<VBVersionCode> classifiedVersion_;
    int32_t runFirst_ = 0;
    int32_t runLast_ = 0;
    enum class Example : int8_t { None, Tagged, Fenced, Indented };
    Example example_ = Example::None;
    int32_t exampleLast_ = 0;
};

}  // namespace codrovan
