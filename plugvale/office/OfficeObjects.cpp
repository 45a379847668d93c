#include "plugvale/office/OfficeObjects.h"

#include <gsf/gsf.h>

#include <cerrno>
#include <map>
#include <set>

#include "platform/CodePage.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "plugvale/office/VbaRecords.h"
#include "vbruntime/ExtFilesave.h"
#include "vbruntime/Filename.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

[[noreturn]] void OutOfRange(const char* source) {
    throw VBError(9, source, "Subscript out of range");
}

// The lines of a text below its leading Attribute lines.
std::vector<std::u16string_view> CodeLines(const std::u16string& text) {
    std::vector<std::u16string_view> lines = Text::SplitLines(text);
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::size_t first = 0;
    while (first < lines.size() && TextView::StartsWithNoCase(lines[first], u"Attribute ")) ++first;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
    return lines;
}

}  // namespace

int CodeModule::CountOfLines() const {
    return static_cast<int>(CodeLines(*text_).size());
}

std::u16string CodeModule::Lines(int startLine, int count) const {
    const std::vector<std::u16string_view> lines = CodeLines(*text_);
    std::u16string out;
    for (int i = std::max(startLine, 1); i < startLine + count && i <= static_cast<int>(lines.size()); ++i) {
        if (!out.empty() || i > std::max(startLine, 1)) out += u"\r\n";
        out += lines[static_cast<std::size_t>(i - 1)];
    }
    return out;
}

namespace {

void SaveText(const std::u16string& path, std::u16string_view text) {
    const int codePage = CodePage::CanEncode(text, CodePage::kAnsi) ? CodePage::kAnsi : CodePage::kUtf8;
    errno = 0;
    if (!ExtFilesave::SaveTextFile(path, text, codePage))
        throw VBError::FromErrno(errno ? errno : EIO, "VBComponent.Export", ToUtf8(path));
}

struct GsfUnref {
    void operator()(void* object) const {
        if (object) g_object_unref(object);
    }
};

// The designer's streams as a compound file, storages made for the folders of their paths.
void SaveStorage(const std::u16string& path,
                 const std::vector<std::pair<std::string, std::string>>& streams) {
    const std::string native = Filename::ToNativePath(path);
    GError* error = nullptr;
    std::unique_ptr<GsfOutput, GsfUnref> file(gsf_output_stdio_new(native.c_str(), &error));
    if (error) g_error_free(error);
    if (!file) throw VBError(75, "VBComponent.Export", "Path/File access error");
    std::unique_ptr<GsfOutfile, GsfUnref> root(gsf_outfile_msole_new(file.get()));
    std::map<std::string, std::unique_ptr<GsfOutfile, GsfUnref>> storages;
    bool ok = root != nullptr;
    auto storageOf = [&](const std::string& folder) -> GsfOutfile* {
        GsfOutfile* parent = root.get();
        std::string sofar;
        std::size_t start = 0;
        while (start < folder.size()) {
            const std::size_t slash = folder.find('/', start);
            const std::string name = folder.substr(start, slash - start);
            sofar += name + "/";
            auto& made = storages[sofar];
            if (!made) made.reset(GSF_OUTFILE(gsf_outfile_new_child(parent, name.c_str(), TRUE)));
            if (!made) return nullptr;
            parent = made.get();
            start = slash == std::string::npos ? folder.size() : slash + 1;
        }
        return parent;
    };
    for (const auto& [streamPath, bytes] : streams) {
        if (!ok) break;
        const std::size_t slash = streamPath.rfind('/');
        GsfOutfile* parent =
            storageOf(slash == std::string::npos ? std::string() : streamPath.substr(0, slash));
        if (!parent) {
            ok = false;
            break;
        }
        std::unique_ptr<GsfOutput, GsfUnref> stream(
            gsf_outfile_new_child(parent, streamPath.substr(slash + 1).c_str(), FALSE));
        ok = stream &&
             gsf_output_write(stream.get(), bytes.size(), reinterpret_cast<const guint8*>(bytes.data())) &&
             gsf_output_close(stream.get());
    }
    // Inner storages close before their parents.
    for (auto it = storages.rbegin(); it != storages.rend(); ++it)
        if (it->second) ok = gsf_output_close(GSF_OUTPUT(it->second.get())) && ok;
    if (root) ok = gsf_output_close(GSF_OUTPUT(root.get())) && ok;
    if (!ok) throw VBError(75, "VBComponent.Export", "Path/File access error");
}

}  // namespace

void VBComponent::Export(const std::u16string& path) const {
    switch (data_.type) {
        case VbaRecords::kClassModule:
        case VbaRecords::kDocument:
            SaveText(path, u"VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n" + data_.text);
            break;
        case VbaRecords::kDesigner: {
            SaveText(path, data_.designerText + data_.text);
            if (data_.hasDesigner) {
                const std::u16string folder = Filename::GetDirectory(path);
                SaveStorage(folder + u"/" + Filename::GetBaseName(path) + u".dsx", data_.designerStreams);
            }
            break;
        }
        default:
            SaveText(path, data_.text);
            break;
    }
}

std::u16string OfficeApplication::GetOption(std::u16string_view) {
    throw VBError(438, "OfficeApplication.GetOption", "Object doesn't support this property or method");
}

std::u16string OfficeApplication::CurrentDbProperty(std::u16string_view) {
    throw VBError(438, "OfficeApplication.CurrentDb", "Object doesn't support this property or method");
}

const VBComponent& VBComponents::Item(int index) const {
    if (index < 1 || index > Count()) OutOfRange("VBComponents.Item");
    return *items_[static_cast<std::size_t>(index - 1)];
}

const Reference& References::Item(int index) const {
    if (index < 1 || index > Count()) OutOfRange("References.Item");
    return items_[static_cast<std::size_t>(index - 1)];
}

const VBDazavaz& VBDazavazs::Item(int index) const {
    if (index < 1 || index > Count()) OutOfRange("VBDazavazs.Item");
    return *items_[static_cast<std::size_t>(index - 1)];
}

VBDazavaz::VBDazavaz(const VbaProjectData& data, std::u16string fileName)
    : name_(data.name),
      fileName_(std::move(fileName)),
      description_(data.description),
      helpFile_(data.helpFile),
      helpContext_(data.helpContext),
      locked_(data.locked) {
    for (const VbaComponentData& component : data.components) components_.Add(component);
    for (const VbaReferenceData& reference : data.references) references_.Add(reference);
}

std::u16string VBDazavaz::BuildFileName() const {
    if (fileName_.empty()) return {};
    return Filename::GetDirectoryWithSlash(Filename::GetDirectory(fileName_)) + name_ + u".DLL";
}

const VBComponents& VBDazavaz::GetVBComponents() const {
    if (locked_)
        throw VBError(50289, "VBDazavaz.VBComponents",
                      "Can't perform operation since the project is protected.");
    return components_;
}

namespace {

std::u16string HostName(OfficeHost host) {
    switch (host) {
        case OfficeHost::Word:
            return u"Microsoft Word";
        case OfficeHost::Excel:
            return u"Microsoft Excel";
        case OfficeHost::Visio:
            return u"Microsoft Visio";
        case OfficeHost::PowerPoint:
            return u"Microsoft PowerPoint";
        case OfficeHost::Access:
            return u"Microsoft Access";
        case OfficeHost::Other:
            break;
    }
    return {};
}

// A project reference names the other document as stored on the machine that saved it; the
// document beside this one counts first, then the stored path.
std::u16string ReferencedFile(const std::u16string& document, std::u16string_view stored) {
    std::u16string path(stored);
    for (char16_t& c : path)
        if (c == u'\\') c = u'/';
    const std::size_t slash = path.rfind(u'/');
    const std::u16string beside =
        Filename::GetDirectory(document) + u"/" + path.substr(slash == std::u16string::npos ? 0 : slash + 1);
    if (Filename::FileExists(beside)) return beside;
    if (path.starts_with(u'/') && Filename::FileExists(path)) return path;
    return {};
}

class DocumentApplication final : public OfficeApplication {
  public:
    explicit DocumentApplication(OfficeHost host) : host_(host) {}
    OfficeHost Host() const override { return host_; }
    std::u16string Name() const override { return HostName(host_); }
    std::u16string Version() const override { return u"16.0"; }
    bool ReadsDocumentFile() const override { return true; }
    VBE& GetVBE() override { return vbe_; }

    std::u16string OpenDocument(const std::u16string& path) override {
        const VbaProjectData data = VbaDocument::Read(path);
        AddProject(data, path);
        // The projects this one references come along when their documents exist, as Office
        // loads an add-in a workbook refers to.
        std::set<std::u16string> seen{path};
        std::vector<std::u16string> pending;
        auto queue = [&](const VbaProjectData& project, const std::u16string& from) {
            for (const VbaReferenceData& reference : project.references) {
                if (reference.type != 1) continue;
                const std::u16string file = ReferencedFile(from, reference.fullPath);
                if (!file.empty() && seen.insert(file).second) pending.push_back(file);
            }
        };
        queue(data, path);
        while (!pending.empty() && seen.size() < 64) {
            const std::u16string file = pending.back();
            pending.pop_back();
            try {
                const VbaProjectData referenced = VbaDocument::Read(file);
                AddProject(referenced, file);
                queue(referenced, file);
            } catch (const VBError&) {
                // An add-in that cannot be read is left out, as Office opens the document without it.
            }
        }
        const std::u16string name = Filename::GetName(path);
        documents_.push_back(name);
        return name;
    }
    int DocumentCount() const override { return static_cast<int>(documents_.size()); }
    void CloseDocument(std::u16string_view name) override {
        std::erase_if(documents_, [&](const std::u16string& d) { return TextView::EqualsNoCase(d, name); });
    }
    void CloseAllDocuments() override { documents_.clear(); }
    void Quit() override { documents_.clear(); }

  private:
    void AddProject(const VbaProjectData& data, const std::u16string& path) {
        if (data.stored) {
            vbe_.MutableVBDazavazs().Add(std::make_unique<VBDazavaz>(data, path));
            return;
        }
        // A document without macros still has its project, empty.
        VbaProjectData empty;
        empty.name = host_ == OfficeHost::Word ? u"Project" : u"VBAProject";
        vbe_.MutableVBDazavazs().Add(std::make_unique<VBDazavaz>(empty, path));
    }

    OfficeHost host_;
    VBE vbe_;
    std::vector<std::u16string> documents_;
};

[[noreturn]] void CannotCreate(const char* source) {
    throw VBError(429, source, "ActiveX component can't create object");
}

}  // namespace

std::unique_ptr<OfficeApplication> DocumentAutomation::GetRunning(std::u16string_view) {
    CannotCreate("DocumentAutomation.GetRunning");
}

std::unique_ptr<OfficeApplication> DocumentAutomation::Create(OfficeHost host,
                                                              const std::u16string& document) {
    const std::u16string extension = TextView::Lower(Filename::GetExtension(document));
    static const std::set<std::u16string> kUnread = {u"ppt", u"pps", u"pot", u"vsd", u"vss",
                                                     u"vst", u"vdx", u"vsx", u"vtx"};
    const bool wordXml = host == OfficeHost::Word && extension == u"xml";
    if (host == OfficeHost::Access || host == OfficeHost::Other || kUnread.contains(extension) || wordXml)
        CannotCreate("DocumentAutomation.Create");
    return std::make_unique<DocumentApplication>(host);
}

}  // namespace codrovan
