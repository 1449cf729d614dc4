// The word-processor operations of the control: the report saved as a Word
// document, a document's pages taken in as page pictures, and the viewer's
// "Add Word Document" button.

#include "control/EnginePrivate.h"

#include "export/WordDocuments.h"

namespace orv {

namespace {

bool isFileName(const Variant& cFileName)
{
    return cFileName.isString() && !cFileName.toString().empty();
}

} // namespace

Variant TReportEngine::SaveToWord(Variant& cFileName, bool lOpenFile)
{
    return runTrapped([&] {
        if (!isFileName(cFileName))
            return Variant(int32_t{-1});
        std::string fileName = cFileName.toString();
        const int32_t result = saveReportToWord(*d->report, *d->ui, fileName, lOpenFile);
        cFileName = Variant(fileName);
        return Variant(result);
    });
}

// The whole document is taken in: the page arguments are accepted and
// ignored.
Variant TReportEngine::AddWordDocument(const Variant& cName, const Variant& cFileName, int32_t, int32_t, int32_t)
{
    return runTrapped([&] {
        if (!isFileName(cFileName))
            return Variant(int32_t{-1});
        const int32_t result = addWordDocument(*d->report, cName.toString(), cFileName.toString());
        d->report->contentChanged();
        return Variant(result);
    });
}

bool TReportEngine::get_DisplayAddDocumentButton() { return d->displayAddDocumentButton; }
void TReportEngine::put_DisplayAddDocumentButton(bool value)
{
    d->displayAddDocumentButton = value;
    d->view->setControlShown("cmdAddWordDocument", value);
}

} // namespace orv
