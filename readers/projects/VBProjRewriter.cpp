#include "readers/projects/VBProjRewriter.h"

#include "readers/projects/XMLWriter.h"
#include "tables/FileModule.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

// Project files are read by Visual Studio on Windows: a relative path in them uses backslashes.
std::u16string WindowsSeparators(std::u16string path) {
    for (char16_t& c : path)
        if (c == u'/') c = u'\\';
    return path;
}

}  // namespace

bool VBProjRewriter::Process(const std::u16string& oldVBProjName, const std::u16string& newVBProjName) {
    oldVBProjName_ = oldVBProjName;
    newVBProjName_ = newVBProjName;
    oldFolder_ = Filename::GetDirectory(oldVBProjName);
    newFolder_ = Filename::GetDirectory(newVBProjName);
    document_.reset();
    reader_ = std::make_unique<ProjFileReader>(*this, libraries_);
    return reader_->Read(oldVBProjName, true, true);
}

void VBProjRewriter::OnFileEx(const std::u16string& filename, const xmlNodePtr& fileNode,
                              const std::shared_ptr<XMLDocument>& xmlDoc) {
    document_ = xmlDoc;
    if (filename.empty() || !fileNode) return;
    const int32_t fileNr = FileModule::FindFile(Filename::GetAbsolutePath(oldFolder_, filename), true);
    if (fileNr == 0 || !names_.IsAutoFixOutputFile(fileNr)) return;
    const std::u16string output = names_.GetAutoFixFilename(fileNr);
    if (output.empty()) return;
    // The item's path relative to the project (the reader gives a Visual Studio 2002 item made
    // absolute), where the new project would look for it. The file system tells letter case
    // apart, so only the same path leads to the same file.
    const std::u16string relative =
        Filename::GetRelativePath(oldFolder_, Filename::GetAbsolutePath(oldFolder_, filename));
    if (output == Filename::GetAbsolutePath(newFolder_, relative)) return;
    SetItemPath(WindowsSeparators(Filename::GetRelativePath(newFolder_, output)), fileNode);
}

void VBProjRewriter::SetItemPath(const std::u16string& value, const xmlNodePtr& element) {
    if (value.empty()) return;
    XMLAttributes& attributes = element->Attributes();
    std::u16string name = u"Include";
    if (reader_ &&
        (reader_->VBVersion == VBVersionCode::VB2002 || reader_->VBVersion == VBVersionCode::VB2003))
        name = attributes.Value(u"Link").empty() ? u"RelPath" : u"Link";
    attributes.Change(name, value);
}

bool VBProjRewriter::Save(const std::u16string& newFilename) {
    if (!document_ || !document_->Changed()) {
        std::u16string error;
        return Filename::CopyFile(oldVBProjName_, newVBProjName_, error);
    }
    XMLWriter writer;
    return writer.WriteFile(newFilename, *document_);
}

}  // namespace codrovan
