/*
 * Tests the building of outgoing mail messages and the splitting of address lists and recipient
 * entries. Each built message is written to a temporary .eml file and read back by a script using
 * Python's email package. The script prints the type, headers, parts and defects as JSON and
 * writes decoded attachments into the same folder, and most checks go against that reading. Other
 * checks scan the raw text for line length, stray header lines and Bcc recipients leaking into the
 * text.
 */
#include "MailTestServers.h"

#include "mail/MailAddresses.h"
#include "mail/MimeMessage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::mailtest;

namespace {

// The message as Python's email package reads it back.
class MimeMessageTest : public testing::Test {
protected:
    // Holds the .eml file, the attachments the test writes, and the attachments the script
    // decodes, which are looked up again by their names.
    QTemporaryDir folder;

    // The script's output is parsed as JSON. Output that is not valid JSON yields an empty object,
    // and later checks then fail on missing keys.
    QJsonObject readBack(const std::string& text)
    {
        QFile file(folder.filePath("message.eml"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
        file.close();
        const std::string json =
            runTool("/usr/bin/python3", {ORV_SOURCE_DIR "/tests/mail/inspect_message.py", file.fileName(), folder.path()});
        return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    }

    // Returns the full path, as the message's attachment list needs.
    std::string writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName().toStdString();
    }

    static QStringList partTypes(const QJsonObject& message)
    {
        QStringList types;
        for (const QJsonValue& part : message["parts"].toArray())
            types << part.toObject()["type"].toString();
        return types;
    }
};

// Checks that each CRLF-ended line, and any final unterminated piece, has at most 998 characters,
// not counting the CRLF. A lone \n does not end a line here. For example, a 999-character first
// line returns false at once.
bool linesAreShort(const std::string& text)
{
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos || end - start > 998)
            return end == std::string::npos && text.size() - start <= 998;
        start = end + 2;
    }
    return true;
}

} // namespace

TEST_F(MimeMessageTest, PlainTextAloneIsOneUtf8Part)
{
    TMailMessage message;
    message.from = {"Büro Süd", "office@example.org"};
    message.to = parseAddressList("a@example.org, \"Doe, Jane\" <jane@example.org>");
    // The non-ASCII subject is longer than a header line, so it must be encoded and folded and
    // still read back unchanged.
    message.subject = "Quartalsbericht für März – Übersicht mit sehr langem Betreff, der umbrochen werden muss";
    // Line ends mixing \n and \r\n, a line holding only ".", and a line starting with "From " must
    // all read back intact, with every line end as \n.
    message.textBody = "Grüße\n.\nFrom the office\r\nline three";
    const std::string text = buildMimeMessage(message);
    EXPECT_TRUE(linesAreShort(text));
    // No Bcc recipients, so no Bcc header appears at all.
    EXPECT_EQ(text.find("Bcc"), std::string::npos);

    const QJsonObject read = readBack(text);
    EXPECT_EQ(read["type"].toString(), "text/plain");
    EXPECT_TRUE(read["defects"].toArray().isEmpty());
    const QJsonObject headers = read["headers"].toObject();
    EXPECT_EQ(headers["Subject"].toString().toStdString(), message.subject);
    EXPECT_EQ(headers["From"].toString(), "Büro Süd <office@example.org>");
    EXPECT_EQ(headers["To"].toString(), "a@example.org, \"Doe, Jane\" <jane@example.org>");
    const QJsonObject part = read["parts"].toArray()[0].toObject();
    EXPECT_EQ(part["charset"].toString(), "utf-8");
    EXPECT_EQ(part["text"].toString(), "Grüße\n.\nFrom the office\nline three");
}

TEST_F(MimeMessageTest, HtmlMailIsMixedWithHtmlFirstThenTextThenFilesInOrder)
{
    TMailMessage message;
    message.from = {"", "office@example.org"};
    message.to = {{"", "a@example.org"}};
    message.htmlBody = "<p>Hello <b>there</b></p>";
    message.textBody = "Hello there";
    message.returnReceipt = true;
    QByteArray binary;
    // Bytes i × 7 cycle through all 256 byte values, so the decoded attachment must match byte for
    // byte.
    for (int i = 0; i < 5000; ++i)
        binary.append(char(i * 7));
    message.attachmentPaths = {writeFile("Report.PDF", "%PDF-1.4\n%%EOF\n"), writeFile("daten ä.bin", binary)};
    const QJsonObject read = readBack(buildMimeMessage(message));

    EXPECT_EQ(read["type"].toString(), "multipart/mixed");
    // The HTML part comes first, then the text, then the files in the order listed. .PDF maps to
    // application/pdf despite its capitals, and .bin falls back to application/octet-stream.
    EXPECT_EQ(partTypes(read), (QStringList{"text/html", "text/plain", "application/pdf", "application/octet-stream"}));
    const QJsonArray parts = read["parts"].toArray();
    EXPECT_EQ(parts[0].toObject()["text"].toString(), "<p>Hello <b>there</b></p>");
    EXPECT_EQ(parts[2].toObject()["filename"].toString(), "Report.PDF");
    EXPECT_EQ(parts[3].toObject()["filename"].toString(), "daten ä.bin");
    QFile decoded(folder.filePath("daten ä.bin"));
    ASSERT_TRUE(decoded.open(QIODevice::ReadOnly));
    EXPECT_EQ(decoded.readAll(), binary);
    // returnReceipt asks for a read notification sent to the from address.
    EXPECT_EQ(read["headers"].toObject()["Disposition-Notification-To"].toString(), "office@example.org");
}

TEST_F(MimeMessageTest, TextWithAttachmentsIsMixedWithoutHtml)
{
    TMailMessage message;
    message.to = {{"", "a@example.org"}};
    message.textBody = "body";
    message.attachmentPaths = {writeFile("Q3.PDF", "%PDF-1.4\n")};
    const QJsonObject read = readBack(buildMimeMessage(message));
    EXPECT_EQ(partTypes(read), (QStringList{"text/plain", "application/pdf"}));
    // With no from address there is neither a From header nor a receipt header.
    EXPECT_FALSE(read["headers"].toObject().contains("From"));
    EXPECT_FALSE(read["headers"].toObject().contains("Disposition-Notification-To"));
}

TEST_F(MimeMessageTest, HostileFieldsCannotAddHeaders)
{
    TMailMessage message;
    // Line breaks inside From, To and Subject values must never begin a new header line.
    message.from = parseAddress("evil@example.org\r\nBcc: victim@example.org");
    message.to = parseAddressList("a@example.org\nX-Injected: yes");
    message.subject = "Hi\r\nBcc: victim@example.org";
    message.bcc = {{"", "hidden@example.org"}};
    const std::string text = buildMimeMessage(message);
    EXPECT_EQ(text.find("\r\nBcc:"), std::string::npos);
    EXPECT_EQ(text.find("\r\nX-Injected"), std::string::npos);
    EXPECT_EQ(text.find("hidden@example.org"), std::string::npos);

    // Bcc recipients stay out of the text until bccHeader is set.
    message.bccHeader = true;
    EXPECT_NE(buildMimeMessage(message).find("\r\nBcc: hidden@example.org\r\n"), std::string::npos);
}

TEST_F(MimeMessageTest, LongLinesAreFoldedAndMissingFilesAreRefused)
{
    TMailMessage message;
    // 5000 characters with no space must be broken into short lines, and the "=" in " =end" must
    // survive the transfer encoding, for the body to read back unchanged.
    message.textBody = std::string(5000, 'x') + " =end";
    const std::string text = buildMimeMessage(message);
    EXPECT_TRUE(linesAreShort(text));
    EXPECT_TRUE(readBack(text)["parts"].toArray()[0].toObject()["text"].toString().toStdString() == message.textBody);

    message.attachmentPaths = {folder.filePath("gone.pdf").toStdString()};
    // A listed attachment that does not exist makes the build throw.
    EXPECT_THROW(buildMimeMessage(message), std::runtime_error);
}

TEST_F(MimeMessageTest, LongHeadersFoldToShortLinesAndUnfoldToTheOriginal)
{
    TMailMessage message;
    std::string name = "Office";
    for (int i = 0; i < 30; ++i)
        name += " of Reports" + std::to_string(i);
    message.from = {name, "office@example.org"};
    message.to = {{"Doe, Jane", "jane@example.org"}};
    // Every seventh word is followed by two spaces, so folding and unfolding must keep runs of
    // spaces exactly.
    for (int i = 0; message.subject.size() < 5000; ++i)
        message.subject += "word" + std::to_string(i) + (i % 7 ? " " : "  ");
    // Words no line can hold, one after another and before plain words.
    message.subject += std::string(300, 'x') + " " + std::string(200, 'y') + " end";
    const std::string text = buildMimeMessage(message);
    const std::string headers = text.substr(0, text.find("\r\n\r\n"));
    // Every header line, continuation lines included, has at most 78 characters. This holds even
    // for the 300- and 200-character words.
    for (size_t start = 0; start < headers.size();) {
        const size_t end = std::min(headers.find("\r\n", start), headers.size());
        EXPECT_LE(end - start, 78u) << headers.substr(start, 40);
        start = end + 2;
    }
    const QJsonObject read = readBack(text);
    EXPECT_TRUE(read["defects"].toArray().isEmpty());
    EXPECT_EQ(read["headers"].toObject()["Subject"].toString().toStdString(), message.subject);
    EXPECT_EQ(read["headers"].toObject()["From"].toString().toStdString(), name + " <office@example.org>");
}

TEST(MailAddresses, ListsSplitAtCommasOutsideQuotes)
{
    // Empty pieces between commas are skipped, and the comma inside the quoted name does not split
    // it.
    const std::vector<TMailAddress> list = parseAddressList(" a@x.org ,, \"Doe, Jane\" <jane@x.org>,Bob <bob@x.org> ");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].address, "a@x.org");
    EXPECT_EQ(list[1].displayName, "Doe, Jane");
    EXPECT_EQ(list[1].address, "jane@x.org");
    EXPECT_EQ(list[2].displayName, "Bob");
    EXPECT_EQ(list[2].address, "bob@x.org");
}

TEST(MailAddresses, RecipientEntriesKeepTheirTextAndDropEmptyPieces)
{
    EXPECT_EQ(splitRecipientEntries("a@x.org, b@y.org"), (std::vector<std::string>{"a@x.org", " b@y.org"}));
    EXPECT_EQ(splitRecipientEntries("a@x.org;;b@y.org;"), (std::vector<std::string>{"a@x.org", "b@y.org"}));
    EXPECT_TRUE(splitRecipientEntries(" ").empty());
    EXPECT_EQ(splitRecipientEntries("\"Doe, Jane\" <j@x.org>;root"),
              (std::vector<std::string>{"\"Doe, Jane\" <j@x.org>", "root"}));
}

TEST(MailAddresses, TheLocalMailSystemAlsoTakesAUserOfThisMachineByName)
{
    // A bare user name counts as a local mailbox but not as a full address. Anything after the
    // name, as in "root> NOTIFY=NEVER", is refused.
    EXPECT_TRUE(isLocalMailbox("root"));
    EXPECT_FALSE(isMailbox("root"));
    EXPECT_FALSE(isLocalMailbox("root> NOTIFY=NEVER"));
}
