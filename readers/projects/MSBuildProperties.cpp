/*
 * Turns an MSBuild document into a table of property values for one configuration. Initialize
 * seeds the table with the path properties and the wanted configuration, then walks the property
 * groups in document order, so a value can refer only to properties set before it and a later
 * value replaces an earlier one. Each group and property passes through ConditionHolds, and both
 * conditions and values through Expand, which reads the same table. The configuration names are
 * gathered on the same walk.
 */
#include "readers/projects/MSBuildProperties.h"

#include "readers/projects/XMLReader.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

using TextView::Lower;
using TextView::Trim;

// The configuration a property group's condition selects:
//   '$(Configuration)|$(Platform)' == 'Debug|AnyCPU'
// the head in any letter case after leading blanks, blanks around "==", and the value up to the
// last quote of the line, holding a "|" with text on both sides. Empty for any other condition.
std::u16string ConfigurationOfCondition(std::u16string_view condition) {
    static constexpr std::u16string_view kHead = u"'$(configuration)|$(platform)'";
    const size_t n = condition.size();
    size_t i = 0;
    i = TextView::SkipBlanks(condition, i);
    if (n - i < kHead.size() || !TextView::EqualsNoCase(condition.substr(i, kHead.size()), kHead)) return {};
    i += kHead.size();
    i = TextView::SkipBlanks(condition, i);
    if (condition.substr(i, 2) != u"==") return {};
    i += 2;
    i = TextView::SkipBlanks(condition, i);
    if (i >= n || condition[i] != u'\'') return {};
    const size_t start = i + 1;
    size_t lineEnd = condition.find_first_of(u"\r\n", start);
    if (lineEnd == std::u16string_view::npos) lineEnd = n;
    // The search starts one character in, so an empty name before the bar fails. With
    // 'Debug|AnyCPU' the result is Debug|AnyCPU; with 'Debug|' the closing quote stands right
    // after the bar, less than two places on, and the result is empty.
    const size_t bar = condition.find(u'|', start + 1);
    if (bar == std::u16string_view::npos || bar + 2 >= lineEnd) return {};
    const size_t quote = condition.substr(0, lineEnd).rfind(u'\'');
    if (quote == std::u16string_view::npos || quote < bar + 2) return {};
    return std::u16string(condition.substr(start, quote - start));
}

}  // namespace

void MSBuildProperties::GetConfigs(short& configs, std::vector<std::u16string>& configName) const {
    // The count is a short, so the list is cut at 32767 names and the copy below has exactly as
    // many entries as the count says.
    configs = static_cast<short>(std::min<size_t>(configNames_.size(), 32767));
    configName.assign(configNames_.begin(), configNames_.begin() + configs);
}

std::u16string MSBuildProperties::GetDefaultConfig() const {
    return Value(u"Configuration") + u"|" + Value(u"Platform");
}

std::u16string MSBuildProperties::Value(std::u16string_view name) const {
    auto it = properties_.find(name);
    return it == properties_.end() ? std::u16string() : it->second;
}

void MSBuildProperties::SetValue(std::u16string_view name, std::u16string_view value) {
    Set(name, std::u16string(value));
}

void MSBuildProperties::Set(std::u16string_view name, std::u16string value) {
    // Most properties are set once: the insertion alone hashes the key, with no look-up before it.
    auto [it, made] = properties_.try_emplace(Lower(name), std::move(value));
    // try_emplace leaves its argument unmoved when the key exists, so the value is still whole
    // here and can replace the old one.
    if (!made) it->second = std::move(value);
}

bool MSBuildProperties::Initialize(std::u16string_view projFilename, std::u16string_view configName) {
    // Without the file the path properties and the configuration are still set, and the result is
    // false.
    if (!Filename::FileExists(projFilename)) return Initialize(projFilename, configName, nullptr);
    XMLReader reader;
    return Initialize(projFilename, configName, reader.ReadFile(projFilename));
}

bool MSBuildProperties::Initialize(std::u16string_view projFilename, std::u16string_view configName,
                                   std::shared_ptr<codrovan::XMLDocument> document) {
    SetValue(u"MSBuildProjectDirectory", Filename::GetDirectory(projFilename));
    SetValue(u"MSBuildProjectFile", Filename::GetName(projFilename));
    SetValue(u"MSBuildProjectExtension", Filename::GetExtension(projFilename));
    SetValue(u"MSBuildProjectFullPath", projFilename);
    SetValue(u"MSBuildProjectName", Filename::GetBaseName(projFilename));
    size_t bar = configName.find(u'|');
    // A name without a bar is ignored, which leaves Configuration and Platform to the project's
    // own defaults.
    if (!configName.empty() && bar != std::u16string_view::npos) {
        SetValue(u"Configuration", configName.substr(0, bar));
        SetValue(u"Platform", configName.substr(bar + 1));
    }
    bool result = false;
    document_ = std::move(document);
    if (document_) {
        SetValue(u"MSBuildProjectDefaultTargets",
                 document_->GetNodeAttribute(u"/Project", u"DefaultTargets"));
        for (const auto& group : document_->GetNodes(u"/Project/PropertyGroup")) {
            ParsePropertyGroup9(group);
            result = true;
        }
    }
    // The default configuration goes first in the list.
    std::u16string defaultConfig = GetDefaultConfig();
    // Index 0 needs no test, since a default already there stays. The swap moves the former first
    // name to the place the default had; the others keep theirs.
    for (size_t i = 1; i < configNames_.size(); ++i) {
        if (configNames_[i] == defaultConfig) {
            std::swap(configNames_[i], configNames_[0]);
            break;
        }
    }
    return result;
}

void MSBuildProperties::ParsePropertyGroup9(const xmlNodePtr& group) {
    std::u16string condition = group->Attributes().Value(u"Condition");
    std::u16string configName = ConfigurationOfCondition(condition);
    // The name is recorded before the condition is tested, so configurations other than the chosen
    // one are listed too.
    if (!configName.empty()) configNames_.push_back(std::move(configName));
    if (!ConditionHolds(condition)) return;
    for (const auto& child : group->Children())
        if (child->NodeType() == XMLNodeType::Element) ParseProperty9(child);
}

void MSBuildProperties::ParseProperty9(const xmlNodePtr& element) {
    if (element->Attributes().Exists(u"Condition") &&
        !ConditionHolds(element->Attributes().Value(u"Condition")))
        return;
    // A value without a reference is its text as it is.
    std::u16string text = element->Text();
    Set(element->Name(), text.find(u"$(") == std::u16string::npos ? std::move(text) : Expand(text));
}

bool MSBuildProperties::ConditionHolds(std::u16string_view condition) const {
    if (condition.empty()) return true;
    std::u16string text = Expand(condition);
    size_t op = text.find(u"==");
    bool equal = true;
    if (op == std::u16string::npos) {
        op = text.find(u"!=");
        equal = false;
    }
    // A condition with neither operator, such as a call of Exists, counts as not fulfilled, and
    // its group or property is skipped.
    if (op == std::u16string::npos) return false;
    std::u16string_view left = Trim(std::u16string_view(text).substr(0, op));
    std::u16string_view right = Trim(std::u16string_view(text).substr(op + 2));
    // The sides are compared exactly, quotes and letter case included: ' ' around the Debug of
    // '$(Configuration)' == 'Debug' stand on both sides and so cancel out.
    return equal ? left == right : left != right;
}

std::u16string MSBuildProperties::Expand(std::u16string_view text) const {
    std::u16string out;
    size_t from = 0;
    while (true) {
        size_t open = text.find(u"$(", from);
        if (open == std::u16string_view::npos) break;
        size_t close = text.find(u')', open + 2);
        // An unclosed reference or an empty "$()" ends the expansion, and the rest is copied as it
        // stands. An undefined name expands to nothing: "a$(X)b" becomes "ab".
        if (close == std::u16string_view::npos || close == open + 2) break;
        out.append(text.substr(from, open - from));
        // The inserted value is not searched again.
        if (const auto it = properties_.find(text.substr(open + 2, close - open - 2));
            it != properties_.end())
            out += it->second;
        from = close + 1;
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace codrovan
