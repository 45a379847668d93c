/*
 * Decides what a document contains and what its topics are called. The constructor settles the
 * options, and the selection tests build on one another: a procedure needs its module, a module
 * its parent or its file, and a file the user's choice. TopicName asks these tests and returns an
 * empty name for an item that is left out, so other code can use the name both as a link target
 * and as a test. The tests and names read the analysis tables and change nothing there.
 */
#include "reports/documentation/Tomesmith.h"

#include <string_view>

#include "phase1/input/ChooseFiles.h"
#include "phase1/input/ProjFile.h"
#include "reports/documentation/SourceListing.h"
#include "reports/references/XRefTargetIndex.h"
#include "vbruntime/Filename.h"
#include "vbruntime/FilenameMaker.h"

namespace codrovan {
namespace {

std::u16string Number(int32_t n) {
    std::u16string text;
    for (char c : std::to_string(n)) text += char16_t(c);
    return text;
}

// Operator procedures are named by what they do: their signs are no file names.
std::u16string_view OperatorName(std::u16string_view name) {
    static constexpr std::pair<std::u16string_view, std::u16string_view> kNames[] = {
        {u"<", u"LessThan"},   {u"<<", u"ShiftLeft"},    {u">>", u"ShiftRight"}, {u">", u"GreaterThan"},
        {u"<=", u"LessEqual"}, {u">=", u"GreaterEqual"}, {u"<>", u"NotEqual"},   {u"*", u"Multiply"},
        {u"/", u"Divide"},     {u"\\", u"IntDiv"}};
    for (const auto& [sign, word] : kNames)
        if (name == sign) return word;
    // The view returned here is the caller's own text, so it must not outlive the name passed in.
    return name;
}

// Counts the bytes a UTF-16 unit takes in UTF-8. A character outside the basic plane counts 4 at
// its high half and 0 at its low half, 4 in all.
size_t Utf8Bytes(char16_t c, bool lowSurrogate) {
    if (lowSurrogate) return 0;  // the pair counted at its high half
    if (c < 0x80) return 1;
    if (c < 0x800) return 2;
    if (c >= 0xD800 && c <= 0xDBFF) return 4;
    return 3;
}

// The longest start of name that keeps prefix + name + ".html" within a file system's name
// length, never splitting a surrogate pair: the prefix (letter and number) keeps the name unique.
std::u16string FitPageName(const std::u16string& prefix, const std::u16string& name) {
    // For the prefix "P12-" the count starts at 4 + 5 = 9, and a name of 4 ASCII letters brings it
    // to 13.
    size_t bytes = prefix.size() + 5;  // the prefix is ASCII; ".html"
    size_t end = 0;
    while (end < name.size()) {
        const bool low = name[end] >= 0xDC00 && name[end] <= 0xDFFF;
        const size_t add = Utf8Bytes(name[end], low);
        // A surrogate pair is taken in one step of 2 units, so the limit below either admits both
        // halves or neither.
        const size_t width = add == 4 && end + 1 < name.size() ? 2 : 1;
        if (bytes + add > Tomesmith::kMaxPageNameBytes) break;
        bytes += add;
        end += width;
    }
    return prefix + name.substr(0, end);
}

}  // namespace

Tomesmith::Tomesmith(const TomesmithOptions& options, ChooseFiles* files, bool whole)
    : options_(options), files_(files), whole_(whole) {
    // The order matters: a site always takes links, so its kind 0 survives the next line, which
    // turns a linked listing into a plain one for outputs without links. The two flags below then
    // read the final values.
    if (IsSiteOutput()) options_.TakesLinks = true;
    if (options_.DocumentKind == 0 && !options_.TakesLinks) options_.DocumentKind = 1;
    pagePerItem_ = IsSiteOutput() && !IsCommentManual();
    hasDictionary_ = (options_.DocumentKind == 0 || options_.DocumentKind == 1) && options_.TakesLinks;
    if (files_) files_->Cache();
    colors_ = OptionsModule::Options().Hypertext;
}

// Deleting the object behind source_ needs the complete type TomesmithSource, which
// SourceListing.h supplies here.
Tomesmith::~Tomesmith() = default;

bool Tomesmith::FileReportable(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return false;
    const FileRecord& file = Files()[fileNr];
    return !file.IsBinary && file.CodeParsed;
}

bool Tomesmith::IsFileSelected(int32_t fileNr) const {
    if (!FileReportable(fileNr)) return false;
    if (options_.MemberScope == 2 && !Files()[fileNr].Exposed) return false;
    // A whole document ignores the file chooser. Otherwise a missing chooser means that no file is
    // selected.
    if (whole_) return true;
    return files_ && files_->CachedSelected(fileNr);
}

bool Tomesmith::ScopeSelected(ScopeLevel scope) const {
    switch (options_.MemberScope) {
        case 0:
            return true;
        case 1:
            return scope != ScopeLevel::Private;
        case 2:
            return scope == ScopeLevel::Protected || scope == ScopeLevel::ProtectedFriend ||
                   scope == ScopeLevel::Public;
        default:
            return false;
    }
}

// A module is documented only if everything around it is. The scope of the logical module takes
// precedence over the scope written at this declaration.
bool Tomesmith::IsModuleSelected(int32_t vbModuleNr) const {
    if (!VBModules().IsValid(vbModuleNr)) return false;
    const VBModuleRecord& module = VBModules()[vbModuleNr];
    // A parent always has a smaller number, so the walk up ends.
    const bool container = module.Parent > 0 && module.Parent < vbModuleNr ? IsModuleSelected(module.Parent)
                                                                           : IsFileSelected(module.File);
    if (!container) return false;
    const ScopeLevel scope =
        LogModules().IsValid(module.LogModule) ? LogModules()[module.LogModule].Scope : module.DeclaredScope;
    return ScopeSelected(scope);
}

bool Tomesmith::IsProcSelected(int32_t procNr) const {
    if (!Procs().IsValid(procNr)) return false;
    const ProcRecord& proc = Procs()[procNr];
    return IsModuleSelected(proc.VBModuleNr) && ScopeSelected(proc.Scope);
}

int32_t Tomesmith::ModuleNestingLevel(int32_t vbModuleNr) const {
    // Iterative: nesting may be deep, and the first part of a dotted declaration and the parent
    // both have smaller numbers.
    int32_t level = 0;
    while (VBModules().IsValid(vbModuleNr)) {
        const VBModuleRecord& module = VBModules()[vbModuleNr];
        if (module.Parent == 0) break;
        if (module.Kind == ModuleKind::Namespace && module.NameChainFirst > 0 &&
            module.NameChainFirst < vbModuleNr) {
            // The parts of a dotted namespace count as one level, so the step to the first part
            // adds nothing. For A.B declared inside N, B goes to A without counting, then A to N
            // with one: level 1.
            vbModuleNr = module.NameChainFirst;
            continue;
        }
        if (module.Parent >= vbModuleNr) break;
        ++level;
        vbModuleNr = module.Parent;
    }
    return level;
}

int32_t Tomesmith::CountFilesToDocument() const {
    int32_t count = 0;
    for (int32_t nr = 1; nr <= Files().Count(); ++nr)
        if (IsFileSelected(nr)) ++count;
    // The result is at least 1, even if no file is selected.
    return count > 0 ? count : 1;
}

std::u16string Tomesmith::TopicName(int32_t nr, int32_t kind) const {
    std::u16string name;
    char16_t letter = 0;
    bool documented = false;
    switch (kind) {
        case 0:
            if (!Files().IsValid(nr)) return {};
            name = Filename::GetName(Files()[nr].Path), letter = u'F', documented = IsFileSelected(nr);
            break;
        case 1:
            if (!Procs().IsValid(nr)) return {};
            name = OperatorName(Procs()[nr].Name), letter = u'P', documented = IsProcSelected(nr);
            break;
        case 2:
            if (!Idents().IsValid(nr)) return {};
            // Only the module is tested here, not the identifier's own scope. Callers that care
            // about it ask ScopeSelected first.
            name = Idents()[nr].Name, letter = u'I', documented = IsModuleSelected(Idents()[nr].VBModuleNr);
            break;
        case 3: {
            if (!Structs().IsValid(nr)) return {};
            const StructRecord& type = Structs()[nr];
            name = type.Name, letter = u'S';
            documented =
                type.VBModuleNr > 0 ? IsModuleSelected(type.VBModuleNr) : IsFileSelected(type.FileNr);
            break;
        }
        case 4: {
            if (!VBModules().IsValid(nr)) return {};
            documented = IsModuleSelected(nr);
            const VBModuleRecord& module = VBModules()[nr];
            const int32_t first = Files().IsValid(module.File) ? Files()[module.File].FirstProcNr : 0;
            // A classic file holds one module, which shares the file's topic.
            if (Procs().IsValid(first) && Procs()[first].IsDeclarations) {
                // The number changes along with the letter: module 7 in file 3 gets a name
                // starting with "F3-", the same as the file's own topic.
                name = Filename::GetName(Files()[module.File].Path), letter = u'F', nr = module.File;
            } else {
                name = module.Name, letter = u'M';
            }
            break;
        }
        default:
            return {};
    }
    if (!documented) return {};
    // Procedure 12 named ">" becomes "P12-GreaterThan". The number keeps overloads with equal
    // names apart.
    return FitPageName(letter + Number(nr) + u"-", FilenameMaker::MakeValidFilename(name));
}

std::u16string Tomesmith::LineAnchorName(int32_t fileNr, int32_t lineNr) {
    return u"F" + Number(fileNr) + u"L" + Number(lineNr);
}

std::u16string Tomesmith::DocumentTitle(bool partial, bool shortForm) const {
    if (IsSiteOutput()) {
        if (shortForm) return u"Project web site";
        std::u16string name, version;
        bool titleUsed = false;
        ProjFile::GetDazavazTitle(name, titleUsed, version);
        return u"Project web site: " + name;
    }
    if (partial) return IsCommentManual() ? u"Partial Comment Manual" : u"Partial Project Source";
    return IsCommentManual() ? u"Comment Manual" : u"Project Source";
}

std::u16string Tomesmith::FileTopicKeywords(int32_t fileNr) const {
    const std::u16string name = files_ ? files_->Filename(fileNr) : std::u16string();
    const std::u16string bare =
        Files().IsValid(fileNr) ? Filename::GetName(Files()[fileNr].Path) : std::u16string();
    // The bare file name is added as a second keyword only when it differs from the chooser's
    // name.
    return name == bare ? name : name + u";" + bare;
}

}  // namespace codrovan
