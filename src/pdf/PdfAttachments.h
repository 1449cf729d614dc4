#pragma once

#include "pdf/PdfFormat.h"

#include <string>
#include <vector>

namespace orv {

class TPdfDictionary;
class TPdfXref;

// A file a document carries as one of its associated files.
struct TPdfAttachment {
    std::string fileName; // UTF-8, without folders: the name readers save it under
    std::string content;
    std::string description;
    std::string relationship = "Unspecified"; // Data, Source, Alternative, Supplement or Unspecified
    std::string mediaType = "application/octet-stream";
    TPdfDateTime modified;
};

// The relationships an associated file may have to its document.
const std::vector<std::string>& pdfAttachmentRelationships();

// Embeds the files: for each an embedded file stream (compressed, with its
// size, dates and MD5 checksum) and a file fileEntry naming its
// relationship, listed in the catalog's AF array and EmbeddedFiles name
// tree (sorted by name, as name trees must be).
void addPdfAttachments(TPdfXref& xref, TPdfDictionary& catalog, const std::vector<TPdfAttachment>& attachments,
                       const TPdfDateTime& created);

} // namespace orv
