/*
 * Turns a document's attachment list into PDF objects. For each attachment, embeddedFile builds an
 * indirect stream, and addPdfAttachments wraps it in an indirect file specification. All of these
 * are then linked from the catalog twice: from the AF array in input order, and from the
 * EmbeddedFiles name tree in name order. The helper dictionaries nested inside other objects come
 * from inlineDictionary.
 */
#include "pdf/PdfAttachments.h"

#include "codecs/Md5.h"
#include "pdf/PdfObjects.h"

#include <algorithm>

namespace orv {

namespace {

std::unique_ptr<TPdfDictionary> inlineDictionary()
{
    // Direct dictionaries nested inside another object are made with setLineBreaks(false).
    auto dictionary = std::make_unique<TPdfDictionary>();
    dictionary->setLineBreaks(false);
    return dictionary;
}

TPdfStream& embeddedFile(TPdfXref& xref, const TPdfAttachment& attachment, const TPdfDateTime& created)
{
    // The stream is added to the xref as an indirect object, so the file specification can refer
    // to it by number.
    auto& stream = xref.addObject(std::make_unique<TPdfStream>());
    stream.attributes().addName("Type", "EmbeddedFile");
    stream.attributes().addName("Subtype", attachment.mediaType);
    // The Filter array is looked up, not created, so a new TPdfStream must already carry one;
    // FlateDecode then compresses the content when written.
    stream.attributes().lookupAs<TPdfArray>("Filter")->add(std::make_unique<TPdfName>("FlateDecode"));
    auto parameters = inlineDictionary();
    // Size is the byte count of the uncompressed content, written as a bare integer.
    parameters->add("Size", std::make_unique<TPdfVerbatim>(std::to_string(attachment.content.size())));
    parameters->add("CreationDate", std::make_unique<TPdfText>(formatPdfDate(created)));
    parameters->add("ModDate", std::make_unique<TPdfText>(formatPdfDate(attachment.modified)));
    // The MD5 digest covers the uncompressed content and is written as a hex string of the 16
    // digest bytes.
    const TMd5::Digest checksum = TMd5::digest(attachment.content);
    parameters->add("CheckSum", std::make_unique<TPdfHex>(hexDigits(
                                    {reinterpret_cast<const char*>(checksum.data()), checksum.size()})));
    stream.attributes().add("Params", std::move(parameters));
    stream.data() = attachment.content;
    return stream;
}

} // namespace

const std::vector<std::string>& pdfAttachmentRelationships()
{
    static const std::vector<std::string> relationships{"Data", "Source", "Alternative", "Supplement", "Unspecified"};
    return relationships;
}

void addPdfAttachments(TPdfXref& xref, TPdfDictionary& catalog, const std::vector<TPdfAttachment>& attachments,
                       const TPdfDateTime& created)
{
    // With no attachments, the catalog gets neither a Names nor an AF entry.
    if (attachments.empty())
        return;
    std::vector<std::pair<std::string, TPdfDictionary*>> named;
    auto associated = std::make_unique<TPdfArray>();
    for (const TPdfAttachment& attachment : attachments) {
        TPdfStream& file = embeddedFile(xref, attachment, created);
        auto& fileEntry = xref.addObject(std::make_unique<TPdfDictionary>());
        fileEntry.addName("Type", "Filespec");
        fileEntry.add("F", std::make_unique<TPdfText>(attachment.fileName));
        fileEntry.add("UF", std::make_unique<TPdfText>(attachment.fileName));
        // Desc is written only for a non-empty description.
        if (!attachment.description.empty())
            fileEntry.add("Desc", std::make_unique<TPdfText>(attachment.description));
        fileEntry.addName("AFRelationship", attachment.relationship);
        auto files = inlineDictionary();
        // The EF dictionary points both its F and UF keys at the same stream.
        files->addReference("F", file);
        files->addReference("UF", file);
        fileEntry.add("EF", std::move(files));
        // AF lists the file specifications in input order; only the name tree is sorted.
        associated->addReference(fileEntry);
        named.emplace_back(attachment.fileName, &fileEntry);
    }
    // Names compare bytewise as UTF-8 strings. The stable sort keeps attachments that share a name
    // in their input order, e.g. b, a, b stays b(1st), b(2nd) after a.
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto names = std::make_unique<TPdfArray>();
    // The Names array alternates a name string and its file specification reference: (a) ref (b)
    // ref.
    for (const auto& [name, fileEntry] : named) {
        names->add(std::make_unique<TPdfText>(name));
        names->addReference(*fileEntry);
    }
    auto tree = inlineDictionary();
    tree->add("Names", std::move(names));
    auto catalogNames = inlineDictionary();
    catalogNames->add("EmbeddedFiles", std::move(tree));
    catalog.add("Names", std::move(catalogNames));
    catalog.add("AF", std::move(associated));
}

} // namespace orv
