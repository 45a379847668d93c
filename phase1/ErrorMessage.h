#pragma once
// The analysis error dialog: an error while one source line is analysed is shown with its phase,
// file, procedure, line and code, and the user continues the analysis or skips the rest of the
// file. With "/ERRORIGNORE" nothing is shown and the analysis goes on.
//
// Analysis code builds the dialog text here and asks the host's AnalysisErrorDialog for the answer
// (TheHost().AnalysisErrors()): the program's window, the probe's answer "continue", a test double.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan {

// The answer of the analysis error dialog.
enum class AnalysisErrorAction : int32_t {
    SkipRestOfFile = 3,
    ContinueAnalysis = 5,
};

// The window that shows an analysis error and returns the user's choice.
class AnalysisErrorDialog {
  public:
    virtual ~AnalysisErrorDialog() = default;
    // Shows the text modal; the answer is SkipRestOfFile or ContinueAnalysis.
    virtual AnalysisErrorAction Show(const std::u16string& errorText) = 0;
};

// An error that is pending while a line is analysed: its VB number and description.
struct PendingAnalysisError {
    int32_t Number = 0;
    std::u16string Description;

    bool IsSet() const { return Number > 0; }
    void Clear() { *this = PendingAnalysisError(); }
};

namespace ErrorMessage {

// Inside a catch block: the VB number and description of the exception being handled
// (InternalError::Current: a VBError's own, 7 out of memory, 51 anything else); anything that is
// not a VBError or out of memory is also recorded as an internal error of where.
PendingAnalysisError ErrorOfCurrentException(std::string_view where);

// Longest code text the dialog shows.
inline constexpr size_t kMaxCodeLength = 30000;

// "Error #" + number + ": " + description.
std::u16string FormatErrorMessage(int32_t number, std::u16string_view description);

// The lines of the dialog, joined by CR LF: version line, message, blank, phase, file (the
// file's full path), procedure (only for procNr above 0), line, the first 30000 characters of
// the code, blank, and the two lines that name the switch that hides the dialog.
std::u16string ComposeErrorText(std::u16string_view msg, int32_t phase, int32_t fileNr, int32_t procNr,
                                int32_t lineNr, std::u16string_view code);

// Adds the error to the errors of the analysis (AnalysisState().Errors) with the file's path.
void RecordError(std::u16string_view msg, int32_t phase, int32_t fileNr, int32_t lineNr);
// The same for a file that has no number in the file table (an input that cannot be opened).
void RecordError(std::u16string_view msg, int32_t phase, std::u16string_view path, int32_t lineNr);

// The note the analysis lists for a file it read from outside the opened input's folder and every
// project's folder: the user reads what a project pulled in from elsewhere.
std::u16string OutsideFileNote(std::u16string_view path);
// The analysis listed that note for the file: the windows, which show no error list, say it too.
bool IsOutsideFileNoted(std::u16string_view path);

// Records the error, shows the dialog modal with the composed text and returns the user's answer.
AnalysisErrorAction ShowError(std::u16string_view msg, int32_t phase, int32_t fileNr, int32_t procNr,
                              int32_t lineNr, std::u16string_view code);

// For the readers' own error traps while `pending` is set: records the error and, unless
// "/ERRORIGNORE" was given (StartupState::IgnoreAnalysisErrors), shows the dialog;
// SkipRestOfFile comes back at once (the error stays pending), otherwise the error is cleared and
// the answer is ContinueAnalysis.
AnalysisErrorAction HandleAnalysisError(PendingAnalysisError& pending, int32_t phase, int32_t fileNr,
                                        int32_t procNr, int32_t lineNr, std::u16string_view code);

}  // namespace ErrorMessage

}  // namespace codrovan
