#include "mail/MimeMessage.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QUuid>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace orv {
namespace {

constexpr size_t kLineLimit = 76;
constexpr size_t kHeaderLineLimit = 78;
// An encoded word is "=?UTF-8?B?", base64 text and "?=", at most 75
// characters long; the shortest worth writing holds one base64 quantum.
constexpr size_t kEncodedWordFrame = 12;
constexpr size_t kLongestEncodedWord = 75;
constexpr size_t kSmallestEncodedWord = kEncodedWordFrame + 4;

bool isPrintableAscii(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7e)
            return false;
    return text.find("=?") == std::string::npos;
}

size_t utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xf0)
        return 4;
    if (lead >= 0xe0)
        return 3;
    if (lead >= 0xc0)
        return 2;
    return 1;
}

std::string base64(const std::string& bytes)
{
    return QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())).toBase64().toStdString();
}

std::string base64Lines(const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    std::string lines;
    lines.reserve(size_t(encoded.size()) + size_t(encoded.size()) / kLineLimit * 2 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += qsizetype(kLineLimit)) {
        lines.append(encoded.constData() + at, size_t(std::min<qsizetype>(qsizetype(kLineLimit), encoded.size() - at)));
        lines += "\r\n";
    }
    return lines;
}

// UTF-8 text as quoted-printable with CRLF line ends; any line end the host
// used (CRLF, LF or CR) becomes a hard break.
std::string quotedPrintable(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    size_t column = 0;
    auto put = [&](const std::string& piece) {
        if (column + piece.size() > kLineLimit - 1) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += piece.size();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
            column = 0;
            continue;
        }
        const bool lineEnds = i + 1 == text.size() || text[i + 1] == '\r' || text[i + 1] == '\n';
        const bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !lineEnds);
        // A line starting with "." or "From " is left alone by every relay
        // when the first character is encoded.
        const bool lineStart = column == 0 && (c == '.' || text.compare(i, 5, "From ") == 0);
        if (literal && !lineStart)
            put(std::string(1, char(c)));
        else
            put(std::string{'=', hex[c >> 4], hex[c & 15]});
    }
    return out;
}

// One header field written piece by piece. A piece goes on the current
// line while that stays within the line limit; otherwise the line is folded
// at the white space before it. Nothing else folds a line, so removing each
// CRLF gives back the field exactly.
class THeaderField {
public:
    explicit THeaderField(const char* name)
        : m_text(std::string(name) + ":")
        , m_column(m_text.size())
    {
    }

    // How many characters a piece after `space` may take: what is left of
    // the current line, or of a new line when less than `least` is left.
    size_t room(size_t space, size_t least) const
    {
        const size_t used = std::min(kHeaderLineLimit, m_column + space);
        return kHeaderLineLimit - used >= least || !m_hasPiece ? kHeaderLineLimit - used
                                                               : kHeaderLineLimit - space;
    }

    void add(const std::string& space, const std::string& piece)
    {
        if (m_hasPiece && !space.empty() && m_column + space.size() + piece.size() > kHeaderLineLimit) {
            m_text += "\r\n";
            m_column = 0;
        }
        m_text += space + piece;
        m_column += space.size() + piece.size();
        m_hasPiece = true;
    }

    std::string finished() const { return m_text + "\r\n"; }

private:
    std::string m_text;
    size_t m_column;
    bool m_hasPiece = false;
};

// `text` as encoded words of whole UTF-8 characters, the first after
// `space`. White space between two encoded words is not part of the text.
// A line with less room than `least` is folded before the next word.
void addEncodedWords(THeaderField& field, const std::string& text, const std::string& space,
                     size_t least = kSmallestEncodedWord)
{
    for (size_t at = 0; at < text.size();) {
        const std::string before = at == 0 ? space : " ";
        const size_t width = std::min(field.room(before.size(), least), kLongestEncodedWord);
        const size_t most = width >= kSmallestEncodedWord ? (width - kEncodedWordFrame) / 4 * 3 : 3;
        size_t end = std::min(text.size(), at + utf8SequenceLength(static_cast<unsigned char>(text[at])));
        while (end < text.size() && end + utf8SequenceLength(static_cast<unsigned char>(text[end])) - at <= most)
            end += utf8SequenceLength(static_cast<unsigned char>(text[end]));
        end = std::min(end, text.size());
        field.add(before, "=?UTF-8?B?" + base64(text.substr(at, end - at)) + "?=");
        at = end;
    }
}

// The words of `text`, each with the white space before it; the first one
// also gets `lead`, and white space at the end stays with the last word.
std::vector<std::pair<std::string, std::string>> spacedWords(const std::string& text, const std::string& lead)
{
    std::vector<std::pair<std::string, std::string>> words;
    std::string space = lead;
    for (size_t at = 0; at < text.size();) {
        const size_t wordAt = std::min(text.find_first_not_of(' ', at), text.size());
        space += text.substr(at, wordAt - at);
        if (wordAt == text.size())
            break;
        const size_t wordEnd = std::min(text.find(' ', wordAt), text.size());
        words.emplace_back(space, text.substr(wordAt, wordEnd - wordAt));
        space.clear();
        at = wordEnd;
    }
    if (words.empty())
        words.emplace_back(space, std::string());
    else
        words.back().second += space;
    return words;
}

// Printable ASCII words as they are, folded at the white space before them;
// a word too long for any line becomes encoded words. Between two encoded
// runs the white space is encoded too, as a reader drops it there.
void addWords(THeaderField& field, const std::string& text)
{
    bool encodedBefore = false;
    for (const auto& [space, word] : spacedWords(text, " ")) {
        if (space.size() + word.size() <= kHeaderLineLimit) {
            field.add(space, word);
            encodedBefore = false;
        } else if (encodedBefore) {
            addEncodedWords(field, space + word, " ");
        } else {
            addEncodedWords(field, space.substr(1) + word, space.substr(0, 1));
            encodedBefore = true;
        }
    }
}

// Unstructured text such as the subject, its line breaks made spaces;
// anything but printable ASCII is written as encoded words.
void addText(THeaderField& field, std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    if (isPrintableAscii(text))
        addWords(field, text);
    else
        addEncodedWords(field, text, " ");
}

bool needsQuotes(const std::string& name) { return name.find_first_of("()<>[]:;@\\,.\"") != std::string::npos; }

std::string quoted(const std::string& name)
{
    std::string text = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    return text + '"';
}

// A display name: printable ASCII as it is (quoted when it holds special
// characters, folded at its spaces), anything else as encoded words, which
// a reader takes as one name whatever characters they hold. A name that
// fits one encoded word is not split, as some readers show a space between
// the words of a name.
void addDisplayName(THeaderField& field, const std::string& name)
{
    const std::string plain = needsQuotes(name) ? quoted(name) : name;
    const auto words = spacedWords(plain, " ");
    const bool fits = std::all_of(words.begin(), words.end(), [](const auto& word) {
        return word.first.size() + word.second.size() <= kHeaderLineLimit;
    });
    if (isPrintableAscii(name) && fits)
        addWords(field, plain);
    else
        addEncodedWords(field, name, " ", std::min(kEncodedWordFrame + (name.size() + 2) / 3 * 4, kLongestEncodedWord));
}

// "Name: a, b" folded before any piece that would make the line too long.
std::string addressHeader(const char* name, const std::vector<TMailAddress>& addresses)
{
    THeaderField field(name);
    for (size_t i = 0; i < addresses.size(); ++i) {
        const TMailAddress& address = addresses[i];
        const std::string separator = i + 1 < addresses.size() ? "," : "";
        if (address.displayName.empty()) {
            field.add(" ", address.address + separator);
        } else {
            addDisplayName(field, address.displayName);
            field.add(" ", "<" + address.address + ">" + separator);
        }
    }
    return field.finished();
}

std::string mimeType(const std::string& path)
{
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(QString::fromStdString(path), QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault() ? type.name().toStdString() : "application/octet-stream";
}

// An RFC 2231 parameter for a file name that is not plain ASCII, with a
// plain fallback for old readers.
std::string fileNameParameters(const std::string& name)
{
    if (isPrintableAscii(name) && name.find_first_of("\"\\") == std::string::npos)
        return "; filename=\"" + name + "\"";
    std::string encoded = "UTF-8''";
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_')
            encoded += char(c);
        else
            encoded += std::string{'%', hex[c >> 4], hex[c & 15]};
    }
    return ";\r\n filename*=" + encoded;
}

std::string textPart(const char* type, const std::string& body)
{
    return std::string("Content-Type: ") + type + "; charset=UTF-8\r\n" +
           "Content-Transfer-Encoding: quoted-printable\r\n\r\n" + quotedPrintable(body);
}

std::string attachmentPart(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read the attachment " + path);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error("Cannot read the attachment " + path);
    const std::string name = QFileInfo(file).fileName().toStdString();
    return "Content-Type: " + mimeType(path) + "\r\n" + "Content-Transfer-Encoding: base64\r\n" +
           "Content-Disposition: attachment" + fileNameParameters(name) + "\r\n\r\n" + base64Lines(bytes);
}

std::string domainOf(const std::string& address)
{
    const size_t at = address.rfind('@');
    const std::string domain = at == std::string::npos ? std::string() : address.substr(at + 1);
    return domain.empty() || domain.find_first_of(" <>") != std::string::npos ? "localhost" : domain;
}

} // namespace

std::string buildMimeMessage(const TMailMessage& message)
{
    std::string text;
    text += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toStdString() + "\r\n";
    if (!message.from.address.empty())
        text += addressHeader("From", {message.from});
    if (!message.to.empty())
        text += addressHeader("To", message.to);
    if (!message.cc.empty())
        text += addressHeader("Cc", message.cc);
    if (message.bccHeader && !message.bcc.empty())
        text += addressHeader("Bcc", message.bcc);
    THeaderField subject("Subject");
    addText(subject, message.subject);
    text += subject.finished();
    text += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString() + "@" +
            domainOf(message.from.address) + ">\r\n";
    if (message.returnReceipt && !message.from.address.empty())
        text += addressHeader("Disposition-Notification-To", {message.from});
    text += "MIME-Version: 1.0\r\n";

    const bool html = !message.htmlBody.empty();
    if (!html && message.attachmentPaths.empty())
        return text + textPart("text/plain", message.textBody);

    // Parts are quoted-printable or base64, neither of which can hold "=_",
    // so the boundary never occurs inside them.
    const std::string boundary =
        "=_orv_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16).toStdString();
    text += "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary + "\"\r\n\r\n";
    text += "This is a multi-part message in MIME format.\r\n";
    auto addPart = [&](const std::string& part) { text += "\r\n--" + boundary + "\r\n" + part; };
    if (html)
        addPart(textPart("text/html", message.htmlBody));
    addPart(textPart("text/plain", message.textBody));
    for (const std::string& path : message.attachmentPaths)
        addPart(attachmentPart(path));
    return text + "\r\n--" + boundary + "--\r\n";
}

} // namespace orv
