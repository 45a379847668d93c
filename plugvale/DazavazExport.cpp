#include "plugvale/DazavazExport.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "platform/CodePage.h"
#include "platform/Host.h"
#include "platform/LineEnd.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "plugvale/CommandLine.h"
#include "plugvale/Handoff.h"
#include "plugvale/Options.h"
#include "vbruntime/ExtFilesave.h"
#include "vbruntime/Filename.h"
#include "vbruntime/FilenameMaker.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace DazavazExport {
namespace {

std::u16string Number(long long value) {
    return FromUtf8(std::to_string(value));
}

std::u16string Describe(const VBError& error) {
    std::u16string text = FromUtf8(error.Description());
    Text::NormalizeLineBreaks(text);
    return text;
}

std::u16string Hex(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>(value));
    return FromUtf8(buffer);
}

// The name part of a path as a document stores it, Windows separators included.
std::u16string StoredName(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

std::u16string StoredBaseName(std::u16string_view path) {
    std::u16string name = StoredName(path);
    const std::size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos && dot > 0) name.erase(dot);
    return name;
}

void Exclamation(const std::u16string& text) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               std::u16string(Exporter::kProgramTitle));
}

void Information(const std::u16string& text) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation,
                               std::u16string(Exporter::kProgramTitle));
}

bool IsTrustRefusal(int number) {
    return number == -2147188160 || number == -2032465734 || number == 1004 || number == 6068;
}

// The file's date and time as "yyyy-mm-dd hh:mm:ss" in local time; empty when it cannot be read.
std::u16string FileDate(const std::u16string& path) {
    struct stat st;
    const std::string native = Filename::ToNativePath(path);
    if (native.empty() || ::stat(native.c_str(), &st) != 0) return {};
    std::tm local{};
    if (!::localtime_r(&st.st_mtime, &local)) return {};
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return FromUtf8(buffer);
}

}  // namespace

std::u16string SafeName(std::u16string_view name) {
    std::u16string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        const bool ascii = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'_' || c == u'-';
        // Letters of other scripts stay (a module may be named in Japanese); the Latin-1 and
        // general punctuation and the control ranges do not.
        const bool letter =
            c >= 0xC0 && !(c >= 0x2000 && c <= 0x2BFF) && c != 0xFEFF && c != 0xD7 && c != 0xF7;
        const bool innerDot = c == u'.' && i > 0 && i + 1 < name.size() && name[i - 1] != u'.';
        out.push_back(ascii || letter || innerDot ? c : u'_');
    }
    if (out.empty()) out = u"_";
    return out;
}

std::u16string LineValue(std::u16string_view value) {
    std::u16string out;
    out.reserve(value.size());
    for (char16_t c : value)
        if (c != u'\r' && c != u'\n' && c != 0) out.push_back(c);
    return out;
}

std::u16string GetComponentExtension(int type) {
    switch (type) {
        case 1:
            return u".bas";
        case 2:
            return u".cls";
        case 3:
        case 11:
            return u".dsr";
        case 100:
            return u".vbadoc";
        default:
            return {};
    }
}

int CountNonEmptyComponents(const VBComponents& components) {
    int count = 0;
    for (int i = 1; i <= components.Count(); ++i)
        if (components.Item(i).GetCodeModule().CountOfLines() > 0) ++count;
    return count;
}

bool IsSelectedDazavaz(const VBDazavaz& project, const std::u16string& document, bool mainOnly) {
    if (!mainOnly) return true;
    return TextView::EqualsNoCase(project.FileName(), document);
}

std::u16string GetDazavazBaseName(const VBDazavaz& project) {
    if (project.FileName().empty()) return project.Name();
    return StoredBaseName(project.FileName());
}

std::u16string GetDazavazFolder(const VBDazavazs& projects, const VBDazavaz& project,
                                const std::u16string& outputFolder, bool mainOnly) {
    if (projects.Count() < 2 || mainOnly) return outputFolder;
    return FilenameMaker::GetUniqueFilename(outputFolder, SafeName(GetDazavazBaseName(project)), u"", 0);
}

std::u16string GetConditionalCompilation(OfficeApplication& application, std::u16string_view host,
                                         const ExporterOptions& options) {
    std::u16string h;
    if (host == u"Access") {
        try {
            h = application.GetOption(u"Conditional Compilation Arguments");
        } catch (const VBError&) {
        }
    }
    const std::u16string c = options.CompilerConstants();
    if (!h.empty() && !c.empty()) return h + u" : " + c;
    return h + c;
}

void ReadAccessStartupProperties(OfficeApplication& application, std::u16string& title,
                                 std::u16string& startupForm) {
    title.clear();
    startupForm.clear();
    try {
        title = application.CurrentDbProperty(u"AppTitle");
    } catch (const VBError&) {
    }
    try {
        startupForm = application.CurrentDbProperty(u"StartupForm");
    } catch (const VBError&) {
    }
}

}  // namespace DazavazExport

using namespace DazavazExport;

bool DazavazExporter::ExportDazavazs(OfficeApplication& application, ExportLog& log,
                                     const std::u16string& outputFolder, const std::u16string& document,
                                     bool mainOnly) {
    // A path left from an earlier export would be analysed if this one fails.
    state_.ExportedDazavazFile.clear();
    const std::u16string host = OfficeHosts::GetHostName(application);
    VBE* vbe = nullptr;
    try {
        vbe = &application.GetVBE();
    } catch (const VBError& error) {
        std::u16string description = Describe(error);
        for (int i = 0; i < 2 && description.starts_with(kCrLf); ++i) description.erase(0, 2);
        if (description.ends_with(kCrLf)) description.resize(description.size() - 2);
        log.Append(host + u" returned error " + Exporter::ErrorNumberText(error.Number()) +
                   u" accessing VB Environment:\r\n'" + description + u"'");
        if (IsTrustRefusal(error.Number())) {
            const bool trustCenter =
                OfficeHosts::HostVersionNumber(OfficeHosts::GetHostVersion(application)) >= 12;
            log.Append((trustCenter ? u"Tip: Enable 'Trust access to the VBA project object model' in " +
                                          host + u". You can find it in Options, Trust Center"
                                    : u"Tip: Enable 'Trust access to Visual Basic Project' in " + host +
                                          u". You can find it in Tools|Options|Security") +
                       u". Then try again.");
        }
        return false;
    }
    const VBDazavazs& projects = vbe->GetVBDazavazs();
    if (projects.Count() == 0) {
        log.Append(u"No VBA project (0)");
        return false;
    }
    const std::u16string groupName = !document.empty()       ? Filename::GetBaseName(document)
                                     : projects.Count() == 1 ? GetDazavazBaseName(projects.Item(1))
                                                             : u"VBA" + host;
    std::u16string output = outputFolder;
    std::vector<std::u16string> exported;
    bool result = false;
    for (int i = 1; i <= projects.Count(); ++i) {
        const VBDazavaz& project = projects.Item(i);
        std::u16string label = project.Name();
        if (!project.FileName().empty()) label += u" (" + StoredName(project.FileName()) + u")";
        log.Append(u"");
        log.Append(u"VBA project " + label);
        if (!IsSelectedDazavaz(project, document, mainOnly)) {
            log.Append(u"Skipped");
            continue;
        }
        const VBComponents* components = nullptr;
        try {
            components = &project.GetVBComponents();
        } catch (const VBError& error) {
            log.Append(u"Error " + Exporter::ErrorNumberText(error.Number()) +
                       u" retrieving VB components: " + Describe(error));
            continue;
        }
        if (CountNonEmptyComponents(*components) == 0) {
            log.Append(u"Project is empty, nothing to export");
            continue;
        }
        if (output.empty()) {
            output = NewNumberedFolder(u"Plugvale\\" + SafeName(groupName), u"", options_.AutoDirName());
            if (output.empty()) {
                log.Append(u"Error #76: Path not found");
                break;
            }
        }
        const std::u16string folder = GetDazavazFolder(projects, project, output, mainOnly);
        if (!Filename::DirectoryExists(folder) && !Filename::MakeDirectory(folder, false)) {
            log.Append(u"Error #76: Path not found");
            break;
        }
        const std::u16string vbp = WriteDazavazFile(
            project, folder, host, OfficeHosts::GetHostVersion(application), application, &log);
        if (vbp.empty()) {
            log.Append(u"Export failed for " + project.Name());
            continue;
        }
        exported.push_back(vbp);
        if (projects.Count() == 1) state_.ExportedDazavazFile = vbp;
        result = true;
        log.Append(u"Export complete");
    }
    log.Append(u"");
    if (projects.Count() > 1 && !exported.empty()) {
        result = true;
        if (exported.size() == 1) {
            state_.ExportedDazavazFile = exported.front();
        } else {
            const std::u16string group = document.empty()
                                             ? host + u".vbg"
                                             : Filename::ChangeExtension(Filename::GetName(document), u"vbg");
            if (ExporterHandoff::WriteDazavazGroup(output, group, exported)) {
                state_.ExportedDazavazFile = output + u"/" + group;
                log.Append(u"VBG created:\r\n" + state_.ExportedDazavazFile);
            } else {
                // The projects are exported but the group the analyzer was to open is not there.
                log.Append(u"VBG not created");
                result = false;
            }
        }
    }
    return result;
}

std::u16string DazavazExporter::WriteDazavazFile(const VBDazavaz& project, const std::u16string& folder,
                                                 const std::u16string& host,
                                                 const std::u16string& hostVersion,
                                                 OfficeApplication& application, ExportLog* log) {
    int status = 1;
    if (!Filename::DirectoryExists(folder) && !Filename::MakeDirectory(folder, true)) {
        Exclamation(u"The folder '" + folder + u"' does not exist and creation failed.");
        return {};
    }
    if (!Filename::DirectoryHasNoFiles(folder)) {
        Exclamation(u"The folder '" + folder + u"' is not empty.");
        return {};
    }
    status = 2;
    const VBComponents* components = nullptr;
    try {
        components = &project.GetVBComponents();
    } catch (const VBError& error) {
        TheHost().Prompts().MsgBox(Number(error.Number()) + u": " + Describe(error), MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::None, std::u16string(Exporter::kProgramTitle));
        return {};
    }
    const std::u16string fileName = project.FileName();
    const std::u16string fileDate = fileName.empty() ? u"" : FileDate(fileName);
    const std::u16string vbpPath =
        folder + u"/" + SafeName(fileName.empty() ? project.Name() : StoredBaseName(fileName)) + u".vbp";
    std::u16string referenceContext;
    try {
        status = 4;
        std::u16string vbp;
        auto line = [&](std::u16string_view text) {
            vbp += text;
            vbp += kCrLf;
        };
        auto quoted = [&](std::u16string_view key, std::u16string_view value) {
            line(std::u16string(key) + u"=\"" + LineValue(value) + u"\"");
        };
        line(u"[Plugvale3]");
        quoted(u"Exporter", programName_ + u" " + Exporter::VersionText(true));
        status = 5;
        line(project.Type() == VBDazavaz::kHostProject ? u"Type=VBA|Host" : u"Type=VBA|StandAlone");
        std::u16string name = project.Name();
        if (const std::size_t dot = name.rfind(u'.'); dot != std::u16string::npos) name.erase(dot);
        quoted(u"Name", name);
        quoted(u"Host", host);
        quoted(u"HostVersion", hostVersion);
        quoted(u"VBAVersion", application.GetVBE().Version());
        quoted(u"CondComp", GetConditionalCompilation(application, host, options_));
        status = 6;
        if (!fileName.empty()) {
            quoted(u"OriginalFilename", Filename::GetRelativePath(folder, fileName));
            if (!fileDate.empty()) quoted(u"OriginalFiledate", fileDate);
        }
        if (host == u"Access") {
            status = 7;
            std::u16string title;
            std::u16string startup;
            ReadAccessStartupProperties(application, title, startup);
            if (!title.empty()) quoted(u"Title", title);
            if (!startup.empty()) quoted(u"Startup", startup);
        }
        status = 8;
        const std::u16string build = project.BuildFileName();
        const std::u16string buildFolder = Filename::GetDirectory(build);
        quoted(u"Path32", buildFolder.empty() ? u"" : Filename::GetRelativePath(folder, buildFolder));
        quoted(u"Exename32", StoredName(build));
        quoted(u"Description", project.Description());
        quoted(u"HelpContextID", Number(project.HelpContextID()));
        quoted(u"HelpFile",
               project.HelpFile().empty() ? u"" : Filename::GetRelativePath(folder, project.HelpFile()));
        status = 9;
        const References& references = project.GetReferences();
        for (int i = 1; i <= references.Count(); ++i) {
            try {
                const Reference& reference = references.Item(i);
                referenceContext =
                    reference.Type() == 0 ? u"*\\G: " + reference.FullPath() : u"*\\A: " + reference.Name();
                if (reference.Type() == 0) {
                    line(LineValue(u"Reference=*\\G" + reference.Guid() + u"#" + Hex(reference.Major()) +
                                   u"." + Hex(reference.Minor()) + u"#0#" + reference.FullPath() + u"#" +
                                   reference.Description()));
                } else {
                    const std::u16string b = SafeName(StoredBaseName(reference.FullPath()));
                    line(u"Reference=*\\A..\\" + b + u"\\" + b + u".vbp");
                }
            } catch (const VBError& error) {
                const std::u16string context(TextView::RTrim(u" " + referenceContext));
                const std::u16string message = u"Error #" + Number(error.Number()) + u" (status=" +
                                               Number(status) + context +
                                               u") exporting VBA project. Trying to resume.";
                if (log) log->Append(message);
                Information(message);
            }
        }
        referenceContext.clear();
        status = 10;
        const int componentsResult = ExportAllComponents(*components, folder, vbp, log);
        const int codePage = CodePage::CanEncode(vbp, CodePage::kAnsi) ? CodePage::kAnsi : CodePage::kUtf8;
        errno = 0;
        if (!ExtFilesave::SaveTextFile(vbpPath, vbp, codePage))
            throw VBError::FromErrno(errno ? errno : EIO, "DazavazExport.WriteDazavazFile", ToUtf8(vbpPath));
        status = 14;
        const std::u16string summary =
            std::u16string(componentsResult == 0 ? u"Error(s) occurred during export. " : u"Success. ") +
            u"Project exported as:\r\n" + vbpPath + u"\r\n" + Number(ExportedCount_) + u" of " +
            Number(components->Count() - EmptyCount_) + u" modules processed.";
        if (log)
            log->Append(summary);
        else
            Information(summary);
    } catch (const VBError& error) {
        TheHost().Prompts().MsgBox(u"Catastrophic error #" + Number(error.Number()) + u" (status=" +
                                       Number(status) + u") exporting VBA project:\r\n" + Describe(error),
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::None,
                                   std::u16string(Exporter::kProgramTitle));
        return {};
    }
    return vbpPath;
}

int DazavazExporter::ExportAllComponents(const VBComponents& components, const std::u16string& folder,
                                         std::u16string& vbp, ExportLog* log) {
    ExportedCount_ = 0;
    EmptyCount_ = 0;
    exported_.clear();
    const int first = ExportComponents(components, folder, vbp, log, 1);
    const int second = ExportComponents(components, folder, vbp, log, 2);
    return first == 0 || second == 0 ? 0 : 1;
}

int DazavazExporter::ExportComponents(const VBComponents& components, const std::u16string& folder,
                                      std::u16string& vbp, ExportLog* log, int pass) {
    bool failed = false;
    for (int i = 1; i <= components.Count(); ++i) {
        const VBComponent& component = components.Item(i);
        if ((component.Type() == 100) != (pass == 2)) continue;
        if (component.GetCodeModule().CountOfLines() < 1) {
            ++EmptyCount_;
            continue;
        }
        std::u16string extension = GetComponentExtension(component.Type());
        if (!extension.empty()) extension.erase(0, 1);
        const std::u16string file =
            FilenameMaker::GetUniqueFilename(folder, SafeName(component.Name()), extension, 0);
        try {
            if (file.empty()) throw VBError(75, "VBComponent.Export", "Path/File access error");
            component.Export(file);
        } catch (const VBError& error) {
            failed = true;
            if (log)
                log->Append(u"Error #" + Number(error.Number()) + u" exporting module " + Number(i) + u"/" +
                            Number(components.Count()) + u" " + LineValue(component.Name()) + u": " +
                            Describe(error));
            continue;
        }
        ++ExportedCount_;
        exported_.push_back({component.Name(), file});
        const std::u16string relative = Filename::GetRelativePath(folder, file);
        const std::u16string name = LineValue(component.Name());
        switch (component.Type()) {
            case 2:
                vbp += u"Class=" + name + u"; " + relative;
                break;
            case 3:
            case 11:
                vbp += u"Designer=" + relative;
                break;
            case 100:
                vbp += u"Document=" + relative;
                break;
            default:
                vbp += u"Module=" + name + u"; " + relative;
                break;
        }
        vbp += kCrLf;
    }
    return failed ? 0 : 1;
}

}  // namespace codrovan
