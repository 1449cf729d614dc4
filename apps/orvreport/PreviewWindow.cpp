/*
 * Shows a report control in a desktop main window and can save a picture of it as a PNG. The
 * constructor picks the title, opens the engine's report as a document and makes the control the
 * central widget. The destructor takes the control out again so it outlives the window.
 * parseWindowSize reads the WxH text of --size.
 */
#include "PreviewWindow.h"

#include <orvreport/TORVREP.h>

#include <QApplication>
#include <QImageWriter>
#include <QPixmap>

#include <regex>

namespace orv {

namespace {

// Largest accepted width or height, in pixels.
constexpr int kLargestSide = 16384;

} // namespace

TPreviewWindow::TPreviewWindow(TORVREP& control, QSize size, const QString& fileName)
{
    QString title = control.windowTitle();
    if (title.isEmpty())
        title = QString::fromStdString(control.get_PDFTitle());
    setWindowTitle(title.isEmpty() ? fileName : title);
    control.engine().openAsDocument();
    setCentralWidget(&control);
    control.show();
    resize(size);
}

TPreviewWindow::~TPreviewWindow()
{
    // The control belongs to the script host, not to the window.
    if (QWidget* control = takeCentralWidget())
        control->setParent(nullptr);
}

bool TPreviewWindow::grab(const std::string& pngPath, std::ostream& err)
{
    show();
    // Two passes: the first settles the layouts, the second paints.
    for (int pass = 0; pass < 2; ++pass)
        QApplication::processEvents();
    const QPixmap picture = centralWidget()->grab();
    // The format is given explicitly, so the file is PNG whatever its extension.
    QImageWriter writer(QString::fromStdString(pngPath), "png");
    if (!writer.write(picture.toImage())) {
        err << "orvreport: " << pngPath << ": " << writer.errorString().toStdString() << "\n";
        return false;
    }
    return true;
}

std::optional<QSize> parseWindowSize(const std::string& text)
{
    // Each side is 1 to 5 digits with a lower-case 'x', so stoi cannot overflow. "800x600" passes;
    // "0x600", "20000x10" and "800X600" all give nothing.
    static const std::regex pattern("([0-9]{1,5})x([0-9]{1,5})");
    std::smatch match;
    if (!std::regex_match(text, match, pattern))
        return std::nullopt;
    const int width = std::stoi(match[1]);
    const int height = std::stoi(match[2]);
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide)
        return std::nullopt;
    return QSize(width, height);
}

} // namespace orv
