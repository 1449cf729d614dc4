/*
 * Builds the XMP metadata packet a PDF embeds, and maps PDF/A conformance and Factur-X profile
 * names to the values the document code uses. pdfXmpPacket assembles one rdf:Description per
 * namespace from small string builders and escapes free text through xmlText. When an invoice is
 * given, it also appends the Factur-X description and its extension schema. The name tables are
 * fixed and are searched in order, case-insensitively, after blanks are trimmed.
 */
#include "pdf/PdfArchive.h"

#include "pdf/PdfDoc.h"
#include "platform/AsciiText.h"

#include <cstdio>
#include <cstdlib>

namespace orv {

namespace {

// Text as XML character data: the markup characters escaped, characters
// XML cannot hold (controls other than tab and line ends) left out.
std::string xmlText(std::string_view utf8)
{
    std::string out;
    // Works bytewise on UTF-8. Bytes of multi-byte characters are all 0x80 or above and pass
    // through unchanged, while control bytes other than tab, line feed and carriage return are
    // dropped.
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                out += c;
        }
    }
    return out;
}

// The XMP form of a date: 2024-03-09T14:05:06-05:00, Z for UTC.
std::string xmpDate(const TPdfDateTime& time)
{
    char text[48];
    int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", time.Year, time.Month, time.Day,
                          time.Hour, time.Minute, time.Second);
    std::string date(text, static_cast<size_t>(n));
    // A zero offset is written as Z. Otherwise the sign and hours:minutes follow, so -300 minutes
    // gives -05:00 and 330 gives +05:30.
    if (time.UtcOffsetMinutes == 0)
        return date + 'Z';
    const int32_t offset = std::abs(time.UtcOffsetMinutes);
    // The modulo keeps the hours to two digits.
    n = std::snprintf(text, sizeof text, "%c%02d:%02d", time.UtcOffsetMinutes < 0 ? '-' : '+', offset / 60 % 100,
                      offset % 60);
    return date + std::string(text, static_cast<size_t>(n));
}

std::string element(std::string_view name, std::string_view value)
{
    // The value goes in as given, so callers escape free text through xmlText first.
    return "   <" + std::string(name) + ">" + std::string(value) + "</" + std::string(name) + ">\n";
}

std::string languageAlternative(std::string_view name, const std::string& value)
{
    // The value is escaped here and wrapped in an x-default language alternative, the form the
    // title and description take.
    return "   <" + std::string(name) + "><rdf:Alt><rdf:li xml:lang=\"x-default\">" + xmlText(value) +
           "</rdf:li></rdf:Alt></" + std::string(name) + ">\n";
}

std::string description(std::string_view namespaces, const std::string& body)
{
    // rdf:about is empty, so each description is about the document itself.
    return "  <rdf:Description rdf:about=\"\" " + std::string(namespaces) + ">\n" + body + "  </rdf:Description>\n";
}

constexpr const char* kFacturXNamespace = "urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#";

// A property of the Factur-X schema as its extension schema describes it.
std::string facturXProperty(std::string_view name, std::string_view meaning)
{
    return "       <rdf:li rdf:parseType=\"Resource\">\n"
           "        <pdfaProperty:name>" + std::string(name) + "</pdfaProperty:name>\n"
           "        <pdfaProperty:valueType>Text</pdfaProperty:valueType>\n"
           "        <pdfaProperty:category>external</pdfaProperty:category>\n"
           "        <pdfaProperty:description>" + std::string(meaning) + "</pdfaProperty:description>\n"
           "       </rdf:li>\n";
}

std::string facturXDescriptions(const TPdfInvoiceInfo& invoice)
{
    // The four fx properties: the fixed type INVOICE and version 1.0, plus the invoice's file name
    // and profile, both escaped.
    std::string out = description(std::string("xmlns:fx=\"") + kFacturXNamespace + "\"",
                                  element("fx:DocumentType", "INVOICE") +
                                      element("fx:DocumentFileName", xmlText(invoice.fileName)) +
                                      element("fx:Version", "1.0") +
                                      element("fx:ConformanceLevel", xmlText(invoice.profile)));
    // The extension schema declares those same four properties, under the same namespace and the
    // fx prefix, in a description of its own.
    const std::string schema =
        "   <pdfaExtension:schemas>\n    <rdf:Bag>\n     <rdf:li rdf:parseType=\"Resource\">\n"
        "      <pdfaSchema:schema>Factur-X PDFA Extension Schema</pdfaSchema:schema>\n"
        "      <pdfaSchema:namespaceURI>" + std::string(kFacturXNamespace) + "</pdfaSchema:namespaceURI>\n"
        "      <pdfaSchema:prefix>fx</pdfaSchema:prefix>\n"
        "      <pdfaSchema:property>\n       <rdf:Seq>\n" +
        facturXProperty("DocumentFileName", "The name of the embedded XML document") +
        facturXProperty("DocumentType", "The type of the hybrid document in capital letters, e.g. INVOICE or ORDER") +
        facturXProperty("Version", "The actual version of the standard applying to the embedded XML document") +
        facturXProperty("ConformanceLevel", "The conformance level of the embedded XML document") +
        "       </rdf:Seq>\n      </pdfaSchema:property>\n     </rdf:li>\n    </rdf:Bag>\n"
        "   </pdfaExtension:schemas>\n";
    out += description("xmlns:pdfaExtension=\"http://www.aiim.org/pdfa/ns/extension/\" "
                       "xmlns:pdfaSchema=\"http://www.aiim.org/pdfa/ns/schema#\" "
                       "xmlns:pdfaProperty=\"http://www.aiim.org/pdfa/ns/property#\"",
                       schema);
    return out;
}

struct TConformanceName {
    const char* name;
    TPdfConformance conformance;
};

// The first row, with an empty name and part 0, means no conformance claim. Each other row pairs a
// PDF/A name with its part and level.
constexpr TConformanceName kConformances[] = {
    {"", {0, 'B'}},
    {"PDF/A-2b", {2, 'B'}},
    {"PDF/A-2u", {2, 'U'}},
    {"PDF/A-3b", {3, 'B'}},
    {"PDF/A-3u", {3, 'U'}},
};

constexpr TFacturXProfile kFacturXProfiles[] = {
    {"MINIMUM", "Data"}, {"BASIC WL", "Data"}, {"BASIC", "Alternative"},
    {"EN 16931", "Alternative"}, {"EXTENDED", "Alternative"},
};

} // namespace

const TFacturXProfile* facturXProfileOf(std::string_view name)
{
    // For example, " basic wl " becomes BASIC WL and matches the second row. The pointer is into a
    // static table, so it stays valid.
    const std::string wanted = asciiUpper(trimBlanks(name));
    for (const TFacturXProfile& profile : kFacturXProfiles)
        if (wanted == profile.name)
            return &profile;
    return nullptr;
}

std::vector<std::string> facturXProfileNames()
{
    std::vector<std::string> names;
    for (const TFacturXProfile& profile : kFacturXProfiles)
        names.emplace_back(profile.name);
    return names;
}

std::string TPdfConformance::name() const
{
    // Part 0 matches the first row whatever the level. Other parts need both part and level to
    // match, and a pair missing from the table gives an empty name.
    for (const TConformanceName& known : kConformances)
        if (known.conformance.part == part && (part == 0 || known.conformance.level == level))
            return known.name;
    return {};
}

std::optional<TPdfConformance> pdfConformanceOf(std::string_view text)
{
    // For example, pdf/a-3U gives part 3, level U. An empty or blank text matches the first row
    // and gives part 0.
    const std::string wanted = asciiUpper(trimBlanks(text));
    for (const TConformanceName& known : kConformances)
        if (asciiUpper(known.name) == wanted)
            return known.conformance;
    return std::nullopt;
}

const std::vector<std::string>& pdfConformanceNames()
{
    // Built once on the first call, including the empty first name, and shared by every later
    // call.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const TConformanceName& known : kConformances)
            all.emplace_back(known.name);
        return all;
    }();
    return names;
}

std::string pdfXmpPacket(const TPdfConformance& conformance, bool universalAccess, const TPdfXmpInfo& info,
                         const TPdfDateTime& created, const TPdfInvoiceInfo* invoice)
{
    std::string body = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                       "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                       " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n";
    // The PDF/A identification goes in only for an archival conformance, and the PDF/UA one only
    // when asked for.
    if (conformance.archival())
        body += description("xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\"",
                            element("pdfaid:part", std::to_string(conformance.part)) +
                                element("pdfaid:conformance", std::string(1, conformance.level)));
    if (universalAccess)
        body += description("xmlns:pdfuaid=\"http://www.aiim.org/pdfua/ns/id/\"", element("pdfuaid:part", "1"));

    // Dublin Core always carries the format. Title, author and subject are added only when
    // present, with the author as an ordered list of one.
    std::string dublinCore = element("dc:format", "application/pdf");
    if (info.title)
        dublinCore += languageAlternative("dc:title", *info.title);
    if (info.author)
        dublinCore += "   <dc:creator><rdf:Seq><rdf:li>" + xmlText(*info.author) + "</rdf:li></rdf:Seq></dc:creator>\n";
    if (info.subject)
        dublinCore += languageAlternative("dc:description", *info.subject);
    body += description("xmlns:dc=\"http://purl.org/dc/elements/1.1/\"", dublinCore);

    // All three dates are the creation time.
    std::string basic = element("xmp:CreateDate", xmpDate(created)) + element("xmp:ModifyDate", xmpDate(created)) +
                        element("xmp:MetadataDate", xmpDate(created));
    if (info.creator)
        basic += element("xmp:CreatorTool", xmlText(*info.creator));
    body += description("xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"", basic);

    std::string pdf;
    if (info.producer)
        pdf += element("pdf:Producer", xmlText(*info.producer));
    if (info.keywords)
        pdf += element("pdf:Keywords", xmlText(*info.keywords));
    // The pdf description is written even when it has neither producer nor keywords.
    body += description("xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"", pdf);

    if (invoice)
        body += facturXDescriptions(*invoice);
    body += " </rdf:RDF>\n</x:xmpmeta>\n";
    // Room for editors to change the packet in place, as XMP advises.
    body += std::string(1024, ' ') + "\n<?xpacket end=\"w\"?>";
    return body;
}

} // namespace orv
