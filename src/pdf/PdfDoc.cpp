/*
 * Builds a whole PDF in memory around one TPdfXref. startDocument must come first: it creates the
 * trailer, catalog, information and page tree, and every other entry point throws through
 * requireDocument until it has run. addPage adds a page and binds the shared canvas to it; when a
 * spool folder is set, the previous page's objects are written out to a spool file and freed.
 * Fonts, images and transparency states are document-wide and reused by key. writeDocument adds
 * the closing document-level parts once, writes the header, objects and trailer, and for
 * unencrypted files derives the file identifier from the bytes written.
 */
#include "pdf/PdfDoc.h"

#include "codecs/Crypto.h"
#include "codecs/IccProfile.h"
#include "pdf/PdfAesSecurity.h"
#include "pdf/PdfErrors.h"
#include "pdf/PdfFont.h"
#include "pdf/PdfFormat.h"
#include "pdf/PdfObjects.h"
#include "pdf/PdfOutput.h"
#include "pdf/PdfWriter.h"
#include "platform/AsciiText.h"
#include "platform/AtomicFile.h"
#include "platform/CodePages.h"
#include "platform/SpoolFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace orv {

namespace {

// The identifier that TPdfDocSettings::FixedFileId gives unencrypted files.
constexpr unsigned char kFixedFileId[16] = {0xE4, 0x47, 0x66, 0x5A, 0x28, 0x9A, 0x9D, 0x13,
                                            0xD1, 0xF3, 0xE0, 0x4E, 0x75, 0x87, 0x0C, 0xA0};

// The identifier of a new file as its first bytes are made. An encrypted
// file's enters its keys: two files sharing one under the same passwords
// would share their RC4 keystream, and one file's known text would reveal
// the other's. So each encrypted file gets 16 random bytes of its own. An
// unencrypted one gets the digest of its content when it is written.
std::string newFileId(bool encrypted)
{
    // Unencrypted files start with the fixed bytes, which writeDocument replaces by a digest
    // unless FixedFileId is set.
    if (encrypted)
        return randomBytes(16);
    return {reinterpret_cast<const char*>(kFixedFileId), sizeof kFixedFileId};
}

std::string fileIdEntry(std::string_view fileId)
{
    // Both elements of the ID array get the same hex text: 16 bytes give two copies of 32 hex
    // digits.
    const std::string id = hexDigits(fileId);
    return "[<" + id + "><" + id + ">]";
}

std::unique_ptr<TPdfArray> numberArray(std::initializer_list<int32_t> values)
{
    auto array = std::make_unique<TPdfArray>();
    for (int32_t value : values)
        array->add(std::make_unique<TPdfNumber>(value));
    return array;
}

std::unique_ptr<TPdfArray> realArray(std::initializer_list<float> values)
{
    auto array = std::make_unique<TPdfArray>();
    for (float value : values)
        array->add(std::make_unique<TPdfReal>(value));
    return array;
}

// The appearance of a link: its border in black, or nothing.
std::unique_ptr<TPdfDictionary> linkAppearance(TPdfXref& xref, float width, float height, float borderWidth)
{
    // The form is an indirect object; only the small appearance dictionary pointing at it is
    // returned, to be set in place.
    auto& form = xref.addObject(std::make_unique<TPdfStream>());
    form.attributes().addName("Type", "XObject");
    form.attributes().addName("Subtype", "Form");
    form.attributes().add("BBox", realArray({0, 0, width, height}));
    // With no border, the form stream is left empty and draws nothing. Otherwise the rectangle is
    // inset by half the line width so the stroke stays inside the BBox: width 100, height 20,
    // border 2 gives a rectangle at (1, 1) of 98 by 18.
    if (borderWidth > 0) {
        const std::string w = formatContentNumber(borderWidth);
        const std::string inset = formatContentNumber(borderWidth / 2);
        form.data() = w + " w 0 0 0 RG " + inset + " " + inset + " " + formatContentNumber(width - borderWidth) + " " +
                      formatContentNumber(height - borderWidth) + " re S\n";
    }
    auto appearance = std::make_unique<TPdfDictionary>();
    appearance->setLineBreaks(false);
    appearance->addReference("N", form);
    return appearance;
}

// The output intent of an archival file: colours are sRGB.
TPdfDictionary& srgbOutputIntent(TPdfXref& xref)
{
    // The ICC profile stream declares three colour components and is compressed.
    auto& profile = xref.addObject(std::make_unique<TPdfStream>());
    profile.attributes().add("N", std::make_unique<TPdfNumber>(3));
    profile.attributes().lookupAs<TPdfArray>("Filter")->add(std::make_unique<TPdfName>("FlateDecode"));
    profile.data() = srgbIccProfile();
    auto& intent = xref.addObject(std::make_unique<TPdfDictionary>());
    intent.addName("Type", "OutputIntent");
    intent.addName("S", "GTS_PDFA1");
    intent.add("OutputConditionIdentifier", std::make_unique<TPdfText>("sRGB IEC61966-2.1"));
    intent.add("Info", std::make_unique<TPdfText>("sRGB IEC61966-2.1"));
    intent.addReference("DestOutputProfile", profile);
    return intent;
}

std::optional<std::string> infoText(const TPdfDictionary& info, std::string_view key)
{
    // Only entries stored as TPdfText are read; any other type, or no entry at all, gives nothing.
    if (const auto* text = info.lookupAs<TPdfText>(key))
        return text->value();
    return std::nullopt;
}

// A password of the 40-bit standard security handler as its bytes: code
// page 1252, the text readers turn a typed password into. A character that
// code page lacks has no byte there; rather than let it become '?', so that
// other passwords would open the document too, the password is refused.
std::string standardSecurityPassword(const std::string& utf8, const char* which)
{
    if (!fitsCodePage(utf8, 1252))
        throw EPdfInvalidValue(std::string("StartDocument --the ") + which +
                               " password holds characters outside code page 1252.");
    return utf8ToCodePage(utf8, 1252);
}

} // namespace

TPdfDoc::TPdfDoc()
    : m_canvas(*this)
{
}

TPdfDoc::~TPdfDoc() = default;

void TPdfDoc::requireDocument(const char* message) const
{
    // Every method that guards with this throws until startDocument has completed.
    if (!m_open)
        throw EPdfInvalidOperation(message);
}

TPdfXref& TPdfDoc::xref() const
{
    requireDocument("GetXref --document is null.");
    return *m_xref;
}

void TPdfDoc::checkConformance() const
{
    const TPdfConformance& conformance = Settings.Conformance;
    // Archival files may not be encrypted.
    if (conformance.archival() && Settings.Encrypted)
        throw EPdfInvalidValue("A " + conformance.name() +
                               " file cannot be encrypted: set PDFEncrypt to 0 or PDFConformance to \"\".");
    // Attachments are allowed only in ordinary files and in part 3.
    if (!conformance.allowsAttachments() && !Settings.Attachments.empty())
        throw EPdfInvalidValue("A " + conformance.name() +
                               " file cannot carry attached files: choose PDF/A-3b or PDF/A-3u, or set "
                               "PDFAttachmentCount to 0.");
    // An invoice needs part 3, whatever the level.
    if (Settings.Invoice && conformance.part != 3)
        throw EPdfInvalidValue("A Factur-X invoice needs PDFConformance \"PDF/A-3b\" or \"PDF/A-3u\".");
}

void TPdfDoc::startDocument()
{
    freeDocument();
    // The checks run after the old document is freed and before any object is made, so a refused
    // setting leaves no open document.
    checkConformance();
    // Only 1250 is kept; any other code page setting becomes 1252.
    m_codePage = Settings.CodePage == 1250 ? 1250 : 1252;
    m_xref = std::make_unique<TPdfXref>();
    m_trailer = std::make_unique<TPdfDictionary>();
    m_trailer->add("Size", std::make_unique<TPdfNumber>(0));
    // Both the trailer ID and the standard security handler get this identifier, so an encrypted
    // file's keys follow from its random bytes.
    const std::string fileId = newFileId(Settings.Encrypted);
    m_trailer->add("ID", std::make_unique<TPdfVerbatim>(fileIdEntry(fileId)));
    // The pointer into the trailer lets writeDocument overwrite the identifier once the file's
    // bytes are known.
    m_fileId = m_trailer->lookupAs<TPdfVerbatim>("ID");

    m_catalog = &m_xref->addObject(std::make_unique<TPdfDictionary>());
    m_catalog->addName("Type", "Catalog");
    m_trailer->addReference("Root", *m_catalog);

    if (Settings.Encrypted && Settings.Encryption == TPdfEncryption::Aes256Bits) {
        m_security = std::make_unique<TPdfAes256Security>(Settings.OwnerPassword, Settings.UserPassword,
                                                          Settings.Permissions);
        // The revision 6 handler is an extension of PDF 1.7.
        auto level = std::make_unique<TPdfDictionary>();
        level->setLineBreaks(false);
        level->addName("BaseVersion", "1.7");
        level->add("ExtensionLevel", std::make_unique<TPdfNumber>(8));
        auto extensions = std::make_unique<TPdfDictionary>();
        extensions->setLineBreaks(false);
        extensions->add("ADBE", std::move(level));
        m_catalog->add("Extensions", std::move(extensions));
    } else if (Settings.Encrypted) {
        // Both passwords are converted to code page 1252 first; a password with characters outside
        // it throws here, before any security object exists.
        m_security = std::make_unique<TPdfStandardSecurity>(standardSecurityPassword(Settings.OwnerPassword, "owner"),
                                                            standardSecurityPassword(Settings.UserPassword, "user"),
                                                            Settings.Permissions, fileId);
    }
    if (m_security) {
        m_trailer->addReference("Encrypt", m_xref->addObject(m_security->encryptionDictionary()));
    }

    m_info = &m_xref->addObject(std::make_unique<TPdfDictionary>());
    m_info->add("Producer", std::make_unique<TPdfText>(Settings.Producer));
    // Encrypted files get no CreationDate here, and writeDocument likewise adds ModDate only
    // without security.
    if (!m_security)
        m_info->add("CreationDate", std::make_unique<TPdfText>(formatPdfDate(Settings.CreationTime)));
    m_trailer->addReference("Info", *m_info);

    m_pages = &m_xref->addObject(std::make_unique<TPdfDictionary>());
    m_pages->addName("Type", "Pages");
    m_pages->add("Kids", std::make_unique<TPdfArray>());
    m_pages->add("Count", std::make_unique<TPdfNumber>(0));
    m_catalog->addReference("Pages", *m_pages);
    m_spoolFolder = Settings.SpoolFolder;
    // A structure tree exists only when Accessibility is above 0; links and addDocumentLevelParts
    // test for it.
    if (Settings.Accessibility > 0)
        m_structure = std::make_unique<TPdfStructureTree>();
    // The document counts as open only after every step above has succeeded.
    m_open = true;
}

void TPdfDoc::freeDocument()
{
    // The canvas is unbound first because it points into objects owned by the xref, which is
    // released at the end.
    m_canvas.unbind();
    m_fonts.clear();
    m_compositeFonts.clear();
    m_facesMet.clear();
    m_shapeCache = {};
    m_extGStates.clear();
    m_xObjects.clear();
    m_catalog = m_info = m_pages = nullptr;
    m_spool.reset();
    m_spoolFolder.clear();
    m_pageObjects.clear();
    m_spoolDigest = TMd5();
    m_fileId = nullptr;
    m_documentLevelPartsAdded = false;
    m_structure.reset();
    m_navigation = {};
    m_pageObjectNumbers.clear();
    m_security.reset();
    m_trailer.reset();
    // The trailer and xref go last: m_fileId and the catalog, info and page pointers point into
    // them.
    m_xref.reset();
    m_open = false;
}

TPdfDictionary& TPdfDoc::addPage()
{
    if (!m_pages)
        throw EPdfInvalidOperation("AddPage --current pages null.");
    // The previous page is spooled before the next is made, so only one page's objects are held in
    // memory at a time.
    if (!m_spoolFolder.empty())
        spoolPageObjects();
    auto& page = m_xref->addObject(std::make_unique<TPdfDictionary>());
    auto* kids = m_pages->lookupAs<TPdfArray>("Kids");
    kids->addReference(page);
    m_pageObjectNumbers.push_back(page.objectNumber());
    // Count follows the Kids array, e.g. it becomes 3 when the third page is added.
    m_pages->lookupAs<TPdfNumber>("Count")->setValue(kids->count());

    page.addName("Type", "Page");
    page.addReference("Parent", *m_pages);
    page.add("MediaBox", numberArray({0, 0, Settings.InitialPageWidth, Settings.InitialPageHeight}));
    auto resources = std::make_unique<TPdfDictionary>();
    // These empty resource dictionaries are what TPdfCanvas::resources looks up.
    for (const char* kind : {"ExtGState", "Font", "XObject"})
        resources->add(kind, std::make_unique<TPdfDictionary>());
    auto procedureSets = std::make_unique<TPdfArray>();
    for (const char* set : {"PDF", "Text", "ImageC"})
        procedureSets->add(std::make_unique<TPdfName>(set));
    resources->add("ProcSet", std::move(procedureSets));
    page.add("Resources", std::move(resources));

    auto& contents = m_xref->addObject(std::make_unique<TPdfStream>());
    if (Settings.StreamCompression)
        contents.attributes().lookupAs<TPdfArray>("Filter")->add(std::make_unique<TPdfName>("FlateDecode"));
    page.addReference("Contents", contents);
    // The page and its contents are the objects to spool; addLinkAnnotation appends the page's
    // annotations to this list.
    m_pageObjects = {page.objectNumber(), contents.objectNumber()};
    // Binding writes the initial Tf line into the new contents stream.
    m_canvas.bindPage(page);
    return page;
}

void TPdfDoc::spoolPageObjects()
{
    // Nothing refers into a finished page but the page tree's reference to
    // it, which is written from the page's number alone.
    m_canvas.unbind();
    // A one-page document never opens the file.
    if (!m_spool && !m_pageObjects.empty())
        m_spool = std::make_unique<TSpoolFile>(m_spoolFolder);
    // One buffer is reused, cleared before each object.
    std::string bytes;
    for (int32_t n : m_pageObjects) {
        TPdfXrefEntry& entry = m_xref->entry(n);
        bytes.clear();
        // Objects are written with the security handler, so the spool already holds the encrypted
        // bytes the file needs.
        TPdfObjectWriter(m_security.get()).writeIndirect(*entry.value, bytes);
        // The spooled bytes feed the digest that writeDocument turns into the file identifier.
        m_spoolDigest.update(bytes);
        // The length is stored in 32 bits, so a larger object throws before anything is stored.
        if (bytes.size() > UINT32_MAX)
            throw std::runtime_error("A PDF page holds more than 4 GB");
        // Only the offset and length stay in the entry; the object itself is freed on the next
        // line.
        entry.spooledAt = m_spool->append(bytes);
        entry.spooledLength = static_cast<uint32_t>(bytes.size());
        entry.value.reset();
    }
    m_pageObjects.clear();
}

TPdfCanvas& TPdfDoc::canvas()
{
    requireDocument("GetCanvas --Document is null");
    return m_canvas;
}

// --- document information -----------------------------------------------------

TPdfDictionary& TPdfDoc::info()
{
    requireDocument("GetInfo --this method can not use this state..");
    return *m_info;
}

void TPdfDoc::setInfoText(std::string_view key, std::string_view utf8)
{
    info().add(key, std::make_unique<TPdfText>(std::string(utf8)));
}

void TPdfDoc::setCreator(std::string_view utf8)
{
    setInfoText("Creator", utf8);
}

void TPdfDoc::setAuthor(std::string_view utf8)
{
    setInfoText("Author", utf8);
}

void TPdfDoc::setTitle(std::string_view utf8)
{
    setInfoText("Title", utf8);
}

void TPdfDoc::setSubject(std::string_view utf8)
{
    setInfoText("Subject", utf8);
}

void TPdfDoc::setKeywords(std::string_view utf8)
{
    setInfoText("Keywords", utf8);
}

// --- resources ----------------------------------------------------------------

TPdfFont& TPdfDoc::getFont(const std::string& key, int32_t embed)
{
    requireDocument("GetFont --document is null.");
    // Fonts are matched by their exact key; embeddingChoice compares trimmed, upper-cased names
    // instead.
    for (auto& font : m_fonts)
        if (font->key() == key)
            return *font;
    // Archival and tagged files embed every font program.
    const bool everyFont = Settings.Conformance.archival() || Settings.Accessibility > 0;
    // The font's index is the count of fonts made so far. A font is embedded when every font must
    // be, or when EmbedFonts is set and its choice is 1.
    TPdfFontRequest request{key, static_cast<int32_t>(m_fonts.size()),
                            everyFont || (Settings.EmbedFonts && embed == 1), m_codePage, everyFont};
    m_fonts.push_back(std::make_unique<TPdfFont>(*m_xref, request));
    return *m_fonts.back();
}

TPdfFont& TPdfDoc::getFont(const std::string& key)
{
    for (auto& font : m_fonts)
        if (font->key() == key)
            return *font;
    // A key found in no ReportFonts entry gets choice 0, so it is embedded only when every font
    // must be.
    return getFont(key, embeddingChoice(key));
}

bool TPdfDoc::usesCompositeFonts(std::string_view utf8) const
{
    // Text that fits the code page still goes to composite fonts when UnicodeText is Always.
    return Settings.UnicodeText == TPdfUnicodeText::Always || !fitsCodePage(utf8, m_codePage);
}

bool TPdfDoc::appendSimpleFontBytes(std::string_view utf8, std::string& bytes) const
{
    // With Always set this returns false without appending, so the caller takes the composite
    // route.
    return Settings.UnicodeText != TPdfUnicodeText::Always && appendInCodePage(utf8, m_codePage, bytes);
}

TPdfCompositeFont* TPdfDoc::compositeFont(const QRawFont& face)
{
    requireDocument("GetFont --document is null.");
    // An invalid face gives no font and is not remembered.
    if (!face.isValid())
        return nullptr;
    // Every line asks, so a raw font met before is known by its engine;
    // only a new one is compared by its tables.
    for (const auto& [met, font] : m_facesMet)
        if (met == face)
            return font;
    TPdfCompositeFont* font = nullptr;
    const auto same = std::find_if(m_facesMet.begin(), m_facesMet.end(),
                                   [&](const auto& met) { return TPdfCompositeFont::sameFace(face, met.first); });
    // A face with the same tables as one met before shares that font, so one font program is
    // embedded once.
    if (same != m_facesMet.end()) {
        font = same->second;
    } else if (TPdfCompositeFont::canEmbed(face)) {
        m_compositeFonts.push_back(
            std::make_unique<TPdfCompositeFont>(*m_xref, face, static_cast<int32_t>(m_compositeFonts.size())));
        font = m_compositeFonts.back().get();
    }
    // Every face is recorded, so the next request for it is answered by the equality loop above.
    m_facesMet.emplace_back(face, font);
    return font;
}

int32_t TPdfDoc::embeddingChoice(std::string_view key) const
{
    // Surrounding blanks and ASCII case are ignored, and the first matching entry wins.
    const std::string wanted = asciiUpper(trimBlanks(key));
    for (const TPdfFontEmbedding& entry : Settings.ReportFonts)
        if (asciiUpper(trimBlanks(entry.Name)) == wanted)
            return entry.Embed;
    return 0;
}

TPdfImage& TPdfDoc::addImage(const std::string& name, std::unique_ptr<TPdfImage> image)
{
    requireDocument("AddImage --document is null.");
    if (!image)
        throw EPdfInvalidValue("RegisterXObject --AObject is null");
    // Names are unique: a second image with the same name throws before anything is added.
    if (findXObject(name))
        throw std::runtime_error("AddImage --the image named " + name + " already exists..");
    TPdfImage& registered = m_xref->addObject(std::move(image));
    // The name is stored as the image's /Name, which is what findXObject searches.
    registered.attributes().addName("Name", name);
    m_xObjects.push_back(&registered);
    return registered;
}

TPdfImage* TPdfDoc::findXObject(std::string_view name) const
{
    for (TPdfImage* image : m_xObjects)
        if (const auto* entry = image->attributes().lookupAs<TPdfName>("Name"); entry && entry->value() == name)
            return image;
    return nullptr;
}

TPdfExtGState& TPdfDoc::getExtGState(int32_t alpha)
{
    requireDocument("GetExtGState --document is null.");
    // Only the low byte counts, so 300 selects the same state as 44, and 256 the same as 0.
    const auto level = static_cast<uint8_t>(alpha & 0xFF);
    for (TPdfExtGState& state : m_extGStates)
        if (state.alpha == level)
            return state;
    auto& dictionary = m_xref->addObject(std::make_unique<TPdfDictionary>());
    // The quotient goes through a 32-bit float: 128 gives 0.501960813999176.
    dictionary.add("ca", std::make_unique<TPdfReal>(static_cast<float>(level / 255.0)));
    // Resource names follow creation order: GS0, GS1, and so on.
    return m_extGStates.emplace_back(
        TPdfExtGState{level, "GS" + std::to_string(m_extGStates.size()), dictionary});
}

TPdfDictionary& TPdfDoc::addLinkAnnotation(float left, float bottom, float right, float top, float borderWidth)
{
    // A current page is required; page() throws without one.
    TPdfDictionary& page = m_canvas.page();
    auto& annotation = m_xref->addObject(std::make_unique<TPdfDictionary>());
    annotation.setKeySpace(false);
    annotation.addName("Type", "Annot");
    annotation.addName("Subtype", "Link");
    annotation.add("Rect", realArray({left, bottom, right, top}));
    // Border [0 0 w]: no rounded corners, line width w.
    annotation.add("Border", realArray({0, 0, borderWidth}));
    if (Settings.Conformance.archival()) {
        // Printed as shown, and drawn by its own appearance.
        annotation.add("F", std::make_unique<TPdfNumber>(4));
        annotation.add("AP", linkAppearance(*m_xref, right - left, top - bottom, borderWidth));
    }
    // The Annots array is created with the first link on a page.
    auto* annotations = page.lookupAs<TPdfArray>("Annots");
    if (!annotations) {
        page.add("Annots", std::make_unique<TPdfArray>());
        annotations = page.lookupAs<TPdfArray>("Annots");
    }
    annotations->addReference(annotation);
    // The annotation is spooled together with its page.
    m_pageObjects.push_back(annotation.objectNumber());
    return annotation;
}

void TPdfDoc::addLink(float left, float bottom, float right, float top, float borderWidth, const std::string& target)
{
    requireDocument("AddAction --document is null.");
    // An empty target adds no annotation at all.
    if (target.empty())
        return;
    TPdfDictionary& annotation = addLinkAnnotation(left, bottom, right, top, borderWidth);
    auto action = std::make_unique<TPdfDictionary>();
    action->setLineBreaks(false);
    action->setKeySpace(false);
    action->addName("Type", "Action");
    action->addName("S", "URI");
    action->add("URI", std::make_unique<TPdfString>(target));
    annotation.add("A", std::move(action));
    // In a tagged file the link also gets a structure element, described as "Link to " followed by
    // the URI.
    if (m_structure)
        m_structure->addLink(m_canvas.page(), annotation, "Link to " + target);
}

void TPdfDoc::addPageLink(float left, float bottom, float right, float top, TPdfPlace place,
                          const std::string& description)
{
    requireDocument("AddAction --document is null.");
    TPdfDictionary& annotation = addLinkAnnotation(left, bottom, right, top, 0);
    // The destination is a named destination string from the navigation builder; this link has no
    // border.
    annotation.add("Dest", std::make_unique<TPdfString>(m_navigation.destination(place)));
    if (m_structure)
        m_structure->addLink(m_canvas.page(), annotation, description);
}

// --- output -------------------------------------------------------------------

std::string TPdfDoc::save()
{
    TPdfMemoryOutput output;
    writeDocument(output);
    return std::move(output.bytes);
}

void TPdfDoc::saveTo(TAtomicFile& target)
{
    TPdfFileOutput output(target);
    writeDocument(output);
}

void TPdfDoc::saveToFile(const std::string& path)
{
    TAtomicFile target(path);
    // commit runs only after writing has returned, so a failure during writing never reaches it.
    saveTo(target);
    target.commit();
}

void TPdfDoc::addDocumentLevelParts()
{
    // The flag is set first, so saving twice adds attachments, navigation and metadata only once.
    m_documentLevelPartsAdded = true;
    const TPdfDateTime& created = Settings.CreationTime;
    addPdfAttachments(*m_xref, *m_catalog, Settings.Attachments, created);
    // Objects from here on are the navigation and structure objects; the attachments added above
    // come before this mark and are not packed.
    const int32_t firstClosingObject = m_xref->count();
    m_navigation.finish(*m_xref, *m_catalog, m_pageObjectNumbers);
    if (m_structure) {
        const TPdfObjectWriter writer(m_security.get());
        // Packing into object streams happens only without security, and covers only objects
        // numbered from firstClosingObject on.
        m_structure->finish(*m_xref, *m_catalog, Settings.Language, writer);
        // A tree has an element for nearly every object of every page.
        if (!m_security)
            packObjectStreams(*m_xref, firstClosingObject, writer);
        auto preferences = std::make_unique<TPdfDictionary>();
        preferences->setLineBreaks(false);
        preferences->add("DisplayDocTitle", std::make_unique<TPdfVerbatim>("true"));
        m_catalog->add("ViewerPreferences", std::move(preferences));
    }
    const bool universalAccess = Settings.Accessibility == 2;
    // XMP metadata is made only for archival files or Accessibility 2; otherwise the parts above
    // are the last ones.
    if (!Settings.Conformance.archival() && !universalAccess)
        return;
    // The information dictionary is read now, after the setters, so the XMP repeats the values the
    // file will carry.
    const TPdfXmpInfo xmpInfo{infoText(*m_info, "Title"),    infoText(*m_info, "Author"),
                              infoText(*m_info, "Subject"),  infoText(*m_info, "Keywords"),
                              infoText(*m_info, "Creator"),  infoText(*m_info, "Producer")};
    auto& metadata = m_xref->addObject(std::make_unique<TPdfStream>());
    // Left uncompressed, so that tools that know no PDF can find it.
    metadata.attributes().remove("Filter");
    metadata.attributes().addName("Type", "Metadata");
    metadata.attributes().addName("Subtype", "XML");
    metadata.data() = pdfXmpPacket(Settings.Conformance, universalAccess, xmpInfo, created,
                                   Settings.Invoice ? &*Settings.Invoice : nullptr);
    m_catalog->addReference("Metadata", metadata);
    // PDF/UA alone stops here: an output intent is added only for archival files.
    if (!Settings.Conformance.archival())
        return;
    auto intents = std::make_unique<TPdfArray>();
    intents->addReference(srgbOutputIntent(*m_xref));
    m_catalog->add("OutputIntents", std::move(intents));
}

void TPdfDoc::writeDocument(TPdfOutput& output)
{
    requireDocument("SaveToStream --there is no document to save.");
    // Called only for its check: a document without any page throws here.
    m_canvas.page();
    if (!m_documentLevelPartsAdded)
        addDocumentLevelParts();
    // Fonts are finished on every save, after all text has been shown.
    for (auto& font : m_fonts)
        font->finish();
    for (auto& font : m_compositeFonts)
        font->finish();
    // ModDate is the creation time, not the moment of saving.
    if (!m_security)
        info().add("ModDate", std::make_unique<TPdfText>(formatPdfDate(Settings.CreationTime)));

    const TPdfObjectWriter objects(m_security.get());
    TPdfFileWriter file(output, objects);
    // Object streams came with PDF 1.5.
    if (Settings.Conformance.archival() || Settings.Accessibility == 2 || (m_structure && !m_security))
        file.writeHeader(TPdfFileFrame{"1.7", true});
    else
        file.writeHeader(TPdfFileFrame{m_security ? m_security->pdfVersion() : std::string("1.4"), false});
    // Spooled page objects are read back from the spool file while writing.
    file.writeObjects(*m_xref, m_spool.get());
    // The identifier combines the spooled bytes, a digest from the output and the creation date.
    // Copying m_spoolDigest leaves it unchanged, so saving again starts from the same state.
    if (!m_security && !Settings.FixedFileId) {
        // The content and the moment it was made: files differ in their
        // identifiers as they differ in either, and saving again repeats it.
        TMd5 id = m_spoolDigest;
        const TMd5::Digest written = output.digest();
        id.update({reinterpret_cast<const char*>(written.data()), written.size()});
        id.update(formatPdfDate(Settings.CreationTime));
        const TMd5::Digest digest = id.finish();
        // The placeholder identifier in the trailer is overwritten before the trailer is written.
        m_fileId->setValue(fileIdEntry({reinterpret_cast<const char*>(digest.data()), digest.size()}));
    }
    file.writeTrailer(*m_xref, *m_trailer);
}

} // namespace orv
