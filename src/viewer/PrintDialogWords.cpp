/*
 * Builds the print dialog's word record from the viewer's interface texts. Each field of
 * TPrintDialogTexts takes the text of one TextSlot, looked up through texts.text, and the filled
 * record is returned by value for the printing code's dialog. The function keeps no state between
 * calls, so each call reads the slots again.
 */
#include "viewer/PrintDialogWords.h"

#include "viewer/InterfaceTexts.h"

namespace orv {

TPrintDialogTexts printDialogTexts(const TInterfaceTexts& texts)
{
    // The lambda only shortens the lookups below; it captures texts by reference, so it is used
    // only inside this call.
    auto word = [&texts](TextSlot slot) { return texts.text(slot); };
    TPrintDialogTexts words;
    words.print = word(TextSlot::strPrint);
    words.printer = word(TextSlot::strPrinter);
    words.name = word(TextSlot::strName);
    words.propertiesButton = word(TextSlot::strPropertiesButton);
    words.printerProperties = word(TextSlot::strPrinterProperties);
    words.status = word(TextSlot::strStatus);
    words.where = word(TextSlot::strWhere);
    words.type = word(TextSlot::strType);
    words.comment = word(TextSlot::strComment);
    // The field is spelled colour while the slot is strColor; the two name the same word.
    words.colour = word(TextSlot::strColor);
    words.blackAndWhite = word(TextSlot::strBlackAndWhite);
    words.duplex = word(TextSlot::strDuplex);
    words.none = word(TextSlot::strNone);
    words.longEdge = word(TextSlot::strLongEdge);
    words.shortEdge = word(TextSlot::strShortEdge);
    words.fitToPage = word(TextSlot::strFitToPage);
    words.reversePages = word(TextSlot::strReversePages);
    words.printRange = word(TextSlot::strPrintRange);
    words.evenAndOddPages = word(TextSlot::strEvenAndOddPages);
    words.oddPagesOnly = word(TextSlot::strOddPagesOnly);
    words.evenPagesOnly = word(TextSlot::strEvenPagesOnly);
    words.all = word(TextSlot::strAll);
    words.currentPage = word(TextSlot::strCurrentPage);
    words.pagesFrom = word(TextSlot::strPagesFrom);
    words.pagesTo = word(TextSlot::strPagesTo);
    words.copies = word(TextSlot::strCopies);
    words.numberOfCopies = word(TextSlot::strNumberOfCopies);
    words.collates = word(TextSlot::strCollates);
    words.collate = word(TextSlot::strCollate);
    words.preview = word(TextSlot::strPreview);
    words.pagesPerSheet = word(TextSlot::strPagesPerSheet);
    words.onePage = word(TextSlot::strOnePage);
    words.severalPages = word(TextSlot::strSeveralPages);
    words.ok = word(TextSlot::strOK);
    words.cancel = word(TextSlot::strCancel);
    words.printToPdfFile = word(TextSlot::strPrintToPdfFile);
    words.noPrinterInstalled = word(TextSlot::strNoPrinterInstalled);
    words.noPrinterAccess = word(TextSlot::strNoPrinterAccess);
    return words;
}

} // namespace orv
