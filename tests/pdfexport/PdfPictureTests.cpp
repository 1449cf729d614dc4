// JPEG picture files in PDF, checked with qpdf: what is embedded is what
// every other target draws.

#include "codecs/JpegCodec.h"
#include "pdf/PdfTestSupport.h"
#include "render/PageImageTesting.h"

#include <QFile>

using namespace orv;
using namespace orv::pdftest;

namespace {

class PdfPictureTest : public orv::testing::PageImageTest {
protected:
    // A 64 x 64 JPEG written to `name`, its file then `fileSize` bytes long
    // (zeros after the picture, sparse) or cut to that many.
    std::string jpegFile(const char* name, qint64 fileSize = 0)
    {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 30));
        m_jpeg = encodeJpeg(image, {});
        const std::string file = path(name);
        QFile out(QString::fromStdString(file));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(m_jpeg.data(), qint64(m_jpeg.size()));
        if (fileSize) {
            EXPECT_TRUE(out.resize(fileSize));
        }
        return file;
    }

    std::string pdfOf(const std::string& file)
    {
        control.AddPicture("p", Variant(file), 1, 1, 2, 2, 1);
        const Variant bytes = control.PDFStream(0, 0);
        return std::string(bytes.bytes().begin(), bytes.bytes().end());
    }

    std::string m_jpeg;
    TScratchDir scratch;
};

} // namespace

TEST_F(PdfPictureTest, AJpegIsEmbeddedUpToItsEndOfImageMarkerOnly)
{
    const std::string pdf = pdfOf(jpegFile("padded.jpg", qint64(256) << 20));
    ASSERT_NE(pdf.find(m_jpeg), std::string::npos) << "the picture is embedded";
    EXPECT_LT(pdf.size(), m_jpeg.size() + 64 * 1024) << "and nothing of the file after its end";
}

TEST_F(PdfPictureTest, ATruncatedJpegIsLeftOutAsOnEveryOtherTarget)
{
    const std::string file = jpegFile("cut.jpg");
    const std::string kept = m_jpeg.substr(0, m_jpeg.size() / 2);
    ASSERT_TRUE(QFile(QString::fromStdString(file)).resize(qint64(kept.size())));
    const std::string pdf = pdfOf(file);
    EXPECT_EQ(pdf.find(kept), std::string::npos) << "not embedded";
    const ToolResult check = runTool("qpdf", {"--check", scratch.write("cut.pdf", pdf)});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_EQ((check.out + check.err).find("invalid jpeg data"), std::string::npos);
}
