/*
 * Turns the flagged nodes of a diagram and the links between them into a Visio XML drawing, and
 * either saves it or hands it to the desktop. StartVisioExport opens the progress window, whose
 * start callback calls RunVisioExport; that builds the document from the template, drops the
 * shapes first and connects them afterwards, then passes the page to Save or OpenTemporary. Both
 * turn the page's document into text through WriteXML, which is when the requested layout takes
 * effect. Failures met here are shown to the user and come back as false; a stop by the user comes
 * back as false without a message.
 */
#include "windows/diagrams/VisioExport.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "phase1/input/ProjFile.h"
#include "platform/CaseFold.h"
#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/ProgramPath.h"
#include "platform/TempFiles.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "toolkit/drawing/PictureFile.h"
#include "toolkit/logic/GaugeFormLogic.h"
#include "toolkit/logic/GaugeForms.h"
#include "vbruntime/EXE_IDE.h"
#include "vbruntime/Filename.h"
#include "vbruntime/ProgramInfo.h"
#include "windows/diagrams/EnterpriseDiagram.h"
#include "windows/diagrams/VisioConnect.h"

namespace codrovan {

namespace {

constexpr char kSource[] = "Diagrams.RunVisioExport";

void Warn(const std::u16string& text) {
    TheHost().Prompts().MessageBox({text, std::u16string(ProgramInfo::kTitle), MsgBoxIcon::vbExclamation});
}

std::u16string DecimalText(std::int64_t value) {
    return FromUtf8(std::to_string(value));
}

std::u16string SystemText(int error) {
    return FromUtf8(Launcher::ErrorText(error));
}

}  // namespace

std::u16string VisioExport::VisioTemplatePath() {
    const std::u16string folder = FromUtf8(ProgramPath::Folder());
    if (EXE_IDE::IsInIDE()) return folder + u"/pub/" + kTemplateName;
    return Filename::GetAbsolutePath(folder, kTemplateName);
}

std::u16string VisioExport::VdxFileName(const std::u16string& TargetFile) {
    // Drawings are written as Visio XML: the binary formats the save dialog offers take its
    // extension.
    const std::u16string extension = Filename::GetExtension(TargetFile);
    // Case does not matter: "Plan.VSD" and "Plan.vsdx" both become "Plan.vdx", while "Plan.vdx" or
    // a name with some other extension is kept as given.
    if (CaseFold::EqualsNoCase(extension, u"vsd") || CaseFold::EqualsNoCase(extension, u"vsdx"))
        return Filename::ChangeExtension(TargetFile, u"vdx");
    return TargetFile;
}

bool VisioExport::StartVisioExport(const std::u16string& TargetFile) {
    VisioTargetFile = TargetFile;
    std::int32_t nodes = 0, links = 0;
    diagram_.CountSelection(nodes, links);
    bool result = false;
    gauge_ = GaugeForms::NewGaugeForm();
    // The callback writes to the local result by reference, so it may run only while Init is
    // active; result stays false if the callback never runs. The maximum passed to Init is the
    // number of flagged nodes plus links, which RunVisioExport then counts off.
    gauge_->OnStart = [this, &result] { result = RunVisioExport(VisioTargetFile, *gauge_); };
    gauge_->Init(nodes + links, 0, u"Exporting to Visio");
    gauge_.reset();
    return result;
}

// Layout itself only counts the request, and the page cells simply take the same three formulas
// again, so calling this several times during an export moves no shape until the drawing is
// written.
void VisioExport::LayOutVisioPage(VisioPage& Page) {
    ++Layouts;
    const std::int32_t scope = Page.BeginUndoScope(u"Lay Out Shapes");
    Page.SetPageCell(1, 24, 8, u"2");
    Page.SetPageCell(1, 24, 0, u"TRUE");
    Page.SetPageCell(1, 24, 1, u"TRUE");
    Page.Layout();
    Page.EndUndoScope(scope, true);
}

bool VisioExport::RunVisioExport(const std::u16string& TargetFile, GaugeFormLogic& Gauge) {
    // Each way out of this method goes through finish, because the progress window is closed here
    // and not by the caller.
    const auto finish = [&Gauge](bool result) {
        Gauge.Quit();
        return result;
    };
    Layouts = 0;
    std::int32_t nodeCount = 0, linkCount = 0;
    diagram_.CountSelection(nodeCount, linkCount);

    if (!Filename::FileExists(TemplatePath)) {
        Warn(u"Cannot export - Visio template not found:\r\n" + TemplatePath);
        return finish(false);
    }
    auto started = VisioConnect::StartVisio(false, 16, 10);
    // StartVisio gives either a message or the application, so the message has to be ruled out
    // before std::get takes the application.
    if (const CString* message = std::get_if<CString>(&started)) {
        Warn(message->Value());
        return finish(false);
    }
    const std::shared_ptr<VisioApplication> app = std::get<std::shared_ptr<VisioApplication>>(started);
    if (Gauge.StopNow) return finish(false);
    Gauge.Caption(u"Initializing Visio export");

    std::u16string error;
    std::unique_ptr<VisioDocument> document = app->DocumentsAdd(TemplatePath, error);
    if (!document) {
        Warn(u"Cannot create Visio document. " + error);
        return finish(false);
    }
    if (Gauge.StopNow) return finish(false);
    // The page belongs to the document, so this pointer is good only while document lives; Save
    // and OpenTemporary therefore run before this method returns.
    VisioPage* page = document->Pages(1, error);
    if (page == nullptr) {
        Warn(u"Cannot get reference to Visio page. " + error);
        return finish(false);
    }
    if (Gauge.StopNow) return finish(false);
    // Bringing Visio's window to the front has no counterpart: the drawing opens in its own
    // program when it is complete.

    std::u16string subject, version;
    bool titleUsed = false;
    ProjFile::GetDazavazTitle(subject, titleUsed, version);
    document->Keywords = u"Enterprise Diagram,VB";
    document->Title = diagram_.DiagramTitle();
    document->Description =
        u"Enterprise Diagram created by " + std::u16string(ProgramInfo::kTitleWithVersion);
    document->Subject = subject;
    document->Creator = std::u16string(ProgramInfo::kTitleWithVersion);
    if (Gauge.StopNow) return finish(false);

    Gauge.Caption(u"Exporting " + DecimalText(nodeCount) + u" nodes to Visio");
    // Visio's automatic layout is the dot layout of the diagram's own DOT text.
    page->LayoutDotText = diagram_.MakeDotText(false);
    // Layouts in between only for a diagram of fewer than 300 nodes: a larger one gets one at the
    // end (counting the nodes dropped so far would lay out the first 300 of any diagram).
    const bool layoutOften = nodeCount < 300;
    std::int32_t dropped = 0;
    // With 120 flagged nodes that all have a master, layouts are asked for after 50 and 100
    // shapes, once after this loop, after 50 and 100 source nodes in the link loop, and once at
    // the end: six in all. With 400 such nodes there is only the last one.
    for (const NodeRef& node : diagram_.DiagramGraph.Nodes) {
        if (!node->flag) continue;
        const std::u16string_view master = EnterpriseDiagram::NodeKindName(*node);
        if (!master.empty()) {
            VisioConnect::DropShape(*page, master, diagram_.NodeLabelText(*node, true), node->ID);
            Gauge.Add(1);
            ++dropped;
            if (layoutOften && dropped % 50 == 0) LayOutVisioPage(*page);
        }
        if (Gauge.StopNow) return finish(false);
    }
    // This tests the shapes dropped and not the nodes flagged, so nodes without a master do not
    // count towards the 300.
    if (dropped < 300) LayOutVisioPage(*page);

    if (Gauge.StopNow) return finish(false);
    Gauge.Caption(u"Exporting " + DecimalText(linkCount) + u" links to Visio");
    std::int32_t sources = 0;
    for (const NodeRef& node : diagram_.DiagramGraph.Nodes) {
        if (!node->flag) continue;
        // A node without a master has no shape, and its links are left out, also when a link to it
        // has made a placeholder of its name before.
        const bool hasShape = !EnterpriseDiagram::NodeKindName(*node).empty();
        for (const NodeRef& target : node->EdgeTo) {
            if (!target->flag) continue;
            if (hasShape)
                VisioConnect::AddConnector(*page, node->ID, target->ID, diagram_.LinkKind(*node, *target),
                                           u"", true);
            // A link between flagged nodes advances the gauge even when no connector was added for
            // it, since CountSelection gave the maximum beforehand.
            Gauge.Add(1);
            if (Gauge.StopNow) return finish(false);
        }
        ++sources;
        if (layoutOften && dropped < 300 && sources % 50 == 0) LayOutVisioPage(*page);
    }
    LayOutVisioPage(*page);
    VisioConnect::SetupVisioPage(*page);

    if (!TargetFile.empty()) {
        // The last point where a stop is honoured; once Save has begun, it runs through.
        if (Gauge.StopNow) return finish(false);
        return finish(Save(*page, VdxFileName(TargetFile)));
    }
    return finish(OpenTemporary(*page));
}

bool VisioExport::Save(VisioPage& Page, const std::u16string& FileName) {
    const std::string text = ToUtf8(Page.Document().WriteXML());
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    std::u16string description;
    try {
        // The drawing takes the target's name only when complete, so a failure keeps an old file.
        PictureFile::Writer writer(FileName, kSource);
        // Commit is reached only after a complete write. When the writer reports failure but holds
        // no error number, EIO stands in so that the message still has a reason.
        if (writer.Write(bytes) && writer.Commit()) return true;
        description = SystemText(writer.Error() != 0 ? writer.Error() : EIO);
    } catch (const VBError& e) {
        description = FromUtf8(e.Description());
    }
    Warn(u"Error saving file " + FileName + u":\r\n" + description);
    return false;
}

bool VisioExport::OpenTemporary(VisioPage& Page) {
    // Cleared first, so that after any failure below the field does not still name the drawing of
    // an earlier export.
    LastTemporaryFile.clear();
    const std::string text = ToUtf8(Page.Document().WriteXML());
    std::string path;
    int fd = -1;
    try {
        path = TempFiles::CreateTempFile("diagram-", ".vdx", &fd);
    } catch (const VBError& e) {
        Warn(u"Error saving file " + FromUtf8(TempFiles::PrivateFolder()) + u":\r\n" +
             FromUtf8(e.Description()));
        return false;
    }
    size_t written = 0;
    // write may take only part of the text: if the first call takes 4096 of 10000 bytes, the next
    // starts at offset 4096 with 5904 left. An interrupted call is repeated, and any other failure
    // ends the loop with written short of the size.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // errno is read before close, which could overwrite it. A failing close also counts as a
    // failed save, because some file systems report a write error only then.
    const int writeError = written == text.size() ? 0 : (errno != 0 ? errno : EIO);
    const bool closed = ::close(fd) == 0;
    if (writeError != 0 || !closed) {
        TempFiles::RemoveOwnFile(path);
        Warn(u"Error saving file " + FromUtf8(path) + u":\r\n" +
             SystemText(writeError != 0 ? writeError : EIO));
        return false;
    }
    // The file is complete and closed before another program is asked to open it. If none can be
    // started, the file is removed, as nobody would read it.
    if (TheHost().TheLauncher().OpenDocument(path) != 0) {
        TempFiles::RemoveOwnFile(path);
        Warn(VisioConnect::kFailedToRun);
        return false;
    }
    // The program that shows the drawing reads it after this returns: the file stays.
    LastTemporaryFile = FromUtf8(path);
    return true;
}

}  // namespace codrovan
