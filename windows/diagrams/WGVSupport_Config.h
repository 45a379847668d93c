#pragma once
// Access to the diagram renderer: every use of Graphviz starts here. A caller obtains a renderer
// through GetDOT (the image saver) or a picture through RenderDotPicture (viewing and printing a
// diagram); when the library cannot give a renderer, the setup prompt lets the user try again or
// give up, and the second failure is reported once.
#include <memory>
#include <string>
#include <vector>

#include "platform/graphviz/GraphvizRenderer.h"
#include "toolkit/drawing/Picture.h"

namespace codrovan {

// The setup prompt (the WGVSetup window, a service of the host): shown modally with what the
// library lacks; true when the user pressed "&Skip" (try again), false for "Cancel".
class GraphvizSetupPrompt {
  public:
    virtual ~GraphvizSetupPrompt() = default;
    virtual bool Display(const std::vector<std::string>& missing) = 0;
};

namespace WGVSupport_Config {

inline constexpr char16_t kCannotRetrieve[] =
    u"Cannot retrieve Graphviz. The Graphviz library is not functioning correctly.";

// A new renderer, or none: when the library gives none, AskSetup; "Cancel" gives none without a
// message, "&Skip" one more attempt, and when that fails too the error message above. Nothing is
// cached: every call checks the library anew.
std::unique_ptr<GraphvizRenderer> GetDOT();
// The diagram of the DOT text as a picture (the PNG rendering, decoded), or none: no renderer, or
// a text Graphviz cannot read, lay out or render, which is reported once in a warning with
// Graphviz's own words.
StdPicture RenderDotPicture(const std::u16string& DotText);
// The one warning of a rendering that failed: "Graphviz could not draw the diagram." and, after an
// empty line, Graphviz's own words (its lines ending with CR LF). Every caller of GetDOT that
// renders reports a failure through it.
void ReportRenderFailure(const GraphvizRenderer& renderer);
// The setup prompt with what the library lacks; true when the user wants another attempt. With no
// prompt installed it is an internal error.
bool AskSetup(const std::vector<std::string>& missing);
// The "/REGWINGRAPHVIZ" switch: nothing is registered on this system; the plugin check runs and
// its outcome is shown (information when the library is complete, else an error naming what it
// lacks). True when the library is complete.
bool RegisterWinGraphviz();

inline constexpr char16_t kInstalled[] = u"The Graphviz library is installed correctly.";
// "The Graphviz library is not installed correctly. It lacks: layout dot, format png." (the
// setup prompt's label and the check's error).
std::u16string NotInstalledText(const std::vector<std::string>& missing);

}  // namespace WGVSupport_Config

// What the setup prompt (WGVSetup) shows and answers, without a window: the window shows these
// texts and the buttons' captions; "&Install" and its shield stay hidden (nothing is installed on
// this system), so "&Skip" is the default button.
struct WGVSetupModel {
    static constexpr char16_t kCaption[] = u"Configuration problem";
    static constexpr char16_t kInstall[] = u"&Install";
    static constexpr char16_t kSkip[] = u"&Skip";
    static constexpr char16_t kCancel[] = u"Cancel";

    explicit WGVSetupModel(std::vector<std::string> missing) : Missing(std::move(missing)) {}
    std::u16string LabelText() const { return WGVSupport_Config::NotInstalledText(Missing); }
    // "&Skip": try again; "Cancel" or Esc: give up.
    void Skip() { Result = true; }
    void Cancel() { Result = false; }

    std::vector<std::string> Missing;
    bool Result = false;
};

// The configuration window (Config) without a window: its texts, the status of the user's rights
// and the check of "&Enterprise Diagrams".
struct ConfigModel {
    static constexpr char16_t kCaption[] = u"Configure Codrovan";
    static constexpr char16_t kInstruction[] =
        u"Check that the Graphviz libraries of the diagrams load. No administrative rights are needed.";
    static constexpr char16_t kEnterpriseDiagrams[] = u"&Enterprise Diagrams";
    static constexpr char16_t kExit[] = u"E&xit";
    static constexpr char16_t kAdministrator[] = u"(Running as root)";
    static constexpr char16_t kNotAdministrator[] = u"(Running as a normal user)";
    static constexpr char16_t kOk[] = u"Enterprise Diagrams configuration ok.";
    static constexpr char16_t kFailure[] = u"Configuration failure.";

    // The administrator of this system is the user with the number 0 (root).
    static std::u16string StatusText(unsigned userId);
    // The status of the user running the program.
    static std::u16string StatusText();
    // "&Enterprise Diagrams": GetDOT with all its steps, then "Enterprise Diagrams configuration
    // ok." (information) or "Configuration failure." (error). True when a renderer was made.
    static bool EnterpriseDiagrams();
};

}  // namespace codrovan
