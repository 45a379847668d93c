#include "platform/InternalError.h"

#include <atomic>
#include <exception>
#include <iostream>
#include <new>
#include <string>

#include "platform/VBError.h"

namespace codrovan::InternalError {

namespace {

std::atomic<int>& Logged() {
    static std::atomic<int> count{0};
    return count;
}

std::string Describe() {
    try {
        throw;
    } catch (const VBError& error) {
        return "Error #" + std::to_string(error.Number()) + ": " + error.Description();
    } catch (const std::bad_alloc&) {
        return "Error #7: Out of memory";
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

void LogCurrent(std::string_view where) {
    const std::string text = std::current_exception() ? Describe() : std::string("no exception");
    ++Logged();
    std::cerr << "Internal error in " << where << ": " << text << "\n";
}

int Count() {
    return Logged().load();
}

}  // namespace codrovan::InternalError
