/*
 * Searches UTF-16 text by compiling a pattern into a list of instructions and running that list
 * with backtracking. Parser turns the pattern into a tree of Node objects, Compiler flattens the
 * tree into Inst entries that refer to classes, jump targets and state slots by index, and
 * Program::Execute runs them from one start position after another under RegExpression::Search.
 * The functions in RegEx sit on top: RegExpr takes a compiled pattern from a per-thread cache and
 * records the outcome per thread. RegExprResult, RegExprIndex and RegExprReplace read that record,
 * so they need a successful RegExpr call on the same thread first.
 */
#include "vbruntime/RegEx.h"

#include <algorithm>
#include <bitset>
#include <list>
#include <unordered_map>

#include "platform/CaseFold.h"
#include "platform/VBError.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

// Marked noreturn because callers rely on control never coming back: HexDigits goes on to use the
// digit, and the "*", "+", "?" case of ParseAtom would otherwise run into the escape case below
// it.
[[noreturn]] void BadPattern() {
    throw VBError(93, "RegEx.RegExpr", "Invalid pattern string");
}

bool IsWordChar(char16_t c) {
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    // Letters of Latin-1 and of the scripts beyond; symbol and punctuation blocks are not words.
    if (c < 0x100) return (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0xAA || c == 0xB5 || c == 0xBA;
    if (c >= 0x2000 && c <= 0x2BFF) return false;
    if (c >= 0x3000 && c <= 0x303F) return false;
    // Matching works on single UTF-16 code units, so a character stored as a surrogate pair
    // arrives as two halves, and neither half counts as a word character.
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c >= 0xFE30 && c <= 0xFE6F) return false;
    if (c >= 0xFF00 && c <= 0xFF0F) return false;
    return true;
}

using TextView::IsDigit;
bool IsLineBreak(char16_t c) {
    return c == u'\r' || c == u'\n';
}

// A set of characters: the union of ranges and escape flags, with negate applied last to the whole
// union. In "[^\W_]" the union is every non-word character plus the underscore, so the class
// accepts word characters other than the underscore.
struct CharClass {
    // Holds membership before negation, and Matches consults nothing else for characters below
    // 128. Items added after Finish would therefore be ignored for ASCII.
    std::bitset<128> ascii;
    std::vector<std::pair<char16_t, char16_t>> ranges;  // beyond ASCII (may overlap ASCII)
    bool word = false, notWord = false, digit = false, notDigit = false, space = false, notSpace = false;
    bool negate = false;
    bool ignoreCase = false;

    // Tests the items as written, without case folding and without negate; Finish and Matches add
    // the folding, and Matches alone adds the negation.
    bool RawMatch(char16_t c) const {
        for (const auto& r : ranges)
            if (c >= r.first && c <= r.second) return true;
        if ((word && IsWordChar(c)) || (notWord && !IsWordChar(c))) return true;
        if ((digit && IsDigit(c)) || (notDigit && !IsDigit(c))) return true;
        if ((space && TextView::IsAsciiSpace(c)) || (notSpace && !TextView::IsAsciiSpace(c))) return true;
        return false;
    }
    bool Matches(char16_t c) const {
        bool in;
        if (c < 0x80) {
            in = ascii.test(c);
        } else {
            in =
                RawMatch(c) || (ignoreCase && (RawMatch(CaseFold::Lower(c)) || RawMatch(CaseFold::Upper(c))));
        }
        // Negation has to come after case folding. With ignoreCase, "[^a]" must reject "A":
        // folding finds "A" in the set, and the comparison then turns that into no match.
        return in != negate;
    }
    // Fills the ASCII table once all items are known.
    void Finish() {
        for (char16_t c = 0; c < 128; ++c) {
            bool in =
                RawMatch(c) || (ignoreCase && (RawMatch(CaseFold::Lower(c)) || RawMatch(CaseFold::Upper(c))));
            if (in) ascii.set(c);
        }
    }
};

// One element of the parsed pattern. Which fields count depends on kind: Group, Repeat and Look
// have exactly one kid, Concat and Alt have a list, and the others have none.
struct Node {
    enum Kind {
        Empty,
        Char,
        Any,
        Class,
        Bol,
        Eol,
        WordB,
        NotWordB,
        Group,
        Concat,
        Alt,
        Repeat,
        Backref,
        Look
    };
    Kind kind = Empty;
    char16_t ch = 0;
    int index = -1;        // class number, capture number (-1 none), backreference number
    int min = 0, max = 0;  // max -1 = unbounded
    bool greedy = true;
    bool negate = false;
    std::vector<std::unique_ptr<Node>> kids;

    // Tells whether the node may match without consuming a character. EmitRepeat needs this to
    // guard unbounded loops, so doubtful kinds must answer true: a backreference lands in the
    // default branch because its group may have matched the empty text.
    bool Nullable() const {
        switch (kind) {
            case Char:
            case Any:
            case Class:
                return false;
            case Group:
                return kids[0]->Nullable();
            case Concat:
                for (const auto& k : kids)
                    if (!k->Nullable()) return false;
                // A Concat without kids, as the empty alternative in "a|" produces, is nullable as
                // well.
                return true;
            case Alt:
                for (const auto& k : kids)
                    if (k->Nullable()) return true;
                return false;
            case Repeat:
                return min == 0 || kids[0]->Nullable();
            default:
                return true;
        }
    }
};

enum class Op : std::uint8_t {
    Char,
    CharNoCase,
    Any,
    AnyNoBreak,
    Class,
    Split,
    Jmp,
    Save,
    Mark,
    Check,
    Bol,
    Eol,
    WordB,
    NotWordB,
    Backref,
    Look,
    Match
};

struct Inst {
    Op op;
    char16_t c = 0;
    bool flag = false;  // Bol/Eol: multi-line; Backref: ignore case; Look: negate
    // The meaning depends on op. Split tries x first and y on backtracking; Jmp goes to x; Class
    // holds a class number, Save a state slot, Mark and Check a register number, Backref a group
    // number. Look has its body at x and the instruction to go on with at y.
    std::int32_t x = 0, y = 0;
};

// Recursive descent, loosest binding first: ParseAlt splits at "|", ParseConcat collects a
// sequence, ParseRepeat applies counts and ParseAtom reads one item, calling ParseAlt again inside
// parentheses. pos_ is the shared read position, and each method leaves it just after what it
// consumed.
class Parser {
  public:
    Parser(std::u16string_view pattern, bool ignoreCase, std::vector<CharClass>& classes)
        : p_(pattern), ignoreCase_(ignoreCase), classes_(classes) {}

    std::unique_ptr<Node> ParseAll() {
        auto node = ParseAlt();
        // ParseAlt stops early only at a ")", which the group case of ParseAtom consumes for its
        // own group. Text left over here therefore begins with a ")" that no group opened.
        if (pos_ < p_.size()) BadPattern();  // an unmatched ")"
        return node;
    }
    int Groups() const { return groups_; }

  private:
    bool AtEnd() const { return pos_ >= p_.size(); }
    // Reads without a bounds check, so callers test AtEnd or compare pos_ with the size first.
    char16_t Peek() const { return p_[pos_]; }

    static std::unique_ptr<Node> Make(Node::Kind kind) {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        return n;
    }
    static std::unique_ptr<Node> MakeChar(char16_t c) {
        auto n = Make(Node::Char);
        n->ch = c;
        return n;
    }

    std::unique_ptr<Node> ParseAlt() {
        auto first = ParseConcat();
        // A lone alternative comes back without an Alt wrapper, so a plain pattern gets no
        // needless Split instructions and the constructor can still see its first literal.
        if (AtEnd() || Peek() != u'|') return first;
        auto alt = Make(Node::Alt);
        alt->kids.push_back(std::move(first));
        while (!AtEnd() && Peek() == u'|') {
            ++pos_;
            alt->kids.push_back(ParseConcat());
        }
        return alt;
    }

    std::unique_ptr<Node> ParseConcat() {
        auto concat = Make(Node::Concat);
        // Stops before "|" and ")" and leaves them for the caller. When one of them comes at once,
        // the result is a Concat without kids, which matches the empty text.
        while (!AtEnd() && Peek() != u'|' && Peek() != u')') {
            if (Peek() == u'\\' && pos_ + 1 < p_.size() && p_[pos_ + 1] == u'Q') {
                // \Q...\E: every character up to \E (or the end) stands for itself.
                pos_ += 2;
                size_t end = p_.find(u"\\E", pos_);
                // Without a closing "\E" the quoted part runs to the end of the pattern. The
                // characters go straight in as Char nodes and bypass ParseAtom, so "\Qa.b\E" gives
                // "a", "." and "b", with the dot as a literal.
                size_t stop = end == std::u16string_view::npos ? p_.size() : end;
                for (; pos_ < stop; ++pos_) concat->kids.push_back(MakeChar(p_[pos_]));
                if (end != std::u16string_view::npos) pos_ += 2;
                continue;
            }
            concat->kids.push_back(ParseRepeat());
        }
        if (concat->kids.size() == 1) return std::move(concat->kids[0]);
        return concat;
    }

    // Reads "{n}", "{n,}" or "{n,m}" at pos_; false (pos_ unchanged) when it is no count.
    bool ReadCount(int& min, int& max) {
        size_t p = pos_ + 1;
        auto number = [&](int& out) {
            size_t start = p;
            long long v = 0;
            while (p < p_.size() && IsDigit(p_[p])) {
                v = v * 10 + (p_[p] - u'0');
                // Capping the value at each digit keeps a long run of digits from overflowing,
                // while the loop still consumes the whole run.
                if (v > 100000) v = 100000;
                ++p;
            }
            out = static_cast<int>(v);
            return p > start;
        };
        // A digit must follow the brace. For "{,5}" or "{x}" this returns false with pos_ still at
        // the brace, ParseRepeat stops, and the next ParseAtom takes "{" as an ordinary character,
        // so "a{x}" matches the text "a{x}".
        if (!number(min)) return false;
        if (p < p_.size() && p_[p] == u'}') {
            max = min;
        } else if (p < p_.size() && p_[p] == u',') {
            ++p;
            if (p < p_.size() && p_[p] == u'}') {
                max = -1;
            } else if (!number(max) || p >= p_.size() || p_[p] != u'}') {
                return false;
            }
        } else {
            return false;
        }
        // A well-formed count with its bounds reversed, such as "{3,2}", is an error and not
        // literal text. The test skips max = -1, which stands for no upper bound.
        if (max >= 0 && max < min) BadPattern();
        pos_ = p + 1;
        return true;
    }

    std::unique_ptr<Node> ParseRepeat() {
        auto atom = ParseAtom();
        // Loops so that a count can apply to an already repeated item: "a{2}{3}" becomes a Repeat
        // of 3 around a Repeat of 2 and matches six "a".
        while (!AtEnd()) {
            int min, max;
            char16_t c = Peek();
            if (c == u'*') {
                min = 0, max = -1, ++pos_;
            } else if (c == u'+') {
                min = 1, max = -1, ++pos_;
            } else if (c == u'?') {
                min = 0, max = 1, ++pos_;
            } else if (c == u'{') {
                if (!ReadCount(min, max)) break;
            } else {
                break;
            }
            // Looks only at the bare item. An assertion wrapped in a group, as in "(?:^)*", is a
            // Group node and may be repeated.
            if (atom->kind == Node::Bol || atom->kind == Node::Eol || atom->kind == Node::WordB ||
                atom->kind == Node::NotWordB || atom->kind == Node::Look)
                BadPattern();  // nothing to repeat
            auto rep = Make(Node::Repeat);
            rep->min = min;
            rep->max = max;
            // A "?" directly after a count belongs to that count and makes it lazy, so it must be
            // consumed here before the loop could take it as a count of its own.
            if (!AtEnd() && Peek() == u'?') {
                rep->greedy = false;
                ++pos_;
            }
            rep->kids.push_back(std::move(atom));
            atom = std::move(rep);
        }
        return atom;
    }

    // Takes exactly count digits and rejects the pattern when one is missing or is not
    // hexadecimal. For "\x41" v becomes 4 and then 4 * 16 + 1 = 65, the letter "A".
    int HexDigits(int count) {
        int v = 0;
        for (int i = 0; i < count; ++i) {
            if (AtEnd()) BadPattern();
            char16_t c = Peek();
            int d = IsDigit(c)                 ? c - u'0'
                    : (c >= u'a' && c <= u'f') ? c - u'a' + 10
                    : (c >= u'A' && c <= u'F') ? c - u'A' + 10
                                               : -1;
            if (d < 0) BadPattern();
            v = v * 16 + d;
            ++pos_;
        }
        return v;
    }

    // A character escape after "\" (pos_ at the letter); -1 when it is a class or assertion escape.
    int CharEscape(char16_t c) {
        switch (c) {
            case u't':
                ++pos_;
                return u'\t';
            case u'n':
                ++pos_;
                return u'\n';
            case u'r':
                ++pos_;
                return u'\r';
            case u'f':
                ++pos_;
                return u'\f';
            case u'v':
                ++pos_;
                return u'\v';
            case u'x':
                ++pos_;
                return HexDigits(2);
            case u'u':
                ++pos_;
                return HexDigits(4);
            case u'0':
                ++pos_;
                return 0;
            // Any other character stands for itself, which is how "\." or "\(" yields the plain
            // sign. The callers handle the escapes with a meaning of their own, such as "\d",
            // before they come here.
            default:
                ++pos_;
                return c;
        }
    }

    std::unique_ptr<Node> ParseAtom() {
        char16_t c = Peek();
        switch (c) {
            case u'(': {
                ++pos_;
                std::unique_ptr<Node> node;
                if (pos_ + 1 < p_.size() && Peek() == u'?') {
                    char16_t kind = p_[pos_ + 1];
                    pos_ += 2;
                    if (kind == u':') {
                        node = Make(Node::Group);
                    } else if (kind == u'=' || kind == u'!') {
                        node = Make(Node::Look);
                        node->negate = kind == u'!';
                    } else {
                        BadPattern();
                    }
                } else {
                    node = Make(Node::Group);
                    // The number is taken before the contents are parsed, so groups count by their
                    // opening parenthesis: in "((a)b)" the outer group is 1 and the inner one 2.
                    // Groups opened with "(?:", "(?=" or "(?!" take no number.
                    node->index = ++groups_;
                }
                node->kids.push_back(ParseAlt());
                if (AtEnd() || Peek() != u')') BadPattern();
                ++pos_;
                return node;
            }
            case u'[':
                return ParseClass();
            case u'.':
                ++pos_;
                return Make(Node::Any);
            case u'^':
                ++pos_;
                return Make(Node::Bol);
            case u'$':
                ++pos_;
                return Make(Node::Eol);
            case u'*':
            case u'+':
            case u'?':
                BadPattern();
            case u'\\': {
                ++pos_;
                if (AtEnd()) BadPattern();
                char16_t e = Peek();
                if (e >= u'1' && e <= u'9') {
                    ++pos_;
                    auto n = Make(Node::Backref);
                    // A single digit is read, so "\10" means group 1 followed by the character
                    // "0". The number is not compared with the groups here, since groups may still
                    // open later in the pattern; Execute does that.
                    n->index = e - u'0';
                    return n;
                }
                switch (e) {
                    case u'b':
                        ++pos_;
                        return Make(Node::WordB);
                    case u'B':
                        ++pos_;
                        return Make(Node::NotWordB);
                    case u'd':
                    case u'D':
                    case u'w':
                    case u'W':
                    case u's':
                    case u'S': {
                        ++pos_;
                        CharClass cls;
                        cls.ignoreCase = ignoreCase_;
                        AddClassEscape(cls, e);
                        return AddClass(std::move(cls));
                    }
                    default:
                        return MakeChar(static_cast<char16_t>(CharEscape(e)));
                }
            }
            default:
                ++pos_;
                return MakeChar(c);
        }
    }

    // Sets flags and clears none, so several escapes in one pair of brackets add up: "[\d\s]"
    // accepts digits and blanks.
    static void AddClassEscape(CharClass& cls, char16_t e) {
        switch (e) {
            case u'd':
                cls.digit = true;
                break;
            case u'D':
                cls.notDigit = true;
                break;
            case u'w':
                cls.word = true;
                break;
            case u'W':
                cls.notWord = true;
                break;
            case u's':
                cls.space = true;
                break;
            case u'S':
                cls.notSpace = true;
                break;
        }
    }

    // Both routes to a class, a bare escape such as "\d" and a bracketed set, end here. Finish has
    // to run before the class is stored, because the matcher reads only the table for ASCII
    // characters.
    std::unique_ptr<Node> AddClass(CharClass cls) {
        cls.Finish();
        classes_.push_back(std::move(cls));
        auto n = Make(Node::Class);
        n->index = static_cast<int>(classes_.size() - 1);
        return n;
    }

    std::unique_ptr<Node> ParseClass() {
        ++pos_;  // "["
        CharClass cls;
        cls.ignoreCase = ignoreCase_;
        if (!AtEnd() && Peek() == u'^') {
            cls.negate = true;
            ++pos_;
        }
        // A "]" in first place is an ordinary member. The flag is set after "^" has been consumed,
        // so "[]a]" accepts "]" and "a", and "[^]a]" rejects both.
        bool first = true;
        for (;;) {
            if (AtEnd()) BadPattern();  // no closing "]"
            char16_t c = Peek();
            if (c == u']' && !first) {
                ++pos_;
                break;
            }
            first = false;
            int low;
            if (c == u'\\') {
                ++pos_;
                if (AtEnd()) BadPattern();
                char16_t e = Peek();
                if (e == u'd' || e == u'D' || e == u'w' || e == u'W' || e == u's' || e == u'S') {
                    ++pos_;
                    AddClassEscape(cls, e);
                    continue;
                }
                // Inside brackets "\b" is the backspace character, code 8, whereas ParseAtom reads
                // it as a word boundary.
                low = e == u'b' ? (++pos_, 8) : CharEscape(e);
            } else {
                low = c;
                ++pos_;
            }
            int high = low;
            // A "-" makes a range only when another member follows. In "[a-]" the next character
            // is the closing bracket, so the "-" is left for the next round and becomes a member
            // itself.
            if (pos_ + 1 < p_.size() && Peek() == u'-' && p_[pos_ + 1] != u']') {
                ++pos_;
                char16_t h = Peek();
                if (h == u'\\') {
                    ++pos_;
                    if (AtEnd()) BadPattern();
                    high = Peek() == u'b' ? (++pos_, 8) : CharEscape(Peek());
                } else {
                    high = h;
                    ++pos_;
                }
                if (high < low) BadPattern();
            }
            // A single character is stored as a range whose ends are equal.
            cls.ranges.emplace_back(static_cast<char16_t>(low), static_cast<char16_t>(high));
        }
        return AddClass(std::move(cls));
    }

    std::u16string_view p_;
    size_t pos_ = 0;
    bool ignoreCase_;
    std::vector<CharClass>& classes_;
    int groups_ = 0;
};

// Counted repeats copy their body, so short patterns can grow enormously: "(?:a{1000}){1000}"
// would need a million Char instructions. Emit and EmitRepeat reject the pattern once the program
// passes this size.
constexpr size_t kMaxProgram = 200000;

// Appends the instructions for a tree to prog_. Targets and patch positions are kept as indexes,
// since the vector may move its elements while it grows and a pointer or reference to an Inst
// would not survive the next Add.
class Compiler {
  public:
    Compiler(std::vector<Inst>& prog, bool ignoreCase, bool singleLine, bool multiLine)
        : prog_(prog), ignoreCase_(ignoreCase), singleLine_(singleLine), multiLine_(multiLine) {}
    int Registers() const { return registers_; }

    void Emit(const Node& n) {
        if (prog_.size() > kMaxProgram) BadPattern();
        switch (n.kind) {
            case Node::Empty:
                break;
            case Node::Char:
                // Characters without a case distinction, such as digits, keep the exact comparison
                // even when case is ignored. This also lets the constructor use them as firstChar.
                if (ignoreCase_ && CaseFold::Lower(n.ch) != CaseFold::Upper(n.ch))
                    Add({Op::CharNoCase, CaseFold::Lower(n.ch)});
                else
                    Add({Op::Char, n.ch});
                break;
            case Node::Any:
                Add({singleLine_ ? Op::Any : Op::AnyNoBreak});
                break;
            case Node::Class:
                Add({Op::Class, 0, false, n.index});
                break;
            case Node::Bol:
                Add({Op::Bol, 0, multiLine_});
                break;
            case Node::Eol:
                Add({Op::Eol, 0, multiLine_});
                break;
            case Node::WordB:
                Add({Op::WordB});
                break;
            case Node::NotWordB:
                Add({Op::NotWordB});
                break;
            case Node::Backref:
                Add({Op::Backref, 0, ignoreCase_, n.index});
                break;
            case Node::Group:
                // Group g owns the slots 2 * g and 2 * g + 1 for its start and end. Numbers begin
                // at 1, so no instruction writes slots 0 and 1; Search sets the bounds of the
                // whole match itself.
                if (n.index >= 0) Add({Op::Save, 0, false, 2 * n.index});
                Emit(*n.kids[0]);
                if (n.index >= 0) Add({Op::Save, 0, false, 2 * n.index + 1});
                break;
            case Node::Concat:
                for (const auto& k : n.kids) Emit(*k);
                break;
            // Each alternative but the last gets a Split before it and a Jmp after it. "a|b"
            // becomes 0 Split(1, 3), 1 Char a, 2 Jmp 4, 3 Char b. The left side is tried first, so
            // "a|ab" finds just "a" in "ab".
            case Node::Alt: {
                std::vector<size_t> jumps;
                for (size_t i = 0; i < n.kids.size(); ++i) {
                    if (i + 1 < n.kids.size()) {
                        size_t split = Add({Op::Split});
                        prog_[split].x = static_cast<std::int32_t>(prog_.size());
                        Emit(*n.kids[i]);
                        jumps.push_back(Add({Op::Jmp}));
                        prog_[split].y = static_cast<std::int32_t>(prog_.size());
                    } else {
                        Emit(*n.kids[i]);
                    }
                }
                for (size_t j : jumps) prog_[j].x = static_cast<std::int32_t>(prog_.size());
                break;
            }
            case Node::Repeat:
                EmitRepeat(n);
                break;
            // The body is a small program inside the main one with its own Match, which ends the
            // nested Execute. "(?=a)b" becomes 0 Look(1, 3), 1 Char a, 2 Match, 3 Char b.
            case Node::Look: {
                size_t look = Add({Op::Look, 0, n.negate});
                prog_[look].x = static_cast<std::int32_t>(prog_.size());
                Emit(*n.kids[0]);
                Add({Op::Match});
                prog_[look].y = static_cast<std::int32_t>(prog_.size());
                break;
            }
        }
    }

  private:
    size_t Add(Inst inst) {
        prog_.push_back(inst);
        return prog_.size() - 1;
    }

    // A split that prefers the body (greedy) or the exit (lazy); returns its position. The body
    // starts right after it; the exit is patched by the caller through SetExit.
    size_t AddSplit() { return Add({Op::Split}); }
    void SetTargets(size_t split, bool greedy, std::int32_t body, std::int32_t exit) {
        prog_[split].x = greedy ? body : exit;
        prog_[split].y = greedy ? exit : body;
    }

    void EmitRepeat(const Node& n) {
        const Node& body = *n.kids[0];
        // The required passes are plain copies of the body. Copies of a capturing group save to
        // the same slots, so the group reports its last pass: "(a|b){2}" on "ab" leaves "b" in
        // group 1.
        for (int i = 0; i < n.min; ++i) {
            Emit(body);
            if (prog_.size() > kMaxProgram) BadPattern();
        }
        if (n.max < 0) {
            // A body that can match nothing could go round for ever without moving on. Mark
            // records the position at the start of a pass and Check rejects a pass that ends where
            // it began; each such loop gets a register of its own, so nested loops don't overwrite
            // each other's mark.
            const bool nullable = body.Nullable();
            const int reg = nullable ? registers_++ : -1;
            // "a*" becomes 0 Split(1, 3), 1 Char a, 2 Jmp 0, with 3 as the exit. A lazy loop has
            // the same layout with the two Split targets exchanged.
            size_t loop = AddSplit();
            if (nullable) Add({Op::Mark, 0, false, reg});
            Emit(body);
            if (nullable) Add({Op::Check, 0, false, reg});
            Add({Op::Jmp, 0, false, static_cast<std::int32_t>(loop)});
            SetTargets(loop, n.greedy, static_cast<std::int32_t>(loop + 1),
                       static_cast<std::int32_t>(prog_.size()));
            return;
        }
        // Each optional pass has a Split that can leave for the common exit. "a{2,4}" becomes Char
        // a at 0 and 1, Split(3, 6) at 2, Char a at 3, Split(5, 6) at 4 and Char a at 5. The exit
        // is known only after the last copy, so the targets are filled in at the end.
        std::vector<size_t> splits;
        for (int i = n.min; i < n.max; ++i) {
            splits.push_back(AddSplit());
            Emit(body);
            if (prog_.size() > kMaxProgram) BadPattern();
        }
        const auto exit = static_cast<std::int32_t>(prog_.size());
        for (size_t s : splits) SetTargets(s, n.greedy, static_cast<std::int32_t>(s + 1), exit);
    }

    std::vector<Inst>& prog_;
    bool ignoreCase_, singleLine_, multiLine_;
    int registers_ = 0;
};

// A growing array whose first N elements live inside it: most searches are of short texts (a
// literal, a line) with few groups and little backtracking, and need no heap then. Only what the
// matcher uses; T is trivially copyable.
template <typename T, size_t N>
class InlineRoom {
  public:
    InlineRoom() = default;
    // Not copyable because data_ may point at the object's own inline_ array; a copied pointer
    // would still refer to the source object.
    InlineRoom(const InlineRoom&) = delete;
    InlineRoom& operator=(const InlineRoom&) = delete;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The pointer goes stale when the array grows. Search takes it after assign has set the size,
    // and Execute never changes the size of the state array.
    T* data() { return data_; }
    T& operator[](size_t i) { return data_[i]; }
    T& back() { return data_[size_ - 1]; }
    // Must not be called on an empty array; Execute compares the size with its base before it
    // pops.
    void pop_back() { --size_; }
    void push_back(const T& value) {
        if (size_ == capacity_) Grow(size_ + 1);
        data_[size_++] = value;
    }
    // Only ever shrinks in the matcher: a frame count taken before.
    void resize(size_t count) { size_ = count; }
    void assign(size_t count, const T& value) {
        if (count > capacity_) Grow(count);
        std::fill(data_, data_ + count, value);
        size_ = count;
    }

  private:
    void Grow(size_t needed) {
        const size_t capacity = std::max(needed, 2 * capacity_);
        // Only the first growth has to copy the elements out of the object; after that data_
        // already points into heap_ and resize keeps them. With room for 64 elements, pushing the
        // 65th moves to a capacity of 128.
        if (data_ == inline_) heap_.assign(inline_, inline_ + size_);
        heap_.resize(capacity);
        data_ = heap_.data();
        capacity_ = capacity;
    }

    T inline_[N];
    T* data_ = inline_;
    size_t size_ = 0;
    size_t capacity_ = N;
    std::vector<T> heap_;
};

}  // namespace

struct RegExpression::Program {
    std::vector<Inst> insts;
    std::vector<CharClass> classes;
    int groups = 0;
    int registers = 0;
    bool needsBound = false;     // backreferences or lookahead: explored states do not decide
    bool anchoredStart = false;  // "^" without option 4 at the front: only position 0 can match
    int firstChar = -1;          // the literal every match starts with (case-sensitive), or -1

    // One entry on the backtracking stack, of two kinds. With slot -1 it is a branch to resume at
    // pc and pos; otherwise it is the old value of a slot, and pc and pos are not used.
    struct Frame {
        std::int32_t pc, pos;  // a branch to resume
        std::int32_t slot;     // >= 0: an undo entry restoring state[slot] to old
        std::int32_t old;
    };

    // What one Search shares over its start positions and nested lookaheads. steps counts all
    // instructions tried, while budget goes down only when visited is empty.
    struct Run {
        std::u16string_view text;
        std::int64_t budget = 0;
        std::int64_t steps = 0;
        bool exceeded = false;
        size_t slots = 0;  // the size of every state array
        InlineRoom<Frame, 64> stack;
        // States (instruction, position) already explored. A state that failed once fails again
        // (nothing else decides its outcome when the program has no backreference and no
        // lookahead), so each is explored at most once: the whole search stays linear in
        // program size times text length. Empty for programs that need the work bound instead.
        InlineRoom<std::uint64_t, 64> visited;
    };

    // state: run.slots group bounds and registers, undone through the stack on backtracking.
    bool Execute(Run& run, std::int32_t pc, std::int32_t pos, std::int32_t* state, std::int32_t& end) const {
        const std::u16string_view text = run.text;
        const auto n = static_cast<std::int32_t>(text.size());
        // A nested call for a lookahead uses the same stack. It may pop or drop only entries above
        // this mark, since those below belong to the caller.
        const size_t base = run.stack.size();
        for (;;) {
            ++run.steps;
            bool seen = false;
            if (!run.visited.empty()) {
                // Numbers the pair of pc and pos without gaps. In a text of 9 characters each
                // instruction has 10 positions, so pc 2 at pos 3 is bit 23.
                const size_t bit =
                    static_cast<size_t>(pc) * static_cast<size_t>(n + 1) + static_cast<size_t>(pos);
                std::uint64_t& word = run.visited[bit >> 6];
                const std::uint64_t mask = std::uint64_t(1) << (bit & 63);
                seen = (word & mask) != 0;
                word |= mask;
            } else if (--run.budget < 0) {
                run.exceeded = true;
                run.stack.resize(base);
                return false;
            }
            const Inst& in = insts[pc];
            // Within the switch, continue goes on to the next instruction and break means that
            // this path has failed. A state seen before skips the switch and fails at once.
            if (!seen) switch (in.op) {
                    case Op::Char:
                        if (pos < n && text[pos] == in.c) {
                            ++pos, ++pc;
                            continue;
                        }
                        break;
                    case Op::CharNoCase:
                        if (pos < n && CaseFold::Lower(text[pos]) == in.c) {
                            ++pos, ++pc;
                            continue;
                        }
                        break;
                    case Op::Any:
                        if (pos < n) {
                            ++pos, ++pc;
                            continue;
                        }
                        break;
                    case Op::AnyNoBreak:
                        if (pos < n && !IsLineBreak(text[pos])) {
                            ++pos, ++pc;
                            continue;
                        }
                        break;
                    case Op::Class:
                        if (pos < n && classes[in.x].Matches(text[pos])) {
                            ++pos, ++pc;
                            continue;
                        }
                        break;
                    case Op::Split:
                        // Stores the second choice with the current position before following the
                        // first. The latest entry is resumed first, which gives the search its
                        // order of preference.
                        run.stack.push_back({in.y, pos, -1, 0});
                        pc = in.x;
                        continue;
                    case Op::Jmp:
                        pc = in.x;
                        continue;
                    case Op::Mark:
                        if (!run.visited.empty()) {  // the explored states already end empty passes
                            ++pc;
                            continue;
                        }
                        [[fallthrough]];
                    case Op::Save: {
                        const std::int32_t slot = in.op == Op::Save ? in.x : 2 * (groups + 1) + in.x;
                        // The old value goes on the stack before the slot changes, so backtracking
                        // past this point restores it. Registers lie behind the group slots: with
                        // 2 groups, register 0 is slot 6.
                        run.stack.push_back({0, 0, slot, state[slot]});
                        state[slot] = pos;
                        ++pc;
                        continue;
                    }
                    case Op::Check:
                        // With visited in use Mark stores nothing, so there is no position to
                        // compare and the check has to pass.
                        if (!run.visited.empty() || state[2 * (groups + 1) + in.x] != pos) {
                            ++pc;
                            continue;
                        }
                        break;  // an empty pass through a loop body ends that path
                    case Op::Bol: {
                        // In multi-line mode CR LF counts as one break, and the place between its
                        // two characters is neither the start nor the end of a line. In "a", CR,
                        // LF, "b" the starts are 0 and 3, and the ends are 1 and 4.
                        bool at = pos == 0 ||
                                  (in.flag && (text[pos - 1] == u'\n' ||
                                               (text[pos - 1] == u'\r' && (pos >= n || text[pos] != u'\n'))));
                        if (at) {
                            ++pc;
                            continue;
                        }
                        break;
                    }
                    case Op::Eol: {
                        bool at = pos == n ||
                                  (in.flag && (text[pos] == u'\r' ||
                                               (text[pos] == u'\n' && (pos == 0 || text[pos - 1] != u'\r'))));
                        if (at) {
                            ++pc;
                            continue;
                        }
                        break;
                    }
                    case Op::WordB:
                    case Op::NotWordB: {
                        bool before = pos > 0 && IsWordChar(text[pos - 1]);
                        bool after = pos < n && IsWordChar(text[pos]);
                        // A boundary lies where exactly one of the two neighbours is a word
                        // character. The edges of the text count as non-word, so "\b" matches at
                        // both ends of "ab" but nowhere in an empty text.
                        if ((before != after) == (in.op == Op::WordB)) {
                            ++pc;
                            continue;
                        }
                        break;
                    }
                    case Op::Backref: {
                        const std::int32_t s = in.x <= groups ? state[2 * in.x] : -1;
                        const std::int32_t e = in.x <= groups ? state[2 * in.x + 1] : -1;
                        // Also covers a group number the pattern doesn't have, and a reference to
                        // a group that is still open: in "(a\1)" the end is still -1 when "\1"
                        // runs, so it matches the empty text.
                        if (s < 0 || e < s) {  // a group that took no part matches the empty text
                            ++pc;
                            continue;
                        }
                        const std::int32_t len = e - s;
                        bool same = pos + len <= n;
                        for (std::int32_t i = 0; same && i < len; ++i)
                            same = in.flag ? CaseFold::Lower(text[s + i]) == CaseFold::Lower(text[pos + i])
                                           : text[s + i] == text[pos + i];
                        if (same) {
                            pos += len;
                            ++pc;
                            continue;
                        }
                        break;
                    }
                    case Op::Look: {
                        // The body works on a copy because a successful Execute drops its undo
                        // entries and leaves its changes in place. A negative lookahead whose body
                        // matches must not leak those into the outer state.
                        std::vector<std::int32_t> inner(state, state + run.slots);
                        std::int32_t innerEnd = 0;
                        bool found = Execute(run, in.x, pos, inner.data(), innerEnd);
                        if (run.exceeded) {
                            run.stack.resize(base);
                            return false;
                        }
                        if (found != in.flag) {
                            if (found) {
                                // Groups set inside a positive lookahead stay set, undone on backtracking.
                                for (size_t i = 0; i < inner.size(); ++i) {
                                    if (inner[i] != state[i]) {
                                        // Slots changed by the body get undo entries on the outer
                                        // stack. The branches inside the body are gone by now, so
                                        // backtracking never re-enters a lookahead to try another
                                        // way through it.
                                        run.stack.push_back({0, 0, static_cast<std::int32_t>(i), state[i]});
                                        state[i] = inner[i];
                                    }
                                }
                            }
                            // Matching resumes after the body with pos unchanged, since a
                            // lookahead consumes nothing.
                            pc = in.y;
                            continue;
                        }
                        break;
                    }
                    case Op::Match:
                        end = pos;
                        // Drops the open branches and the undo entries without applying them, so
                        // state keeps the group bounds of the successful path for the caller.
                        run.stack.resize(base);
                        return true;
                }
            // Failure: undo changes and resume the most recent branch.
            for (;;) {
                // Nothing is left to try from this start. All undo entries above base have been
                // applied by now, so state is back to what it was on entry.
                if (run.stack.size() == base) return false;
                Frame f = run.stack.back();
                run.stack.pop_back();
                if (f.slot >= 0) {
                    state[f.slot] = f.old;
                    continue;
                }
                pc = f.pc;
                pos = f.pos;
                break;
            }
        }
    }
};

RegExpression::RegExpression(std::u16string_view pattern, int options)
    : program_(std::make_unique<Program>()) {
    // Both option bits together are refused before any parsing.
    if ((options & 6) == 6)
        throw VBError(5, "RegEx.RegExpr", "Options 2 (single line) and 4 (multi-line) exclude each other");
    const bool ignoreCase = options & 1;
    Parser parser(pattern, ignoreCase, program_->classes);
    auto root = parser.ParseAll();
    program_->groups = parser.Groups();
    Compiler compiler(program_->insts, ignoreCase, options & 2, options & 4);
    compiler.Emit(*root);
    // Added after the tree has been compiled, so the list is never empty, even for an empty
    // pattern, and insts[0] below exists.
    program_->insts.push_back({Op::Match});
    program_->registers = compiler.Registers();
    const Inst& first = program_->insts[0];
    for (const auto& inst : program_->insts)
        if (inst.op == Op::Backref || inst.op == Op::Look) program_->needsBound = true;
    program_->anchoredStart = first.op == Op::Bol && !first.flag;
    // Only a plain Char qualifies, because Search looks it up with an exact find. In "ab|ac" the
    // first instruction is a Split, and in "(a)" a Save, so those patterns get no such shortcut.
    if (first.op == Op::Char) program_->firstChar = first.c;
}

RegExpression::~RegExpression() = default;
RegExpression::RegExpression(RegExpression&&) noexcept = default;
// The default move leaves program_ null in the source object, so GroupCount and Search must not be
// called on it until it has been assigned again.
RegExpression& RegExpression::operator=(RegExpression&&) noexcept = default;

int RegExpression::GroupCount() const {
    return program_->groups;
}

bool RegExpression::Search(std::u16string_view text, std::size_t from, Match& match) const {
    const Program& prog = *program_;
    // Two slots for each group, counting the whole match as group 0, followed by the loop
    // registers. Two groups and one register make 7 slots.
    const int slots = 2 * (prog.groups + 1) + prog.registers;
    match.starts.assign(prog.groups + 1, -1);
    match.ends.assign(prog.groups + 1, -1);
    match.boundExceeded = false;
    match.steps = 0;
    // Positions are held as 32-bit signed integers, so longer texts are refused. from may equal
    // the text size, which still allows an empty match at the end.
    if (from > text.size() || text.size() > 0x7FFFFFF0) return false;
    Program::Run run;
    run.text = text;
    const std::uint64_t states = prog.insts.size() * (text.size() + 1);
    // One bit for each state, so the limit keeps the table at 8 MB or less. 10 instructions over
    // 99 characters make 1000 states and need 16 words. Patterns without backreferences or
    // lookahead also fall back to the work bound when they exceed it.
    if (!prog.needsBound && states <= (std::uint64_t(1) << 26)) {
        run.visited.assign(static_cast<size_t>((states + 63) / 64), 0);
    } else {
        // The work bound: generous for ordinary patterns, far below exponential blow-ups.
        run.budget = 1000000 + 32 * static_cast<std::int64_t>(text.size());
    }
    run.slots = static_cast<size_t>(slots);
    InlineRoom<std::int32_t, 32> state;
    state.assign(run.slots, -1);
    const auto n = static_cast<std::int32_t>(text.size());
    // visited is kept from one start to the next. A state that failed for an earlier start would
    // fail again, and clearing the table here would lose the linear bound. Position n is included
    // so that patterns such as "$" can match at the end.
    for (auto start = static_cast<std::int32_t>(from); start <= n; ++start) {
        // "^" refers to the start of the text and not to from, so such a pattern finds nothing
        // when from is above 0.
        if (prog.anchoredStart && start > 0) break;
        if (prog.firstChar >= 0) {
            auto next = text.find(static_cast<char16_t>(prog.firstChar), static_cast<size_t>(start));
            if (next == std::u16string_view::npos) break;
            start = static_cast<std::int32_t>(next);
        }
        state.assign(run.slots, -1);
        std::int32_t end = 0;
        const bool found = prog.Execute(run, 0, start, state.data(), end);
        match.steps = run.steps;
        if (found) {
            match.starts[0] = start;
            match.ends[0] = end;
            for (int g = 1; g <= prog.groups; ++g) {
                // A group that took no part keeps -1 in both bounds, which PartRange reads as
                // absent.
                if (state[2 * g] >= 0 && state[2 * g + 1] >= state[2 * g]) {
                    match.starts[g] = state[2 * g];
                    match.ends[g] = state[2 * g + 1];
                }
            }
            return true;
        }
        // The search was given up, so later start positions were not tried. boundExceeded tells
        // this apart from a proven absence of a match.
        if (run.exceeded) {
            match.boundExceeded = true;
            return false;
        }
    }
    return false;
}

namespace RegEx {

namespace {

struct LastMatch {
    bool matched = false;
    bool exceeded = false;
    // A copy of the searched text, because the match holds only offsets and the caller's view may
    // no longer be valid when a result is asked for. It is empty after a failed search.
    std::u16string text;
    RegExpression::Match match;
};

// The patterns in use are few and run again and again, line after line: compile each once.
class PatternCache {
  public:
    // The reference stays valid until a later Get empties the map; RegExpr uses it at once and
    // doesn't keep it. Further insertions don't move the expression, since the map holds pointers.
    const RegExpression& Get(std::u16string_view pattern, int options) {
        std::u16string key(pattern);
        // The options are always the last unit of the key, so the same pattern with different
        // options gets separate entries. Only the three lowest bits have a meaning, and the others
        // don't create duplicates.
        key += char16_t(options & 7);
        auto it = map_.find(key);
        if (it != map_.end()) return *it->second;
        // Compiling comes before the map is touched, so an invalid pattern throws without emptying
        // the cache or being stored in it.
        auto compiled = std::make_unique<RegExpression>(pattern, options);
        if (map_.size() >= 256) map_.clear();
        return *map_.emplace(std::move(key), std::move(compiled)).first->second;
    }

  private:
    std::unordered_map<std::u16string, std::unique_ptr<RegExpression>> map_;
};

LastMatch& Last() {
    thread_local LastMatch last;
    return last;
}

// Separates "no match to read from", which is an error, from a group that took no part in a match,
// which PartRange reports as false.
const LastMatch& RequireMatch(const char* operation) {
    const LastMatch& last = Last();
    if (!last.matched)
        throw VBError(5, std::string("RegEx.") + operation,
                      "No match on last call to RegExpr, or RegExpr not called at all");
    return last;
}

// 0-based [start, end) of a part of the last match; false for a group that took no part.
bool PartRange(const LastMatch& last, int resultType, std::int32_t& start, std::int32_t& end,
               const char* operation) {
    const auto& m = last.match;
    const auto size = static_cast<std::int32_t>(last.text.size());
    // For "a(b)" found in "xxabc", -2 is the text before the match, "xx"; 0 and -3 are the match
    // "ab"; -1 is the text after it, "c"; and 1 is the group "b". Values below -3 raise an error,
    // while a group number beyond the last one returns false.
    switch (resultType) {
        case -2:
            start = 0, end = m.starts[0];
            return true;
        case -3:
        case 0:
            start = m.starts[0], end = m.ends[0];
            return true;
        case -1:
            start = m.ends[0], end = size;
            return true;
        default:
            if (resultType < 0)
                throw VBError(5, std::string("RegEx.") + operation, "Invalid procedure call or argument");
            if (resultType >= static_cast<int>(m.starts.size()) || m.starts[resultType] < 0) return false;
            start = m.starts[resultType], end = m.ends[resultType];
            return true;
    }
}

}  // namespace

bool RegExpr(std::u16string_view text, std::u16string_view pattern, int options) {
    thread_local PatternCache cache;
    // An invalid pattern throws here, before the record is touched, so the result of the previous
    // call stays readable.
    const RegExpression& re = cache.Get(pattern, options);
    LastMatch& last = Last();
    last.matched = re.Search(text, 0, last.match);
    last.exceeded = last.match.boundExceeded;
    if (last.matched)
        last.text.assign(text);
    else
        last.text.clear();
    return last.matched;
}

std::u16string RegExprResult(int resultType) {
    const LastMatch& last = RequireMatch("RegExprResult");
    std::int32_t start = 0, end = 0;
    if (!PartRange(last, resultType, start, end, "RegExprResult")) return {};
    return last.text.substr(start, end - start);
}

void RegExprIndex(int resultType, std::int32_t& start, std::int32_t& length) {
    const LastMatch& last = RequireMatch("RegExprIndex");
    std::int32_t s = 0, e = 0;
    if (!PartRange(last, resultType, s, e, "RegExprIndex")) {
        // A start of 0 means that the group took no part. A group that matched the empty text has
        // a start of at least 1 and a length of 0.
        start = 0, length = 0;
        return;
    }
    // Converts to the 1-based positions of VB: a part that begins at offset 2 is reported as 3.
    start = s + 1;
    length = e - s;
}

std::u16string RegExprReplace(std::u16string_view newText, int resultType) {
    const LastMatch& last = RequireMatch("RegExprReplace");
    std::int32_t s = 0, e = 0;
    // There is no place to insert at when the group took no part, so the text comes back
    // unchanged.
    if (!PartRange(last, resultType, s, e, "RegExprReplace")) return last.text;
    std::u16string out = last.text.substr(0, s);
    // The new text goes in as it stands, without expanding group references. The record keeps the
    // original text, so a second call starts from that and not from the result of the first.
    out += newText;
    out += last.text.substr(e);
    return out;
}

// Lets a caller tell a False from RegExpr that means "not found" from one where the search ran out
// of steps. Unlike the result functions it needs no match and gives False before the first call.
bool LastMatchExceededBound() {
    return Last().exceeded;
}

}  // namespace RegEx
}  // namespace codrovan
