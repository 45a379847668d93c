/*
 * Reads a project group into a list of absolute project paths and keeps the whole text in memory,
 * so that a renamed project can be written back into its own line. Read loads the text and checks
 * the header, then Parse walks the lines and passes each project entry to AddDazavaz. The line
 * number stored with each path is what ChangeDazavazFilename later uses to find the entry again.
 * Failures are reported to the user here, and the caller gets only the result code.
 */
#include "readers/projects/VBGRead.h"

#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/LineEnd.h"
#include "platform/PathResolve.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/projects/GroupFileText.h"
#include "readers/projects/IAskFileDialog.h"
#include "vbruntime/Filename.h"
#include "vbruntime/Fileread.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

void ShowCritical(const std::u16string& text) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, u"");
}

std::u16string OpeningError(int32_t number, const std::u16string& path, const std::u16string& description) {
    return u"Error #" + U16(std::to_string(number)) + u" opening project group file:" +
           std::u16string(kCrLf) + path + std::u16string(kCrLf) + description;
}

}  // namespace

ProjGroupReadResult VBGRead::Read(const std::u16string& projGroupFilename, bool interactive) {
    // The flag must be set before the other overload runs, because AddDazavaz consults it for
    // missing files.
    interactive_ = interactive;
    return Read(projGroupFilename);
}

ProjGroupReadResult VBGRead::Read(const std::u16string& projGroupFilename) {
    groupFilename_ = projGroupFilename;
    groupFolder_ = Filename::GetDirectory(projGroupFilename);
    GroupFileText::ReadResult file = GroupFileText::ReadWholeFile(projGroupFilename);
    fileText_ = std::move(file.text);

    // Empty text stands for a failed read as well as for a file without content; the error number
    // tells them apart and picks the message.
    if (fileText_.empty()) {
        if (file.errorNumber == 0)
            ShowCritical(u"Cannot read or empty file:" + std::u16string(kCrLf) + projGroupFilename);
        else
            ShowCritical(OpeningError(file.errorNumber, projGroupFilename, file.errorDescription));
        return ProjGroupReadResult::Failed;
    }

    int32_t position = 1;
    std::u16string_view header = Fileread::ReadLineView(position, fileText_);
    if (!TextView::EqualsNoCase(header, u"VBGROUP 5.0")) {
        ShowCritical(u"Unrecognized format in file " + projGroupFilename);
        return ProjGroupReadResult::Failed;
    }
    // Parse has already shown its own message on an error, and a cancelled dialog needs none, so
    // nothing more is shown here.
    return Parse() ? ProjGroupReadResult::Group : ProjGroupReadResult::Failed;
}

bool VBGRead::Parse() {
    try {
        int32_t position = 1;
        Fileread::ReadLineView(position, fileText_);  // the header
        int32_t lineNumber = 1;
        while (position != 0) {
            std::u16string_view line = Fileread::ReadLineView(position, fileText_);
            ++lineNumber;
            const size_t equals = line.find(u'=');
            if (equals == std::u16string_view::npos) continue;
            // Only the first "=" splits the line, so a path may contain one itself. " Project =
            // Lib\Lib.vbp" gives the key "project" and the value "Lib\Lib.vbp".
            const std::u16string key = TextView::Lower(TextView::Trim(line.substr(0, equals)));
            const bool startUp = key == u"startupproject";
            if (key != u"project" && !startUp) continue;
            const std::u16string value(TextView::Trim(line.substr(equals + 1)));
            // A skipped project lets the loop go on; only a cancel ends the read.
            if (AddDazavaz(value, startUp, lineNumber) == AddResult::Cancelled) return false;
        }
    } catch (const VBError& error) {
        ShowCritical(OpeningError(error.Number(), groupFilename_, FromUtf8(error.Description())));
        return false;
    } catch (const std::exception&) {
        // Out of memory ends the analysis; a fault of the program is recorded and shown as error 51.
        InternalError::RethrowOutOfMemory();
        const InternalError::Caught caught = InternalError::TranslateAndLog("VBGRead.Read");
        ShowCritical(OpeningError(caught.Number, groupFilename_, FromUtf8(caught.Description)));
        return false;
    }
    return true;
}

VBGRead::AddResult VBGRead::AddDazavaz(const std::u16string& value, bool startUp, int32_t lineNumber) {
    std::u16string path = Filename::ResolvePath(groupFolder_, value);
    if (!Filename::FileExists(path)) {
        if (!interactive_) return AddResult::Skipped;
        std::u16string asked = path;
        const AskFileAnswer answer =
            TheHost().AskFile().AskSkipFile(u"Problem analyzing " + Filename::GetName(groupFilename_),
                                            u"Project file not found.", asked, false);
        return answer == AskFileAnswer::Cancel ? AddResult::Cancelled : AddResult::Skipped;
    }
    // Both lists grow together, so one index serves for a path and its line; a skipped project
    // enters neither.
    dazavazPaths_.push_back(std::move(path));
    dazavazLines_.push_back(lineNumber);
    // The size after the push is the 1-based number of this project: 3 when two were added before
    // it. 0 remains the mark for no start-up project, and a later start-up line replaces an
    // earlier one.
    if (startUp) startUpDazavaz_ = static_cast<int32_t>(dazavazPaths_.size());
    return AddResult::Added;
}

int32_t VBGRead::GetDazavazs(std::vector<std::u16string>& dazavazFilename, int32_t& startUpDazavaz) {
    dazavazFilename = dazavazPaths_;
    // Without a start-up line the first project takes that role.
    if (startUpDazavaz_ != 0)
        startUpDazavaz = startUpDazavaz_;
    else if (!dazavazPaths_.empty())
        startUpDazavaz = 1;
    return static_cast<int32_t>(dazavazPaths_.size());
}

std::vector<int32_t> VBGRead::GetDazavazDependencies(int32_t) {
    return {};
}

int32_t VBGRead::GetSolutionItems(std::vector<std::u16string>&) {
    return 0;
}

int32_t VBGRead::GetConfigs(std::vector<std::u16string>&) {
    return 0;
}

std::u16string VBGRead::GetDazavazGUID(int32_t) {
    return {};
}

VBVersionCode VBGRead::GetVBVersion() {
    // The projects of a group take their version from their own files.
    return VBVersionCode::VBA7;
}

void VBGRead::ChangeDazavazFilename(const std::u16string& oldAbsoluteFilename,
                                    const std::u16string& newFilename) {
    // The old name is compared with the paths as they were read; a rename changes the text but not
    // this list.
    size_t index = 0;
    while (index < dazavazPaths_.size() &&
           !PathResolve::EqualsNoCase(dazavazPaths_[index], oldAbsoluteFilename))
        ++index;
    if (index == dazavazPaths_.size()) return;

    // The line is replaced where it stands: its text may occur elsewhere too, for instance
    // "Project=a.vbp" inside "StartupProject=a.vbp".
    int32_t position = 1;
    int32_t lineStart = 1;
    std::u16string_view line;
    // The lines are walked again from the top because an earlier rename may have changed the
    // length of a line and so moved those after it. Line numbers stay valid as long as a new name
    // holds no line break.
    for (int32_t lineNumber = 1; lineNumber <= dazavazLines_[index]; ++lineNumber) {
        if (position == 0) return;
        lineStart = position;
        line = Fileread::ReadLineView(position, fileText_);
    }
    const size_t equals = line.find(u'=');
    if (equals == std::u16string_view::npos) return;
    // The key keeps its spelling, while blanks after "=" go: "Project= Lib\Lib.vbp" with the new
    // name "Sub\Lib.vbp" becomes "Project=Sub\Lib.vbp". The new line needs its own string, since
    // `line` is a view into the text about to change.
    std::u16string newLine(line.substr(0, equals + 1));
    newLine += newFilename;
    // Read positions are 1-based and string offsets 0-based, hence the minus one. The line break
    // lies outside `line` and stays in place.
    fileText_.replace(static_cast<size_t>(lineStart - 1), line.size(), newLine);
}

void VBGRead::ChangeSolutionItemFilename(const std::u16string&, const std::u16string&) {}

// Returns the text with the renames made so far; writing it to disk is left to the caller.
std::u16string VBGRead::GetFileContents() {
    return fileText_;
}

}  // namespace codrovan
