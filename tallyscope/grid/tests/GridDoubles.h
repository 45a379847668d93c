/*
 * Logs the grid's callbacks as text and builds a ready grid for a test to act on. One Recorder
 * serves as both owner and host, keeping cell requests apart from the other events so that
 * painting does not swamp them. Fixture wires it and the recording device to the grid, then
 * empties the logs, so a test sees just what its own actions cause.
 */
#pragma once
// An owner and a host that record what the grid raises and asks, in order, and a grid of given
// shape on the recording device.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "tallyscope/grid/OwnerGrid.h"
#include "tallyscope/grid/tests/RecordingGridDevice.h"

namespace codrovan::gridtest {

class Recorder : public GridOwner, public GridHost {
  public:
    // Without a data hook the text is the cell's own position, so row 2, column 3 yields "2,3",
    // and color stays as the grid passed it.
    void DataRequest(int32_t row, int32_t column, std::u16string& text, int32_t& color) override {
        requests.push_back(std::to_string(row) + "," + std::to_string(column));
        if (data)
            data(row, column, text, color);
        else
            text = FromUtf8(std::to_string(row) + "," + std::to_string(column));
    }
    // Logged before the hook runs, so the event shows the key as the grid sent it even if the hook
    // rewrites code or shift.
    void KeyDown(int16_t& code, int16_t& shift) override {
        events.push_back("KeyDown " + std::to_string(code) + " " + std::to_string(shift));
        if (keyDown) keyDown(code, shift);
    }
    // The log holds the requested n; a null sortAnswer accepts it unchanged.
    void SortBy(int32_t& n) override {
        events.push_back("SortBy " + std::to_string(n));
        if (sortAnswer) n = *sortAnswer;
    }
    void EnterColumn(int32_t c) override { events.push_back("EnterColumn " + std::to_string(c)); }
    void EnterRow(int32_t r) override { events.push_back("EnterRow " + std::to_string(r)); }
    void EnterCell(int32_t r, int32_t c) override {
        events.push_back("EnterCell " + std::to_string(r) + "," + std::to_string(c));
    }
    void Popup(int32_t r, int32_t c) override {
        events.push_back("Popup " + std::to_string(r) + "," + std::to_string(c));
    }
    void DblClickCell(int32_t r, int32_t c) override {
        events.push_back("DblClickCell " + std::to_string(r) + "," + std::to_string(c));
    }

    void Invalidate() override { ++invalidated; }
    void SetHandCursor() override { pointer = "hand"; }
    void SetDefaultCursor() override { pointer = "default"; }
    void ShowInformation(const std::u16string& text) override { events.push_back("Info " + ToUtf8(text)); }

    // Leaves invalidated, pointer and the hooks as they are, so compare invalidated with a count
    // taken beforehand.
    void Clear(RecordingGridDevice& device) {
        events.clear();
        requests.clear();
        device.calls.clear();
    }

    std::vector<std::string> events, requests;
    std::function<void(int32_t, int32_t, std::u16string&, int32_t&)> data;
    std::function<void(int16_t&, int16_t&)> keyDown;
    std::unique_ptr<int32_t> sortAnswer;
    int invalidated = 0;
    std::string pointer;
};

// Cell font 13 and header font 13 on the recording device: rows 15 pixels, the header 16.
struct Fixture {
    // cellSize changes the cell font alone; the header stays at 13.
    explicit Fixture(int32_t columns = 5, int32_t rows = 10, int32_t width = 600, int32_t height = 200,
                     double colorCount = 16777216.0, float cellSize = 13)
        : grid(&rec, &rec, &device, colorCount, PropertyFont{u"Cell", cellSize}) {
        grid.InitProperties();
        grid.SetHeaderFont(PropertyFont{u"Head", 13});
        grid.SetColumns(columns);
        grid.SetRows(rows);
        grid.Resize(width, height);
        rec.Clear(device);
    }
    bool Has(const std::string& call) const {
        for (const std::string& c : device.calls)
            if (c == call) return true;
        return false;
    }
    size_t CountPrefix(const std::string& prefix) const {
        size_t n = 0;
        // Searching back from position 0 can match only at the start, so each call adds 1 or 0.
        for (const std::string& c : device.calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
    // rec and device must stay declared before grid, whose constructor takes their addresses; they
    // are also destroyed after it.
    Recorder rec;
    RecordingGridDevice device;
    OwnerGrid grid;
};

// Colours on the classic scheme the tests run with.
inline const std::string kShadow = "#A0A0A0", kLight = "#FFFFFF", kCurFixed = "#B6BDD2", kCurCell = "#F0F0FF",
                         kFixed = "#F8F8F8", kWindow = "#FFFFFF";

}  // namespace codrovan::gridtest
