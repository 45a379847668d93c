#include "windows/main/DDECommands.h"

#include <vector>

#include "phase1/text/VBParse.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/Tables.h"
#include "tables/Types.h"
#include "tables/modLogModule.h"
#include "tables/modVBModule.h"
#include "vbruntime/Filename.h"
#include "vbruntime/RegEx.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"

namespace codrovan::DDECommands {

namespace {

using TextView::Lower;
using TextView::RTrim;
using TextView::Trim;

void Warn(std::u16string text) {
    TheHost().Prompts().MsgBox(std::move(text), MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               std::u16string(kErrorTitle));
}

// The leading numeric part, as the language's Val reads it; 0 when there is none.
double LeadingNumber(std::u16string_view text) {
    size_t at = 0;
    double sign = 1;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) sign = text[at++] == u'-' ? -1 : 1;
    double value = 0;
    while (at < text.size() && TextView::IsDigit(text[at])) value = value * 10 + (text[at++] - u'0');
    if (at < text.size() && text[at] == u'.') {
        double scale = 0.1;
        for (++at; at < text.size() && TextView::IsDigit(text[at]); ++at, scale /= 10)
            value += (text[at] - u'0') * scale;
    }
    return sign * value;
}

// The first file in table order that the name names: a path (a name with a folder separator), a
// name with extension (a name with a dot) or a base name.
int32_t FindMoveFile(std::u16string_view name) {
    if (name.find(u'\\') != std::u16string_view::npos || name.find(u'/') != std::u16string_view::npos) {
        std::u16string path(name);
        for (char16_t& c : path)
            if (c == u'\\') c = u'/';
        return FileModule::FindFile(path, true);
    }
    const bool withExtension = name.find(u'.') != std::u16string_view::npos;
    for (int32_t nr = 1; nr <= Files().Count(); ++nr) {
        const std::u16string& path = Files()[nr].Path;
        const std::u16string part = withExtension ? Filename::GetName(path) : Filename::GetBaseName(path);
        if (TextView::CompareNoCase(part, name) == 0) return nr;
    }
    return 0;
}

// Whether a physical module is named so (lower case): by its qualified name, or, when several
// projects put their root namespaces in front, also without it as its own project knows it.
bool ModuleNamed(int32_t vbModuleNr, std::u16string_view lowerName) {
    if (Lower(modVBModule::VBModuleQualifiedName(vbModuleNr)) == lowerName) return true;
    return Projs().Count() > 1 && Lower(modVBModule::QualifiedNameWork(vbModuleNr, false)) == lowerName;
}

int32_t FindClass(std::u16string_view rest) {
    const std::u16string name = Lower(Trim(rest));
    for (int32_t nr = 1; nr <= LogModules().Count(); ++nr)
        if (ModuleNamed(LogModules()[nr].MainVBModule, name) &&
            modLogModule::GetUnifiedType(nr) == UnifiedModuleType::Class)
            return LogModules()[nr].MainVBModule;
    return 0;
}

int32_t FindProcedure(std::u16string_view rest) {
    std::u16string member(rest);
    const std::u16string module = SplitModuleName(member);
    member = Lower(RTrim(member));
    bool restricted = false;
    PropertyKind kind = PropertyKind::None;
    CustomEventPart part = CustomEventPart::None;
    if (RegEx::RegExpr(member, u"^(.+)\\[([GSL]et|RaiseEvent|AddHandler|RemoveHandler)\\]$", 1)) {
        const std::u16string suffix = Lower(RegEx::RegExprResult(2));
        member = std::u16string(RTrim(RegEx::RegExprResult(1)));
        restricted = true;
        if (suffix == u"get") kind = PropertyKind::Get;
        if (suffix == u"let") kind = PropertyKind::Let;
        if (suffix == u"set") kind = PropertyKind::Set;
        if (suffix == u"raiseevent") part = CustomEventPart::RaiseEvent;
        if (suffix == u"addhandler") part = CustomEventPart::AddHandler;
        if (suffix == u"removehandler") part = CustomEventPart::RemoveHandler;
    }
    for (int32_t m = 1; m <= VBModules().Count(); ++m) {
        if (!ModuleNamed(m, module)) continue;
        for (const int32_t p : Procs().ProcsOfFile(VBModules()[m].File)) {
            const ProcRecord& proc = Procs()[p];
            if (proc.VBModuleNr != m || Lower(proc.Name) != member) continue;
            if (restricted && (proc.PropertyKind != kind || proc.CustomEventPart != part)) continue;
            return p;
        }
    }
    return 0;
}

int32_t FindVariable(std::u16string_view rest) {
    const std::u16string name = Types::StripTypeSuffix(Lower(RTrim(rest)));
    for (int32_t nr = 1; nr <= Idents().Count(); ++nr)
        if (!Idents()[nr].IsConst && Lower(IdentMod::GetQualifiedName(nr, false)) == name) return nr;
    return 0;
}

}  // namespace

std::u16string SplitModuleName(std::u16string& text) {
    const size_t dot = text.rfind(u'.');
    if (dot == std::u16string::npos) return {};
    std::u16string module = Lower(std::u16string_view(text).substr(0, dot));
    text.erase(0, dot + 1);
    return module;
}

bool MoveCommand(std::u16string_view text, DDEOwner& owner) {
    // The tables are being filled or emptied: nothing in them may be shown yet.
    if (owner.AnalysisRunning()) return false;
    const std::u16string target = TextView::UpperAscii(VBParse::PopFirstWord(text));
    const size_t position = std::u16string_view(u"FCPV").find(target);
    if (position == std::u16string_view::npos) {
        Warn(std::u16string(kInvalidMove) + target);
        return false;
    }
    std::u16string_view rest = Trim(text);
    std::u16string file;
    if (!rest.empty() && rest.front() == u'"') {
        file = Text::Unquote(VBParse::PopStringLiteral(rest));
        // The blanks between a quoted file and its item, which the next word takes with it when
        // the file is unquoted: a procedure's module would begin with them and match none.
        rest = TextView::LTrim(rest);
    } else
        file = std::u16string(VBParse::PopFirstWord(rest));
    if (file.empty()) {
        Warn(std::u16string(kFileMissing));
        return false;
    }
    // "move P modData.LoadOrders": a class, procedure or variable named without its file is looked
    // up by that name alone (its file would only be checked, never used).
    const bool itemOnly = position > 0 && TextView::IsBlankText(rest);
    const int32_t fileNr = itemOnly ? 0 : FindMoveFile(file);
    if (itemOnly)
        rest = file;
    else if (fileNr == 0)
        return false;
    int32_t value = 0, viewType = 0;
    bool variable = false;
    switch (position) {
        case 0:
            value = fileNr, viewType = 1;
            break;
        case 1:
            value = FindClass(rest), viewType = 2;
            break;
        case 2:
            value = FindProcedure(rest), viewType = 3;
            break;
        default:
            value = FindVariable(rest), variable = true;
            break;
    }
    if (value == 0) return false;
    if (owner.CodeViewVisible()) owner.FocusCodeView();
    if (variable)
        owner.ShowIdent(value);
    else
        owner.SetCurrentView(value, viewType);
    return true;
}

bool RunDDECommand(std::u16string_view command, DDEOwner& owner) {
    std::u16string_view rest = command;
    const std::u16string word = Lower(VBParse::PopFirstWord(rest));
    if (word == u"move") return MoveCommand(rest, owner);
    if (word == u"hello") return LeadingNumber(Trim(rest)) <= kVersion;
    if (word == u"activate") {
        owner.Activate();
        return true;
    }
    // "macro": the system has no macro facility; any other word is unknown.
    return false;
}

}  // namespace codrovan::DDECommands
