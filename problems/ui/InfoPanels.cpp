/*
 * Shows the file, module or procedure picked in the problem panel as a single text. Each page's
 * setter stores the number, looks it up in its analysis table and hands the resulting name to the
 * shared base page, which owns the one label.
 */
#include "problems/ui/InfoPanels.h"

#include <QLabel>
#include <QVBoxLayout>

#include "common/Filename.h"
#include "database/PhysModInfo.h"
#include "database/ProcModule.h"
#include "database/Tables.h"
#include "naming/ui/DialogSupport.h"

namespace codrovan {

InfoPanelPage::InfoPanelPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(this);
    // Keeps the text in the top left corner when the layout stretches the label over the page.
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(label_);
}

void InfoPanelPage::ShowText(const QString& text) {
    label_->setText(text);
}

ctlFileInfo::ctlFileInfo(QWidget* parent) : InfoPanelPage(parent) {
    setObjectName(QStringLiteral("ctlFileInfo"));
}

void ctlFileInfo::FileNr(int16_t fileNr) {
    fileNr_ = fileNr;
    // A number outside the table, such as 0 for none, blanks the label, yet FileNr() still returns
    // it.
    ShowText(Files().IsValid(fileNr) ? ToQString(Files()[fileNr].Path) : QString());
}

ctlModuleInfo::ctlModuleInfo(QWidget* parent) : InfoPanelPage(parent) {
    setObjectName(QStringLiteral("ctlModuleInfo"));
}

void ctlModuleInfo::ModuleNr(int32_t moduleNr) {
    moduleNr_ = moduleNr;
    // The validity test comes first, so PhysModInfo is built only for a module in the table.
    ShowText(VBModules().IsValid(moduleNr) ? ToQString(PhysModInfo(moduleNr).DisplayName(2)) : QString());
}

void ctlModuleInfo::GetPanelCoord(int& x, int& y) const {
    // The placeholder has no lists of its own: they would start at the top left.
    x = 0;
    y = 0;
}

ctlProcInfo::ctlProcInfo(QWidget* parent) : InfoPanelPage(parent) {
    setObjectName(QStringLiteral("ctlProcInfo"));
}

void ctlProcInfo::ProcNr(int32_t procNr) {
    procNr_ = procNr;
    ShowText(Procs().IsValid(procNr) ? ToQString(ProcModule::GetDisplayName(procNr, false, true))
                                     : QString());
}

}  // namespace codrovan
