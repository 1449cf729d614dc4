/*
 * Checks how single PDF values write themselves outside any document. It covers the two number
 * formatters, the escaping of strings, names and text, the layout of arrays and dictionaries,
 * references through a cross-reference table, the errors raised on misuse, and stream length and
 * compression. Each test builds its objects directly and compares the bytes from the `written`
 * helper, which runs a fresh object writer over one value. The stream test also inflates the
 * compressed body to show that the data survives the round trip.
 */
#include "pdf/PdfErrors.h"
#include "pdf/PdfFormat.h"
#include "pdf/PdfObjects.h"
#include "pdf/PdfWriter.h"

#include "PdfTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orv;
using orv::pdftest::written;

// The results have no exponent, so values too large for fifteen digits are clamped to fifteen
// nines of either sign. Non-finite inputs, and values too small for the printed digits, come out
// as 0. Negative zero is written without its sign.
TEST(PdfNumberFormat, RealsTakeTheShortestGeneralForm)
{
    EXPECT_EQ(formatPdfReal(0), "0");
    EXPECT_EQ(formatPdfReal(-0.0), "0");
    EXPECT_EQ(formatPdfReal(0.5), "0.5");
    EXPECT_EQ(formatPdfReal(612), "612");
    EXPECT_EQ(formatPdfReal(-3.25), "-3.25");
    // The float cast keeps single precision, so the printed digits show the float's own value, cut
    // to fifteen significant digits.
    EXPECT_EQ(formatPdfReal(static_cast<float>(128 / 255.0)), "0.501960813999176");
    EXPECT_EQ(formatPdfReal(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(formatPdfReal(0.00001), "0.00001");
    EXPECT_EQ(formatPdfReal(0.000001), "0.000001");
    EXPECT_EQ(formatPdfReal(-0.00000125), "-0.00000125");
    EXPECT_EQ(formatPdfReal(123456789012345), "123456789012345");
    // Written out in full, 1e15 would need sixteen digits, so it is clamped to the largest
    // fifteen-digit value.
    EXPECT_EQ(formatPdfReal(1e15), "999999999999999") << "PDF has no exponents";
    EXPECT_EQ(formatPdfReal(-2.5e20), "-999999999999999");
    EXPECT_EQ(formatPdfReal(7.2000004710195e31), "999999999999999");
    EXPECT_EQ(formatPdfReal(1e-16), "0");
    EXPECT_EQ(formatPdfReal(std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ(formatPdfReal(-std::numeric_limits<double>::infinity()), "0");
    // Widening 72.3f to double exposes its binary value, which formatPdfReal prints as it stands
    // instead of as the short decimal.
    EXPECT_EQ(formatPdfReal(72.3f), "72.3000030517578") << "a float's exact value";
}

// The half step of 0.005 is added with its sign ignored, and the sum is then cut toward zero. So
// positives round to nearest, while negatives end up one hundredth nearer zero.
TEST(PdfNumberFormat, ContentNumbersAreCutToTwoDecimalsAfterAddingAHalf)
{
    EXPECT_EQ(formatContentNumber(72), "72");
    EXPECT_EQ(formatContentNumber(72.456f), "72.46");
    EXPECT_EQ(formatContentNumber(0.006f), "0.01");
    EXPECT_EQ(formatContentNumber(1.0f / 3), "0.33");
    EXPECT_EQ(formatContentNumber(0.50196f), "0.5");
    // -3.14159 + 0.005 = -3.13659, and cutting that toward zero gives -3.13, where ordinary
    // rounding would give -3.14.
    EXPECT_EQ(formatContentNumber(-3.14159f), "-3.13");
    // -1.239 + 0.005 = -1.234, which is cut to -1.23.
    EXPECT_EQ(formatContentNumber(-1.239f), "-1.23");
    // 0.005f lies just below the half step; small negatives give 0, not -0.
    EXPECT_EQ(formatContentNumber(0.005f), "0");
    EXPECT_EQ(formatContentNumber(-0.004f), "0");
    // Large values clamp to fifteen nines, as they do in formatPdfReal.
    EXPECT_EQ(formatContentNumber(1e20), "999999999999999");
}

TEST(PdfObjects, ValuesWriteTheirFixedForms)
{
    TPdfNumber negative(-7);
    TPdfString empty("");
    // Holds parentheses, a backslash, five control characters and one byte above 0x7F.
    TPdfString special("a(b)c\\d\r\n\t\b\f\xE9");
    TPdfName slash("A/B");
    TPdfName high("\xC8 #%()<>[]{}");
    TPdfName face("TimesNewRoman,Bold");
    TPdfHex hex("0A1B");
    TPdfVerbatim source("[ 1 2 ]");
    TPdfNull null;
    EXPECT_EQ(written(negative), "-7");
    EXPECT_EQ(written(empty), "()");
    // Parentheses and the backslash get a backslash in front, and the five control characters
    // become letter escapes. The high byte passes through unchanged.
    EXPECT_EQ(written(special), "(a\\(b\\)c\\\\d\\r\\n\\t\\b\\f\xE9)");
    // The slash inside the name is written as #2F, since a bare slash would start a new name.
    EXPECT_EQ(written(slash), "/A#2FB");
    // The space, the #, the %, each delimiter and the high byte all become # followed by two hex
    // digits.
    EXPECT_EQ(written(high), "/#C8#20#23#25#28#29#3C#3E#5B#5D#7B#7D");
    // A comma is a regular name character, so the font name is written unchanged.
    EXPECT_EQ(written(face), "/TimesNewRoman,Bold");
    // TPdfHex puts its digits between angle brackets as given, and TPdfVerbatim writes its text
    // exactly as given.
    EXPECT_EQ(written(hex), "<0A1B>");
    EXPECT_EQ(written(source), "[ 1 2 ]");
    EXPECT_EQ(written(null), "null");
}

TEST(PdfObjects, TextStringsOutsideThePdfEncodingBecomeUtf16)
{
    TPdfText latin("Gr\xC3\xBC\xC3\x9F" "e (1)");
    // Text that the PDF's own encoding can hold is written as a literal string of single bytes,
    // with its parentheses escaped.
    EXPECT_EQ(written(latin), "(Gr\xFC\xDF" "e \\(1\\))");
    // The euro sign and the no-break space are other bytes in the PDF's own encoding.
    TPdfText euro("\xE2\x82\xAC" "5");
    // Otherwise the whole text becomes a hex string of UTF-16 code units, led by the FEFF
    // byte-order mark.
    EXPECT_EQ(written(euro), "<FEFF20AC0035>");
    TPdfText noBreak("a\xC2\xA0");
    EXPECT_EQ(written(noBreak), "<FEFF006100A0>");
}

TEST(PdfObjects, ArraysAndDictionariesWriteTheirLayout)
{
    TPdfArray box;
    EXPECT_EQ(written(box), "[]");
    for (int value : {0, 0, 612, 792})
        box.add(std::make_unique<TPdfNumber>(value));
    // Every item is followed by one space, so the last item leaves a space before the closing
    // bracket.
    EXPECT_EQ(written(box), "[0 0 612 792 ]");

    TPdfDictionary action;
    // An empty dictionary still writes a CRLF after the opening <<.
    EXPECT_EQ(written(action), "<<\r\n>>");
    action.addName("Type", "Action");
    action.add("Border", std::make_unique<TPdfArray>());
    // Each entry sits on its own CRLF-ended line, with a space between the key and its value.
    EXPECT_EQ(written(action), "<<\r\n/Type /Action\r\n/Border []\r\n>>");
    action.setKeySpace(false);
    // With setKeySpace(false), the value follows its key directly.
    EXPECT_EQ(written(action), "<<\r\n/Type/Action\r\n/Border[]\r\n>>");
    action.setLineBreaks(false);
    // With setLineBreaks(false), the entries run on one line after "<< ", and no break comes
    // before the closing >>.
    EXPECT_EQ(written(action), "<< /Type/Action/Border[]>>");
}

TEST(PdfObjects, AKeyAddedAgainMovesToTheEndAndHiddenKeysAreNotWritten)
{
    TPdfDictionary dictionary;
    dictionary.add("A", std::make_unique<TPdfNumber>(1));
    dictionary.add("B", std::make_unique<TPdfNumber>(2));
    // Adding A again replaces its value, and A is now written after B.
    dictionary.add("A", std::make_unique<TPdfNumber>(3));
    // A hidden entry can be found with lookup, but the writer skips it.
    dictionary.addHidden("Note", std::make_unique<TPdfNumber>(5));
    EXPECT_EQ(written(dictionary), "<<\r\n/B 2\r\n/A 3\r\n>>");
    EXPECT_EQ(dictionary.lookupAs<TPdfNumber>("A")->value(), 3);
    EXPECT_EQ(dictionary.lookupAs<TPdfNumber>("Note")->value(), 5);
    EXPECT_EQ(dictionary.lookup("a"), nullptr) << "keys keep their case";
    dictionary.remove("B");
    EXPECT_EQ(dictionary.lookup("B"), nullptr);
}

TEST(PdfObjects, ContainersReferToIndirectObjectsAndResolveThem)
{
    TPdfXref xref;
    // addObject numbers objects from 1 upward in the order they are added and returns the stored
    // object. Entry 0 stays the free entry with generation 65535.
    auto& font = xref.addObject(std::make_unique<TPdfDictionary>());
    auto& catalog = xref.addObject(std::make_unique<TPdfDictionary>());
    EXPECT_EQ(catalog.objectNumber(), 2);
    EXPECT_EQ(xref.objectAt(2), &catalog);
    EXPECT_EQ(xref.entry(0).generation, 65535);

    TPdfArray kids;
    // A reference is written as "n 0 R", and item() resolves it to the registered object itself,
    // not to a copy.
    kids.addReference(catalog);
    kids.addReference(catalog);
    kids.add(std::make_unique<TPdfName>("FlateDecode"));
    EXPECT_EQ(written(kids), "[2 0 R 2 0 R /FlateDecode ]");
    EXPECT_EQ(&kids.item(1), &catalog);
    EXPECT_NE(kids.findName("FlateDecode"), nullptr);
    // findName compares names with case kept, like dictionary keys.
    EXPECT_EQ(kids.findName("flatedecode"), nullptr);

    TPdfDictionary resources;
    resources.addReference("F0", font);
    EXPECT_EQ(resources.lookup("F0"), &font);
    EXPECT_EQ(written(resources), "<<\r\n/F0 1 0 R\r\n>>");
}

TEST(PdfObjects, MisuseRaisesTheWritersErrors)
{
    TPdfXref xref;
    TPdfDictionary direct;
    std::string out;
    try {
        // The dictionary was never registered with a cross-reference table, so writing it as an
        // indirect object throws.
        TPdfObjectWriter().writeIndirect(direct, out);
        FAIL() << "a direct object was written as an indirect one";
    } catch (const EPdfInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "internal error wrong object type");
    }
    try {
        direct.add("Key", nullptr);
        FAIL() << "an element without a value was added";
    } catch (const EPdfInvalidValue& e) {
        EXPECT_STREQ(e.what(), "internal error. wrong object.");
    }
    // A reference to an object that has no number is refused with EPdfInvalidValue.
    EXPECT_THROW(direct.addReference("Key", direct), EPdfInvalidValue);
    auto& registered = xref.addObject(std::make_unique<TPdfNull>());
    try {
        // createVirtual wraps a registered object as a reference, and the table refuses to
        // register such a wrapper as an object.
        xref.addObject(TPdfVirtualObject::createVirtual(registered));
        FAIL() << "a reference was registered as an object";
    } catch (const EPdfInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "AddObject --wrong object type.");
    }
    EXPECT_EQ(xref.count(), 2);
}

TEST(PdfObjects, StreamsCountTheirBytesAndKeepTheirData)
{
    TPdfStream plain;
    plain.data() = "0 0 m\n";
    // A new stream has an empty Filter array. Length counts the six data bytes, and the writer
    // puts a newline of its own before endstream.
    EXPECT_EQ(written(plain), "<<\r\n/Length 6\r\n/Filter []\r\n>>\r\nstream\r\n0 0 m\n\nendstream");

    TPdfStream compressed;
    compressed.data() = std::string(2000, 'x') + "end";
    // Adding FlateDecode to the Filter array makes the writer compress the data on output.
    compressed.attributes().lookupAs<TPdfArray>("Filter")->add(std::make_unique<TPdfName>("FlateDecode"));
    const std::string first = written(compressed);
    // 8 is the length of "stream\r\n", so start is the first byte of the body.
    const size_t start = first.find("stream\r\n") + 8;
    const std::string body = first.substr(start, first.rfind("\nendstream") - start);
    // Offset 4 is just after "<<\r\n", so Length is the first entry, and it counts the compressed
    // bytes.
    EXPECT_EQ(first.find("/Length " + std::to_string(body.size()) + "\r\n"), 4u);
    EXPECT_EQ(pdftest::inflate(body), compressed.data());
    // Writing a second time gives the same bytes, because data() still holds the uncompressed
    // text.
    EXPECT_EQ(written(compressed), first) << "the data stays uncompressed for the next write";
}
