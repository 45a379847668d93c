#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vbruntime/FilenameManipulator.h"

namespace codrovan {
namespace {

struct RootCase {
    std::vector<std::u16string> paths;
    std::u16string root;
    std::vector<std::u16string> relative;
};

// The deepest shared folder is cut off; on different drives each keeps its drive as a folder.
TEST(FilenameManipulator, CommonRootAndRelativeNames) {
    const RootCase cases[] = {
        {{u"/work/App/App.vbp", u"/work/App/Main.frm", u"/work/Lib/Util.bas"},
         u"/work/",
         {u"App/App.vbp", u"App/Main.frm", u"Lib/Util.bas"}},
        {{u"/work/App/App.vbp"}, u"/work/App/", {u"App.vbp"}},
        // Letter case tells folders apart on this file system.
        {{u"/work/App/a.bas", u"/Work/App/b.bas"}, u"/", {u"work/App/a.bas", u"Work/App/b.bas"}},
        {{u"/work/App/a.bas", u"/work/Application/b.bas"}, u"/work/", {u"App/a.bas", u"Application/b.bas"}},
        // Windows drives ignore case; two drives have no common root.
        {{u"C:\\Src\\App\\Main.bas", u"c:\\src\\Lib\\Util.bas"},
         u"C:\\Src\\",
         {u"App\\Main.bas", u"Lib\\Util.bas"}},
        {{u"C:\\Src\\Main.bas", u"D:\\Lib\\Util.bas"}, u"", {u"C\\Src\\Main.bas", u"D\\Lib\\Util.bas"}},
        {{u"\\\\server\\share\\A.bas", u"C:\\B.bas"}, u"", {u"server\\share\\A.bas", u"C\\B.bas"}},
    };
    for (const RootCase& c : cases) {
        FilenameManipulator names;
        for (const std::u16string& path : c.paths) names.AddFilename(path);
        names.AddDone();
        EXPECT_EQ(names.CommonRoot(), c.root);
        for (size_t i = 0; i < c.paths.size(); ++i)
            EXPECT_EQ(names.GetRelativeFilename(c.paths[i]), c.relative[i]);
    }
}

}  // namespace
}  // namespace codrovan
