/*
 * Finds names for report files, switches the report output, and opens finished reports with a
 * configured command or the desktop's program. One ViewerState holds the configuration per kind,
 * the folder source and the guard of SelectReportDevice. LoadSettings fills the configuration, the
 * options dialog reads it through ShowSettings and writes it back through TakeSettings, and
 * OpenReport uses it. The folder source has to be installed before a file device is selected
 * without a file name.
 */
#include "devices/formats/Viewer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "devices/formats/ReportMessages.h"
#include "devices/formats/StdOutModule.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/InternalFault.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/logic/ProjectDirectory.h"
#include "vbruntime/Filename.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/Registry.h"
#include "vbruntime/TextView.h"

namespace codrovan::Viewer {
namespace {

constexpr std::u16string_view kSection = u"Editors";
constexpr int32_t kKinds = 8;

// The array index is the kind number. Entries 3 and 5 exist only to keep that indexing simple,
// since IsViewerKind refuses those kinds.
struct ViewerState {
    std::array<ViewerConfig, kKinds> config;
    // True while SelectReportDevice runs, which makes a nested call return at once.
    bool selectionGuard = false;
    ReportDirectorySource reportDirectory;
};

ViewerState& V() {
    static ViewerState state;
    return state;
}

// An absolute path becomes this system's form. Other words, such as switches, and paths without a
// native form are passed on as UTF-8.
std::string NativeArgument(std::u16string_view text) {
    const std::string native = Filename::IsAbsolutePath(text) ? Filename::ToNativePath(text) : std::string();
    return native.empty() ? ToUtf8(text) : native;
}

}  // namespace

std::u16string GetFileExtension(ReportFileType FileType) {
    switch (FileType) {
        case ReportFileType::Text:
            return u"txt";
        case ReportFileType::PDF:
            return u"pdf";
        case ReportFileType::RTF:
            return u"rtf";
        case ReportFileType::HTML:
        case ReportFileType::HTMLSite:
            return u"html";
        case ReportFileType::CSV:
            return u"csv";
        case ReportFileType::MHT:
            return u"mht";
        default:
            return u"";
    }
}

// Nothing is created or reserved here, so a second call made before the file exists gives the same
// name again. Serial 7 gives rpt007 and serial 1000 gives rpt1000, as the three digits are only a
// minimum.
std::u16string MakeReportFilename(std::u16string_view Folder, std::u16string_view Extension) {
    const std::u16string suffix = Extension.empty() ? u"" : u"." + std::u16string(Extension);
    for (int32_t n = 1; n <= kMaxSerial; ++n) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%03d", n);
        const std::u16string candidate = Filename::ResolvePath(Folder, u"rpt" + FromUtf8(digits) + suffix);
        if (!Filename::PathExists(candidate)) return candidate;
    }
    return {};
}

void SelectReportDevice(ReportDevice Device, ReportFileType FileType, std::u16string_view Filename) {
    ViewerState& v = V();
    if (v.selectionGuard) return;
    v.selectionGuard = true;
    // Device code 0 counts as the display.
    if (static_cast<int32_t>(Device) == 0) Device = ReportDevice::Display;
    std::u16string file(Filename);
    try {
        // A site needs a folder instead of a file. If the user cancels the question, the output
        // stays as it was.
        if (Device == ReportDevice::File && FileType == ReportFileType::HTMLSite) {
            const std::u16string folder = AskSiteDirectory();
            if (!folder.empty()) StdOutModule::SetHTMLSiteDirectory(folder);
            v.selectionGuard = false;
            return;
        }
        if (Device == ReportDevice::File && file.empty()) {
            // The next report numbers a new file in the report folder.
            if (!v.reportDirectory)
                throw InternalFault("Viewer.SelectReportDevice", "no report folder source installed");
            file = v.reportDirectory();
        }
        StdOutModule::SetStdOutDevice(Device, FileType, file);
    } catch (...) {
        // Without this reset one failed selection would block each later one, because the guard
        // makes the function return silently.
        v.selectionGuard = false;
        throw;
    }
    v.selectionGuard = false;
}

std::u16string AskSiteDirectory(std::u16string_view DefaultPath) {
    FolderDialogRequest request;
    request.title = u"Select empty directory";
    request.startFolder =
        DefaultPath.empty() ? DazavazMainModule::GetDazavazDirectory() : std::u16string(DefaultPath);
    request.requireEmpty = true;
    const std::u16string folder = TheHost().Prompts().FolderDialog(request);
    if (folder.empty()) return {};
    // Reached only with a chosen folder, so cancelling keeps the remembered project folder.
    DazavazMainModule::SetDazavazDirectory(folder, false);
    return folder;
}

std::u16string AskReportFile(std::u16string& Folder, std::u16string_view Filter, std::u16string_view Name,
                             ReportFileType FileType) {
    FileDialogRequest request;
    request.save = true;
    request.title = u"Save report as";
    request.filter = std::u16string(Filter);
    request.initialFolder = Folder;
    request.initialName = std::u16string(Name);
    request.defaultExtension = GetFileExtension(FileType);
    request.flags = FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly |
                    FileDialogFlags::PathMustExist | FileDialogFlags::NoReadOnlyReturn;
    const FileDialogAnswer answer = TheHost().Prompts().FileDialog(request);
    if (answer.path.empty()) return {};
    // Folder is an in-out argument: it changes only after a file was chosen, and a cancelled
    // dialog leaves the caller's folder alone.
    Folder = Filename::GetDirectory(answer.path);
    return answer.path;
}

bool IsViewerKind(int32_t Kind) {
    switch (Kind) {
        case 0:
        case 1:
        case 2:
        case 4:
        case 6:
        case 7:
            return true;
        default:
            return false;
    }
}

// With the file a.txt, the command "C:\My Apps\ed.exe" /r %1, its path in quotes, gives three
// words: C:\My Apps\ed.exe, /r and a.txt. Without %1 the file would follow as the last word, so
// the result has at least one word.
std::vector<std::u16string> CommandArguments(std::u16string_view Program, std::u16string_view Filename) {
    // Words of a command line: blanks separate, double quotes group and are dropped.
    std::vector<std::u16string> words;
    std::u16string word;
    bool inWord = false, quoted = false;
    for (const char16_t c : Program) {
        if (c == u'"') {
            quoted = !quoted;
            // A quote starts a word even if nothing follows inside it, so a pair of quotes alone
            // gives an empty word.
            inWord = true;
        } else if ((c == u' ' || c == u'\t') && !quoted) {
            if (inWord) words.push_back(std::move(word));
            // The string was just moved from, so its content is unspecified until it is cleared.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    bool placed = false;
    for (std::u16string& w : words) {
        // The search goes on behind the inserted name. A file name that itself contains %1 is
        // therefore not replaced again, which could otherwise loop without end.
        for (size_t at = w.find(u"%1"); at != std::u16string::npos;
             at = w.find(u"%1", at + Filename.size())) {
            w.replace(at, 2, Filename);
            placed = true;
        }
    }
    if (!placed) words.emplace_back(Filename);
    return words;
}

void OpenReport(std::u16string_view Filename, ReportFileType FileType) {
    int32_t kind = static_cast<int32_t>(FileType);
    if (FileType == ReportFileType::HTMLSite) kind = static_cast<int32_t>(ReportFileType::HTML);
    // A file type outside the array has no configuration and goes to the desktop's program.
    const ViewerConfig* config =
        kind >= 0 && kind < kKinds ? &V().config[static_cast<size_t>(kind)] : nullptr;
    // A command of nothing but blanks counts as none, so the desktop's program is used then as
    // well.
    const std::u16string program =
        config && !config->UseDefault ? std::u16string(TextView::Trim(config->Program)) : u"";
    if (!program.empty()) {
        std::vector<std::string> argv;
        // The command is split before the file name goes in, so blanks in the name cannot break it
        // into several arguments.
        for (const std::u16string& word : CommandArguments(program, Filename))
            argv.push_back(NativeArgument(word));
        // Start answers 0 on success. After a failure the user gets a warning, and the desktop's
        // program is not tried instead.
        if (const int err = TheHost().TheLauncher().Start(argv))
            ReportMessages::Warning(u"Cannot start " + FromUtf8(argv.front()) + u":\r\n" +
                                    FromUtf8(Launcher::ErrorText(err)));
        return;
    }
    if (const int err = TheHost().TheLauncher().OpenDocument(NativeArgument(Filename)))
        ReportMessages::Warning(u"Cannot open " + std::u16string(Filename) + u":\r\n" +
                                FromUtf8(Launcher::ErrorText(err)));
}

void Init() {
    LoadSettings();
}

void LoadSettings() {
    for (int32_t kind = 0; kind < kKinds; ++kind) {
        if (!IsViewerKind(kind)) continue;
        ViewerConfig& config = V().config[static_cast<size_t>(kind)];
        // The kind number is part of the key: kind 2 reads Default2 and Program2.
        config.UseDefault = PROFILE32::ReadSetting(kSection, u"Default" + TextView::Number(kind), true);
        config.Program =
            PROFILE32::ReadSetting(kSection, u"Program" + TextView::Number(kind), std::u16string());
    }
}

void SaveSettings() {
    for (int32_t kind = 0; kind < kKinds; ++kind) {
        if (!IsViewerKind(kind)) continue;
        const ViewerConfig& config = V().config[static_cast<size_t>(kind)];
        PROFILE32::StoreSetting(kSection, u"Default" + TextView::Number(kind), config.UseDefault);
        // With the default ticked the stored command is left untouched, so an earlier one is still
        // there when the user turns the default off.
        if (!config.UseDefault)
            PROFILE32::StoreSetting(kSection, u"Program" + TextView::Number(kind), config.Program);
    }
}

ViewerConfig& Config(int32_t Kind) {
    // Kinds out of range are clamped, so 9 gives entry 7 and -1 gives entry 0, and the reference
    // is valid for every argument.
    return V().config[static_cast<size_t>(std::clamp(Kind, 0, kKinds - 1))];
}

std::u16string DefaultViewerCommand(int32_t Kind) {
    // One sample name per kind, in index order. The two empty entries belong to kinds that are
    // turned away before the lookup.
    static const std::array<std::u16string_view, kKinds> names = {
        u"$report.txt", u"$report.pdf", u"$report.rtf", u"", u"$report.htm", u"",
        u"$report.csv", u"$report.mht"};
    if (!IsViewerKind(Kind)) return {};
    try {
        const std::u16string fileClass = Registry::GetExtensionClass(names[static_cast<size_t>(Kind)]);
        if (fileClass.empty()) return {};
        // The default value of the shell key names the preferred verb. Where it is empty, open is
        // taken.
        std::u16string verb =
            Registry::GetKeyDefaultValue(fileClass + u"\\shell", RootKey::HKEY_CLASSES_ROOT);
        if (verb.empty()) verb = u"open";
        return Registry::GetKeyDefaultValue(fileClass + u"\\shell\\" + verb + u"\\command",
                                            RootKey::HKEY_CLASSES_ROOT);
    } catch (...) {
        // Errors give no command.
        InternalError::PassOver("Viewer.DefaultViewerCommand");
        return {};
    }
}

void ShowSettings(ViewerSettingsForm& Form) {
    for (int32_t kind = 0; kind < kKinds; ++kind) {
        if (!IsViewerKind(kind)) continue;
        // The try stands inside the loop so that one failing row does not keep the following rows
        // from being filled.
        try {
            const ViewerConfig& config = V().config[static_cast<size_t>(kind)];
            Form.SetDefault(kind, config.UseDefault);
            Form.EnableEditor(kind, !config.UseDefault);
            Form.SetEditorFile(kind, config.UseDefault ? DefaultViewerCommand(kind) : config.Program);
        } catch (...) {
            // A row the form cannot show stays as it is.
            InternalError::PassOver("Viewer.ShowSettings");
        }
    }
}

void TakeSettings(ViewerSettingsForm& Form) {
    try {
        // If the viewer part was not shown, neither the configuration nor the stored settings
        // change.
        if (!Form.MoreShown()) return;
        for (int32_t kind = 0; kind < kKinds; ++kind) {
            if (!IsViewerKind(kind)) continue;
            ViewerConfig& config = V().config[static_cast<size_t>(kind)];
            config.UseDefault = Form.Default(kind);
            // The command in memory survives ticking the default, as the box then shows the
            // system's command and not the user's.
            if (!config.UseDefault) config.Program = Form.EditorFile(kind);
        }
        // The configuration has already changed in memory at this point, so it applies to this run
        // even when storing it fails.
        SaveSettings();
    } catch (...) {
        // The options dialog closes whatever the settings store says.
        InternalError::PassOver("Viewer.TakeSettings");
    }
}

// The former source is handed back, so a caller can install its own for a while and then restore
// it.
ReportDirectorySource SetReportDirectorySource(ReportDirectorySource source) {
    ReportDirectorySource previous = std::move(V().reportDirectory);
    V().reportDirectory = std::move(source);
    return previous;
}

}  // namespace codrovan::Viewer
