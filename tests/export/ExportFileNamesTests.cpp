// The names exports write under, and what they say when they cannot write.

#include "render/PageImageTesting.h"

#include <orvreport/EngineError.h>

#include <QDir>

#include <functional>

using namespace orv;
using namespace orv::testing;

namespace {

// Runs on PageImageTest, which supplies the control, the temporary folder dir and path() for names
// inside it.
class ExportFileNamesTest : public PageImageTest {
protected:
    // Sorted by name so the expected lists compare whatever order the folder returns.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    // Gives the EngineError message, or "no failure" when the save returns normally, so each case
    // is one string comparison; any other exception escapes and fails the test.
    static std::string failure(const std::function<void()>& save)
    {
        try {
            save();
        } catch (const EngineError& e) {
            return e.what();
        }
        return "no failure";
    }
};

} // namespace

// The extension is matched case-insensitively and kept as given, .jpeg and .TIFF included; a name
// without one gets the export's upper-case extension, so "plain" becomes plain.PNG. The Variant
// passed in still holds the written name afterwards.
TEST_F(ExportFileNamesTest, ANameWithTheExportsExtensionInAnyCaseIsWrittenAsGiven)
{
    addText("Names", 1, 1, 12);
    Variant pdf(path("report.pdf"));
    EXPECT_EQ(control.SaveToPDF(pdf), Variant(0));
    EXPECT_EQ(pdf, Variant(path("report.pdf"))) << "the name handed back is the file written";
    EXPECT_EQ(control.SaveToPDF(Variant(path("upper.PDF"))), Variant(0));
    EXPECT_EQ(control.SaveToPNG(Variant(path("page.Png"))), Variant(0));
    EXPECT_EQ(control.SaveToJPEG(Variant(path("photo.jpg"))), Variant(0));
    EXPECT_EQ(control.SaveToBitmap(Variant(path("bits.bmp"))), Variant(0));
    EXPECT_EQ(control.SaveToTIFF(Variant(path("scan.tif"))), Variant(0));
    EXPECT_EQ(control.SaveToMetafile(Variant(path("vector.Emf"))), Variant(0));
    EXPECT_EQ(control.SaveToJPEG(Variant(path("long.jpeg"))), Variant(0));
    EXPECT_EQ(control.SaveToTIFF(Variant(path("long.TIFF"))), Variant(0));
    EXPECT_EQ(control.SaveToPNG(Variant(path("plain"))), Variant(0));
    EXPECT_EQ(files(), (QStringList{"bits.bmp", "long.TIFF", "long.jpeg", "page.Png", "photo.jpg", "plain.PNG",
                                    "report.pdf", "scan.tif", "upper.PDF", "vector.Emf"}));
}

TEST_F(ExportFileNamesTest, AFileThatCannotBeWrittenIsNamedWithTheSystemsReason)
{
    const std::string pdf = path("missing/x.pdf");
    // The PDF export prefixes its own message, the image exports say "Cannot write"; both end with
    // the system's reason.
    EXPECT_EQ(failure([&] { control.SaveToPDF(Variant(pdf)); }),
              "PDF File could not be created: " + pdf + ": No such file or directory");
    const std::string tiff = path("missing/x.tif");
    EXPECT_EQ(failure([&] { control.SaveToTIFF(Variant(tiff)); }),
              "Cannot write " + tiff + ": No such file or directory");
    // plain.PNG is a file, so a path through it fails with "Not a directory"; the final listing
    // shows no failed save left a file behind.
    const std::string notFolder = path("plain.PNG/x.png");
    control.SaveToPNG(Variant(path("plain")));
    EXPECT_EQ(failure([&] { control.SaveToPNG(Variant(notFolder)); }),
              "Cannot write " + notFolder + ": Not a directory");
    EXPECT_EQ(files(), QStringList{"plain.PNG"});
}
