#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

class TPdfDictionary;
class TPdfXref;

// The face and style a font key names; a key without a comma asks for the
// regular face.
struct TPdfFaceStyle {
    std::string face;
    bool bold = false;
    bool italic = false;
};
TPdfFaceStyle pdfFaceStyle(const std::string& key);

// The underline and strike-out bars of a face, in thousandths of the em
// held as whole ten-thousandths.
struct TPdfFontBars {
    int64_t underlineSize = 0;
    int64_t underlinePosition = 0;
    int64_t strikeoutSize = 0;
    int64_t strikeoutPosition = 0;
};
// Read from the face's own tables, without adding a font to any document.
TPdfFontBars pdfFontBars(const std::string& key);

// What a document asks of a new font.
struct TPdfFontRequest {
    std::string key;          // "Face" or "Face,Bold", ",Italic", ",BoldItalic"
    int32_t fontNumber = 0;   // fonts the document already has: the resource name is F<n>
    bool embedProgram = false; // embed the whole font file when it is a TrueType program
    int32_t codePage = 1252;  // code page of the text shown in it
    bool programRequired = false; // a face without a TrueType program to embed is an error
};

// A simple TrueType font of a document. Building it registers the font
// dictionary, its descriptor and, when embedded, the font file, in that
// order. A font the document must embed (archival and tagged files) is
// embedded as the subset of the codes shown in it, made when the document
// is written; other embedded fonts carry the whole program. The font keeps the advance widths of its character codes and the
// line metrics for measuring text, in thousandths of the em held as whole
// ten-thousandths.
class TPdfFont {
public:
    TPdfFont(TPdfXref& xref, const TPdfFontRequest& request);

    const std::string& key() const { return m_key; }
    TPdfDictionary& dictionary() const { return m_dictionary; }
    // The name page resources give the font, e.g. "F0".
    const std::string& resourceName() const { return m_resourceName; }

    int32_t firstChar() const { return m_firstChar; }
    int32_t lastChar() const { return m_lastChar; }
    // Width of a character code, 0 outside firstChar..lastChar.
    int64_t width(uint8_t code) const;

    // The width in points of UTF-8 text at a size, in the code page the
    // font was built for; codes below 32 count nothing.
    double textWidth(std::string_view utf8, double size) const;

    // Codes drawn in this font, which its subset keeps.
    void noteShown(std::string_view codes)
    {
        // A flag a byte: every character of every text passes here, and
        // independent byte stores run several a cycle where setting bits of
        // one word waits for the last.
        if (m_subset)
            for (char c : codes)
                m_codesShown[static_cast<uint8_t>(c)] = true;
    }
    // Cuts the program down to the codes shown so far; again on every save.
    void finish();

private:
    std::string m_key;
    std::string m_resourceName;
    int32_t m_codePage;
    TPdfDictionary& m_dictionary;
    int32_t m_firstChar = 32;
    int32_t m_lastChar = 255;
    std::array<int64_t, 256> m_widths{}; // from firstChar on
    // The subset embedding: the whole program, its font file object and
    // the descriptor that names it.
    bool m_subset = false;
    std::array<bool, 256> m_codesShown{};
    std::string m_program;
    TPdfDictionary* m_fontFile = nullptr;
    TPdfDictionary* m_descriptor = nullptr;
};

} // namespace orv
