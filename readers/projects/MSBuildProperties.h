#pragma once
// Evaluates the properties of an MSBuild project file for one build configuration, far enough for
// the analysis: the built-in project path properties, Configuration and Platform, every
// PropertyGroup and property whose condition holds, and $(Name) references. It also collects the
// configuration names the project defines.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/CaseFold.h"
#include "readers/projects/XMLDocument.h"

namespace codrovan {

class MSBuildProperties {
  public:
    // The configuration names ("Debug|AnyCPU"), the default one first.
    void GetConfigs(short& configs, std::vector<std::u16string>& configName) const;
    // "Configuration|Platform" of the current values.
    std::u16string GetDefaultConfig() const;
    // Evaluates the project for "Configuration|Platform", or for its defaults when empty. True when
    // the file was read and has at least one PropertyGroup.
    bool Initialize(std::u16string_view projFilename, std::u16string_view configName);
    // The same for a project file already read and parsed (null when it could not be parsed).
    bool Initialize(std::u16string_view projFilename, std::u16string_view configName,
                    std::shared_ptr<codrovan::XMLDocument> document);
    void ParseProperty9(const xmlNodePtr& node);
    void ParsePropertyGroup9(const xmlNodePtr& node);
    // A property ("" when undefined); names compare without regard to letter case.
    std::u16string Value(std::u16string_view name) const;
    void SetValue(std::u16string_view name, std::u16string_view value);
    const std::shared_ptr<codrovan::XMLDocument>& XMLDocument() const { return document_; }

    // Exposed for the project readers: references expanded; condition test.
    std::u16string Expand(std::u16string_view text) const;
    bool ConditionHolds(std::u16string_view condition) const;

  private:
    void Set(std::u16string_view name, std::u16string value);

    // Keyed by the lower-case name and looked up in any case without a lowered copy of the name:
    // a project's evaluation asks for a value at every reference and sets one at every property.
    std::unordered_map<std::u16string, std::u16string, CaseFold::HashLowerKey, CaseFold::EqualsNoCaseKey>
        properties_;
    std::vector<std::u16string> configNames_;
    std::shared_ptr<codrovan::XMLDocument> document_;
};

}  // namespace codrovan
