#include "plugvale/Associations.h"

#include <utility>

namespace codrovan::ExporterAssociations {
namespace {

const std::vector<std::pair<std::u16string, std::string>>& Table() {
    static const std::vector<std::pair<std::u16string, std::string>> table{
        {u"doc", "application/msword"},
        {u"docm", "application/vnd.ms-word.document.macroEnabled.12"},
        {u"dot", "application/msword-template"},
        {u"dotm", "application/vnd.ms-word.template.macroEnabled.12"},
        {u"xls", "application/vnd.ms-excel"},
        {u"xlsb", "application/vnd.ms-excel.sheet.binary.macroEnabled.12"},
        {u"xlsm", "application/vnd.ms-excel.sheet.macroEnabled.12"},
        {u"xlt", "application/vnd.ms-excel"},
        {u"xltm", "application/vnd.ms-excel.template.macroEnabled.12"},
        {u"xla", "application/vnd.ms-excel"},
        {u"xlam", "application/vnd.ms-excel.addin.macroEnabled.12"},
        {u"ppt", "application/vnd.ms-powerpoint"},
        {u"pptm", "application/vnd.ms-powerpoint.presentation.macroEnabled.12"},
        {u"pps", "application/vnd.ms-powerpoint"},
        {u"ppsm", "application/vnd.ms-powerpoint.slideshow.macroEnabled.12"},
        {u"pot", "application/vnd.ms-powerpoint"},
        {u"potm", "application/vnd.ms-powerpoint.template.macroEnabled.12"},
        {u"mdb", "application/vnd.ms-access"},
        {u"mda", "application/vnd.ms-access"},
        {u"mdw", "application/vnd.ms-access"},
        {u"adp", "application/vnd.ms-access"},
        {u"accdb", "application/vnd.ms-access"},
        {u"vsd", "application/vnd.visio"},
        {u"vsdm", "application/vnd.ms-visio.drawing.macroEnabled.main+xml"},
        {u"vst", "application/vnd.visio"},
        {u"vstm", "application/vnd.ms-visio.template.macroEnabled.main+xml"},
        {u"vss", "application/vnd.visio"},
        {u"vssm", "application/vnd.ms-visio.stencil.macroEnabled.main+xml"},
        {u"vdx", "application/vnd.visio"},
        {u"vtx", "application/vnd.visio"},
        {u"vsx", "application/vnd.visio"},
    };
    return table;
}

}  // namespace

const std::vector<std::u16string>& Extensions() {
    static const std::vector<std::u16string> extensions = [] {
        std::vector<std::u16string> list;
        for (const auto& [extension, type] : Table()) list.push_back(extension);
        return list;
    }();
    return extensions;
}

std::string StandardMimeType(const std::u16string& extension) {
    for (const auto& [known, type] : Table())
        if (known == extension) return type;
    return {};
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

FreedesktopAssociations Writer(std::string dataHome) {
    return FreedesktopAssociations(std::move(dataHome), &StandardMimeType);
}

}  // namespace codrovan::ExporterAssociations
