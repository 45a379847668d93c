/*
 * Turns an exception met on a source line into a numbered message, lists it among the errors of
 * the analysis and, unless the user switched the dialog off, asks the host whether to go on. A
 * catch block gets a pending error from ErrorOfCurrentException; HandleAnalysisError formats such
 * an error and either just records it or passes it to ShowError, which records it before asking.
 * Both routes end in the RecordError that takes a path, which appends to the list in
 * AnalysisState().
 */
#include "phase1/ErrorMessage.h"

#include "phase1/AnalysisState.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/LineEnd.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "startup/StartupState.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan::ErrorMessage {

PendingAnalysisError ErrorOfCurrentException(std::string_view where) {
    const InternalError::Caught caught = InternalError::Translate();
    // A fault of the program on a line is an internal error as well as the line's analysis error.
    if (caught.Internal) InternalError::LogCurrent(where);
    return {caught.Number, FromUtf8(caught.Description)};
}
namespace {

std::u16string Decimal(int64_t value) {
    // The digits and a minus sign are ASCII, so widening them char by char gives valid UTF-16.
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

// Number 13 with the description "Type mismatch" gives "Error #13: Type mismatch".
std::u16string FormatErrorMessage(int32_t number, std::u16string_view description) {
    std::u16string msg = u"Error #";
    msg += Decimal(number);
    msg += u": ";
    msg += description;
    return msg;
}

std::u16string ComposeErrorText(std::u16string_view msg, int32_t phase, int32_t fileNr, int32_t procNr,
                                int32_t lineNr, std::u16string_view code) {
    std::u16string text(ProgramInfo::kTitleWithVersion);
    text += kCrLf;
    text += msg;
    text += kCrLf;
    text += kCrLf;
    text += u"Phase: " + Decimal(phase) + u"/2";
    text += kCrLf;
    text += u"File: ";
    // A file number outside the table leaves the label with nothing after it.
    if (Files().IsValid(fileNr)) text += Files()[fileNr].Path;
    text += kCrLf;
    // Number 0 drops the whole line; any other number the table does not hold keeps the label
    // without a name.
    if (procNr != 0) {
        text += u"Procedure: ";
        // The name with its type character, without module and parameters.
        if (Procs().IsValid(procNr)) text += ProcModule::GetDisplayName(procNr, true, false);
        text += kCrLf;
    }
    text += u"Line: " + Decimal(lineNr);
    text += kCrLf;
    text += u"Code: ";
    text += code.substr(0, kMaxCodeLength);
    text += kCrLf;
    text += kCrLf;
    text += u"To hide this message run Codrovan as";
    text += kCrLf;
    text += u"dazavaz /ERRORIGNORE";
    return text;
}

void RecordError(std::u16string_view msg, int32_t phase, int32_t fileNr, int32_t lineNr) {
    // The path is stored as text, so the entry can be read later without the file table.
    RecordError(msg, phase, Files().IsValid(fileNr) ? std::u16string_view(Files()[fileNr].Path) : u"",
                lineNr);
}

void RecordError(std::u16string_view msg, int32_t phase, std::u16string_view path, int32_t lineNr) {
    // Nothing looks for duplicates: the same error met twice is listed twice.
    AnalysisState().Errors.push_back({phase, std::u16string(path), lineNr, std::u16string(msg)});
}

std::u16string OutsideFileNote(std::u16string_view path) {
    return u"File read from outside the project folder: " + std::u16string(path);
}

bool IsOutsideFileNoted(std::u16string_view path) {
    const std::u16string note = OutsideFileNote(path);
    // Path and text must both match exactly, letter case included.
    for (const auto& error : AnalysisState().Errors)
        if (error.File == path && error.Text == note) return true;
    return false;
}

AnalysisErrorAction ShowError(std::u16string_view msg, int32_t phase, int32_t fileNr, int32_t procNr,
                              int32_t lineNr, std::u16string_view code) {
    // Recorded before the dialog opens, so the error is listed whatever the user answers.
    RecordError(msg, phase, fileNr, lineNr);
    std::u16string text = ComposeErrorText(msg, phase, fileNr, procNr, lineNr, code);
    AnalysisErrorAction answer = TheHost().AnalysisErrors().Show(text);
    // The dialog can only be left through its two buttons; anything else counts as continue.
    return answer == AnalysisErrorAction::SkipRestOfFile ? AnalysisErrorAction::SkipRestOfFile
                                                         : AnalysisErrorAction::ContinueAnalysis;
}

AnalysisErrorAction HandleAnalysisError(PendingAnalysisError& pending, int32_t phase, int32_t fileNr,
                                        int32_t procNr, int32_t lineNr, std::u16string_view code) {
    const std::u16string msg = FormatErrorMessage(pending.Number, pending.Description);
    if (StartupState::Current().IgnoreAnalysisErrors) {
        RecordError(msg, phase, fileNr, lineNr);
    } else if (ShowError(msg, phase, fileNr, procNr, lineNr, code) == AnalysisErrorAction::SkipRestOfFile) {
        return AnalysisErrorAction::SkipRestOfFile;
    }
    // Without this, IsSet would stay true and the caller could report the same error again.
    pending.Clear();
    return AnalysisErrorAction::ContinueAnalysis;
}

}  // namespace codrovan::ErrorMessage
