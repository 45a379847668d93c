#include "passes/autofix/ProblemsAutoFix.h"

#include <vector>

#include "passes/problems/Problems.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase1/text/Wrap.h"
#include "platform/LineEnd.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/Types.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/RegEx.h"
#include "vbruntime/TextView.h"

namespace codrovan {

using namespace TextView;

namespace {

int V(VBVersionCode version) {
    return static_cast<int>(version);
}

bool HasLineBreak(std::u16string_view code) {
    return code.find(u'\r') != std::u16string_view::npos || code.find(u'\n') != std::u16string_view::npos;
}

// The 1-based position of word as a whole word outside strings and before the comment; with
// notAfterDot a word that follows "." (a member of some object) does not count. Letter case counts
// unless ignoreCase. 0 when none.
int32_t FindWholeWord(std::u16string_view code, std::u16string_view word, bool ignoreCase, bool notAfterDot,
                      VBVersionCode version, int32_t start = 1) {
    std::u16string lowered;
    std::u16string_view text = code;
    std::u16string lowerWord;
    if (ignoreCase) {
        lowered = Lower(code);
        lowerWord = Lower(word);
        text = lowered;
        word = lowerWord;
    }
    int32_t at = start;
    while ((at = VBParseShared::InStrCode(at, text, word, V(version))) > 0) {
        const size_t b = static_cast<size_t>(at - 1);
        const size_t e = b + word.size();
        const bool startOK = b == 0 || (!IsWordChar(text[b - 1]) && !(notAfterDot && text[b - 1] == u'.'));
        const bool endOK = e >= text.size() || !IsWordChar(text[e]) || !IsWordChar(word.back());
        if (startOK && endOK) return at;
        ++at;
    }
    return 0;
}

std::u16string BlankRun(int32_t n) {
    return std::u16string(static_cast<size_t>(std::max(n, 0)), u' ');
}

}  // namespace

Problems& ProblemsAutoFix::Store() {
    return Problems::Current();
}

void ProblemsAutoFix::AutoFix_Init(std::u16string_view autoPrefix, std::u16string_view deadPrefix,
                                   std::u16string_view manualPrefix) {
    autoPrefix_ = autoPrefix;
    deadPrefix_ = deadPrefix;
    manualPrefix_ = manualPrefix;
}

void ProblemsAutoFix::AutoFix_InitFile(int32_t fileNr) {
    version_ = FileModule::GetVBVersion(fileNr);
}

std::u16string ProblemsAutoFix::AutoFix_InLine(std::u16string& code, int32_t fileNr, int32_t lineNr1,
                                               int32_t lineNr2, int32_t afo, int32_t mfo,
                                               int32_t& problemNr) {
    std::u16string result;
    while (problemNr <= Store().VisibleCount()) {
        const ProblemRecord& rec = Store().Record(problemNr);
        if (rec.FileNr > fileNr || (rec.FileNr == fileNr && rec.LineNr > lineNr2)) break;
        if (rec.FileNr == fileNr && rec.LineNr >= lineNr1) {
            const std::u16string t = AutoFixProblem(code, afo, mfo, problemNr);
            if (!t.empty()) {
                result += VBParse::GetIndentation(code);
                result += t;
                result += kCrLf;
            }
        }
        ++problemNr;
    }
    return result;
}

std::u16string ProblemsAutoFix::AutoFix_EndCode() {
    if (endCode_.Length() == 0) return {};
    std::u16string text(kCrLf);
    text += endCode_.Value();
    endCode_.Clear();
    return text;
}

const IdentRecord* ProblemsAutoFix::IdentOf(int32_t problemNr) const {
    const ProblemRecord& rec = Store().Record(problemNr);
    if (rec.RefType == ProblemRefType::GlobalIdent && Idents().IsValid(rec.Reference))
        return &Idents()[rec.Reference];
    if (rec.RefType == ProblemRefType::LocalIdent && LocalIdents().IsValid(rec.Reference))
        return &LocalIdents()[rec.Reference];
    return nullptr;
}

bool ProblemsAutoFix::IsMoot(int32_t problemNr) const {
    const ProblemRecord& rec = Store().Record(problemNr);
    const int32_t kind = rec.Kind;
    const auto raised = [&](int32_t rule) {
        return Store().IsProblemRaised(rule, rec.Reference, rec.RefType, problemNr, rec.FileNr);
    };
    if (rec.RefType == ProblemRefType::GlobalIdent && kind != Rules::DeadVariable &&
        kind != Rules::DeadConstant)
        return raised(Rules::DeadVariable) || raised(Rules::DeadConstant);
    if (rec.RefType == ProblemRefType::LocalIdent && kind != Rules::DeadVariable &&
        kind != Rules::DeadConstant && kind != Rules::DeadParameter) {
        const IdentRecord* ident = IdentOf(problemNr);
        if (ident == nullptr || ident->Passing != PassingMode::None) return false;
        return raised(Rules::DeadVariable) || raised(Rules::DeadConstant) || raised(Rules::DeadParameter);
    }
    return false;
}

std::u16string ProblemsAutoFix::ManualLine(int32_t problemNr) const {
    std::u16string line = manualPrefix_ + Store().Description(problemNr, 3);
    const std::u16string_view text = Store().Record(problemNr).Text;
    if (!text.empty()) (line += u" - ") += text;
    return line;
}

std::u16string ProblemsAutoFix::AutoFixProblem(std::u16string& code, int32_t afo, int32_t mfo,
                                               int32_t problemNr) {
    if (IsMoot(problemNr)) return {};
    const ProblemRecord& rec = Store().Record(problemNr);
    const std::u16string& p = autoPrefix_;
    std::u16string comment;
    bool fixed = false;
    bool manual = true;
    if (afo != 2) {
        switch (rec.Kind) {
            case Rules::FunctionMissingType:
            case Rules::FunctionWithTypeCharacter:
            case Rules::VariableMissingType:
            case Rules::VariableWithTypeCharacter:
                fixed = FixTypeDeclaration(code, comment, problemNr);
                break;
            case Rules::DeadVariable:
            case Rules::DeadConstant:
                fixed = FixRemoveDeadVariable(code, comment, problemNr, afo);
                break;
            case Rules::OptionExplicitOff:
            case Rules::OptionStrictMissing: {
                manual = false;
                std::u16string statement =
                    rec.Kind == Rules::OptionExplicitOff ? u"Option Explicit" : u"Option Strict";
                if (IsNetVersion(version_)) statement += u" On";
                if (mfo == 0) {
                    if (afo == 0) comment = p + statement + u" added" + std::u16string(kCrLf);
                    comment += statement;
                    return comment;
                }
                if (mfo == 1) return manualPrefix_ + statement + u" should be added here";
                return {};
            }
            case Rules::GlobalFound: {
                const size_t at = FindNoCase(code, u"Global ");
                if (at != std::u16string::npos) code.replace(at, 7, u"Public ");
                fixed = true;
                comment = p + u"Global replaced by Public";
                break;
            }
            case Rules::ScopeDeclarationMissing:
                if (Store().IsProblemRaised(Rules::ExcessScope, rec.Reference, rec.RefType, 1, rec.FileNr))
                    return {};
                fixed = FixAddScope(code, comment, problemNr);
                break;
            case Rules::ResizableFormMissingResize:
            case Rules::ClickEventMissing:
            case Rules::TimerEventMissing:
            case Rules::ErrorEventMissing:
                if (mfo != 2) AppendEventStub(problemNr);
                return {};
            case Rules::DollarWouldIncreasePerformance:
                fixed = FixAddDollar(code, comment, problemNr);
                break;
            case Rules::MultipleStatementsOnLine:
                fixed = FixSplitStatements(code, true);
                comment = p + u"Statements split";
                break;
            case Rules::SingleLineIf:
                fixed = FixSingleLineIf(code);
                comment = p + u"If..Then split";
                break;
            case Rules::CallStatement:
                fixed = FixRemoveCall(code, version_);
                comment = p + u"Call statement removed";
                break;
            case Rules::EncapsulateVariable:
                fixed = FixEncapsulateVariable(code, comment, problemNr, afo);
                if (fixed) return comment.ends_with(kCrLf) ? comment.substr(0, comment.size() - 2) : comment;
                break;
            case Rules::EmptyStringLiteral: {
                if (!IsClassicVersion(version_)) return {};
                int32_t at = 1;
                while ((at = VBParseShared::InStrCode(at, code, u"\"\"", V(version_))) > 0) {
                    const size_t b = static_cast<size_t>(at - 1);
                    if (b > 0 && code[b - 1] == u'"') return {};
                    if (b + 2 >= code.size() || code[b + 2] != u'"') {
                        code.replace(b, 2, u" vbNullString ");
                        return afo == 0 ? p + u"\"\" replaced by vbNullString" : std::u16string();
                    }
                    at += 2;
                }
                return {};
            }
            case Rules::CaseElseMissing:
            case Rules::CaseBranchesMissingForEnum:
                code += kCrLf;
                code += BlankRun(VBParse::CountLeadingBlanks(code)) + u"    " + p;
                code += rec.Kind == Rules::CaseElseMissing ? u"Missing Case Else"
                                                           : u"Missing Case " + std::u16string(rec.Text);
                return {};
            case Rules::TrailingComment:
                fixed = FixTrailingComment(code, version_);
                comment = p + u"Trailing comment moved";
                break;
            case Rules::LineTooLong:
                fixed = FixLongLine(problemNr, code);
                comment = p + u"Long line split";
                break;
            case Rules::ReDimWithoutDim:
                fixed = FixReDimWithoutDim(code, comment, problemNr);
                break;
            default:
                break;
        }
        if (fixed) return afo == 0 ? comment : std::u16string();
    }
    if (!manual || mfo == 2) return {};
    return ManualLine(problemNr);
}

void ProblemsAutoFix::AppendEventStub(int32_t problemNr) {
    const ProblemRecord& rec = Store().Record(problemNr);
    const CtrlRecord* ctrl = rec.RefType == ProblemRefType::Control && Ctrls().IsValid(rec.Reference)
                                 ? &Ctrls()[rec.Reference]
                                 : nullptr;
    std::u16string name = u"Form_Resize";
    if (rec.Kind != Rules::ResizableFormMissingResize) {
        name = ctrl != nullptr ? ctrl->Name : std::u16string();
        name += rec.Kind == Rules::ClickEventMissing   ? u"_Click"
                : rec.Kind == Rules::TimerEventMissing ? u"_Timer"
                                                       : u"_Error";
    }
    std::u16string params =
        rec.Kind == Rules::ErrorEventMissing ? u"DataErr As Integer, Response As Integer" : u"";
    const bool inArray = ctrl != nullptr && ctrl->IsArrayMember;
    if (inArray) params = params.empty() ? u"Index As Integer" : u"Index As Integer, " + params;
    std::u16string text =
        u"Private Sub " + name + u"(" + params + u")\r\n" + manualPrefix_ + u"Implement this event";
    if (ctrl != nullptr && !inArray && !ctrl->Caption.empty()) text += u" for \"" + ctrl->Caption + u"\"";
    text += u"\r\n\r\nEnd Sub\r\n\r\n";
    endCode_.Append(text);
}

// ---- Statement rewrites

bool ProblemsAutoFix::FixSplitStatements(std::u16string& code, bool keepLabel) const {
    std::u16string label;
    if (keepLabel) {
        const int32_t n = VBParse::CountLeadingBlanks(code);
        std::u16string_view rest = LTrim(code);
        label = std::u16string(VBParse::PopLineLabel(rest, V(version_)));
        code = BlankRun(n + static_cast<int32_t>(label.size())) + std::u16string(rest);
    }
    const std::u16string indentation(VBParse::GetIndentation(code));
    const int32_t thenAt = VBParseShared::FindKeyword(1, Lower(code), u"then", V(version_));
    std::vector<std::u16string_view> parts =
        VBParse::SplitStatements(code, V(version_), thenAt > 0 ? thenAt : -1);
    if (parts.size() > 1) std::erase_if(parts, [](std::u16string_view part) { return part.empty(); });
    if (parts.size() <= 1) {
        if (!label.empty()) code.replace(0, label.size(), label);
        return false;
    }
    std::u16string result = indentation;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) result += std::u16string(kCrLf) + indentation;
        result += parts[i];
    }
    if (!label.empty()) result.replace(0, std::min(label.size(), result.size()), label);
    code = std::move(result);
    return true;
}

bool ProblemsAutoFix::FixSingleLineIf(std::u16string& code) const {
    if (HasLineBreak(code)) return false;
    const std::u16string lower = Lower(code);
    const std::u16string_view head = LTrim(lower);
    const bool isElseIf = head.starts_with(u"elseif ");
    if (!head.starts_with(u"if ") && !isElseIf) return false;
    const int32_t a = VBParseShared::InStrCode(1, lower, u" then ", V(version_));
    if (a == 0) return false;
    const size_t bodyStart = static_cast<size_t>(a) + 5;
    // An Else in a body that holds another If may belong to the inner If: that is for the developer.
    if (FindWholeWord(std::u16string_view(lower).substr(bodyStart), u"if", false, true, version_) > 0)
        return false;
    const int32_t e =
        VBParseShared::FindKeyword(1, std::u16string_view(lower).substr(bodyStart), u"else", V(version_));
    const std::u16string q(VBParse::GetIndentation(code));
    const std::u16string bodyIndent = q.empty() ? u"    " : q.size() > 4 ? q + u"    " : q + q;
    std::u16string result = code.substr(0, bodyStart) + std::u16string(kCrLf);
    if (e > 0) {
        const size_t elseAt = bodyStart + static_cast<size_t>(e) - 1;
        std::u16string thenPart =
            bodyIndent +
            std::u16string(RTrim(std::u16string_view(code).substr(bodyStart, elseAt - bodyStart)));
        std::u16string elsePart =
            bodyIndent + std::u16string(LTrim(std::u16string_view(code).substr(elseAt + 4)));
        FixSplitStatements(thenPart, false);
        FixSplitStatements(elsePart, false);
        result += thenPart + std::u16string(kCrLf) + q + u"Else" + std::u16string(kCrLf) + elsePart;
    } else {
        std::u16string body = bodyIndent + code.substr(bodyStart);
        FixSplitStatements(body, false);
        result += body;
    }
    if (!isElseIf) result += std::u16string(kCrLf) + q + u"End If";
    code = std::move(result);
    return true;
}

bool ProblemsAutoFix::FixRemoveCall(std::u16string& code, VBVersionCode version) const {
    // A whole word: "Recall" holds no Call statement.
    const int32_t b = FindWholeWord(code, u"call ", true, true, version);
    if (b == 0) return false;
    const size_t after = static_cast<size_t>(b) + 4;
    if (IsClassicVersion(version) && !RegEx::RegExpr(code.substr(after), u"^\\s*[\\w.]+?\\s*$", 4)) {
        size_t searchFrom = after;
        size_t open = 0, close = 0;
        for (;;) {
            RegExpression pattern(u"[\\w.]+?\\s*(\\()", 0);
            RegExpression::Match match;
            if (!pattern.Search(code, searchFrom, match) || match.starts[1] < 0) return false;
            const size_t o = static_cast<size_t>(match.starts[1]);
            const int32_t c =
                VBParseShared::FindClosingParenthesis(std::u16string_view(code).substr(o + 1), 1);
            if (c == 0) return false;
            open = o;
            close = o + static_cast<size_t>(c);
            if (close + 1 < code.size() && code[close + 1] == u'.') {
                searchFrom = close + 1;
                continue;
            }
            break;
        }
        code[open] = u' ';
        code[close] = u' ';
    }
    code.erase(static_cast<size_t>(b) - 1, 5);
    return true;
}

bool ProblemsAutoFix::FixAddScope(std::u16string& code, std::u16string& comment, int32_t problemNr) const {
    const ProblemRecord& rec = Store().Record(problemNr);
    std::u16string keyword, head;
    ScopeLevel scope = ScopeLevel::None;
    bool replaceDim = false;
    if (rec.RefType == ProblemRefType::GlobalIdent && Idents().IsValid(rec.Reference)) {
        const IdentRecord& ident = Idents()[rec.Reference];
        scope = ident.Scope;
        if (ident.IsConst) {
            keyword = u"const";
            head = u"Const " + ident.Name;
        } else {
            keyword = u"dim";
            head = ident.Name;
            replaceDim = true;
        }
    } else if (rec.RefType == ProblemRefType::Procedure && Procs().IsValid(rec.Reference)) {
        const ProcRecord& proc = Procs()[rec.Reference];
        scope = proc.Scope;
        if (proc.IsDeclare) {
            keyword = u"declare";
            head = ProcModule::GetKindName(rec.Reference, false) + u" " + proc.Name;
        } else if (proc.IsEvent) {
            keyword = u"event";
            head = u"Event " + proc.Name;
        } else if (proc.CustomEventPart != CustomEventPart::None &&
                   proc.CustomEventPart != CustomEventPart::CustomEvent) {
            return false;
        } else if (proc.PropertyKind != PropertyKind::None) {
            keyword = u"property";
            head = u"Property " + proc.Name;
        } else if (proc.IsOperator) {
            keyword = u"operator";
            head = u"Operator " + proc.Name;
        } else if (proc.IsFunction) {
            keyword = u"function";
            head = u"Function " + proc.Name;
        } else {
            keyword = u"sub";
            head = u"Sub " + proc.Name;
        }
    } else if (rec.RefType == ProblemRefType::Struct && Structs().IsValid(rec.Reference) &&
               (Structs()[rec.Reference].Kind == StructKind::Type ||
                Structs()[rec.Reference].Kind == StructKind::Enum)) {
        const StructRecord& s = Structs()[rec.Reference];
        scope = s.Scope;
        keyword = s.Kind == StructKind::Type ? u"type" : u"enum";
        head = (s.Kind == StructKind::Type ? u"Type " : u"Enum ") + s.Name;
    } else {
        return false;
    }
    // The keyword as a whole word, so that a name holding it ("Subtotal") is not taken for it.
    const int32_t at = FindWholeWord(code, keyword, true, true, version_);
    if (at == 0) return false;
    const std::u16string scopeName = Types::GetScopeName(scope);
    if (scopeName.empty()) return false;
    const size_t b = static_cast<size_t>(at) - 1;
    if (replaceDim)
        code.replace(b, 3, scopeName);
    else
        code.insert(b, scopeName + u" ");
    comment = autoPrefix_ + u"Default scope added to " + scopeName + u" " + head;
    return true;
}

bool ProblemsAutoFix::FixAddDollar(std::u16string& code, std::u16string& comment, int32_t problemNr) const {
    const std::u16string name = Problems::GetProblemRefText(Store().Record(problemNr).Reference);
    if (name.empty()) return false;
    int32_t at = 0;
    if (EqualsNoCase(name, u"CurDir")) {
        at = FindWholeWord(code, name, true, true, version_);
    } else {
        // The function called, not a name that ends in it ("MyLeft(") nor a member (".Left(").
        for (int32_t from = 1; (from = FindWholeWord(code, name, false, true, version_, from)) > 0; ++from) {
            const size_t end = static_cast<size_t>(from) - 1 + name.size();
            if (end < code.size() && code[end] == u'(') {
                at = from;
                break;
            }
        }
    }
    if (at == 0) return false;
    code.insert(static_cast<size_t>(at) - 1 + name.size(), u"$");
    comment = autoPrefix_ + u"Added $ to " + name + u"$ for performance";
    return true;
}

bool ProblemsAutoFix::FixTypeDeclaration(std::u16string& code, std::u16string& comment,
                                         int32_t problemNr) const {
    const ProblemRecord& rec = Store().Record(problemNr);
    if (rec.RefType == ProblemRefType::Procedure) {
        if (!Procs().IsValid(rec.Reference)) return false;
        const ProcRecord& proc = Procs()[rec.Reference];
        const std::u16string nameChar = proc.Name + proc.TypeChar();
        const int32_t nameAt = FindWholeWord(code, nameChar, true, true, version_);
        if (nameAt == 0) return false;
        size_t pos = static_cast<size_t>(nameAt) - 1 + nameChar.size();
        std::u16string typeParams;
        if (!proc.TypeParams().empty()) {
            const size_t tp = code.find(u'(', pos);
            if (tp == std::u16string::npos) return false;
            const int32_t c =
                VBParseShared::FindClosingParenthesis(std::u16string_view(code).substr(tp + 1), 1);
            if (c == 0) return false;
            typeParams = code.substr(tp, static_cast<size_t>(c) + 1);
            pos = tp + static_cast<size_t>(c) + 1;
        }
        const size_t open = code.find(u'(', pos);
        if (open == std::u16string::npos) return false;
        const int32_t c =
            VBParseShared::FindClosingParenthesis(std::u16string_view(code).substr(open + 1), 1);
        if (c == 0) return false;
        const size_t close = open + static_cast<size_t>(c);
        const std::u16string typeText = ProcModule::GetTypeText(rec.Reference, 2);
        if (typeText.empty()) return false;
        std::u16string result = code.substr(0, static_cast<size_t>(nameAt) - 1) + proc.Name + typeParams +
                                code.substr(open, close - open + 1) + u" As " + typeText +
                                code.substr(close + 1);
        code = std::move(result);
        comment = autoPrefix_ + u"Return type changed: " + std::u16string(RTrim(proc.Name)) +
                  proc.TypeChar() + u" to " + typeText;
        return true;
    }
    const IdentRecord* original = IdentOf(problemNr);
    if (original == nullptr || original->IsLambdaParam) return false;
    IdentRecord copy = *original;
    std::u16string attributes;
    std::u16string rest = code;
    const int32_t at = IdentMod::RemoveDeclaration(rest, copy, attributes, version_);
    if (at == 0) return false;
    const std::u16string oldChar = copy.TypeChar;
    std::u16string keptChar;
    if (oldChar.ends_with(u"?") && copy.IsArray) {
        keptChar = u"?";
        copy.TypeChar = oldChar.substr(0, oldChar.size() - 1);
    }
    const std::u16string typeText = IdentMod::GetTypeText(copy, 2);
    if (typeText.empty()) return false;
    copy.TypeChar = keptChar;
    copy.TypeName = typeText;
    const std::u16string declaration = attributes + IdentMod::GetFullDeclaration(copy, false, true);
    if (copy.Passing != PassingMode::None) {
        size_t b = static_cast<size_t>(at) - 1;
        const size_t next = SkipBlanks(rest, b);
        std::u16string insert = declaration;
        if (next < rest.size() && rest[next] != u')')
            insert += u", ";
        else if (!RTrim(std::u16string_view(rest).substr(0, b)).ends_with(u"(")) {
            insert = u", " + insert;
            b = RTrim(std::u16string_view(rest).substr(0, b)).size();
        }
        rest.insert(std::min(b, rest.size()), insert);
        code = std::move(rest);
    } else {
        const std::u16string indentation(VBParse::GetIndentation(code));
        code = IsBlankText(rest) ? indentation + declaration
                                 : rest + std::u16string(kCrLf) + indentation + declaration;
    }
    comment = autoPrefix_ + u"Changed " + original->Name + oldChar + u" to " + typeText;
    return true;
}

bool ProblemsAutoFix::FixReDimWithoutDim(std::u16string& code, std::u16string& comment,
                                         int32_t problemNr) const {
    const ProblemRecord& rec = Store().Record(problemNr);
    if (rec.RefType != ProblemRefType::LocalIdent) return false;
    const IdentRecord* ident = IdentOf(problemNr);
    if (ident == nullptr || !ModifierLetters::Has(ident->ModifierLetters, ModifierLetters::ReDim))
        return false;
    IdentRecord copy = *ident;
    std::replace(copy.ModifierLetters.begin(), copy.ModifierLetters.end(), ModifierLetters::ReDim,
                 ModifierLetters::Dim);
    copy.Bounds = u"()";
    code = BlankRun(VBParse::CountLeadingBlanks(code)) + IdentMod::GetFullDeclaration(copy, false, true) +
           std::u16string(kCrLf) + code;
    comment = autoPrefix_ + u"Added explicit Dim " + ident->Name + u" for ReDim " + ident->Name;
    return true;
}

bool ProblemsAutoFix::CanRemoveDeadVariable(int32_t problemNr) const {
    const ProblemRecord& rec = Store().Record(problemNr);
    const IdentRecord* ident = IdentOf(problemNr);
    if (ident == nullptr) return false;
    if (rec.RefType == ProblemRefType::LocalIdent)
        return ident->Passing == PassingMode::None && !ident->TypeShared;
    if (ident->TypeShared) return false;
    const int32_t logModuleNr =
        VBModules().IsValid(ident->VBModuleNr) ? VBModules()[ident->VBModuleNr].LogModule : 0;
    return !AllStructureFieldsDead(logModuleNr);
}

bool ProblemsAutoFix::AllStructureFieldsDead(int32_t logModuleNr) const {
    if (!LogModules().IsValid(logModuleNr) || logModuleNr == 0) return false;
    const LogModuleRecord& log = LogModules()[logModuleNr];
    if (log.Kind != ModuleKind::Structure) return false;
    bool found = false;
    for (const int32_t identNr : log.IdentList) {
        if (!Idents().IsValid(identNr) || Idents()[identNr].IsConst) continue;
        if (!Store().IsProblemRaised(Rules::DeadVariable, identNr, ProblemRefType::GlobalIdent, 1,
                                     Idents()[identNr].FileNr))
            return false;
        found = true;
    }
    return found;
}

bool ProblemsAutoFix::FixRemoveDeadVariable(std::u16string& code, std::u16string& comment, int32_t problemNr,
                                            int32_t afo) const {
    if (!CanRemoveDeadVariable(problemNr)) return false;
    const IdentRecord* ident = IdentOf(problemNr);
    std::u16string attributes;
    if (IdentMod::RemoveDeclaration(code, *ident, attributes, version_) == 0) return false;
    if (afo == 0) comment = deadPrefix_ + u"removed " + IdentMod::GetFullDeclaration(*ident, false, true);
    return true;
}

namespace {

// The comment from the comment start (1-based), without the ":" of a Rem after a colon.
std::u16string TakeComment(std::u16string_view code, int32_t c) {
    std::u16string_view comment = code.substr(static_cast<size_t>(c) - 1);
    if (comment.starts_with(u":")) comment = LTrim(comment.substr(1));
    return std::u16string(comment);
}

}  // namespace

bool ProblemsAutoFix::FixTrailingComment(std::u16string& code, VBVersionCode version) const {
    const int32_t c = VBParseShared::FindCommentStart(code, V(version));
    if (c == 0) return false;
    const std::u16string_view before = RTrim(std::u16string_view(code).substr(0, static_cast<size_t>(c) - 1));
    if (IsBlankText(before)) return false;
    const std::u16string comment = TakeComment(code, c);
    if (comment.empty()) {
        code = std::u16string(before);
        return true;
    }
    int32_t pos = 1;
    std::u16string line;
    VBParseShared::ReadLogicalLine(pos, comment, line, V(version), LogicalLineMode::KeepRaw);
    std::u16string after;
    if (pos > 0)
        after = std::u16string(RTrim(std::u16string_view(comment).substr(static_cast<size_t>(pos) - 1)));
    std::u16string result =
        BlankRun(VBParse::CountLeadingBlanks(code)) + line + std::u16string(kCrLf) + std::u16string(before);
    if (!after.empty()) result += std::u16string(kCrLf) + after;
    code = std::move(result);
    return true;
}

bool ProblemsAutoFix::CanSplitLine(int32_t fileNr, int32_t lineNr) const {
    if (!Files().IsValid(fileNr) || !IsClassicVersion(FileModule::GetVBVersion(fileNr))) return true;
    const FileRecord& file = Files()[fileNr];
    if (Procs().IsValid(file.FirstProcNr) && file.FirstProcNr != 0) {
        const ProcRecord& decl = Procs()[file.FirstProcNr];
        const int32_t lastDeclLine = decl.DeclLine + decl.LineCount;
        if (decl.LineCount > 0 && lineNr > lastDeclLine) return true;
    }
    for (int32_t s = file.FirstStructNr; s != 0 && s <= file.LastStructNr && Structs().IsValid(s); ++s) {
        const StructRecord& rec = Structs()[s];
        if (rec.FileNr == fileNr && rec.DeclarationLine <= lineNr && lineNr <= rec.LastLine) return false;
    }
    return true;
}

bool ProblemsAutoFix::FixLongLine(int32_t problemNr, std::u16string& code) const {
    if (HasLineBreak(code)) return false;
    const int32_t limit = Store().GetLineTooLongLimit();
    if (static_cast<int32_t>(code.size()) <= limit || limit <= 0) return false;
    bool changed = false;
    std::u16string comment;
    const int32_t c = VBParseShared::FindCommentStart(code, V(version_));
    if (c > 0) {
        comment = TakeComment(code, c);
        code = std::u16string(RTrim(std::u16string_view(code).substr(0, static_cast<size_t>(c) - 1)));
        comment = BlankRun(VBParse::CountLeadingBlanks(code)) + comment;
        Wrap::WrapComment(comment, limit);
        changed = true;
    }
    const ProblemRecord& rec = Store().Record(problemNr);
    if (CanSplitLine(rec.FileNr, rec.LineNr) && Wrap::WrapCodeLine(code, V(version_), limit)) changed = true;
    if (!comment.empty()) code = IsBlankText(code) ? comment : comment + std::u16string(kCrLf) + code;
    return changed;
}

// ---- Encapsulation

bool ProblemsAutoFix::CanEncapsulateVariable(int32_t identNr) const {
    if (!Idents().IsValid(identNr)) return false;
    const IdentRecord& ident = Idents()[identNr];
    if (ident.IsArray || ident.IsForIndex) return false;
    if (ident.IsPassedByRef && IsClassicVersion(FileModule::GetVBVersion(ident.FileNr))) return false;
    const int32_t log = VBModules().IsValid(ident.VBModuleNr) ? VBModules()[ident.VBModuleNr].LogModule : 0;
    if (log != 0 && LogModules().IsValid(log) && LogModules()[log].IsImplemented) return false;
    return true;
}

bool ProblemsAutoFix::FixEncapsulateVariable(std::u16string& code, std::u16string& comment, int32_t problemNr,
                                             int32_t afo) {
    const ProblemRecord& rec = Store().Record(problemNr);
    if (rec.RefType != ProblemRefType::GlobalIdent || !CanEncapsulateVariable(rec.Reference)) return false;
    const IdentRecord& ident = Idents()[rec.Reference];
    const VBVersionCode version = FileModule::GetVBVersion(ident.FileNr);
    const Objectness objectness = IdentMod::GetObjectness(ident);
    bool isSet = false;
    if (objectness == Objectness::Value)
        isSet = false;
    else if (objectness == Objectness::ObjectReference ||
             (objectness == Objectness::VariantOrLateBound && IsNetVersion(version)))
        isSet = true;
    else
        return false;
    const std::u16string& n = ident.Name;
    IdentRecord backing = ident;
    backing.ModifierLetters = Types::MakePrivateCodes(ident.ModifierLetters);
    backing.Name = u"encaps_" + n;
    const std::u16string b = BlankRun(VBParse::CountLeadingBlanks(code));
    std::u16string attributes;
    if (IdentMod::RemoveDeclaration(code, ident, attributes, version) == 0) return false;
    const bool net2010 = version >= VBVersionCode::VB2010;
    comment.clear();
    if (!net2010) comment = b + IdentMod::GetFullDeclaration(backing, false, true);
    if (afo == 0) {
        std::u16string line =
            b + autoPrefix_ +
            (net2010 ? u"Variable converted to property: " : u"Variable encapsulated as property: ") +
            IdentMod::GetFullDeclaration(ident, false, true);
        if (!attributes.empty()) line += u" - Check attributes: " + attributes;
        comment = line + std::u16string(kCrLf) + comment;
    }
    std::u16string as;
    if (!ident.TypeName.empty())
        as = u" As " + ident.TypeName;
    else if (const std::u16string t = IdentMod::GetTypeText(ident, 2); !t.empty())
        as = u" As " + t;
    const std::u16string g = net2010
                                 ? std::u16string()
                                 : autoPrefix_ + u"Generated by " + std::u16string(ProgramInfo::kTitle) +
                                       u" v" + std::u16string(ProgramInfo::kVersion) + std::u16string(kCrLf);
    if (IsClassicVersion(version)) {
        CString& e = endCode_;
        if (afo == 0) e.Append(g);
        e.Append(u"Public Property Get " + n + u"()" + as + u"\r\n\r\n");
        if (isSet) e.Append(u"Set ");
        e.Append(n + u" = encaps_" + n + u"\r\n\r\n");
        e.Append(u"End Property\r\n\r\n");
        if (afo == 0) e.Append(g);
        if (isSet)
            e.Append(u"Public Property Set " + n + u"(ByRef new_" + n + as + u")\r\n\r\nSet ");
        else
            e.Append(u"Public Property Let " + n + u"(ByVal new_" + n + as + u")\r\n\r\n");
        e.Append(u"encaps_" + n + u" = new_" + n + u"\r\n\r\n");
        e.Append(u"End Property\r\n\r\n");
        return true;
    }
    const std::u16string modifiers = Types::GetModifierText(
        net2010 ? [&] {
            std::u16string letters = ident.ModifierLetters;
            std::erase(letters, ModifierLetters::Dim);
            return letters;
        }()
                : ident.ModifierLetters);
    if (!net2010) {
        if (RegEx::RegExpr(as, u"\\s*\\(.*\\)$", 0)) as = RegEx::RegExprResult(-2);
        std::u16string text = code + b + std::u16string(kCrLf);
        text += b + modifiers + u"Property " + n + u"()" + as + std::u16string(kCrLf);
        if (afo == 0) text += b + g;
        text += b + u"   Get\r\n";
        text += b + u"      " + n + u" = encaps_" + n + u"\r\n";
        text += b + u"   End Get\r\n";
        text += b + u"   Set(ByVal Value" + as + u")\r\n";
        text += b + u"      encaps_" + n + u" = Value\r\n";
        text += b + u"   End Set\r\n";
        text += b + u"End Property\r\n";
        code = std::move(text);
        return true;
    }
    std::u16string text = code + std::u16string(kCrLf) + b + modifiers + u"Property " + n + u"()" + as;
    if (!ident.ValueText.empty()) text += u"=" + ident.ValueText;
    text += kCrLf;
    code = std::move(text);
    return true;
}

// ---- Estimate

void ProblemsAutoFix::AutoFix_ApproxStats(ChooseFiles& chooseFiles, int32_t& autoCount,
                                          int32_t& manuCount) const {
    autoCount = 0;
    manuCount = 0;
    for (int32_t nr = 1; nr <= Store().VisibleCount(); ++nr) {
        const ProblemRecord& rec = Store().Record(nr);
        if (!chooseFiles.Selected(rec.FileNr)) continue;
        bool automatic = false;
        switch (rec.Kind) {
            case Rules::DeadProcedure:
                automatic = rec.RefType == ProblemRefType::Procedure && Procs().IsValid(rec.Reference) &&
                            ProcInfo(rec.Reference).IsAutoRemovable();
                break;
            case Rules::DeadVariable:
            case Rules::DeadConstant:
                automatic = CanRemoveDeadVariable(nr);
                break;
            case Rules::FunctionMissingType:
            case Rules::VariableMissingType:
            case Rules::FunctionWithTypeCharacter:
            case Rules::VariableWithTypeCharacter:
            case Rules::GlobalFound:
            case Rules::ScopeDeclarationMissing:
            case Rules::DollarWouldIncreasePerformance:
            case Rules::MultipleStatementsOnLine:
            case Rules::SingleLineIf:
            case Rules::CallStatement:
            case Rules::TrailingComment:
            case Rules::LineTooLong:
            case Rules::ReDimWithoutDim:
                automatic = true;
                break;
            case Rules::EncapsulateVariable:
                automatic =
                    rec.RefType == ProblemRefType::GlobalIdent && CanEncapsulateVariable(rec.Reference);
                break;
            case Rules::EmptyStringLiteral:
                automatic = IsClassicVersion(FileModule::GetVBVersion(rec.FileNr));
                break;
            default:
                break;
        }
        ++(automatic ? autoCount : manuCount);
    }
}

}  // namespace codrovan
