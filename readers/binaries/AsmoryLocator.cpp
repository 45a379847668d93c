#include "readers/binaries/AsmoryLocator.h"

#include "platform/CaseFold.h"
#include "readers/binaries/AsmoryLibrary.h"
#include "vbruntime/Filename.h"

namespace codrovan {

namespace {

// The public strong-name tokens of the framework's own assemblies, the same that the framework
// lists carry.
constexpr const char16_t* kTokens[] = {u"31bf3856ad364e35", u"89845dcd8080cc91", u"b03f5f7f11d50a3a",
                                       u"b77a5c561934e089"};

}  // namespace

void AsmoryLocator::Initialize(VBVersionCode vbVersion, std::u16string_view frameworkVersion,
                               std::u16string_view frameworkIdentifier) {
    vbVersion_ = vbVersion;
    frameworkVersion_ = frameworkVersion;
    frameworkIdentifier_ = frameworkIdentifier;
    list_ = AsmoryFrameworkList();
    list_.Initialize(frameworkVersion, frameworkIdentifier);
}

std::vector<std::u16string> AsmoryLocator::GuessedVersions(std::u16string_view name,
                                                           std::u16string_view targetFramework) const {
    const std::u16string lower = CaseFold::LowerText(name);
    const std::u16string_view fw = frameworkVersion_;
    const auto code = static_cast<int32_t>(vbVersion_);
    if (code < 8) return {};
    if (lower.starts_with(u"microsoft.vsa") || lower.starts_with(u"microsoft.visualbasic")) {
        if (code == 8) return {u"7.0.3300.0"};
        if (code == 9) return {u"7.1.5000.0"};
        if (code == 10) return {u"8.0.0.0"};
        if (fw == u"v2.0" || fw == u"v3.0" || fw == u"v3.5") return {u"8.0.0.0"};
        if (fw == u"v4.0" || fw == u"v4.5") return {u"10.0.0.0"};
        if (fw.empty()) return {code <= 11 ? u"8.0.0.0" : u"10.0.0.0"};
        return {};
    }
    if (code == 8) return {u"1.0.3300.0"};
    if (code == 9) return {u"1.0.5000.0"};
    if (code == 10) return {u"2.0.0.0"};
    if (targetFramework == u"3.0") return {u"3.0.0.0"};
    if (targetFramework == u"3.5") return {u"3.5.0.0"};
    if (targetFramework == u"4.0") return {u"4.0.0.0"};
    if (fw == u"v2.0") return {u"2.0.0.0"};
    if (fw == u"v3.0") return {u"3.0.0.0", u"2.0.0.0"};
    if (fw == u"v3.5") return {u"3.5.0.0", u"3.0.0.0", u"2.0.0.0"};
    if (fw == u"v4.0" || fw == u"v4.5") return {u"4.0.0.0"};
    if (fw.empty()) return {code <= 11 ? u"2.0.0.0" : u"4.0.0.0"};
    return {};
}

std::unique_ptr<AsmoryAssembly> AsmoryLocator::Guess(std::u16string_view name,
                                                     std::u16string_view targetFramework) {
    const std::vector<std::u16string> versions = GuessedVersions(name, targetFramework);
    if (versions.empty()) return reader_->LoadByPartialName(name);
    if (name.empty()) return nullptr;
    // A reader of its own, as the versioned load goes through another interface of the library.
    const std::unique_ptr<AsmoryReader> specific = AsmoryLibrary::CreateReader();
    for (const std::u16string& version : versions)
        for (const char16_t* token : kTokens)
            if (auto assembly = specific->LoadAssemblySpecific(name, version, u"", token)) return assembly;
    return nullptr;
}

std::u16string AsmoryLocator::Locate(std::u16string_view refersAssemblyName, std::u16string_view hintPath,
                                     std::u16string_view targetFramework) {
    std::u16string_view name = refersAssemblyName;
    std::u16string_view fullName;
    if (const size_t comma = name.find(u','); comma != std::u16string_view::npos) {
        fullName = refersAssemblyName;
        name = name.substr(0, comma);
    }
    if (!reader_) reader_ = AsmoryLibrary::CreateReader();
    if (!reader_) return {};
    const bool hintExists = !hintPath.empty() && Filename::FileExists(hintPath);
    std::unique_ptr<AsmoryAssembly> assembly;
    if (hintExists) {
        assembly = reader_->LoadFromFile(hintPath);
    } else if (!fullName.empty()) {
        assembly = reader_->LoadByFullName(fullName);
    } else if (const std::u16string listed = list_.GetFullName(name); !listed.empty()) {
        assembly = reader_->LoadByFullName(listed);
    } else {
        assembly = Guess(name, targetFramework);
    }
    if (!assembly) return hintExists ? std::u16string(hintPath) : std::u16string();
    std::u16string location = assembly->Location();
    assembly->Close();
    return location;
}

}  // namespace codrovan
