#include "plugvale/Options.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TempFile.h"

namespace codrovan {

std::u16string ExporterOptions::ConstantName(int cc) {
    return cc == 0 ? u"Win64" : cc == 1 ? u"Mac" : u"";
}

std::u16string ExporterOptions::AutoDirName() const {
    return settings_.Read(u"General", u"AutoDir").value_or(std::u16string());
}

void ExporterOptions::SetAutoDirName(const std::u16string& value) {
    settings_.Write(u"General", u"AutoDir", value);
}

bool ExporterOptions::CompilerConstant(int cc) const {
    const auto value = settings_.Read(u"Constants", ConstantName(cc));
    return value && (*value == u"True" || *value == u"true" || *value == u"-1" || *value == u"1");
}

void ExporterOptions::SetCompilerConstant(int cc, bool value) {
    if (value)
        settings_.Write(u"Constants", ConstantName(cc), u"True");
    else
        settings_.DeleteValue(u"Constants", ConstantName(cc));
}

std::u16string ExporterOptions::CompilerConstants() const {
    std::u16string result;
    for (int cc = 0; cc < kConstantCount; ++cc) {
        if (!CompilerConstant(cc)) continue;
        if (!result.empty()) result += u":";
        result += ConstantName(cc) + u"=True";
    }
    return result;
}

std::u16string NewNumberedFolder(std::u16string prefix, std::u16string extension,
                                 const std::u16string& baseFolder) {
    if (!extension.empty()) extension = u"." + extension;
    std::u16string base = baseFolder;
    if (!Filename::IsAbsolutePath(base) || !Filename::DirectoryExists(base)) base.clear();
    if (base.empty()) base = TempFile::GetTempDirectory();
    bool dashed = false;
    for (int n = 0; n < 10000;) {
        std::u16string number;
        if (n >= 1)
            number = FromUtf8(std::to_string(n));
        else if (prefix.empty())
            number = u"0";
        const std::u16string path = Filename::GetAbsolutePath(base, prefix + number + extension);
        if (!Filename::PathExists(path)) {
            // The parents first; the folder itself is made alone, so that one another process
            // made meanwhile counts as taken.
            const std::u16string parent = Filename::GetDirectory(path);
            if (!Filename::MakeDirectory(parent, true)) return {};
            if (::mkdir(Filename::ToNativePath(path).c_str(), 0777) == 0) return path;
            if (errno != EEXIST) {
                // One message tells why; another number would fail alike.
                // Only for its message: the folder is known not to be made.
                (void)Filename::MakeDirectory(path, true);
                return {};
            }
        }
        n = n == 0 ? 2 : n + 1;
        if (!dashed && !prefix.empty() && prefix.back() >= u'0' && prefix.back() <= u'9') {
            prefix += u"-";
            dashed = true;
        }
    }
    return {};
}

AutoDirLogic::AutoDirLogic(ExporterOptions& options, std::u16string temporaryFolder)
    : options_(options), tempDir_(std::move(temporaryFolder)) {
    SetText(options_.AutoDirName());
    specific_ = !text_.empty();
}

void AutoDirLogic::SetText(std::u16string text) {
    text_ = std::move(text);
    colour_ = Filename::IsAbsolutePath(text_) && Filename::DirectoryExists(text_) ? kWindowText : kRed;
}

void AutoDirLogic::FolderChosen(const std::u16string& folder) {
    if (folder.empty()) return;
    SetText(u"");
    SetText(folder);
    specific_ = true;
}

void AutoDirLogic::Ok() {
    options_.SetAutoDirName(specific_ ? text_ : std::u16string());
}

}  // namespace codrovan
