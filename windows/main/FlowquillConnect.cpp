/*
 * Sends a range of analysed code to the flowchart program as a fixed series of text commands over
 * one link: language, file range, activation, drawing. Only the first command carries the
 * program's path, so the later ones rely on a program that already answers. GetCodeStartPos
 * supplies the origin from which the sent positions count and keeps it in the file table.
 */
#include "windows/main/FlowquillConnect.h"

#include "platform/Host.h"
#include "platform/SettingsStore.h"
#include "platform/UserPrompts.h"
#include "startup/VBFileInfo.h"
#include "tables/Tables.h"
#include "vbruntime/Filename.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace FlowquillConnect {

namespace {

bool Send(DDELink& link, std::u16string_view command, bool showErrors, LocalLink::Outcome& outcome,
          std::u16string_view path = {}) {
    return DDE::DDEExecute(link, kTopic, command, showErrors, path, path.empty() ? u"" : kStartSwitch,
                           &outcome, ProgramInfo::kTitle);
}

}  // namespace

int32_t GetCodeStartPos(int32_t fileNr) {
    // A reference, not a copy: the position and its flag must land in the table for the next call
    // to find them.
    FileRecord& file = Files()[fileNr];
    if (file.CodeStartKnown) return file.CodeStartPos;
    if (!IsClassicVersion(file.VBVersion)) {
        file.CodeStartPos = 1;
        file.CodeStartKnown = true;
    } else if (!file.IsBinary) {
        VBFileInfo info;
        if (info.Analyze(file.Contents)) {
            file.CodeStartPos = info.CodeStartPos;
            file.CodeStartKnown = true;
        }
    }
    return file.CodeStartPos;
}

bool FlowchartCode(DDELink& link, int32_t fileNr, int32_t startPos, int32_t endPos, bool birdseye) {
    // A second hand-off while the first waits for the program it started would start it twice.
    if (DDE::Waiting()) return false;
    int32_t codeStart = 0;
    std::u16string language = u"VB6";
    if (fileNr >= 1) {
        codeStart = GetCodeStartPos(fileNr);
        const auto version = static_cast<int32_t>(Files()[fileNr].VBVersion);
        if (version >= 8 && version <= 15) language = u"VB.NET";
    }
    const std::u16string path = FlowquillEXE::GetFlowquillPath();
    LocalLink::Outcome outcome = LocalLink::Outcome::Accepted;
    // Errors are not shown by the call itself, because the message box below reports the outcome
    // in its own words.
    if (!Send(link, u"Language\r\n" + language, false, outcome, path)) {
        TheHost().Prompts().MsgBox(std::u16string(kCannotConnect) + LocalLink::VBErrorDescription(outcome),
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                   std::u16string(ProgramInfo::kTitle));
        return false;
    }
    if (fileNr < 1) return Send(link, u"Activate", true, outcome);
    // Sends an offset from the code start and a length, not two positions: code start 120 with
    // range 300 to 450 gives 180 and 150.
    const std::u16string file = u"File\r\n" + Files()[fileNr].Path + u"\r\n" +
                                TextView::Number(startPos - codeStart) + u"\r\n" +
                                TextView::Number(endPos - startPos);
    const bool sent = Send(link, file, true, outcome);
    // Activate goes out even after a refused File command, but drawing needs both to have been
    // accepted.
    if (!Send(link, u"Activate", true, outcome) || !sent) return false;
    return Send(link, birdseye ? u"Birdseye" : u"Draw", false, outcome);
}

}  // namespace FlowquillConnect

namespace FlowquillEXE {

std::u16string GetFlowquillPath() {
    const std::optional<std::u16string> path =
        SettingsStore::ForApplication("flowquill").Read(u"General", u"Exe");
    if (!path || path->empty() || !Filename::FileExists(*path)) return {};
    return *path;
}

}  // namespace FlowquillEXE
}  // namespace codrovan
