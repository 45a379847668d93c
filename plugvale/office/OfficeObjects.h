#pragma once
// The objects the exporter asks of an Office application and its VBA environment, answered from
// documents read here: an application of Office 16 with VBA 7.01 that opens documents read-only.
// Collections count from 1, as in the extensibility library; no application runs.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plugvale/office/VbaDocument.h"

namespace codrovan {

// The application interfaces an object answers to.
enum class OfficeHost { Other = 0, Word = 1, Excel = 2, Visio = 3, PowerPoint = 4, Access = 5 };

class CodeModule {
  public:
    explicit CodeModule(const std::u16string* text) : text_(text) {}
    // The lines of the module below its leading Attribute lines, as the VBA editor shows them.
    int CountOfLines() const;
    // count lines from startLine (1-based) joined with CR LF.
    std::u16string Lines(int startLine, int count) const;

  private:
    const std::u16string* text_;
};

class VBComponent {
  public:
    explicit VBComponent(VbaComponentData data) : data_(std::move(data)), code_(&data_.text) {}
    const std::u16string& Name() const { return data_.name; }
    int Type() const { return data_.type; }
    const CodeModule& GetCodeModule() const { return code_; }
    // The text as stored, its Attribute lines included.
    const std::u16string& StoredText() const { return data_.text; }
    bool HasDesigner() const { return data_.hasDesigner; }
    const std::u16string& DesignerText() const { return data_.designerText; }
    const std::vector<std::pair<std::string, std::string>>& DesignerStreams() const {
        return data_.designerStreams;
    }
    // Writes the component as the analyzer reads it: a standard module its stored text; a class
    // or document module "VERSION 1.0 CLASS" and its BEGIN block first; a designer its form
    // text, then the module, and beside it <name>.dsx, the form's storage as a compound file.
    // ANSI in the settings' code page while every character fits, else UTF-8 with a byte-order
    // mark. Raises the file errors (75, 70, 76) when a file cannot be written.
    void Export(const std::u16string& path) const;

  private:
    VbaComponentData data_;
    CodeModule code_;
};

class VBComponents {
  public:
    int Count() const { return static_cast<int>(items_.size()); }
    // Raises 9 outside 1..Count.
    const VBComponent& Item(int index) const;
    void Add(VbaComponentData data) { items_.push_back(std::make_unique<VBComponent>(std::move(data))); }

  private:
    std::vector<std::unique_ptr<VBComponent>> items_;
};

class Reference {
  public:
    explicit Reference(VbaReferenceData data) : data_(std::move(data)) {}
    int Type() const { return data_.type; }
    const std::u16string& Name() const { return data_.name; }
    const std::u16string& Guid() const { return data_.guid; }
    int Major() const { return data_.major; }
    int Minor() const { return data_.minor; }
    const std::u16string& FullPath() const { return data_.fullPath; }
    const std::u16string& Description() const { return data_.description; }

  private:
    VbaReferenceData data_;
};

class References {
  public:
    int Count() const { return static_cast<int>(items_.size()); }
    const Reference& Item(int index) const;
    void Add(VbaReferenceData data) { items_.emplace_back(std::move(data)); }

  private:
    std::vector<Reference> items_;
};

class VBDazavaz {
  public:
    static constexpr int kProtectionNone = 0;
    static constexpr int kProtectionLocked = 1;
    static constexpr int kHostProject = 100;

    VBDazavaz(const VbaProjectData& data, std::u16string fileName);
    const std::u16string& Name() const { return name_; }
    const std::u16string& FileName() const { return fileName_; }
    int Type() const { return kHostProject; }
    const std::u16string& Description() const { return description_; }
    std::uint32_t HelpContextID() const { return helpContext_; }
    const std::u16string& HelpFile() const { return helpFile_; }
    // The library a build of the project makes: named after the project, beside its document;
    // empty for a project without a document file.
    std::u16string BuildFileName() const;
    int Protection() const { return locked_ ? kProtectionLocked : kProtectionNone; }
    // Raises 50289 for a project locked for viewing.
    const VBComponents& GetVBComponents() const;
    const References& GetReferences() const { return references_; }

  private:
    std::u16string name_;
    std::u16string fileName_;
    std::u16string description_;
    std::u16string helpFile_;
    std::uint32_t helpContext_ = 0;
    bool locked_ = false;
    VBComponents components_;
    References references_;
};

class VBDazavazs {
  public:
    int Count() const { return static_cast<int>(items_.size()); }
    const VBDazavaz& Item(int index) const;
    void Add(std::unique_ptr<VBDazavaz> project) { items_.push_back(std::move(project)); }

  private:
    std::vector<std::unique_ptr<VBDazavaz>> items_;
};

class VBE {
  public:
    std::u16string Version() const { return u"7.01"; }
    const VBDazavazs& GetVBDazavazs() const { return projects_; }
    VBDazavazs& MutableVBDazavazs() { return projects_; }

  private:
    VBDazavazs projects_;
};

// An application object. The members are those the exporter calls; a fake overrides them.
class OfficeApplication {
  public:
    virtual ~OfficeApplication() = default;
    // The application interface the object answers to (Other: none of the five).
    virtual OfficeHost Host() const = 0;
    virtual std::u16string Name() const = 0;
    virtual std::u16string ProductName() const { return Name(); }
    virtual std::u16string Version() const = 0;
    // True when no Office program runs: the document's macro project is read from the file itself
    // (this system's reading of Office documents).
    virtual bool ReadsDocumentFile() const { return false; }
    // Raises the application's refusal when the VBA environment is not reachable.
    virtual VBE& GetVBE() = 0;
    // Opens a document read-only (Workbooks.Open, Documents.Open, Presentations.Open,
    // Documents.OpenEx) and gives its Name.
    virtual std::u16string OpenDocument(const std::u16string& path) = 0;
    // The open documents (Workbooks, Documents) and their closing.
    virtual int DocumentCount() const = 0;
    virtual void CloseDocument(std::u16string_view name) = 0;
    virtual void CloseAllDocuments() = 0;
    virtual void Quit() = 0;
    // Access only: an option of the application (GetOption) and a property of the current
    // database (CurrentDb.Properties); others raise 438.
    virtual std::u16string GetOption(std::u16string_view name);
    virtual std::u16string CurrentDbProperty(std::u16string_view name);
};

// Obtains application objects: a running one by its class name, a new instance of a host.
class OfficeAutomation {
  public:
    virtual ~OfficeAutomation() = default;
    virtual std::unique_ptr<OfficeApplication> GetRunning(std::u16string_view className) = 0;
    // The instance that opens the document (its path tells the stand-in which kind it must read).
    virtual std::unique_ptr<OfficeApplication> Create(OfficeHost host, const std::u16string& document) = 0;
};

// The automation of this system: nothing runs, so attaching raises 429; a new instance reads the
// documents it opens. Access, binary PowerPoint and Visio files and Word's XML documents have no
// reader: creating their application raises 429.
class DocumentAutomation final : public OfficeAutomation {
  public:
    std::unique_ptr<OfficeApplication> GetRunning(std::u16string_view className) override;
    std::unique_ptr<OfficeApplication> Create(OfficeHost host, const std::u16string& document) override;
};

}  // namespace codrovan
