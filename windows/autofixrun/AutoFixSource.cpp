// The fixed copy of one source file: the code is walked one logical line at a time; lines of a
// removable dead procedure are dropped or commented out, every other line goes with its problems
// through the problem store's rewriter, which may change it and gives comment or alert lines to
// insert.
#include <exception>
#include <optional>

#include "devices/formats/SaveTextFileLike.h"
#include "phase1/text/VBParseShared.h"
#include "phase1/text/Wrap.h"
#include "phase1/text/XMLParserVB2008.h"
#include "platform/InternalError.h"
#include "platform/LineEnd.h"
#include "tables/ProcInfo.h"
#include "tables/Tables.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ReportClock.h"
#include "windows/autofixrun/AutoFix.h"

namespace codrovan {
namespace {

// Folds ASCII letters only, which is enough for keywords and comment prefixes; other characters
// must match exactly. An empty prefix matches every text.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t a = text[i], b = prefix[i];
        if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a + 32);
        if (b >= u'A' && b <= u'Z') b = static_cast<char16_t>(b + 32);
        if (a != b) return false;
    }
    return true;
}

// A conditional-compilation line stays even where its procedure goes.
bool IsDirectiveLine(std::u16string_view raw) {
    // The first character that is not a blank or line end decides, so an indented "#If" counts and
    // a blank line does not. Dropping one half of an #If and #End If pair would leave the other
    // without its partner.
    for (char16_t c : raw) {
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') continue;
        return c == u'#';
    }
    return false;
}

}  // namespace

// The prefix also goes in after each CR LF, because a logical line can span several physical ones
// and each needs its own comment mark. With the prefix "'", "a _", CR LF, "b" becomes "'a _", CR
// LF, "'b". The caller passes text without its closing line end; with one, a lone prefix would
// follow as an extra line.
std::u16string EnterpriseAutoFix::CommentOutLines(std::u16string_view text, std::u16string_view prefix) {
    std::u16string out(prefix);
    out.reserve(text.size() + prefix.size() * 2);
    size_t start = 0;
    for (;;) {
        const size_t br = text.find(kCrLf, start);
        if (br == std::u16string_view::npos) {
            out.append(text.substr(start));
            return out;
        }
        out.append(text.substr(start, br + 2 - start));
        out.append(prefix);
        start = br + 2;
    }
}

// For a valid procNr the area ends at its last line and the successor comes from nextProcOfFile_.
// Otherwise, as for procNr 0 before the first procedure, areaEnd is 0 and the successor is the
// file's first procedure. With no successor nextProcNr is 0 and nextAreaStart -1, which the walk
// in AutoFixSourceFile reads as "no more procedures".
void EnterpriseAutoFix::GetProcArea(int32_t fileNr, int32_t procNr, int32_t& nextProcNr, int32_t& areaEnd,
                                    int32_t& nextAreaStart) {
    areaEnd = 0;
    nextProcNr = 0;
    nextAreaStart = -1;
    if (procNr >= 1 && procNr <= Procs().Count()) {
        const ProcRecord& proc = Procs()[procNr];
        areaEnd = std::max(proc.LastLine, proc.FirstLine);
        if (static_cast<size_t>(procNr) < nextProcOfFile_.size())
            nextProcNr = nextProcOfFile_[static_cast<size_t>(procNr)];
    } else if (fileNr >= 1 && static_cast<size_t>(fileNr) < firstProcOfFile_.size()) {
        nextProcNr = firstProcOfFile_[static_cast<size_t>(fileNr)];
    }
    if (nextProcNr > 0) nextAreaStart = Procs()[nextProcNr].FirstLine;
}

void EnterpriseAutoFix::CopyAttributeLines(std::u16string& output, std::u16string_view contents,
                                           int32_t& position, int32_t& lineCounter, int32_t vbVersion) {
    if (vbVersion > 7) return;
    while (position > 0 && static_cast<size_t>(position) <= contents.size()) {
        // Reading goes through a copy, so the first line that is not an attribute is left unread
        // for the caller's loop.
        int32_t next = position;
        const std::u16string_view line = VBParseShared::ReadPhysicalLine(next, contents);
        if (!StartsWithNoCase(line, u"attribute ")) return;
        output.append(line);
        output.append(kCrLf);
        ++lineCounter;
        position = next;
    }
}

// The text starts with AutoPrefix and so is a comment; the caller adds the line end.
std::u16string EnterpriseAutoFix::HeaderLine() const {
    return settings_.AutoPrefix + u"Auto-fix by " + std::u16string(ProgramInfo::kTitleWithVersion) + u" on " +
           FormatNum::FormatShortDate(ReportClock::Now());
}

bool EnterpriseAutoFix::AutoFixSourceFile(int32_t fileNr, int32_t autoFixOption, int32_t manualFixOption) {
    const FileRecord& file = Files()[fileNr];
    const std::u16string outputPath = GetAutoFixFilename(fileNr);
    const std::u16string_view contents = file.Contents;
    const int32_t version = static_cast<int32_t>(file.VBVersion);
    std::optional<XMLParserVB2008> xml;
    // An empty xml doubles as the switch that turns off the XML literal test below for versions
    // under 11.
    if (version >= 11) xml.emplace();
    bool failed = false;
    // A failing step does not stop the walk, but the file is not written.
    const auto step = [&failed](auto&& action) {
        try {
            action();
        } catch (...) {
            InternalError::PassOver("AutoFixSource.AutoFixSourceFile");
            failed = true;
        }
    };
    std::u16string output;
    output.reserve(contents.size() + contents.size() / 8 + 256);
    int32_t position = std::max(file.CodeStartPos, 1);
    int32_t lineCounter = 0;
    bool removing = false;
    step([&] { fixer_.AutoFix_InitFile(fileNr); });
    if (file.CodeStartPos > 0) {
        output.append(contents.substr(
            0, std::min<size_t>(static_cast<size_t>(file.CodeStartPos - 1), contents.size())));
        // The header is left out only when nothing would be commented as an auto-fix and manual
        // problems are ignored.
        if (autoFixOption == 0 || manualFixOption != 2) output.append(HeaderLine() + kCrLf);
    }
    int32_t current = file.FirstProcNr, next = 0, areaEnd = 0, nextAreaStart = -1;
    GetProcArea(fileNr, current, next, areaEnd, nextAreaStart);
    std::u16string logical, code;
    while (position > 0 && static_cast<size_t>(position) <= contents.size()) {
        const int32_t firstLine = lineCounter + 1;
        const int32_t start = position;
        int32_t count = 1;
        step([&] {
            count = std::max(
                VBParseShared::ReadLogicalLine(position, contents, logical, version, LogicalLineMode::Join),
                1);
        });
        // position now stands at the start of the following line, or is not positive at the end of
        // the text. The line's own CR LF is cut off: for "ab" and CR LF read from position 1,
        // position becomes 5, end goes from 4 to 2 and raw is "ab". The size test keeps the cut
        // within this line.
        size_t end = position > 0 ? static_cast<size_t>(position - 1) : contents.size();
        end = std::min(end, contents.size());
        if (end >= static_cast<size_t>(start) + 1 && contents.substr(0, end).ends_with(kCrLf)) end -= 2;
        const std::u16string_view raw =
            contents.substr(static_cast<size_t>(start - 1), end - static_cast<size_t>(start - 1));
        const int32_t lastLine = lineCounter + count;
        lineCounter = lastLine;
        // lastLine is compared, not firstLine, so a logical line that runs into the next
        // procedure's area already belongs to it: with the area starting at 12, a line covering 11
        // to 13 switches. Whether the procedure goes is worked out once here and holds until its
        // area ends.
        if (next > 0 && nextAreaStart > 0 && lastLine >= nextAreaStart) {
            current = next;
            GetProcArea(fileNr, current, next, areaEnd, nextAreaStart);
            step([&] { removing = ProcInfo(current).IsAutoRemovable(); });
        } else if (areaEnd > 0 && firstLine > areaEnd) {
            // Lines between procedures are never removed.
            removing = false;
            areaEnd = 0;
        }
        // Option 0 comments a dead procedure out and option 1 drops it. Under option 2 its lines
        // take the ordinary path below, like live code. Removed lines never reach AutoFix_InLine,
        // so they get no notes.
        if (removing && autoFixOption != 2) {
            if (IsDirectiveLine(raw)) {
                output.append(raw);
                output.append(kCrLf);
            } else if (autoFixOption == 0) {
                // A line that already carries the dead prefix is copied as it is and does not get
                // a second one.
                if (StartsWithNoCase(logical, settings_.DeadPrefix))
                    output.append(raw);
                else
                    output.append(CommentOutLines(raw, settings_.DeadPrefix));
                output.append(kCrLf);
            }
            continue;
        }
        std::u16string inserted;
        std::u16string_view written = raw;
        if (xml && count >= 2 && xml->HasXML(logical, version)) {
            // An XML literal keeps its own layout: its problems are only marked above it.
            code = logical;
            // The rewriter gets option 2 and a copy of the text; written still points at raw, so
            // even a changed copy would not reach the output.
            step([&] {
                inserted = fixer_.AutoFix_InLine(code, fileNr, firstLine, lastLine, 2, manualFixOption,
                                                 problemIndex_);
            });
        } else {
            code = logical;
            step([&] {
                inserted = fixer_.AutoFix_InLine(code, fileNr, firstLine, lastLine, autoFixOption,
                                                 manualFixOption, problemIndex_);
            });
            // An untouched line is written from raw and keeps its line continuations. A changed
            // one comes from the joined logical line, so classic code is wrapped again.
            if (code != logical) {
                if (version <= 7) step([&] { Wrap::WrapCodeLine(code, version, 1024); });
                written = code;
            }
        }
        // The inserted text is appended without a line end of its own below, so it has to bring
        // its closing CR LF.
        if (inserted.empty()) {
            output.append(written);
            output.append(kCrLf);
            continue;
        }
        const int32_t declLine = Procs().IsValid(current) ? Procs()[current].DeclLine : 0;
        if (declLine >= firstLine && declLine <= lastLine && current > 0 &&
            !Procs()[current].IsDeclarations) {
            // A note about a procedure header goes inside the procedure, after its attributes.
            output.append(written);
            output.append(kCrLf);
            // Classic VB expects the attributes directly after the header, so a note between them
            // would break the file. The call moves position and lineCounter past the copied lines;
            // otherwise the loop would write them a second time and later line numbers would no
            // longer match the problems.
            CopyAttributeLines(output, contents, position, lineCounter, version);
            output.append(inserted);
        } else {
            output.append(inserted);
            output.append(written);
            output.append(kCrLf);
        }
    }
    step([&] { output.append(fixer_.AutoFix_EndCode()); });
    // The output is built in memory and saved only here, so a failed step leaves no half-fixed
    // file behind.
    if (failed) return false;
    return ExtFilesave::SaveTextFileLike(outputPath, output, file.Path);
}

}  // namespace codrovan
