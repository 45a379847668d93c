#include "plugvale/Associations.h"

namespace codrovan::ExporterAssociations {

const std::vector<std::u16string>& Extensions() {
    static const std::vector<std::u16string> extensions{
        u"doc", u"docm", u"dot", u"dotm", u"xls", u"xlsb", u"xlsm", u"xlt", u"xltm", u"xla", u"xlam",
        u"ppt", u"pptm", u"pps", u"ppsm", u"pot", u"potm", u"mdb",  u"mda", u"mdw",  u"adp", u"accdb",
        u"vsd", u"vsdm", u"vst", u"vstm", u"vss", u"vssm", u"vdx",  u"vtx", u"vsx"};
    return extensions;
}

std::vector<FileTypeEntry> FileTypes(const std::u16string& programFile) {
    std::vector<std::u16string> command;
    if (!programFile.empty()) command = {programFile, u"%1", u"/A"};
    std::vector<FileTypeEntry> types;
    for (const std::u16string& extension : Extensions())
        types.push_back({extension, u"", {u"Analyze VBA", command}, u"", -1, u"", u"", u"", {}});
    return types;
}

void SetupAssociations(bool Automatic, Associate& dialog, const std::u16string& programFile) {
    for (const FileTypeEntry& type : FileTypes(programFile)) dialog.AddFiletype(type);
    dialog.AutoVerifyVisible(true);
    if (Automatic)
        dialog.AutoAssociate();
    else
        dialog.ShowModal();
}

}  // namespace codrovan::ExporterAssociations
