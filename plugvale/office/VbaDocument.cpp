#include "plugvale/office/VbaDocument.h"

#include <gsf/gsf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <unordered_map>

#include "platform/CodePage.h"
#include "platform/RegularFile.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "plugvale/office/CompoundFile.h"
#include "plugvale/office/VbaCompression.h"
#include "plugvale/office/VbaRecords.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"
#include "vbruntime/XMLParser.h"

namespace codrovan::VbaDocument {
namespace {

constexpr const char* kSource = "VbaDocument.Read";

[[noreturn]] void Damaged(const std::string& what) {
    throw VBError(321, kSource, "Invalid file format (" + what + ")");
}

struct Unref {
    void operator()(void* object) const {
        if (object) g_object_unref(object);
    }
};
using InputPtr = std::unique_ptr<GsfInput, Unref>;
using InfilePtr = std::unique_ptr<GsfInfile, Unref>;

void EnsureInit() {
    static const bool done = [] {
        gsf_init();
        return true;
    }();
    (void)done;
}

std::string ReadAll(GsfInput* input, const std::string& what) {
    const gsf_off_t size = gsf_input_size(input);
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxStreamBytes) Damaged(what);
    std::string out(static_cast<std::size_t>(size), '\0');
    if (size > 0 && !gsf_input_read(input, size, reinterpret_cast<guint8*>(out.data()))) Damaged(what);
    return out;
}

// libgsf makes every child of a compound file an infile; a stream is one without children.
bool IsStorage(GsfInput* input) {
    return GSF_IS_INFILE(input) && gsf_infile_num_children(GSF_INFILE(input)) >= 0;
}

// Names in a compound file compare without regard to letter case, as the format says.
GsfInput* Child(GsfInfile* storage, std::u16string_view name) {
    if (!storage) return nullptr;
    const int n = gsf_infile_num_children(storage);
    for (int i = 0; i < n; ++i) {
        const char* childName = gsf_infile_name_by_index(storage, i);
        if (childName && TextView::EqualsNoCase(FromUtf8(childName), name))
            return gsf_infile_child_by_index(storage, i);
    }
    return nullptr;
}

InfilePtr ChildStorage(GsfInfile* storage, std::u16string_view name) {
    InputPtr child(Child(storage, name));
    if (!child || !IsStorage(child.get())) return nullptr;
    return InfilePtr(GSF_INFILE(child.release()));
}

std::string StreamOf(GsfInfile* storage, std::u16string_view name, const std::string& what) {
    InputPtr child(Child(storage, name));
    if (!child || IsStorage(child.get())) Damaged(what);
    return ReadAll(child.get(), what);
}

void CollectStreams(GsfInfile* storage, const std::string& prefix, int depth,
                    std::vector<std::pair<std::string, std::string>>& out) {
    if (depth > 8) Damaged("designer storage");
    const int n = gsf_infile_num_children(storage);
    for (int i = 0; i < n; ++i) {
        InputPtr child(gsf_infile_child_by_index(storage, i));
        const char* name = gsf_infile_name_by_index(storage, i);
        if (!child || !name) Damaged("designer storage");
        const std::string path = prefix + name;
        if (IsStorage(child.get()))
            CollectStreams(GSF_INFILE(child.get()), path + "/", depth + 1, out);
        else
            out.emplace_back(path, ReadAll(child.get(), "designer storage"));
    }
}

std::u16string Decode(std::string_view bytes, int codePage) {
    return CodePage::Decode(bytes, codePage);
}

std::u16string TextOf(std::string_view bytes, int codePage) {
    std::u16string text = Decode(bytes, codePage);
    Text::NormalizeLineBreaks(text);
    return text;
}

VbaReferenceData ReferenceOf(const VbaRecords::Reference& record, int codePage) {
    VbaReferenceData out;
    out.name = Decode(record.name, codePage);
    if (record.project) {
        out.type = 1;
        std::u16string path = Decode(record.absolutePath, codePage);
        // "*\C" or "*\A" before the path.
        if (path.starts_with(u"*\\") && path.size() >= 3) path.erase(0, 3);
        out.fullPath = path;
        return out;
    }
    // "*\G{guid}#major.minor#lcid#path#description", the version in hexadecimal.
    const std::u16string libid = Decode(record.libid, codePage);
    std::vector<std::u16string_view> parts;
    std::u16string_view rest = libid;
    for (int i = 0; i < 4; ++i) {
        const std::size_t hash = rest.find(u'#');
        if (hash == std::u16string_view::npos) break;
        parts.push_back(rest.substr(0, hash));
        rest = rest.substr(hash + 1);
    }
    parts.push_back(rest);
    if (parts.size() == 5) {
        out.guid = parts[0].size() > 3 ? std::u16string(parts[0].substr(3)) : u"";
        const std::size_t dot = parts[1].find(u'.');
        auto hex = [](std::u16string_view digits) {
            int value = 0;
            for (char16_t c : digits.substr(0, 4)) {
                const int d = c >= u'0' && c <= u'9'   ? c - u'0'
                              : c >= u'a' && c <= u'f' ? c - u'a' + 10
                              : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                       : -1;
                if (d < 0) return 0;
                value = value * 16 + d;
            }
            return value;
        };
        out.major = hex(parts[1].substr(0, dot));
        if (dot != std::u16string_view::npos) out.minor = hex(parts[1].substr(dot + 1));
        out.fullPath = parts[3];
        out.description = parts[4];
    }
    return out;
}

// The children of a storage by their upper-cased names, read once: a project of many modules
// finds each module's stream without a walk of all the others.
class ChildNames {
  public:
    explicit ChildNames(GsfInfile* storage) : storage_(storage) {
        const int n = gsf_infile_num_children(storage);
        for (int i = 0; i < n; ++i) {
            if (const char* name = gsf_infile_name_by_index(storage, i))
                index_.emplace(TextView::Upper(FromUtf8(name)), i);
        }
    }
    std::string Stream(std::u16string_view name, const std::string& what) const {
        const auto it = index_.find(TextView::Upper(name));
        if (it == index_.end()) Damaged(what);
        InputPtr child(gsf_infile_child_by_index(storage_, it->second));
        if (!child || IsStorage(child.get())) Damaged(what);
        return ReadAll(child.get(), what);
    }

  private:
    GsfInfile* storage_;
    std::unordered_map<std::u16string, int> index_;
};

VbaProjectData ReadProject(GsfInfile* storage) {
    VbaProjectData project;
    project.stored = true;
    InfilePtr vba = ChildStorage(storage, u"VBA");
    if (!vba) Damaged("VBA storage");
    const ChildNames vbaStreams(vba.get());
    const VbaRecords::Dir dir =
        VbaRecords::ParseDir(VbaCompression::Decompress(vbaStreams.Stream(u"dir", "dir stream")));
    const int codePage = dir.codePage;
    project.codePage = codePage;
    project.name = Decode(dir.name, codePage);
    project.description = Decode(dir.docString, codePage);
    project.helpFile = Decode(dir.helpFile, codePage);
    project.helpContext = dir.helpContext;
    project.constants = Decode(dir.constants, codePage);
    const VbaRecords::ProjectLines lines =
        VbaRecords::ParseProjectStream(TextOf(StreamOf(storage, u"PROJECT", "PROJECT stream"), codePage));
    // Visibility 0 is a project locked for viewing; 0xFF or no value is visible.
    project.locked = lines.gc.size() == 1 && lines.gc[0] == 0;
    project.cmg = lines.cmg;
    project.dpb = lines.dpb;
    project.gc = lines.gc;
    for (const VbaRecords::Reference& record : dir.references)
        project.references.push_back(ReferenceOf(record, codePage));
    // Every module's source comes out of the same budget: records that point many modules at one
    // small stream that inflates far would otherwise take its inflated size once per record.
    std::size_t budget = kMaxProjectSourceBytes;
    for (const VbaRecords::Module& module : dir.modules) {
        VbaComponentData component;
        component.name = Decode(module.name, codePage);
        component.type = VbaRecords::ComponentType(module, component.name, lines);
        if (!project.locked) {
            const std::u16string streamName = module.streamNameUnicode.empty()
                                                  ? Decode(module.streamName, codePage)
                                                  : module.streamNameUnicode;
            const std::string stream = vbaStreams.Stream(streamName, "module stream");
            if (module.offset > stream.size()) Damaged("module stream");
            const std::string source =
                VbaCompression::Decompress(std::string_view(stream).substr(module.offset), budget);
            budget -= source.size();
            component.text = TextOf(source, codePage);
            if (component.type == VbaRecords::kDesigner) {
                if (InfilePtr designer = ChildStorage(storage, streamName)) {
                    component.hasDesigner = true;
                    CollectStreams(designer.get(), "", 0, component.designerStreams);
                    InputPtr frame(Child(designer.get(), u"\x03VBFrame"));
                    if (frame && !IsStorage(frame.get()))
                        component.designerText = TextOf(ReadAll(frame.get(), "designer storage"), codePage);
                }
            }
        }
        project.components.push_back(std::move(component));
    }
    return project;
}

InfilePtr OpenCompound(GsfInput* input, std::string_view bytes, const std::string& what) {
    CompoundFile::Check(bytes);
    GError* error = nullptr;
    InfilePtr root(gsf_infile_msole_new(input, &error));
    if (error) g_error_free(error);
    if (!root) Damaged(what);
    return root;
}

VbaProjectData FromCompound(GsfInput* input, std::string_view bytes) {
    InfilePtr root = OpenCompound(input, bytes, "compound file");
    // An encrypted package keeps its zip encrypted inside a compound file.
    if (InputPtr(Child(root.get(), u"EncryptionInfo")) || InputPtr(Child(root.get(), u"EncryptedPackage")))
        Damaged("encrypted package");
    for (std::u16string_view name : {u"_VBA_PROJECT_CUR", u"Macros"}) {
        if (InfilePtr storage = ChildStorage(root.get(), name)) return ReadProject(storage.get());
    }
    // A project storage saved on its own (the vbaProject part taken out of a package).
    if (InfilePtr vba = ChildStorage(root.get(), u"VBA"); vba && InputPtr(Child(root.get(), u"PROJECT")))
        return ReadProject(root.get());
    return {};
}

// A part of a package by its name; part names compare without regard to letter case.
InputPtr Part(GsfInfile* zip, std::string_view name) {
    InputPtr current;
    GsfInfile* storage = zip;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view component = name.substr(start, slash - start);
        start = slash + 1;
        if (component.empty()) continue;
        if (!storage) return nullptr;
        current.reset(Child(storage, FromUtf8(component)));
        if (!current) return nullptr;
        storage = IsStorage(current.get()) ? GSF_INFILE(current.get()) : nullptr;
    }
    if (!current || IsStorage(current.get())) return nullptr;
    return current;
}

// The first relationship of one of the types in the relationships part of a part, as the name of
// its target part; empty when there is none.
std::string Related(GsfInfile* zip, std::string_view source,
                    std::initializer_list<std::u16string_view> types) {
    const std::size_t slash = source.rfind('/');
    const std::string folder =
        slash == std::string_view::npos ? "" : std::string(source.substr(0, slash + 1));
    const std::string name(slash == std::string_view::npos ? source : source.substr(slash + 1));
    InputPtr rels = Part(zip, folder + "_rels/" + name + ".rels");
    if (!rels) return {};
    const std::u16string text = FromUtf8(ReadAll(rels.get(), "relationships"));
    struct Finder final : XMLParserEvents {
        std::initializer_list<std::u16string_view> wanted;
        std::u16string target;
        void TagEx(std::u16string_view tagName, std::u16string_view, XMLTagType type, std::int32_t,
                   std::int32_t, std::int32_t, const XMLTagAttributes& attributes) override {
            if (!target.empty() || type == XMLTagType::EndTag || !tagName.ends_with(u"Relationship")) return;
            const std::u16string* relType = attributes.Value(u"Type");
            const std::u16string* relTarget = attributes.Value(u"Target");
            const std::u16string* mode = attributes.Value(u"TargetMode");
            if (!relType || !relTarget || (mode && *mode == u"External")) return;
            if (std::find(wanted.begin(), wanted.end(), *relType) != wanted.end()) target = *relTarget;
        }
    } finder;
    finder.wanted = types;
    XMLParser parser(finder);
    parser.Parse(text, 0);
    if (finder.target.empty()) return {};
    // The target is relative to the folder of the source part unless it starts with "/".
    std::vector<std::string> parts;
    std::string path =
        finder.target.starts_with(u'/') ? ToUtf8(finder.target) : folder + ToUtf8(finder.target);
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t next = std::min(path.find('/', at), path.size());
        const std::string component = path.substr(at, next - at);
        at = next + 1;
        if (component == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!component.empty() && component != ".") {
            parts.push_back(component);
        }
    }
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

VbaProjectData FromPackage(GsfInput* input) {
    GError* error = nullptr;
    InfilePtr zip(gsf_infile_zip_new(input, &error));
    if (error) g_error_free(error);
    if (!zip) Damaged("package");
    const std::string main =
        Related(zip.get(), "",
                {u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument",
                 u"http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument",
                 u"http://schemas.microsoft.com/visio/2010/relationships/document"});
    if (main.empty()) Damaged("package without a main part");
    const std::string vbaName =
        Related(zip.get(), main, {u"http://schemas.microsoft.com/office/2006/relationships/vbaProject"});
    if (vbaName.empty()) return {};
    InputPtr part = Part(zip.get(), vbaName);
    if (!part) Damaged("vbaProject part");
    std::string bytes = ReadAll(part.get(), "vbaProject part");
    InputPtr memory(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                         static_cast<gsf_off_t>(bytes.size()), FALSE));
    if (!memory) Damaged("vbaProject part");
    InfilePtr root = OpenCompound(memory.get(), bytes, "vbaProject part");
    return ReadProject(root.get());
}

}  // namespace

VbaProjectData ReadBytes(std::string bytes) {
    EnsureInit();
    static constexpr char kCompound[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    const bool compound = bytes.size() >= 8 && bytes.compare(0, 8, kCompound, 8) == 0;
    const bool zip = bytes.size() >= 4 && bytes.compare(0, 4, "PK\x03\x04", 4) == 0;
    if (!compound && !zip) Damaged("neither a compound file nor a package");
    InputPtr input(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                        static_cast<gsf_off_t>(bytes.size()), FALSE));
    if (!input) Damaged("file");
    return compound ? FromCompound(input.get(), bytes) : FromPackage(input.get());
}

VbaProjectData Read(const std::u16string& path) {
    const std::string native = ToUtf8(path);
    // Only a regular file is read: a FIFO named like a document would block the open and a device
    // would never end. The size is judged before anything is read.
    struct stat st;
    const int fd = RegularFile::Open(native, st);
    if (fd < 0) throw VBError::FromErrno(errno, kSource, native);
    ::close(fd);
    if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) Damaged("file too large");
    std::string bytes;
    const int error = RegularFile::Read(native, bytes, static_cast<std::int64_t>(kMaxFileBytes));
    if (error != 0) throw VBError::FromErrno(error, kSource, native);
    return ReadBytes(std::move(bytes));
}

}  // namespace codrovan::VbaDocument
