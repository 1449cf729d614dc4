/*
 * Tests of the demo's exports. writePageImages on the fixture's control must write one PNG per
 * page plus a PDF and report each file, or report a folder it cannot create. The demo command's
 * PDF, rendered by poppler's pdftoppm, must carry ink through its body.
 */
#include "DemoImages.h"

#include "render/PageImageTesting.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <sstream>

using namespace orv;

namespace {

class PageExportDemo : public orv::testing::PageImageTest {};

} // namespace

TEST_F(PageExportDemo, EveryPageBecomesAPngInTheFolder)
{
    control.NewPage(4, 2);
    const std::filesystem::path folder = path("out");
    std::ostringstream out, err;
    EXPECT_TRUE(writePageImages(control, folder, out, err));
    EXPECT_EQ(out.str(), "wrote " + (folder / "page-1").string() + ".PNG\nwrote " + (folder / "page-2").string() +
                             ".PNG\nwrote " + (folder / "demo").string() + ".PDF\n");
    EXPECT_TRUE(std::filesystem::file_size(folder / "demo.PDF") > 0);
    // 384 x 192 pixels is the 4 x 2 page at 96 pixels per unit.
    EXPECT_EQ(QImage(QString::fromStdString((folder / "page-2.PNG").string())).size(), QSize(384, 192));

    // A folder that cannot be made is reported.
    EXPECT_FALSE(writePageImages(control, folder / "page-1.PNG" / "below", out, err));
    EXPECT_NE(err.str().find("cannot create"), std::string::npos);
}

// The demo's first page, as poppler renders its PDF, is a filled report
// page: a fair share of its middle (away from letterhead and footer) is ink.
TEST(DemoReport, FirstPageIsInkedThroughItsBody)
{
    QTemporaryDir folder;
    QProcess host;
    host.setWorkingDirectory(folder.path());
    host.start(ORV_SCRIPT_HOST, QStringList{"demo"});
    ASSERT_TRUE(host.waitForFinished(120000));
    ASSERT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    QProcess poppler;
    // First page only, at 30 dpi in greyscale; -singlefile makes the output page.pgm.
    poppler.start("pdftoppm", QStringList{"-r", "30", "-gray", "-f", "1", "-l", "1", "-singlefile",
                                          folder.filePath("out/demo.PDF"), folder.filePath("page")});
    ASSERT_TRUE(poppler.waitForFinished(60000));
    const QImage page(folder.filePath("page.pgm"));
    ASSERT_FALSE(page.isNull());
    int inked = 0, counted = 0;
    // Samples the middle half of the height and the middle three quarters of the width; a pixel
    // counts as ink when its grey is below 160.
    for (int y = page.height() / 4; y < page.height() * 3 / 4; ++y)
        for (int x = page.width() / 8; x < page.width() * 7 / 8; ++x, ++counted)
            inked += qGray(page.pixel(x, y)) < 160;
    // More than one pixel in twenty must be ink.
    EXPECT_GT(inked * 20, counted) << inked << " of " << counted << " pixels inked";
}
