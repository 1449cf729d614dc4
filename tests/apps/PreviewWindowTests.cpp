/*
 * Tests of the preview window: parsing a --size value, the window's title, and the script host's
 * --preview, --grab and --size options run as a child process. grabDemo runs the demo script with
 * the window shown and loads the picture it writes, so the checks fall on real pixels.
 * Command-line mistakes are expected to exit with 2, and a picture that cannot be written with 1.
 */
#include "PreviewWindow.h"

#include <orvreport/TORVREP.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;

TEST(PreviewWindow, WindowSizesParseOrAreRefused)
{
    EXPECT_EQ(parseWindowSize("800x600"), QSize(800, 600));
    // 16384 is accepted as a height and 99999 is refused; zero, a missing part, a sign or another
    // separator are refused too.
    EXPECT_EQ(parseWindowSize("1x16384"), QSize(1, 16384));
    EXPECT_FALSE(parseWindowSize("0x600"));
    EXPECT_FALSE(parseWindowSize("800x"));
    EXPECT_FALSE(parseWindowSize("800*600"));
    EXPECT_FALSE(parseWindowSize("99999x600"));
    EXPECT_FALSE(parseWindowSize("-800x600"));
}

TEST(PreviewWindow, TheTitleIsThePdfTitleOrTheFileName)
{
    TORVREP control;
    {
        // The inner scope destroys the first window before the title is set and a second window is
        // made.
        TPreviewWindow window(control, QSize(300, 200), "sales.orv");
        EXPECT_EQ(window.windowTitle(), "sales.orv");
    }
    control.put_PDFTitle("Quarterly Sales");
    TPreviewWindow window(control, QSize(300, 200), "sales.orv");
    EXPECT_EQ(window.windowTitle(), "Quarterly Sales");
}

namespace {

struct Grabbed {
    int status;
    QImage picture;
    QString errors;
};

// The temporary folder is removed on return, but the picture has already been loaded into the
// QImage by then.
Grabbed grabDemo(const QStringList& extra)
{
    QTemporaryDir folder;
    const QString png = folder.filePath("viewer.png");
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.start(ORV_SCRIPT_HOST, QStringList{"run", ORV_SOURCE_DIR "/examples/demo.orv", "--preview", "--grab", png}
                                       + extra);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QImage(png), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

TEST(PreviewWindow, GrabWritesTheToolbarAndTheFirstPageAtTheWindowSize)
{
    const Grabbed grabbed = grabDemo({"--size", "700x900"});
    ASSERT_EQ(grabbed.status, 0) << grabbed.errors.toStdString();
    ASSERT_EQ(grabbed.picture.size(), QSize(700, 900));
    // The page is white paper on the grey area, centred below the toolbar.
    EXPECT_EQ(grabbed.picture.pixelColor(5, 450), QColor(128, 128, 128));
    // Just below the 26-pixel toolbar, in the middle of the window, lies the page.
    EXPECT_EQ(grabbed.picture.pixelColor(350, 60), QColor(Qt::white));
    // The toolbar's images are drawn in its 26 pixels.
    int dark = 0;
    // More than 20 dark pixels in the toolbar's first 200 columns show that its images were drawn.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 26; ++y)
            if (qGray(grabbed.picture.pixel(x, y)) < 100)
                ++dark;
    EXPECT_GT(dark, 20);
}

TEST(PreviewWindow, ASizeOrAPictureWithoutTheWindowIsABadCommandLine)
{
    QProcess process;
    // --grab without --preview exits 2, as does a --size that is not a size.
    process.start(ORV_SCRIPT_HOST, QStringList{"run", ORV_SOURCE_DIR "/examples/demo.orv", "--grab", "x.png"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 2);
    process.start(ORV_SCRIPT_HOST, QStringList{"run", ORV_SOURCE_DIR "/examples/demo.orv", "--preview", "--size", "big"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 2);
}

TEST(PreviewWindow, AnUnwritablePictureFails)
{
    const Grabbed grabbed = [] {
        QProcess process;
        process.start(ORV_SCRIPT_HOST, QStringList{"run", ORV_SOURCE_DIR "/examples/demo.orv", "--preview", "--grab",
                                                   "/nonexistent-folder/viewer.png"});
        EXPECT_TRUE(process.waitForFinished(60000));
        return Grabbed{process.exitCode(), QImage(), QString::fromUtf8(process.readAllStandardError())};
    }();
    // Exit 1, not 2: the command line is valid but the writing fails, and the message names the
    // path.
    EXPECT_EQ(grabbed.status, 1);
    EXPECT_TRUE(grabbed.errors.contains("/nonexistent-folder/viewer.png")) << grabbed.errors.toStdString();
}
