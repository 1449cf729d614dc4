/* orvreport-plain-haru: the peer that does no layout. A plain C program on
 * libharu alone (no Qt, no engine) draws the reports the end-to-end
 * benchmark draws, so that the whole process's processor time, start-up
 * included, is compared with ours.
 *
 *   orvreport-plain-haru report PAGES LINES OUT   PAGES Letter pages of LINES
 *       text lines (10 pt Helvetica, one TextOut a line) and 20 shapes
 *   orvreport-plain-haru onepage COUNT DIR        COUNT one-page documents
 *       (a title, 20 lines, a box), each its own HPDF_Doc and file
 *
 * Streams are compressed, as ours are. The text is Windows-1252, the
 * encoding the font is set up with. */
#include <hpdf.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void ignoreError(HPDF_STATUS error, HPDF_STATUS detail, void* data)
{
    (void)error;
    (void)detail;
    (void)data;
}

static HPDF_Doc newDocument(HPDF_Font* font, HPDF_Font* bold)
{
    HPDF_Doc pdf = HPDF_New(ignoreError, NULL);
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    *font = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
    if (bold)
        *bold = HPDF_GetFont(pdf, "Helvetica-Bold", "WinAnsiEncoding");
    return pdf;
}

static HPDF_Page letterPage(HPDF_Doc pdf)
{
    HPDF_Page page = HPDF_AddPage(pdf);
    HPDF_Page_SetWidth(page, 612);
    HPDF_Page_SetHeight(page, 792);
    return page;
}

/* "caf\xE9" and "r\xE9sum\xE9" are the 1252 bytes of the engine's UTF-8 text. */
static void lineText(char* text, size_t size, int page, int line)
{
    snprintf(text, size, "Page %d, line %d: quarterly figures 12,345.67 for the caf\xE9 and the r\xE9sum\xE9", page,
             line);
}

static int report(int pages, int lines, const char* out)
{
    HPDF_Font font;
    HPDF_Doc pdf = newDocument(&font, NULL);
    char text[160];
    for (int number = 1; number <= pages; ++number) {
        HPDF_Page page = letterPage(pdf);
        HPDF_Page_SetRGBFill(page, 0.125f, 0.125f, 0.125f);
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font, 10);
        for (int line = 0; line < lines; ++line) {
            lineText(text, sizeof text, number, line);
            HPDF_Page_TextOut(page, 72, 756 - line * 12, text);
        }
        HPDF_Page_EndText(page);
        HPDF_Page_SetRGBStroke(page, 0.5f, 0.5f, 0.5f);
        HPDF_Page_SetLineWidth(page, 0.5f);
        for (int i = 0; i < 10; ++i) {
            HPDF_Page_MoveTo(page, 72, 40 + i * 2.5f);
            HPDF_Page_LineTo(page, 540, 40 + i * 2.5f);
            HPDF_Page_Stroke(page);
        }
        for (int i = 0; i < 5; ++i) {
            HPDF_Page_Rectangle(page, 72 + i * 90, 10, 80, 20);
            HPDF_Page_Stroke(page);
            HPDF_Page_Ellipse(page, 112 + i * 90, 20, 40, 10);
            HPDF_Page_Stroke(page);
        }
    }
    const HPDF_STATUS status = HPDF_SaveToFile(pdf, out);
    HPDF_Free(pdf);
    return status == HPDF_OK ? 0 : 1;
}

static int onePage(int count, const char* dir)
{
    char path[4096];
    char text[160];
    for (int document = 0; document < count; ++document) {
        HPDF_Font font, bold;
        HPDF_Doc pdf = newDocument(&font, &bold);
        HPDF_Page page = letterPage(pdf);
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, bold, 16);
        HPDF_Page_TextOut(page, 72, 740, "Invoice 4711");
        HPDF_Page_SetFontAndSize(page, font, 10);
        for (int line = 0; line < 20; ++line) {
            lineText(text, sizeof text, 1, line);
            HPDF_Page_TextOut(page, 72, 710 - line * 12, text);
        }
        HPDF_Page_EndText(page);
        HPDF_Page_Rectangle(page, 66, 460, 480, 270);
        HPDF_Page_Stroke(page);
        snprintf(path, sizeof path, "%s/doc%d.pdf", dir, document);
        const HPDF_STATUS status = HPDF_SaveToFile(pdf, path);
        HPDF_Free(pdf);
        if (status != HPDF_OK)
            return 1;
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 5 && strcmp(argv[1], "report") == 0)
        return report(atoi(argv[2]), atoi(argv[3]), argv[4]);
    if (argc == 4 && strcmp(argv[1], "onepage") == 0)
        return onePage(atoi(argv[2]), argv[3]);
    fprintf(stderr, "usage: orvreport-plain-haru report PAGES LINES OUT | onepage COUNT DIR\n");
    return 2;
}
