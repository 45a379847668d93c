/*
 * Answers whether a project file can be analysed by running a ProjFileReader over it with an event
 * sink that drops the reported files. One entry point starts without an earlier reading; the other
 * hands the reader a kept one and stores the result for the next caller.
 */
#include "readers/projects/LibraryServices.h"
#include "readers/projects/ProjFileReader.h"
#include "readers/projects/SLNRead.h"

namespace codrovan {
namespace {

// The check reads the project file only; the files it names are of no interest here.
class IgnoreFiles final : public ProjFileReaderEvents {
  public:
    void OnAddFile(const std::u16string&, FileKind, const std::u16string&, const std::u16string&,
                   const std::u16string&, bool, const std::u16string&, const std::u16string&) override {}
};

}  // namespace

VBVersionCode DefaultCanAnalyzeVBProj(const std::u16string& path, std::u16string& reason) {
    IgnoreFiles events;
    DefaultLibraryServices libraries;
    ProjFileReader reader(events, libraries);
    return reader.CanAnalyzeVBProj(path, reason);
}

VBVersionCode CanAnalyzeVBProjKept(const std::u16string& path, std::u16string& reason,
                                   ProjectFileReadings& readings) {
    IgnoreFiles events;
    DefaultLibraryServices libraries;
    ProjFileReader reader(events, libraries);
    std::shared_ptr<const ProjFileReader::FileReading> reading = readings.FindCurrent(path);
    // What `reading` holds after this call is what gets stored below; when it is null, the entry
    // in byPath stays as it was.
    const VBVersionCode version = reader.CanAnalyzeVBProj(path, reason, reading);
    readings.Count(path, reader.ProjectFileReads(), reader.ProjectXMLReads());
    if (reading) readings.byPath[path] = std::move(reading);
    return version;
}

}  // namespace codrovan
