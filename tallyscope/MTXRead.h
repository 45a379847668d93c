#pragma once
// The reader of one metrics database (.mtx) file: checks its header, reads its structure (class
// records, metric identifiers, item-name blocks, series headers) and hands out header texts,
// item names and series, stored or derived through the metric definitions.
//
// Opening walks the file once and records where every series starts; values are skipped by
// seeking and read only when a series is asked for. Every count and offset is checked against the
// file's length before anything is sized by it: a hostile file gives an error text, never a crash
// or an allocation beyond what the file could hold. No error is raised to callers but the
// subscript error of GetItemCount for a class number outside 0 to 4.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/metricdata/CStats.h"
#include "tables/mtxfile/MtxFormat.h"
#include "tallyscope/MetricDefinitions.h"

namespace codrovan {

class MTXRead {
  public:
    MTXRead();
    ~MTXRead();
    MTXRead(const MTXRead&) = delete;
    MTXRead& operator=(const MTXRead&) = delete;

    // The decoded texts of the header (trailing blanks removed).
    std::u16string Title() const;
    std::u16string DazavazFilename() const;

    // Opens a database: its header (messages shown, checksum not verified), then its structure.
    // On failure the file is closed and errorText says why.
    bool Open(std::u16string_view path, std::u16string& errorText);
    // Opens the file and checks its header only (size, magic, version and, when asked, the
    // digest); with showMessages a failure is shown in a warning box naming the file. The file
    // stays open on success.
    bool OpenDatabase(std::u16string_view path, MtxHeader& header, bool showMessages, bool verifyChecksum);
    void CloseFile();
    // Reopens the file when it is closed.
    bool EnsureOpen();
    // Reads the 76-byte header of every series of every class, without the values.
    bool ReadSeriesHeaders();

    // Items of a class 0 to 4 (0 when absent); another class raises error 9.
    int32_t GetItemCount(int32_t metricClass) const;
    // The names of the class in file order (1-based as vector index + 1; a missing name reads
    // "#" and its number) and the item numbers in display order.
    bool GetItemNames(int32_t metricClass, std::vector<std::u16string>& names,
                      std::vector<int32_t>& rowOrder);
    // The file item an item belongs to; empty when the database does not say.
    std::u16string FindItemFile(int32_t metricClass, int32_t item);
    // The values of a metric over the items of its class, stored or derived; nullopt when
    // neither works. expectedCount 0 takes any count.
    std::optional<CStats> GetSeries(int32_t metricId, int32_t expectedCount = 0);
    // The value of a metric for the first item of its class whose name equals the given one
    // without regard to case.
    std::optional<double> GetItemValue(int32_t metricId, std::u16string_view itemName);
    // One value of a metric: the mean of its series, or derived from single values.
    std::optional<double> GetScalarValue(int32_t metricId);
    // Whether the database stores a usable series for the metric; 1207: whether the variable
    // class is present.
    bool HasMetric(int32_t metricId) const;
    // The header's 14-digit analysis time stamp as a date serial.
    double GetAnalysisDate() const;
    std::u16string GetGenerator() const;
    std::u16string GetSaveDate() const;
    std::u16string GetVersionText() const;
    int32_t GetFlags() const { return header_.Flags; }
    const MtxHeader& Header() const { return header_; }
    // The series headers of a class as ReadSeriesHeaders left them, with their metric ids.
    const std::vector<int32_t>& MetricIds(int32_t metricClass) const;
    const std::vector<MtxSeriesHeader>& SeriesHeaders(int32_t metricClass) const;

  private:
    struct ClassState {
        bool present = false;
        TMTXMetricClass record;
        std::vector<int32_t> metricIds;
        std::vector<int64_t> seriesPositions;  // 0-based offsets of the series headers
        std::vector<bool> usable;
        std::vector<MtxSeriesHeader> headers;
        bool headersLoaded = false;
        std::vector<int16_t> fileNumbers;  // of the 130-byte item records before version 3.0
        std::vector<std::u16string> names;
        std::vector<int32_t> rowOrder;
        int64_t namePosition = 0;  // offset of the class's name block header or item records
        bool namesLoaded = false;
    };
    enum class Lookup { Found, NotStored, HeadersNotLoaded };

    bool ReadAt(int64_t position, void* buffer, size_t size) const;
    std::u16string DecodeHeaderText(std::span<const uint8_t> bytes) const;
    // Databases before version 3.0: 130-byte item records with file numbers, doubles only.
    bool OldLayout() const { return header_.Version < MtxFormat::kVersion; }
    bool ReadStructure();
    bool CheckFileLength() const;
    bool ReadClasses(int64_t& position);
    bool ScanSeries();
    bool ReadItemNames();
    void BuildRowOrder(ClassState& state);
    // The class entry and index of a stored series of the id; none when not stored or unusable.
    std::optional<std::pair<int32_t, size_t>> SeekSeries(int32_t metricId);
    std::optional<MtxSeriesHeader> ReadSeriesHeader(int32_t metricId);
    std::optional<CStats> LoadSeries(int32_t metricId, int32_t expectedCount);
    Lookup LookupLoadedMean(int32_t metricId, double& mean) const;
    std::optional<double> GetSeriesStatistic(int32_t metricId, int32_t kind);
    std::optional<double> ScalarValue(int32_t metricId, int depth);
    std::optional<CStats> Series(int32_t metricId, int32_t expectedCount, int depth);
    void Warn(const std::u16string& text) const;

    std::u16string fileName_;
    int fd_ = -1;
    int64_t fileLength_ = 0;
    MtxHeader header_;
    std::array<ClassState, 5> classes_;
    std::vector<int16_t> classOrder_;
    int64_t namesPosition_ = 0;
    int64_t seriesPosition_ = 0;
    MetricDefinitions definitions_;
    std::u16string errorText_;
};

}  // namespace codrovan
