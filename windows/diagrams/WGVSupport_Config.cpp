/*
 * Creates Graphviz renderers on request, turns DOT text into a picture and reports failures in
 * message boxes. GetDOT is the path with the setup prompt; RenderDotPicture and the Enterprise
 * Diagrams check go through it, while RegisterWinGraphviz creates a renderer directly and so never
 * prompts. No state is kept between calls, and prompts and message boxes are reached through
 * TheHost().
 */
#include "windows/diagrams/WGVSupport_Config.h"

#include <unistd.h>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "toolkit/drawing/PngPicture.h"

namespace codrovan {

namespace WGVSupport_Config {

bool AskSetup(const std::vector<std::string>& missing) {
    return TheHost().GraphvizSetup().Display(missing);
}

std::unique_ptr<GraphvizRenderer> GetDOT() {
    std::vector<std::string> missing;
    std::unique_ptr<GraphvizRenderer> renderer = GraphvizRenderer::Create(&missing);
    if (renderer) return renderer;
    if (!AskSetup(missing)) return nullptr;
    // No list is passed this time, since the message for a second failure is a fixed text.
    renderer = GraphvizRenderer::Create();
    if (!renderer) {
        TheHost().Prompts().MsgBox(kCannotRetrieve, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, u"");
    }
    return renderer;
}

std::u16string NotInstalledText(const std::vector<std::string>& missing) {
    std::u16string text = u"The Graphviz library is not installed correctly. It lacks: ";
    for (size_t i = 0; i < missing.size(); ++i) {
        if (i > 0) text += u", ";
        text += FromUtf8(missing[i]);
    }
    return text + u".";
}

bool RegisterWinGraphviz() {
    std::vector<std::string> missing;
    const bool complete = GraphvizRenderer::Create(&missing) != nullptr;
    if (complete) {
        TheHost().Prompts().MsgBox(kInstalled, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation, u"");
    } else {
        TheHost().Prompts().MsgBox(NotInstalledText(missing), MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical,
                                   u"");
    }
    return complete;
}

StdPicture RenderDotPicture(const std::u16string& DotText) {
    std::unique_ptr<GraphvizRenderer> renderer = GetDOT();
    if (!renderer) return nullptr;
    std::vector<std::uint8_t> png;
    // Stays null both when Render fails and when the PNG cannot be decoded, so one test below
    // covers both.
    StdPicture picture;
    if (renderer->Render(ToUtf8(DotText), "png", png)) picture = PngPicture::Decode(png);
    if (!picture) ReportRenderFailure(*renderer);
    return picture;
}

void ReportRenderFailure(const GraphvizRenderer& renderer) {
    // Trailing line ends go first, so that a message made up only of them counts as empty and adds
    // no blank line.
    std::u16string words = FromUtf8(renderer.Messages());
    while (!words.empty() && (words.back() == u'\n' || words.back() == u'\r')) words.pop_back();
    // Graphviz ends its lines with LF alone; a message box line ends with CR LF.
    std::u16string text = u"Graphviz could not draw the diagram.";
    if (!words.empty()) text += u"\r\n\r\n";
    // Dropping each CR and expanding each LF keeps existing CR LF pairs from doubling: "a\r\nb"
    // and "a\nb" both give "a\r\nb".
    for (char16_t c : words) {
        if (c == u'\n')
            text += u"\r\n";
        else if (c != u'\r')
            text += c;
    }
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"");
}

}  // namespace WGVSupport_Config

std::u16string ConfigModel::StatusText(unsigned userId) {
    return userId == 0 ? kAdministrator : kNotAdministrator;
}

std::u16string ConfigModel::StatusText() {
    return StatusText(static_cast<unsigned>(::geteuid()));
}

bool ConfigModel::EnterpriseDiagrams() {
    // The renderer is destroyed at once; only its existence counts. After a failed second attempt
    // the user sees GetDOT's error and then kFailure; after "Cancel", only kFailure.
    const bool ok = WGVSupport_Config::GetDOT() != nullptr;
    if (ok)
        TheHost().Prompts().MsgBox(kOk, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation, u"");
    else
        TheHost().Prompts().MsgBox(kFailure, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, u"");
    return ok;
}

}  // namespace codrovan
