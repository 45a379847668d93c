#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "driver/Phase1Prefetch.h"
#include "platform/Utf.h"

namespace codrovan {
namespace {

using FileModule::ContentsRequest;
using FileModule::PreparedContents;

ContentsRequest RequestFor(int32_t fileNr) {
    return {u"/src/m" + FromUtf8(std::to_string(fileNr)) + u".bas", true, false};
}

// A preparation that writes the path into the text and counts the files it prepared.
struct CountingPrepare {
    std::atomic<int> calls{0};
    PreparedContents operator()(const ContentsRequest& request) {
        ++calls;
        PreparedContents prepared;
        prepared.Request = request;
        prepared.Read = true;
        prepared.Text = request.Path;
        return prepared;
    }
};

TEST(Phase1PrefetchTest, FilesAreTakenInFileOrderEachPreparedOnce) {
    for (const int32_t workers : {1, 4}) {
        SCOPED_TRACE(workers);
        CountingPrepare prepare;
        Phase1Prefetch prefetch(workers, 3, [&prepare](const ContentsRequest& r) { return prepare(r); });
        int32_t ahead = 1;
        for (int32_t nr = 1; nr <= 20; ++nr) {
            // The loop's way: top up the window, then take the current file.
            for (; ahead <= 20 && prefetch.HasRoom(); ++ahead)
                if (ahead % 5 != 0) prefetch.Submit(ahead, RequestFor(ahead));
            const auto prepared = prefetch.Take(nr);
            if (nr % 5 == 0) {
                EXPECT_FALSE(prepared.has_value());  // never queued
                continue;
            }
            ASSERT_TRUE(prepared.has_value());
            EXPECT_EQ(prepared->Request, RequestFor(nr));
            EXPECT_EQ(prepared->Text.View(), RequestFor(nr).Path);
            EXPECT_FALSE(prepared->Failure);
        }
        EXPECT_EQ(prepare.calls.load(), 16);
    }
}

TEST(Phase1PrefetchTest, TheWindowBoundsTheFilesPreparedAhead) {
    CountingPrepare prepare;
    Phase1Prefetch prefetch(4, 3, [&prepare](const ContentsRequest& r) { return prepare(r); });
    int32_t queued = 0;
    for (int32_t nr = 1; nr <= 10 && prefetch.HasRoom(); ++nr, ++queued) prefetch.Submit(nr, RequestFor(nr));
    EXPECT_EQ(queued, 3);
    // Taking the first makes room for one more, not for the rest of the input.
    ASSERT_TRUE(prefetch.Take(1).has_value());
    EXPECT_TRUE(prefetch.HasRoom());
    prefetch.Submit(4, RequestFor(4));
    EXPECT_FALSE(prefetch.HasRoom());
    // A file taken past others drops them: the window is free again after the last one.
    ASSERT_TRUE(prefetch.Take(4).has_value());
    EXPECT_TRUE(prefetch.HasRoom());
    EXPECT_LE(prepare.calls.load(), 4);
}

// The files ahead are bounded in bytes too: never more than the cap of the whole input has left,
// so that a few large files are not all read and widened ahead of the loop.
TEST(Phase1PrefetchTest, TheBytesAheadStayWithinTheRoomOfTheInputCap) {
    CountingPrepare prepare;
    Phase1Prefetch prefetch(4, 8, [&prepare](const ContentsRequest& r) { return prepare(r); });
    constexpr int64_t kRoom = 250;
    ASSERT_TRUE(prefetch.HasRoom(100, kRoom));
    prefetch.Submit(1, RequestFor(1), 100);
    ASSERT_TRUE(prefetch.HasRoom(100, kRoom));
    prefetch.Submit(2, RequestFor(2), 100);
    EXPECT_FALSE(prefetch.HasRoom(100, kRoom));  // 300 bytes would be ahead
    EXPECT_TRUE(prefetch.HasRoom(50, kRoom));
    // Taking a file gives its bytes back; a file larger than the room never fits.
    ASSERT_TRUE(prefetch.Take(1).has_value());
    EXPECT_TRUE(prefetch.HasRoom(100, kRoom));
    EXPECT_FALSE(prefetch.HasRoom(kRoom + 1, kRoom));
    ASSERT_TRUE(prefetch.Take(2).has_value());
    EXPECT_TRUE(prefetch.HasRoom(kRoom, kRoom));
}

// The loop fills the window in batches: files queued without a wake-up are prepared once the
// workers are woken for the batch, and the window is half empty by both its measures before the
// next batch, its bytes bounded too (a file larger than them fits only an empty window).
TEST(Phase1PrefetchTest, ABatchQueuedQuietlyIsPreparedOnceTheWorkersAreWoken) {
    CountingPrepare prepare;
    Phase1Prefetch prefetch(2, 4, [&prepare](const ContentsRequest& r) { return prepare(r); });
    prefetch.LimitWindowBytes(300);
    EXPECT_TRUE(prefetch.HalfEmpty());
    ASSERT_TRUE(prefetch.HasRoom(400));  // nothing queued: a file of any size fits
    ASSERT_TRUE(prefetch.HasRoom(100));
    prefetch.Submit(1, RequestFor(1), 100, false);
    prefetch.Submit(2, RequestFor(2), 100, false);
    EXPECT_FALSE(prefetch.HasRoom(150));  // 350 bytes would be ahead
    EXPECT_TRUE(prefetch.HasRoom(100));
    prefetch.Submit(3, RequestFor(3), 100, false);
    EXPECT_FALSE(prefetch.HasRoom(1));
    EXPECT_FALSE(prefetch.HalfEmpty());  // three files of four, 300 bytes of 300
    prefetch.Wake();
    for (int32_t nr = 1; nr <= 3; ++nr) {
        const auto prepared = prefetch.Take(nr);
        ASSERT_TRUE(prepared.has_value());
        EXPECT_EQ(prepared->Text.View(), RequestFor(nr).Path);
        // Two files and 200 bytes, then one and 100: half empty only once both are half.
        EXPECT_EQ(prefetch.HalfEmpty(), nr >= 2);
    }
    EXPECT_EQ(prepare.calls.load(), 3);
}

// A system without threads to give: the workers that started do the work, and with none the
// prefetch takes no file, so that the loop reads each one on its own thread.
TEST(Phase1PrefetchTest, AFailedThreadCreationFallsBackToFewerWorkersOrNone) {
    for (const int started : {0, 1}) {
        CountingPrepare prepare;
        int asked = 0;
        Phase1Prefetch prefetch(
            3, 4, [&prepare](const ContentsRequest& r) { return prepare(r); },
            [&asked, started](std::function<void()> work) {
                if (asked++ >= started)
                    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
                return std::thread(std::move(work));
            });
        EXPECT_EQ(prefetch.Workers(), static_cast<size_t>(started));
        EXPECT_EQ(prefetch.HasRoom(), started > 0);
        if (started > 0) {
            prefetch.Submit(1, RequestFor(1));
            const auto prepared = prefetch.Take(1);
            ASSERT_TRUE(prepared.has_value());
            EXPECT_EQ(prepared->Text.View(), RequestFor(1).Path);
        } else {
            EXPECT_FALSE(prefetch.Take(1).has_value());
        }
    }
}

TEST(Phase1PrefetchTest, AnExceptionOfAWorkerComesWithItsFile) {
    Phase1Prefetch prefetch(2, 4, [](const ContentsRequest& request) -> PreparedContents {
        if (request == RequestFor(2)) throw std::bad_alloc();
        if (request == RequestFor(3)) throw std::runtime_error("broken");
        PreparedContents prepared;
        prepared.Request = request;
        prepared.Read = true;
        return prepared;
    });
    for (int32_t nr = 1; nr <= 4; ++nr) prefetch.Submit(nr, RequestFor(nr));
    EXPECT_FALSE(prefetch.Take(1)->Failure);
    const auto second = prefetch.Take(2);
    ASSERT_TRUE(second->Failure);
    EXPECT_EQ(second->Request, RequestFor(2));  // so that the file's load throws it
    EXPECT_THROW(std::rethrow_exception(second->Failure), std::bad_alloc);
    const auto third = prefetch.Take(3);
    ASSERT_TRUE(third->Failure);
    EXPECT_THROW(std::rethrow_exception(third->Failure), std::runtime_error);
    // The worker goes on with the next file.
    EXPECT_FALSE(prefetch.Take(4)->Failure);
}

TEST(Phase1PrefetchTest, EndingWithFilesNotTakenWaitsForTheirWorkers) {
    std::atomic<int> running{0};
    std::atomic<int> finished{0};
    {
        Phase1Prefetch prefetch(3, 6, [&](const ContentsRequest& request) {
            ++running;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ++finished;
            PreparedContents prepared;
            prepared.Request = request;
            return prepared;
        });
        for (int32_t nr = 1; nr <= 6; ++nr) prefetch.Submit(nr, RequestFor(nr));
        (void)prefetch.Take(1);
    }
    // Every preparation that began has ended: no worker outlives the loop.
    EXPECT_EQ(running.load(), finished.load());
}

// The real preparation on four workers, files of several encodings and line breaks, gives what it
// gives on one thread: it reads no state another thread writes.
TEST(Phase1PrefetchTest, TheRealPreparationOnWorkersEqualsOneThread) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("codrovan-prefetch-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string texts[] = {"Attribute VB_Name = \"M\"\r\n\tx = \"\x80\"\r\n",
                                 "Option Explicit\n\tDim a\n",
                                 "\xEF\xBB\xBF"
                                 "a\xC2\xA0"
                                 "b\xE2\x80\x8B"
                                 "c\r\n",
                                 std::string("\xFF\xFE"
                                             "a\0\x0b\x20"
                                             "b\0",
                                             8)};
    std::vector<ContentsRequest> requests;
    for (int32_t nr = 1; nr <= 40; ++nr) {
        const std::filesystem::path path = dir / ("m" + std::to_string(nr) + ".bas");
        std::ofstream(path, std::ios::binary) << texts[static_cast<size_t>(nr) % std::size(texts)];
        requests.push_back({FromUtf8(path.string()), nr % 3 != 0, nr % 2 == 0});
    }
    requests.push_back({FromUtf8((dir / "gone.bas").string()), true, false});
    {
        Phase1Prefetch prefetch(4, 8);
        size_t ahead = 0;
        for (size_t i = 0; i < requests.size(); ++i) {
            for (; ahead < requests.size() && prefetch.HasRoom(); ++ahead)
                prefetch.Submit(static_cast<int32_t>(ahead + 1), requests[ahead]);
            const auto prepared = prefetch.Take(static_cast<int32_t>(i + 1));
            ASSERT_TRUE(prepared.has_value());
            const PreparedContents alone = FileModule::PrepareContents(requests[i]);
            EXPECT_EQ(prepared->Read, alone.Read);
            EXPECT_EQ(prepared->Text, alone.Text);
            EXPECT_EQ(prepared->Encoding, alone.Encoding);
            EXPECT_EQ(prepared->ByteCount, alone.ByteCount);
            EXPECT_FALSE(prepared->Failure);
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace codrovan
