/*
 * Finds installed Office applications and exports VBA projects from them, either from a running
 * instance or from a document opened for the purpose. Both export functions start a new log,
 * obtain an OfficeApplication from OfficeAutomation, check it with IsHostSupported and hand it to
 * the ProjectExporter. Failures raised as VBError become log lines and a false result rather than
 * leaving these functions. Only the document path closes documents and quits the application,
 * because there it asked for the instance itself; a running application is left as the user had
 * it.
 */
#include "plugvale/OfficeHosts.h"

#include <algorithm>
#include <functional>

#include "platform/LineEnd.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "plugvale/CommandLine.h"
#include "vbruntime/Filename.h"
#include "vbruntime/Registry.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"

namespace codrovan::OfficeHosts {

// Extracts the program from a registered command line that may carry arguments. A quoted path ends
// at its closing quote, or at the end of the text if there is none. An unquoted path may contain
// spaces, so its end has to be found by testing files.
std::u16string PopProgramPath(std::u16string_view commandLine) {
    const std::u16string_view text = TextView::Trim(commandLine);
    if (text.starts_with(u'"')) {
        const size_t close = text.find(u'"', 1);
        // The length is close - 1 because the text starts after the opening quote: for "ab"
        // followed by arguments, close is 3 and two characters are taken.
        return std::u16string(
            text.substr(1, close == std::u16string_view::npos ? std::u16string_view::npos : close - 1));
    }
    size_t end = text.find(u' ');
    std::u16string_view program = text.substr(0, end);
    // Grows the candidate one space at a time and keeps the longest that exists. For C:\Program
    // Files\Office\WINWORD.EXE /Automation it tries "C:\Program Files\Office\WINWORD.EXE", which
    // exists, and then the whole text, which does not. If no longer candidate exists, the first
    // word is returned untested, so callers must check it.
    while (end != std::u16string_view::npos) {
        const size_t next = text.find(u' ', end + 1);
        const std::u16string_view longer = text.substr(0, next);
        if (Filename::FileExists(longer)) program = longer;
        end = next;
    }
    return std::u16string(program);
}

int FindInstalledVersion(std::u16string_view application) {
    const bool visio = TextView::Upper(application) == u"VISIO";
    // Newest first, so with 16 and 11 both installed the result is 16. The numbers match what
    // IsHostSupported accepts: 13 is absent, and Visio stops at 10.
    for (int version : {16, 15, 14, 12, 11, 10, 9}) {
        if (version == 9 && visio) break;
        const std::u16string progId =
            std::u16string(application) + u".Application." + FromUtf8(std::to_string(version));
        // The lookup goes from the versioned name to its class id and from there to the server's
        // command line, for example Word.Application.16, then its CLSID, then LocalServer32 under
        // that id.
        const std::u16string clsid =
            Registry::GetKeyDefaultValue(progId + u"\\CLSID", RootKey::HKEY_CLASSES_ROOT);
        if (clsid.empty()) continue;
        const std::u16string server =
            Registry::GetKeyDefaultValue(u"CLSID\\" + clsid + u"\\LocalServer32", RootKey::HKEY_CLASSES_ROOT);
        const std::u16string program = PopProgramPath(server);
        // A registration whose program is gone does not count, and the search goes on with the
        // next older version.
        if (!program.empty() && Filename::FileExists(program)) return version;
    }
    return 0;
}

bool IsHostInstalled(std::u16string_view application) {
    return FindInstalledVersion(application) > 0;
}

namespace {

std::u16string Describe(const VBError& error) {
    std::u16string text = FromUtf8(error.Description());
    Text::NormalizeLineBreaks(text);
    return text;
}

std::u16string ErrorLine(const VBError& error) {
    return u"Error " + Exporter::ErrorNumberText(error.Number()) + u": " + Describe(error);
}

std::u16string Header() {
    return std::u16string(Exporter::kProgramTitle) + u" " + Exporter::VersionText(true) +
           std::u16string(kCrLf);
}

// The numbers by which the applications refuse programmatic access to a VBA project.
bool IsTrustRefusal(int number) {
    return number == -2147188160 || number == -2032465734 || number == 1004 || number == 6068;
}

}  // namespace

// Known hosts get a fixed English name, which IsHostSupported compares against; other hosts report
// their own. A failing call gives an empty name, which is then reported as unsupported.
std::u16string GetHostName(OfficeApplication& application) {
    try {
        switch (application.Host()) {
            case OfficeHost::Word:
                return u"Word";
            case OfficeHost::Excel:
                return u"Excel";
            case OfficeHost::Visio:
                return u"Visio";
            case OfficeHost::PowerPoint:
                return u"PowerPoint";
            case OfficeHost::Access:
                return u"Access";
            case OfficeHost::Other:
                break;
        }
        return application.Name();
    } catch (const VBError&) {
        return {};
    }
}

std::u16string GetHostVersion(OfficeApplication& application) {
    std::u16string version;
    try {
        version = application.Version();
    } catch (const VBError&) {
        // An unreadable version is empty rather than an error; IsHostSupported accepts that for
        // Access alone.
        return {};
    }
    // ^([0-9]+)[.,]([0-9]+)$: a comma of a localised version becomes the dot.
    const std::size_t mark = version.find_first_of(u".,");
    auto digits = [](std::u16string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    };
    // Only a number, one mark and a number are rewritten: "11,0" becomes "11.0", while "16,0,1"
    // stays as it is because "0,1" is not all digits.
    if (mark != std::u16string::npos && digits(std::u16string_view(version).substr(0, mark)) &&
        digits(std::u16string_view(version).substr(mark + 1)))
        version[mark] = u'.';
    return version;
}

// Takes the leading digits as the major version: "16.0" gives 16, and an empty text or one
// starting with a letter gives 0, which is below every supported range.
int HostVersionNumber(std::u16string_view version) {
    const std::u16string_view text = TextView::Trim(version);
    int number = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        number = number * 10 + (c - u'0');
        // Stopping here bounds the value: at most 100000 enters the next multiplication, so the
        // result cannot exceed 1000009 and int does not overflow.
        if (number > 100000) break;
    }
    return number;
}

bool IsHostSupported(OfficeApplication& application, ExportLog& log) {
    const std::u16string name = GetHostName(application);
    const std::u16string version = GetHostVersion(application);
    const int number = HostVersionNumber(version);
    const std::u16string lower = TextView::Lower(name);
    bool supported = false;
    bool known = true;
    if (lower == u"excel" || lower == u"word" || lower == u"powerpoint" || lower == u"access") {
        supported = number != 13 && number >= 9 && number <= 16;
        // An empty version yields number 0 and fails the range above, so Access, whose version may
        // be unreadable, is let through here.
        if (lower == u"access" && version.empty()) supported = true;
    } else if (lower == u"visio") {
        supported = number != 13 && number >= 10 && number <= 16;
    } else {
        known = false;
    }
    if (!supported) {
        // The wording separates a known application in a wrong version from a host that is not
        // handled at all.
        if (known)
            log.Append(name + u" version not supported: " + name + u" " + version);
        else
            log.Append(u"Host application not supported: " + name + u" " + version);
    }
    return supported;
}

void LogConnection(OfficeApplication& application, ExportLog& log) {
    try {
        std::u16string version = GetHostVersion(application);
        // The space belongs to the version, so an unknown version leaves no trailing blank after
        // the name.
        if (!version.empty()) version.insert(0, u" ");
        std::u16string name = application.Name();
        if (name.empty()) name = application.ProductName();
        // Nothing was connected to when the document is read here; the user is told so.
        if (application.ReadsDocumentFile())
            log.Append(u"Reading the " + name + u" document from its file (no Office program runs here)");
        else
            log.Append(u"Connected to " + name + version);
    } catch (const VBError&) {
    }
}

bool ExportFromRunningApplication(OfficeAutomation& automation, ProjectExporter& exporter, ExportLog& log,
                                  const std::u16string& outputFolder, const std::u16string& application) {
    log.Replace(Header() + u"Connecting to " + application + u"..." + std::u16string(kCrLf));
    std::unique_ptr<OfficeApplication> app;
    try {
        app = automation.GetRunning(application + u".Application");
    } catch (const VBError& error) {
        // 429 is Visual Basic's "ActiveX component can't create object", which here means that no
        // running instance was found, so the user gets advice instead of the bare error.
        if (error.Number() == 429)
            log.Append(u"Cannot connect to " + application + u". Run " + application +
                       u" first, then connect again.");
        else
            log.Append(ErrorLine(error));
        return false;
    }
    if (!app) return false;
    LogConnection(*app, log);
    bool result = false;
    if (IsHostSupported(*app, log)) {
        try {
            // No document is named and mainOnly is false, since the application decides what is
            // open. If the call throws, result keeps its false.
            result = exporter.ExportDazavazs(*app, log, outputFolder, {}, false);
        } catch (const VBError& error) {
            log.Append(ErrorLine(error));
        }
        log.Append(u"Ready");
    }
    return result;
}

bool ExportFromOfficeFile(OfficeAutomation& automation, ProjectExporter& exporter,
                          const std::u16string& document, const std::u16string& outputFolder, ExportLog& log,
                          bool mainOnly) {
    log.Replace(Header() + u"Analyze " + document + std::u16string(kCrLf));
    // Lower case makes the choice below independent of how the file name is written, so "XLSM" and
    // "xlsm" both lead to Excel.
    const std::u16string extension = TextView::Lower(Filename::GetExtension(document));
    auto is = [&](std::initializer_list<std::u16string_view> list) {
        return std::find(list.begin(), list.end(), extension) != list.end();
    };
    std::unique_ptr<OfficeApplication> app;
    OfficeHost host = OfficeHost::Other;
    std::u16string applicationName;
    std::u16string documentName;
    bool opened = false;
    bool result = false;
    auto create = [&](OfficeHost kind, std::u16string name) {
        // Host and name are set before Create, so if it throws, the handler below can still name
        // the application. The app pointer then stays null and the closing phase is skipped.
        host = kind;
        applicationName = std::move(name);
        app = automation.Create(kind, document);
        LogConnection(*app, log);
    };
    try {
        if (is({u"xls", u"xlt", u"xla", u"xlsm", u"xlsb", u"xltm", u"xlam", u"xlsx", u"xltx"})) {
            create(OfficeHost::Excel, u"Excel");
        } else if (is({u"doc", u"dot", u"docm", u"dotm", u"docx", u"dotx", u"xml"})) {
            create(OfficeHost::Word, u"Word");
        } else if (is({u"ppa", u"ppam"})) {
            // Branches that only log leave app null: nothing is opened or closed, and the function
            // ends with "Ready" and false.
            log.Append(u"This is a PowerPoint add-in. Plugvale does not support PowerPoint add-ins.");
        } else if (is({u"ppt", u"pps", u"pot", u"pptm", u"ppsm", u"potm", u"pptx", u"ppsx", u"potx"})) {
            create(OfficeHost::PowerPoint, u"PowerPoint");
        } else if (is({u"accdr"})) {
            log.Append(
                u"This database is an Access Runtime Application. Rename the file as *.accdb and try again.");
        } else if (is({u"accdt", u"mdz"})) {
            log.Append(
                u"This is a database template. Use the template to create a new database to get the VBA "
                u"code.");
        } else if (is({u"accde"})) {
            log.Append(
                u"This is a compiled database with no VBA source code. To analyze the VBA, open the original "
                u"uncompiled .accdb database.");
        } else if (is({u"mde"})) {
            log.Append(
                u"This is a compiled database with no VBA source code. To analyze the VBA, open the original "
                u"uncompiled .mdb database.");
        } else if (is({u"mdb", u"mda", u"mdw", u"accdb", u"adp"})) {
            create(OfficeHost::Access, u"Access");
        } else if (is({u"vsd", u"vst", u"vss", u"vdx", u"vsx", u"vtx", u"vsdm", u"vssm", u"vstm"})) {
            create(OfficeHost::Visio, u"Visio");
        } else {
            // Caught by the handler of this same function, so an unknown extension reaches the
            // user as a log line, not as an exception for the caller.
            throw VBError(
                321, "Plugvale.ExportFromOfficeFile",
                ToUtf8(u"Unknown file extension: ." + extension + std::u16string(kCrLf) +
                       u"If this is a supported Office document, rename it with a supported extension and "
                       u"try again."));
        }
        if (app) {
            // Workbooks.Open, Documents.Open, Presentations.Open, OpenCurrentDatabase or
            // Documents.OpenEx, read-only and off the recent-file list.
            documentName = app->OpenDocument(document);
            // Set only once OpenDocument has returned. If it throws, there is no document name to
            // close by, but the application started above must still be ended.
            opened = true;
            if (IsHostSupported(*app, log))
                result = exporter.ExportDazavazs(*app, log, outputFolder, document, mainOnly);
        }
    } catch (const VBError& error) {
        std::u16string message = ErrorLine(error);
        if (error.Number() == 429) {
            message +=
                std::u16string(kCrLf) + u"Verify that " + applicationName + u" is installed correctly.";
        } else if (IsTrustRefusal(error.Number())) {
            // The description may already end in a line break; adding another would leave a blank
            // line before the advice.
            if (!message.ends_with(kCrLf)) message += kCrLf;
            message +=
                u"See the help for troubleshooting tips or try via option Connect to running application." +
                std::u16string(kCrLf) + u"Tip: Enable 'Trust access to Visual Basic Project' in " +
                applicationName + u". You can find it in the Trust Center or in Tools|Options|Security.";
        }
        log.Append(message);
    }
    // The closing phase: every step runs, a failing one is logged.
    auto step = [&](const std::function<void()>& call) {
        try {
            call();
        } catch (const VBError& error) {
            log.Append(ErrorLine(error));
        }
    };
    if (app) {
        switch (host) {
            case OfficeHost::Excel:
            case OfficeHost::Word: {
                const bool excel = host == OfficeHost::Excel;
                if (opened) {
                    // Logging and closing are separate steps, so an error in one does not suppress
                    // the other.
                    step([&] { log.Append(u"Closing " + documentName); });
                    step([&] { app->CloseDocument(documentName); });
                }
                step([&] {
                    // Catches documents still open after the named one was closed, or when the
                    // opening itself failed. For Excel the count is read again afterwards, so the
                    // log shows whether any workbook resisted.
                    if (app->DocumentCount() >= 1) {
                        log.Append(excel ? u"Closing all workbooks" : u"Closing all open documents");
                        app->CloseAllDocuments();
                        if (excel)
                            log.Append(FromUtf8(std::to_string(app->DocumentCount())) +
                                       u" workbooks left open");
                    }
                });
                // A step of its own, so that the application is told to quit even after closing a
                // document has failed.
                step([&] { app->Quit(); });
                break;
            }
            case OfficeHost::Access:
                if (opened) step([&] { log.Append(u"Closing database"); });
                step([&] { app->Quit(); });
                break;
            case OfficeHost::Visio:
                step([&] { app->Quit(); });
                break;
            // No Quit is sent for PowerPoint; the object is merely released by the reset below.
            case OfficeHost::PowerPoint:
            case OfficeHost::Other:
                break;
        }
    }
    // Released before "Ready" is logged, so that line comes after the connection has been given
    // up. Errors while closing do not change the result, which tells of the export alone.
    app.reset();
    log.Append(u"Ready");
    return result;
}

}  // namespace codrovan::OfficeHosts
