#include "readers/binaries/AsmoryLocator.h"

#include <filesystem>
#include <system_error>

#include "platform/CaseFold.h"
#include "platform/PathResolve.h"
#include "readers/binaries/AsmoryLibrary.h"
#include "readers/binaries/AssemblyStore.h"
#include "vbruntime/Filename.h"

namespace codrovan {

AsmoryLocator::FileStamp AsmoryLocator::Stamp(std::u16string_view path) {
    FileStamp stamp;
    const std::optional<std::string> native = PathResolve::ToNative(path);
    if (!native) return stamp;
    std::error_code error;
    const auto size = std::filesystem::file_size(*native, error);
    if (error) return stamp;
    const auto time = std::filesystem::last_write_time(*native, error);
    if (error) return stamp;
    stamp.size = static_cast<int64_t>(size);
    stamp.time = time.time_since_epoch().count();
    return stamp;
}

void AsmoryLocator::Initialize(VBVersionCode vbVersion, std::u16string_view frameworkVersion,
                               std::u16string_view frameworkIdentifier) {
    vbVersion_ = vbVersion;
    frameworkVersion_ = frameworkVersion;
    frameworkIdentifier_ = frameworkIdentifier;
    list_ = AsmoryFrameworkList();
    found_.clear();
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
        for (const char16_t* token : AssemblyStore::kFrameworkTokens)
            if (auto assembly = specific->LoadAssemblySpecific(name, version, u"", token)) return assembly;
    return nullptr;
}

std::u16string AsmoryLocator::Locate(std::u16string_view refersAssemblyName, std::u16string_view hintPath,
                                     std::u16string_view targetFramework) {
    lastUnification_.clear();
    std::u16string_view name = refersAssemblyName;
    std::u16string_view fullName;
    if (const size_t comma = name.find(u','); comma != std::u16string_view::npos) {
        fullName = refersAssemblyName;
        name = name.substr(0, comma);
    }
    if (!reader_) reader_ = AsmoryLibrary::CreateReader();
    if (!reader_) return {};
    // Every project of a solution names the same framework assemblies, and each search reads the
    // candidates' files: a file found once is the answer while the store and the file stay as
    // they were.
    std::u16string key = std::u16string(refersAssemblyName) + u'\n' + std::u16string(hintPath) + u'\n' +
                         std::u16string(targetFramework);
    if (const auto it = found_.find(key); it != found_.end()) {
        const Found& found = it->second;
        if (found.folders == AssemblyStore::Instance().Folders() && found.stamp == Stamp(found.location)) {
            lastUnification_ = found.unification;
            return found.location;
        }
        found_.erase(it);
    }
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
    if (!assembly->UnifiedFrom().empty())
        lastUnification_ = std::u16string(name) + u" " + assembly->UnifiedFrom() + u" by " +
                           assembly->ServedVersion() + u" (" + location + u")";
    assembly->Close();
    if (const FileStamp stamp = Stamp(location); stamp.size >= 0)
        found_[std::move(key)] = {location, lastUnification_, AssemblyStore::Instance().Folders(), stamp};
    return location;
}

}  // namespace codrovan
