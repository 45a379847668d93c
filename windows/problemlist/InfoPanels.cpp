/*
 * Implements the plain label versions of the file, module and procedure panels: each shows the
 * name of the object whose number it was last given, or nothing for a number that is not valid.
 * InfoPanelMakers holds one set of makers for the whole program, so an installer has to run before
 * the first panel is made through it.
 */
#include "windows/problemlist/InfoPanels.h"

#include <QLabel>
#include <QVBoxLayout>

#include "passes/naming/ui/DialogSupport.h"
#include "tables/PhysModInfo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

// The page is the parent of both the layout and the label, so they are destroyed with it and the
// returned pointer must not be deleted.
QLabel* NewLabel(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(page);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(label);
    return label;
}

}  // namespace

InfoPanelMakerSet& InfoPanelMakers() {
    static InfoPanelMakerSet makers;
    return makers;
}

void InstallStandInInfoPanels() {
    InfoPanelMakers().File = [] { return new FileInfoStandIn; };
    InfoPanelMakers().Module = [] { return new ModuleInfoStandIn; };
    InfoPanelMakers().Proc = [] { return new ProcInfoStandIn; };
}

FileInfoStandIn::FileInfoStandIn(QWidget* parent) : FileInfoPanel(parent), label_(NewLabel(this)) {
    setObjectName(QStringLiteral("ctlFileInfo"));
}

void FileInfoStandIn::FileNr(int16_t fileNr) {
    fileNr_ = fileNr;
    // A number that is not valid is still kept; only the text goes blank, so FileNr() returns what
    // was set.
    label_->setText(Files().IsValid(fileNr) ? ToQString(Files()[fileNr].Path) : QString());
}

ModuleInfoStandIn::ModuleInfoStandIn(QWidget* parent) : ModuleInfoPanel(parent), label_(NewLabel(this)) {
    setObjectName(QStringLiteral("ctlModuleInfo"));
}

void ModuleInfoStandIn::ModuleNr(int32_t moduleNr) {
    moduleNr_ = moduleNr;
    label_->setText(VBModules().IsValid(moduleNr) ? ToQString(PhysModInfo(moduleNr).DisplayName(2))
                                                  : QString());
}

ProcInfoStandIn::ProcInfoStandIn(QWidget* parent) : ProcInfoPanel(parent), label_(NewLabel(this)) {
    setObjectName(QStringLiteral("ctlProcInfo"));
}

void ProcInfoStandIn::ProcNr(int32_t procNr) {
    procNr_ = procNr;
    label_->setText(Procs().IsValid(procNr) ? ToQString(ProcModule::GetDisplayName(procNr, false, true))
                                            : QString());
}

}  // namespace codrovan
