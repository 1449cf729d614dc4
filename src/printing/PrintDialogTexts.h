#pragma once

#include <QString>

namespace orv {

// The words of the print dialog and its printer properties. Printing sits
// below the viewer, whose interface texts hold these words in each
// language, so the viewer fills this in when it opens the dialog; a job
// started without a viewer shows the English words below.
struct TPrintDialogTexts {
    QString print = QStringLiteral("Print");
    QString printer = QStringLiteral("Printer");
    QString name = QStringLiteral("Name");
    QString propertiesButton = QStringLiteral("Properties...");
    QString printerProperties = QStringLiteral("%1 Properties"); // %1: the printer
    QString status = QStringLiteral("Status");
    QString where = QStringLiteral("Where");
    QString type = QStringLiteral("Type");
    QString comment = QStringLiteral("Comment");
    QString colour = QStringLiteral("Color");
    QString blackAndWhite = QStringLiteral("B/W");
    QString duplex = QStringLiteral("Duplex");
    QString none = QStringLiteral("None");
    QString longEdge = QStringLiteral("Long Edge");
    QString shortEdge = QStringLiteral("Short Edge");
    QString fitToPage = QStringLiteral("Fit to page");
    QString reversePages = QStringLiteral("Reverse pages");
    QString printRange = QStringLiteral("Print Range");
    QString evenAndOddPages = QStringLiteral("Even and Odd Pages");
    QString oddPagesOnly = QStringLiteral("Odd Pages Only");
    QString evenPagesOnly = QStringLiteral("Even Pages Only");
    QString all = QStringLiteral("All");
    QString currentPage = QStringLiteral("Current Page");
    QString pagesFrom = QStringLiteral("Pages From");
    QString pagesTo = QStringLiteral("to");
    QString copies = QStringLiteral("Copies");
    QString numberOfCopies = QStringLiteral("Number of copies");
    QString collates = QStringLiteral("Collates");
    QString collate = QStringLiteral("Collate");
    QString preview = QStringLiteral("Preview");
    QString pagesPerSheet = QStringLiteral("Pages per s&heet");
    QString onePage = QStringLiteral("1 Page");
    QString severalPages = QStringLiteral("%1 Pages"); // %1: 2, 4 or 8
    QString ok = QStringLiteral("OK");
    QString cancel = QStringLiteral("Cancel");
    QString printToPdfFile = QStringLiteral("Print to PDF File...");
    QString noPrinterInstalled = QStringLiteral("No printer is installed");
    QString noPrinterAccess = QStringLiteral("Could Not Access the Printer");
};

} // namespace orv
