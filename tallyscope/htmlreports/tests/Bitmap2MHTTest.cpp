// A chart embedded in an MHT archive, read back by Python's MIME parser and PIL; nothing is left
// in the Trash or the temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "platform/Trash.h"
#include "platform/Utf.h"
#include "tallyscope/charts/QuilChart.h"
#include "tallyscope/htmlreports/Bitmap2MHT.h"
#include "tallyscope/htmlreports/ReportMetrics.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/RunProgram.h"
#include "toolkit/drawing/Bitmap.h"
#include "vbruntime/MHTSaver.h"
#include "vbruntime/TempFile.h"

namespace codrovan {
namespace {

// Fonts need an application object.
class GuiEnvironment final : public ::testing::Environment {
  public:
    // GoogleTest calls this once before the first test. The environment is registered while
    // globals are initialised, and GoogleTest takes ownership of it, so nothing here deletes it.
    void SetUp() override { testing_qt::App(); }
};
::testing::Environment* const guiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// Lists the files in all subfolders too. Errors go to ec and not into an exception, so a folder
// that does not exist gives an empty set. A set compares equal whatever order the system lists the
// files in.
std::set<std::string> FilesBelow(const std::string& folder) {
    std::set<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (!it->is_directory()) files.insert(it->path().string());
    return files;
}

// The statistics are calculated after the last value has been added.
std::shared_ptr<CStats> Values(const std::vector<double>& values) {
    auto s = std::make_shared<CStats>();
    s->Init(static_cast<int32_t>(values.size()), false);
    for (double v : values) s->AddValue(v);
    s->CalcStats();
    return s;
}

TEST(Bitmap2MHT, AChartDecodesFromTheArchiveAndNothingIsLeftBehind) {
    const std::string temp = ToUtf8(TempFile::GetTempDirectory());
    // The process id keeps test runs at the same time apart. The name is appended without a
    // separator, so temp has to end with one.
    const std::string path = temp + "Charts-" + std::to_string(::getpid()) + ".mht";
    // Both folders are listed before any drawing, so that whatever the chart or the archive leaves
    // behind shows up as a difference.
    const std::set<std::string> tempBefore = FilesBelow(temp), trashBefore = FilesBelow(Trash::Folder());

    QuilChart chart;
    chart.Title = u"Lines";
    chart.SetData(1, {nullptr, Values({3, 9, 4})});
    chart.Draw(false);
    std::unique_ptr<Bitmap> picture = chart.GetBitmap(0, 450);
    ASSERT_NE(picture, nullptr);

    MHTSaver archive;
    ASSERT_TRUE(archive.Start(FromUtf8(path), u"Charts", u"Tallyscope"));
    ASSERT_TRUE(Bitmap2MHT::AddBitmap(picture.get(), archive, u"MetricBarChart1.bmp"));
    // A null bitmap and an empty one must be refused and leave no part in the archive; the
    // expected output below has a single picture.
    EXPECT_FALSE(Bitmap2MHT::AddBitmap(nullptr, archive, u"None.bmp"));
    Bitmap empty;
    EXPECT_FALSE(Bitmap2MHT::AddBitmap(&empty, archive, u"Empty.bmp"));
    ASSERT_TRUE(archive.SaveHTML(
        u"<HTML><BODY><IMG SRC=\"MetricBarChart1.bmp\" WIDTH=\"450\" /></BODY></HTML>", u"", u"text/html"));
    ASSERT_TRUE(archive.Done(false));

    // Prints a line for each BMP part with its name, format and size. The load call makes PIL
    // decode all the pixels, so damaged data fails. Error output is captured as well and would
    // spoil the comparison.
    const std::string decoded =
        testing::RunProgram({"/usr/bin/python3", "-c",
                             "import email,io,sys; from PIL import Image\n"
                             "m = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
                             "for p in m.walk():\n"
                             "    if p.get_content_type() == 'image/bmp':\n"
                             "        im = Image.open(io.BytesIO(p.get_payload(decode=True))); im.load()\n"
                             "        print(p['Content-Location'], im.format, im.size)\n",
                             path},
                            {.errors = testing::RunOptions::Errors::WithOutput})
            .output;
    EXPECT_EQ(decoded, "MetricBarChart1.bmp BMP (450, " + std::to_string(picture->Height()) + ")\n");

    std::set<std::string> tempAfter = FilesBelow(temp);
    // The archive itself is the one new file expected, so it is taken out before comparing.
    tempAfter.erase(path);
    EXPECT_EQ(tempAfter, tempBefore);
    EXPECT_EQ(FilesBelow(Trash::Folder()), trashBefore);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace codrovan
