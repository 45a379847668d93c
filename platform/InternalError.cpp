#include "platform/InternalError.h"

#include <exception>
#include <iostream>
#include <mutex>
#include <new>
#include <string>

#include "platform/InternalFault.h"
#include "platform/VBError.h"

namespace codrovan::InternalError {

namespace {

struct Records {
    std::mutex lock;
    std::vector<Entry> entries;
    int passedOver = 0;
    ShowHandler show;
};

Records& TheRecords() {
    static Records records;
    return records;
}

void Add(Entry entry) {
    ShowHandler show;
    {
        Records& records = TheRecords();
        std::lock_guard<std::mutex> guard(records.lock);
        records.entries.push_back(entry);
        show = records.show;
    }
    std::cerr << "Internal error in " << entry.Where << ": " << entry.Text << "\n";
    if (show) show(entry);
}

}  // namespace

Caught Translate() {
    Caught caught;
    if (!std::current_exception()) {
        caught.Description = "Internal error";
        caught.Text = "no exception";
        caught.Internal = true;
        return caught;
    }
    try {
        throw;
    } catch (const VBError& error) {
        caught.Number = error.Number();
        caught.Description = error.Description();
        caught.Text = "Error #" + std::to_string(error.Number()) + ": " + error.Description();
    } catch (const std::bad_alloc&) {
        caught.Number = 7;
        caught.Description = "Out of memory";
        caught.Text = "Error #7: Out of memory";
        caught.OutOfMemory = true;
    } catch (const InternalFault& fault) {
        // A part the program did not wire or assemble: the user sees "Internal error", the record
        // names where the fault was found.
        caught.Description = "Internal error";
        caught.Text = fault.what();
        caught.Internal = true;
    } catch (const std::exception& error) {
        caught.Description = "Internal error";
        caught.Text = error.what();
        caught.Internal = true;
    } catch (...) {
        caught.Description = "Internal error";
        caught.Text = "unknown exception";
        caught.Internal = true;
    }
    return caught;
}

Caught TranslateAndLog(std::string_view where) {
    Caught caught = Translate();
    if (caught.Internal) Add({std::string(where), caught.Text});
    return caught;
}

void RethrowOutOfMemory() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
    }
}

void LogCurrent(std::string_view where) {
    Add({std::string(where), Translate().Text});
}

void Log(std::string_view where, std::string_view text) {
    Add({std::string(where), std::string(text)});
}

void PassOver(std::string_view where) {
    RethrowOutOfMemory();
    PassOverInHandler(where);
}

void PassOverInHandler(std::string_view where) {
    const Caught caught = Translate();
    if (caught.Internal || caught.OutOfMemory)
        LogCurrent(where);
    else
        CountPassedOver(where);
}

int Count() {
    Records& records = TheRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    return static_cast<int>(records.entries.size());
}

std::vector<Entry> Recorded(int first) {
    Records& records = TheRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    if (first < 0) first = 0;
    if (static_cast<size_t>(first) >= records.entries.size()) return {};
    return {records.entries.begin() + first, records.entries.end()};
}

void CountPassedOver(std::string_view) {
    Records& records = TheRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    ++records.passedOver;
}

int PassedOverCount() {
    Records& records = TheRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    return records.passedOver;
}

void SetShowHandler(ShowHandler handler) {
    Records& records = TheRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    records.show = std::move(handler);
}

}  // namespace codrovan::InternalError
