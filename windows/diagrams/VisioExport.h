#pragma once
// The diagram window's export of its diagram as a Visio drawing, without the window: the template's
// place, the start inside a progress window, the export of the flagged nodes and their links, and
// the page's layout. The drawing is written as a Visio XML file (.vdx): to the target the user
// named, or, with none, to a temporary file that the desktop's program for drawings opens.
#include <cstdint>
#include <memory>
#include <string>

namespace codrovan {

class EnterpriseDiagram;
class GaugeFormLogic;
class VisioPage;

class VisioExport {
  public:
    static constexpr char16_t kTemplateName[] = u"EntDiag1.vtx";

    explicit VisioExport(EnterpriseDiagram& diagram) : diagram_(diagram) {}

    // The template beside the program ("pub" below it inside the development environment).
    static std::u16string VisioTemplatePath();
    // The name a target is written under: a .vsd or .vsdx name with the extension .vdx.
    static std::u16string VdxFileName(const std::u16string& TargetFile);

    // Stores the target, opens a progress window (GaugeForms) with the maximum nodes + links and
    // runs the export inside it; returns what RunVisioExport gave (the window does not use it).
    bool StartVisioExport(const std::u16string& TargetFile);
    // The whole export; an empty target leaves the drawing with the desktop's program, unsaved.
    // Closes the progress window at its end. True when it ran to its end and the drawing was
    // written (and, without a target, opened).
    bool RunVisioExport(const std::u16string& TargetFile, GaugeFormLogic& Gauge);
    void LayOutVisioPage(VisioPage& Page);

    std::u16string VisioTargetFile;
    // Where RunVisioExport reads the template; VisioTemplatePath unless a caller names another.
    std::u16string TemplatePath = VisioTemplatePath();
    // The temporary drawing of the last export without a target; empty when none was written.
    std::u16string LastTemporaryFile;
    // The layouts the last export asked for.
    std::int32_t Layouts = 0;

  private:
    bool Save(VisioPage& Page, const std::u16string& FileName);
    bool OpenTemporary(VisioPage& Page);

    EnterpriseDiagram& diagram_;
    std::shared_ptr<GaugeFormLogic> gauge_;
};

}  // namespace codrovan
