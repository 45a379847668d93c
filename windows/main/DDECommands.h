#pragma once
// The analyzer's command server without a window: the commands another program sends to
// "Codrovan|MainWindow" (move, hello, activate, macro), interpreted against the analysis tables.
// What a command shows goes through the owner, the main window.
#include <cstdint>
#include <string>
#include <string_view>

#include "vbruntime/ProgramInfo.h"

namespace codrovan {

class DDEOwner {
  public:
    virtual ~DDEOwner() = default;
    // Whether an analysis runs: the tables are being filled or emptied.
    virtual bool AnalysisRunning() const = 0;
    virtual bool CodeViewVisible() const = 0;
    virtual void FocusCodeView() = 0;
    // A module-level variable at its declaration.
    virtual void ShowIdent(int32_t identNr) = 0;
    // A file (view type 1), physical module (2) or procedure (3).
    virtual void SetCurrentView(int32_t value, int32_t viewType) = 0;
    // Brings the main window forward with the focus.
    virtual void Activate() = 0;
};

namespace DDECommands {

// The version a client may announce with "hello" at most.
inline constexpr int32_t kVersion = ProgramInfo::kVersionID;
inline constexpr std::u16string_view kErrorTitleLead = u"DDE error with ";
inline constexpr ProgramInfo::JoinedText<kErrorTitleLead.size() + ProgramInfo::kTitleWithVersion.size()>
    kErrorTitleText{kErrorTitleLead, ProgramInfo::kTitleWithVersion};
inline constexpr std::u16string_view kErrorTitle = kErrorTitleText.View();
inline constexpr std::u16string_view kInvalidMove = u"Invalid Move parameter: ";
inline constexpr std::u16string_view kFileMissing = u"File name missing in command Move.";

// One command line; true when accepted.
bool RunDDECommand(std::u16string_view command, DDEOwner& owner);
// The text after "move": a target letter, a file, and for a class, procedure or variable its name
// (which alone, without the file, is enough); true when the item was found and shown.
bool MoveCommand(std::u16string_view text, DDEOwner& owner);
// The lower-cased part before the last "." (the text keeps the part after it); empty and the text
// left whole without a ".".
std::u16string SplitModuleName(std::u16string& text);

}  // namespace DDECommands
}  // namespace codrovan
