/*
 * Carries out the requests of the program start by passing each to the subsystem that does the
 * work: the main window, the host's super project opener, the problem store, the naming standards
 * or a modal dialog. The main window, the stored settings and the usage counters live as long as
 * this object, and the window uses the counters through a plain pointer. Importing a naming
 * standard takes two calls, a load and then a save, with the loaded standard kept between them.
 */
#include "windows/main/ui/ProgramServices.h"

#include "devices/formats/ui/TabMsgBox.h"
#include "passes/naming/Standards.h"
#include "passes/problems/Problems.h"
#include "platform/CodePage.h"
#include "platform/Host.h"
#include "platform/ProgramPath.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "startup/StoredSettings.h"
#include "toolkit/logic/GaugeForms.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/widgets/ProgramEnd.h"
#include "toolkit/widgets/StartupDialogs.h"
#include "toolkit/widgets/TipOfTheDay.h"
#include "vbruntime/Symbols.h"
#include "windows/diagrams/ui/Config.h"
#include "windows/diagrams/ui/WGVSetup.h"
#include "windows/superproject/SuperProjectOpener.h"

namespace codrovan {

ProgramServices::ProgramServices(SettingsStore& store)
    : settings_(std::make_unique<StoredStartupSettings>(store)),
      usage_(std::make_unique<StoredUsageCounters>(store)) {
    // A plain pointer without ownership. usage_ is declared after main_ and is therefore destroyed
    // before it, so the window's last use of the counters has to happen in the destructor body.
    main_.Usage = usage_.get();
}

ProgramServices::~ProgramServices() {
    // The settings an analysis left for its end are written while the usage counters still exist.
    main_.StoreAfterAnalysis();
}

void ProgramServices::LoadOptions() {
    OptionsModule::LoadOptions();
}

void ProgramServices::ShowConfigWindow() {
    Config window;
    window.exec();
}

void ProgramServices::RegisterWinGraphviz() {
    WGVSupport_Config::RegisterWinGraphviz();
}

void ProgramServices::StartSuperProject(MainWindowHost&) {
    TheHost().SuperProjects().Start();
}

void ProgramServices::LoadSuperProjectDefinition(const std::u16string& path) {
    TheHost().SuperProjects().LoadSUP(path);
}

void ProgramServices::LoadSuperProjectData(const std::u16string& path) {
    TheHost().SuperProjects().LoadSUD(path);
}

void ProgramServices::ShowTabMessage(const TabMessage& message) {
    TabMsgBox box(main_.Widget());
    box.SetHelpContext(message.helpContextID);
    for (const TabMessage::Line& line : message.lines) {
        // The second text counts only for two-column lines; for the others it is dropped.
        if (line.twoColumns)
            box.AddTabLine(line.first, line.second);
        else
            box.AddLine(line.first);
    }
    box.Display(QString::fromStdU16String(message.title));
}

bool ProgramServices::TipOfTheDayShowAtStartup(bool defaultValue) {
    return TipOfTheDay::ShowAtStartup(defaultValue);
}

void ProgramServices::ShowTipOfTheDay() {
    TipOfTheDay::Display(false, nullptr);
}

void ProgramServices::ShowErrorStarting(const std::u16string& description) {
    ErrorStarting dialog(FromUtf8(ProgramPath::Folder()), main_.Widget());
    dialog.SetErrorMessage(QString::fromStdU16String(description));
    dialog.exec();
}

void ProgramServices::EndProgram(bool forced) {
    // The release function is handed over as a callback, so EndProgram decides when the analyzer's
    // data goes.
    DazavazMainModule::EndProgram(forced, ReleaseAnalyzerData);
}

void ProgramServices::CreateProblemStore() {
    Problems::CreateNew();
}

void ProgramServices::ImportProblemFilter(const std::u16string& path) {
    // The store of the program's context does not exist yet at this point of the start; a store of
    // its own imports the file into the settings, where every store made later finds it.
    Problems importer;
    importer.FilterImport(path);
}

void ProgramServices::InitSymbols() {
    Symbols::InitSymbols(CodePage::SystemAnsiCodePage());
}

bool ProgramServices::LoadNamingStandard(const std::u16string& path) {
    // Each load starts with a fresh standard and discards the one before. It is a member because
    // SaveNamingStandard needs it in a later call.
    importedStandard_ = std::make_unique<Standards>();
    return importedStandard_->LoadFromFile(path);
}

bool ProgramServices::SaveNamingStandard(const std::u16string& name, bool ignoreIncompatibility) {
    // Without an earlier load there is nothing to store, and the caller gets false with no
    // message.
    if (!importedStandard_) return false;
    // Only a VBError becomes a message and false; other exceptions pass through to the caller. A
    // false returned by SaveToRegistry itself also goes back without a message here.
    try {
        return importedStandard_->SaveToRegistry(name, ignoreIncompatibility);
    } catch (const VBError& error) {
        // The settings could not be written: the user must not read "Imported.".
        TheHost().Prompts().MsgBox(
            u"Error " + FromUtf8(std::to_string(error.Number())) + u": " + FromUtf8(error.Description()),
            MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, u"Namewarden");
        return false;
    }
}

void ProgramServices::ShowTutorial(MainWindowHost&) {
    main_.ShowTutorial();
}

}  // namespace codrovan
