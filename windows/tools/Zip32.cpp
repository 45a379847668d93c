/*
 * Keeps a list of file names and turns it into one zip archive. Names enter and leave through
 * AddFile and RemoveFile, which change the name list and its set of lower-cased keys together, so
 * both must hold the same names. MakeZipFile checks the library version first, then passes the
 * names in batches to Zip32lib::ZipFiles with one set of options. Failure codes of the batches are
 * worded by GetErrorText and shown to the user, so the caller gets just True or False.
 */
#include "windows/tools/Zip32.h"

#include <algorithm>
#include <exception>

#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/TextView.h"
#include "windows/tools/Zip32lib.h"

namespace codrovan {

namespace {
// The user-error base of COM components plus the component's own numbers.
constexpr int kAlreadyInList = static_cast<int>(0x800407D1u);
// The low words 0x07D1 and 0x07D2 are 2001 and 2002, added to the base 0x80040000. The value has
// its top bit set, so as a 32-bit int it is negative.
constexpr int kNotInList = static_cast<int>(0x800407D2u);
}  // namespace

// The set decides whether the name is new, so a list of thousands needs no search. A refused
// duplicate leaves both containers as they were. The name itself is stored in the letter case
// given, since it is later used as a path.
void Zip32::AddFile(std::u16string_view fileName) {
    std::u16string key = TextView::Lower(fileName);
    if (!keys_.insert(key).second)
        throw VBError(kAlreadyInList, "CGZip::AddFile", "File is already in Zip List");
    names_.emplace_back(fileName);
}

// Erasing the key first tells at once whether the name is held; an unknown name throws before the
// list is touched. The list is then searched for the one name with the same lower-cased form, and
// the others keep their order.
void Zip32::RemoveFile(std::u16string_view fileName) {
    std::u16string key = TextView::Lower(fileName);
    if (keys_.erase(key) == 0) throw VBError(kNotInList, "CGZip::RemoveFile", "File is not in Zip List");
    auto it = std::find_if(names_.begin(), names_.end(),
                           [&](const std::u16string& name) { return TextView::Lower(name) == key; });
    if (it != names_.end()) names_.erase(it);
}

// The words for the codes that ZipFiles returns. 0 gives an empty text, and numbers without a
// case, such as 1 or 17, give "Unknown error".
std::u16string Zip32::GetErrorText(int32_t code) {
    switch (code) {
        case 0:
            return u"";
        case 2:
            return u"Unexpected end of zip file";
        case 3:
            return u"Zip file structure error";
        case 4:
            return u"Out of memory";
        case 5:
            return u"Internal logic error";
        case 6:
            return u"Entry too large to split";
        case 7:
            return u"Invalid comment format";
        case 8:
            return u"Zip test failed or Out of memory";
        case 9:
            return u"User interrupt or termination";
        case 10:
            return u"Error using a temp file";
        case 11:
            return u"Read or seek error";
        case 12:
            return u"Nothing to do";
        case 13:
            return u"Missing or empty zip file";
        case 14:
            return u"Error writing to file";
        case 15:
            return u"Couldn't open to write";
        case 16:
            return u"Bad command line argument";
        case 18:
            return u"Could not open file to read";
        case 50:
            return u"ZpInit failed. File not found?";
        default:
            return u"Unknown error";
    }
}

bool Zip32::MakeZipFile() {
    UserPrompts& prompts = TheHost().Prompts();
    // The library is looked up by the loader, not in the current folder, so the folder stays as it is.
    bool result = false;
    // The version check comes before the test for an empty list, so an unsuitable library is
    // reported even when there is nothing to write.
    try {
        std::u16string message = Zip32lib::CheckVersion(*library_, ZipVersion{2, 3, 2}, u"2.32");
        if (!message.empty()) {
            prompts.MsgBox(message, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, {});
            return false;
        }
        ZipOptions options;
        options.rootDirectory = rootDirectory_;
        options.encrypt = Encrypted();
        options.update = UpdatingZip();
        options.recurse = RecurseFolders();
        if (names_.empty()) return false;
        // A partial archive is no success: any failed batch makes the result False.
        bool allSucceeded = true;
        // With 20000 names the batches start at 0, 8000 and 16000 and hold 8000, 8000 and 4000
        // names. The min keeps the last one within the list.
        for (size_t start = 0; start < names_.size(); start += kBatchSize) {
            size_t count = std::min<size_t>(kBatchSize, names_.size() - start);
            std::vector<std::u16string> batch(names_.begin() + static_cast<std::ptrdiff_t>(start),
                                              names_.begin() + static_cast<std::ptrdiff_t>(start + count));
            int32_t code =
                Zip32lib::ZipFiles(*library_, zipFileName_, static_cast<int32_t>(count), options, batch);
            // A failed batch shows its own message and the loop goes on with the next one, so one
            // run can show several messages.
            if (code != 0) {
                allSucceeded = false;
                prompts.MsgBox(
                    u"Error with " + std::u16string(Zip32lib::kLibraryName) + u": " + GetErrorText(code),
                    MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, {});
            }
        }
        // Set after the last batch, so an exception on the way leaves the result False.
        result = allSucceeded;
    } catch (const VBError& error) {
        prompts.MsgBox(u"Error #" + FromUtf8(std::to_string(error.Number())) + u" in MakeZipFile: " +
                           FromUtf8(error.Description()),
                       MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, {});
    } catch (const std::exception&) {
        // Other standard exceptions also end in a message and a False result instead of reaching
        // the caller.
        const InternalError::Caught caught = InternalError::TranslateAndLog("Zip32.MakeZipFile");
        prompts.MsgBox(u"Error #" + FromUtf8(std::to_string(caught.Number)) + u" in MakeZipFile: " +
                           FromUtf8(caught.Description),
                       MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, {});
    }
    return result;
}

}  // namespace codrovan
