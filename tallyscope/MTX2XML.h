#pragma once
// The XML export of a metrics database: the generator, the database's name, and per metric
// class its item names and, per metric, its names and every value with its display text. The
// file is the viewer's own export format, read by no part of the system; the analyzer converts
// a freshly saved database to it through the viewer's command line.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tallyscope/MetricRead.h"

namespace codrovan {

class AtomicSave;
class UserPrompts;

class MTX2XML {
  public:
    struct Services {
        MetricRead::Services read;       // the catalogue that opens the database
        UserPrompts* prompts = nullptr;  // null: the prompts of the process
    };
    MTX2XML();
    explicit MTX2XML(Services services);
    ~MTX2XML();
    MTX2XML(const MTX2XML&) = delete;
    MTX2XML& operator=(const MTX2XML&) = delete;

    // The whole export. An empty xmlPath becomes the database's path with the extension "xml"
    // (and, when that file cannot be created, the path the user picks in the save dialog); it
    // comes back as the path written. Only the overwrite question depends on showMessages:
    // every failure is shown. The XML is written to a temporary file beside the target and
    // renamed over it when complete, so a failure leaves an older XML as it was.
    bool SaveMTX2XML(std::u16string_view databasePath, std::u16string& xmlPath, bool showMessages);
    // The Save As dialog for an XML file; "" when cancelled.
    std::u16string ShowFileSaveDialog(std::u16string_view title);

    // The text with markup characters, controls and everything beyond ASCII as character
    // references, one per code point; controls XML cannot carry (all but tab, LF and CR) and
    // unpaired surrogates become U+FFFD.
    static std::u16string EscapeXmlText(std::u16string_view text);
    // A raw value as the classic number conversion writes it: "." as decimal point, 15
    // significant digits, no leading zero (.5, -.25), exponent form for extreme magnitudes.
    static std::u16string RawValue(double value);

  private:
    UserPrompts& Prompts() const;
    bool OpenDatabase(std::u16string_view path);
    bool CreateXmlFile(const std::u16string& path);
    bool WriteAndClose(const std::u16string& path);
    bool WriteXml();
    void ReleaseFile();

    Services services_;
    std::unique_ptr<MetricRead> read_;
    int32_t databaseNr_ = 0;
    std::u16string databasePath_;
    // The open output: a temporary file beside the target, renamed to it when complete.
    std::unique_ptr<AtomicSave> save_;
};

}  // namespace codrovan
