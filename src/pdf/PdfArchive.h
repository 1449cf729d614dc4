#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

struct TPdfDateTime;

// An archival identification (ISO 19005): part 2 or 3, level B (looks
// kept) or U (and every text maps to Unicode).
struct TPdfConformance {
    int32_t part = 0; // 0: an ordinary PDF
    char level = 'B';

    bool archival() const { return part != 0; }
    bool unicodeLevel() const { return level == 'U'; }
    // Files of any type may be embedded (part 3).
    bool allowsAttachments() const { return part == 0 || part == 3; }
    // "PDF/A-2b", or "" for an ordinary PDF.
    std::string name() const;
};

// "" (ordinary), "PDF/A-2b", "PDF/A-2u", "PDF/A-3b" or "PDF/A-3u", case
// and blanks around ignored; nothing for any other text.
std::optional<TPdfConformance> pdfConformanceOf(std::string_view text);
// The texts pdfConformanceOf takes, for messages and dialogs.
const std::vector<std::string>& pdfConformanceNames();

// The name Factur-X / ZUGFeRD 2 give the embedded invoice.
inline constexpr const char* kFacturXFileName = "factur-x.xml";

// The Factur-X / ZUGFeRD 2 identification of an embedded e-invoice.
struct TPdfInvoiceInfo {
    std::string fileName = kFacturXFileName;
    std::string profile; // MINIMUM, BASIC WL, BASIC, EN 16931 or EXTENDED
};

// A Factur-X profile and the relationship its XML has to the document: the
// MINIMUM and BASIC WL profiles are not full invoices, so their XML is
// "Data" rather than an "Alternative" of the document.
struct TFacturXProfile {
    const char* name;
    const char* relationship;
};
// The profile of a name (case and blanks around ignored), or null.
const TFacturXProfile* facturXProfileOf(std::string_view name);
// The names facturXProfileOf takes, for messages.
std::vector<std::string> facturXProfileNames();

// The document information an XMP packet repeats; every entry present in
// the information dictionary, even empty, so that the two agree.
struct TPdfXmpInfo {
    std::optional<std::string> title, author, subject, keywords, creator, producer;
};

// The XMP metadata packet (UTF-8) of an archival or PDF/UA file: its
// identifications (pdfaid, pdfuaid part 1),
// the document information and dates, and the Factur-X schema with its
// extension schema description when an invoice is embedded.
std::string pdfXmpPacket(const TPdfConformance& conformance, bool universalAccess, const TPdfXmpInfo& info,
                         const TPdfDateTime& created, const TPdfInvoiceInfo* invoice);

} // namespace orv
