/*
 * Delivers one finished message over SMTP with libcurl, which is loaded on first use rather than
 * linked. sendSmtpMessage checks the host name and every envelope address, then runs a
 * TSmtpSession. The session sets up a libcurl handle whose read callback feeds the message from
 * memory and whose debug callback passes each protocol line to a TReplyRecorder, so the outcome
 * carries the server's last reply code and line. Depending on the security setting, the session
 * runs once in plain text, once with TLS from the start, or with STARTTLS. A STARTTLS run may be
 * repeated in plain text when the server offers no TLS and no credentials are involved.
 */
#include "mail/SmtpTransport.h"

#include "mail/MailAddresses.h"

#include "platform/SharedLibrary.h"

#include <curl/curl.h>

#include <QFile>

#include <algorithm>
#include <cctype>
#include <memory>

namespace orv {
namespace {

// The longest reply line kept; a hostile server may send megabytes.
constexpr size_t kReplyLineLimit = 512;

// The libcurl functions the engine calls (curl_easy_init as easy_init ...),
// opened with the library when the first message is sent: linked, libcurl
// and the twenty libraries it needs would load with every process.
#define ORV_CURL_FUNCTIONS(X) X(curl_, easy_cleanup) X(curl_, easy_getinfo) X(curl_, easy_init) X(curl_, easy_perform) X(curl_, easy_setopt) X(curl_, easy_strerror) X(curl_, global_init) X(curl_, slist_append) X(curl_, slist_free_all)

// sendSmtpMessage treats a non-empty error as a library that cannot be used.
struct TCurl {
    ORV_CURL_FUNCTIONS(ORV_LIBRARY_FUNCTION)
    std::string error;
};

const TCurl& curl()
{
    // The table is built once, on the first call, and a failed load is kept as it is rather than
    // retried. global_init runs only after a successful load.
    static const TCurl functions = [] {
        TCurl table = ORV_LOAD_LIBRARY(TCurl, ORV_CURL_FUNCTIONS, "libcurl.so.4");
        if (table.error.empty())
            table.global_init(CURL_GLOBAL_DEFAULT);
        return table;
    }();
    return functions;
}

// Follows the server's replies as libcurl reports them, line by line, and
// keeps the code and first line of the last reply before QUIT.
class TReplyRecorder {
public:
    void received(const char* data, size_t size)
    {
        // Once QUIT has gone out, the server's closing reply must not replace the reply that
        // decided the sending.
        if (m_quitSent)
            return;
        // Lines end at '\n' and '\r' is dropped. Characters past kReplyLineLimit are skipped, but
        // the line still ends at its newline.
        for (size_t i = 0; i < size; ++i) {
            if (data[i] == '\n') {
                lineEnded();
            } else if (m_line.size() < kReplyLineLimit) {
                if (data[i] != '\r')
                    m_line += data[i];
            }
        }
    }
    void sent(const char* data, size_t size)
    {
        // Only the first four bytes are compared, so "QUIT" followed by CRLF matches.
        if (size >= 4 && std::equal(data, data + 4, "QUIT"))
            m_quitSent = true;
    }
    int32_t code() const { return m_code; }
    const std::string& firstLine() const { return m_firstLine; }

private:
    void lineEnded()
    {
        const bool coded = m_line.size() >= 3 && std::all_of(m_line.begin(), m_line.begin() + 3, [](char c) {
                               return c >= '0' && c <= '9';
                           });
        // Only the first line of a reply sets the code and the kept line. A coded line with '-'
        // after the digits says more lines follow. "250-first" then "250 last" keeps "250-first"
        // and code 250, and the line after "250 last" starts a new reply. A line without three
        // digits gives code 0 and ends the reply.
        if (!m_continues) {
            m_firstLine = m_line;
            m_code = coded ? std::stoi(m_line.substr(0, 3)) : 0;
        }
        m_continues = coded && m_line.size() > 3 && m_line[3] == '-';
        m_line.clear();
    }

    std::string m_line;
    bool m_continues = false;
    bool m_quitSent = false;
    int32_t m_code = 0;
    std::string m_firstLine;
};

int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* recorder)
{
    auto* replies = static_cast<TReplyRecorder*>(recorder);
    // In verbose mode libcurl reports server reply lines as HEADER_IN and client commands as
    // HEADER_OUT. The callback must return 0.
    if (type == CURLINFO_HEADER_IN)
        replies->received(data, size);
    else if (type == CURLINFO_HEADER_OUT)
        replies->sent(data, size);
    return 0;
}

// bytes is borrowed from the session's message; offset counts the bytes already handed to libcurl.
struct TUpload {
    const std::string& bytes;
    size_t offset = 0;
};

size_t onRead(char* buffer, size_t size, size_t count, void* upload)
{
    auto* source = static_cast<TUpload*>(upload);
    // At most size*count bytes go per call. Once offset reaches the end the length is 0, which
    // libcurl takes as the end of the upload.
    const size_t length = std::min(size * count, source->bytes.size() - source->offset);
    std::copy_n(source->bytes.data() + source->offset, length, buffer);
    source->offset += length;
    return length;
}

bool isHostName(const std::string& host)
{
    // Only letters, digits, '.', '-', '_' and ':' pass, so nothing in the host can change the URL
    // built from it; ':' admits IPv6 literals.
    return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':';
    });
}

std::string serverUrl(const TSmtpServer& server, bool implicitTls)
{
    const std::string host = server.host.find(':') != std::string::npos ? "[" + server.host + "]" : server.host;
    return std::string(implicitTls ? "smtps://" : "smtp://") + host + ":" +
           std::to_string(server.port == 0 ? 25 : server.port);
}

std::string readWholeFile(const std::string& path, bool& ok)
{
    QFile file(QString::fromStdString(path));
    // When the file cannot be opened, ok is false and the result is empty.
    ok = file.open(QIODevice::ReadOnly);
    return ok ? file.readAll().toStdString() : std::string();
}

// One SMTP session as libcurl runs it.
class TSmtpSession {
public:
    TSmtpSession(const TSmtpServer& server, const TSmtpEnvelope& envelope, const std::string& message)
        : m_server(server), m_envelope(envelope), m_message(message)
    {
    }

    // Runs the session with TLS from the start, by STARTTLS, or not at all;
    // credentials go only when `sendCredentials` is set.
    CURLcode run(bool implicitTls, curl_usessl tls, bool sendCredentials, TSmtpOutcome& outcome)
    {
        std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> session(curl().easy_init(), curl().easy_cleanup);
        std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(nullptr, curl().slist_free_all);
        if (!session) {
            outcome.failure = "The mail transport could not be started";
            return CURLE_FAILED_INIT;
        }
        for (const std::string& address : m_envelope.recipients) {
            // slist_append returns the list's head, or null on failure. On null the old list is
            // still owned here and is freed on return.
            curl_slist* grown = curl().slist_append(recipients.get(), ("<" + address + ">").c_str());
            if (!grown) {
                outcome.failure = "Out of memory";
                return CURLE_OUT_OF_MEMORY;
            }
            // release comes before reset because the returned head is the pointer already held
            // once the list is non-empty. Resetting to it would free the list just grown.
            recipients.release();
            recipients.reset(grown);
        }

        TReplyRecorder replies;
        TUpload upload{m_message};
        // libcurl writes its failure text here, so the buffer must outlive easy_perform.
        char error[CURL_ERROR_SIZE] = {};
        const std::string url = serverUrl(m_server, implicitTls);
        const std::string sender = "<" + m_envelope.sender + ">";
        CURL* handle = session.get();
        curl().easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl().easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
        // Keeps libcurl from using signals for its timeouts.
        curl().easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl().easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
        // libcurl calls the debug callback only in verbose mode, and that callback is the only way
        // replies reach the recorder.
        curl().easy_setopt(handle, CURLOPT_VERBOSE, 1L);
        curl().easy_setopt(handle, CURLOPT_DEBUGFUNCTION, onDebug);
        curl().easy_setopt(handle, CURLOPT_DEBUGDATA, &replies);
        curl().easy_setopt(handle, CURLOPT_MAIL_FROM, sender.c_str());
        curl().easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
        curl().easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        curl().easy_setopt(handle, CURLOPT_READFUNCTION, onRead);
        curl().easy_setopt(handle, CURLOPT_READDATA, &upload);
        curl().easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(m_message.size()));
        curl().easy_setopt(handle, CURLOPT_USE_SSL, long(tls));
        // Connecting, waiting for one reply, and the whole session each get at least one second.
        curl().easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, long(std::max(1, m_server.limits.connectSeconds)));
        curl().easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(std::max(1, m_server.limits.replySeconds)));
        curl().easy_setopt(handle, CURLOPT_TIMEOUT, long(std::max(1, m_server.limits.sessionSeconds)));

        // With CURL_BLOB_NOCOPY libcurl uses the buffer in place. It is declared at this level so
        // it lives until easy_perform returns.
        std::string caBundle;
        if (!m_server.extraCaFile.empty()) {
            if (!trustExtraCa(handle, caBundle)) {
                outcome.failure = "Cannot read the CA file " + m_server.extraCaFile;
                return CURLE_SSL_CACERT_BADFILE;
            }
        }
        if (sendCredentials) {
            if (!m_server.userId.empty())
                curl().easy_setopt(handle, CURLOPT_USERNAME, m_server.userId.c_str());
            if (!m_server.password.empty())
                curl().easy_setopt(handle, CURLOPT_PASSWORD, m_server.password.c_str());
            // Login allows only AUTH=LOGIN; any other authorization lets libcurl choose among the
            // listed mechanisms.
            curl().easy_setopt(handle, CURLOPT_LOGIN_OPTIONS,
                             m_server.authorization == TSmtpAuthorization::Login
                                 ? "AUTH=LOGIN"
                                 : "AUTH=LOGIN;AUTH=PLAIN;AUTH=CRAM-MD5;AUTH=EXTERNAL");
        }

        const CURLcode code = curl().easy_perform(handle);
        // Only CURLE_OK counts as delivered. The reply code is kept either way, so a failure after
        // a positive reply still reports that code.
        outcome.delivered = code == CURLE_OK;
        outcome.replyCode = replies.code();
        outcome.replyLine = replies.firstLine();
        if (code != CURLE_OK)
            outcome.failure = error[0] ? error : curl().easy_strerror(code);
        return code;
    }

private:
    // libcurl takes one CA bundle: the system's bundle and the extra file
    // go in together, so trusting a private CA keeps the public ones.
    bool trustExtraCa(CURL* handle, std::string& bundle)
    {
        bool ok = false;
        const std::string extra = readWholeFile(m_server.extraCaFile, ok);
        if (!ok)
            return false;
        char* systemBundle = nullptr;
        // The default bundle path comes from libcurl. Without one, only the extra file is trusted.
        if (curl().easy_getinfo(handle, CURLINFO_CAINFO, &systemBundle) == CURLE_OK && systemBundle)
            bundle = readWholeFile(systemBundle, ok) + "\n";
        bundle += extra;
        curl_blob blob{bundle.data(), bundle.size(), CURL_BLOB_NOCOPY};
        curl().easy_setopt(handle, CURLOPT_CAINFO_BLOB, &blob);
        return true;
    }

    // These are references only, so the session must not outlive the server, envelope and message
    // it was given. sendSmtpMessage keeps it local for this reason.
    const TSmtpServer& m_server;
    const TSmtpEnvelope& m_envelope;
    const std::string& m_message;
};

} // namespace

TSmtpOutcome sendSmtpMessage(const TSmtpServer& server, const TSmtpEnvelope& envelope, const std::string& message)
{
    TSmtpOutcome outcome;
    // The outcome of an early return has delivered false and reply code 0, so sendBySmtp reports
    // result 0 with this failure text.
    if (!isHostName(server.host)) {
        outcome.failure = "Not a host name: " + server.host;
        return outcome;
    }
    // Every address stands between "<" and ">" of MAIL FROM or RCPT TO.
    std::vector<std::string> addresses = envelope.recipients;
    addresses.push_back(envelope.sender);
    for (const std::string& address : addresses) {
        if (!isMailbox(address)) {
            outcome.failure = notAMailboxMessage(address);
            return outcome;
        }
    }
    // This is where the first sending loads libcurl.
    if (!curl().error.empty()) {
        outcome.failure = "Cannot send e-mail: " + curl().error;
        return outcome;
    }
    // Credentials go only with an authorization and at least a user or a password.
    const bool credentials =
        server.authorization != TSmtpAuthorization::None && !(server.userId.empty() && server.password.empty());
    TSmtpSession session(server, envelope, message);
    if (server.security == TSmtpSecurity::Off) {
        session.run(false, CURLUSESSL_NONE, credentials, outcome);
        return outcome;
    }
    if (server.implicitTls) {
        session.run(true, CURLUSESSL_ALL, credentials, outcome);
        return outcome;
    }
    // STARTTLS is demanded here. CURLE_USE_SSL_FAILED means the server did not offer it; any other
    // result, or Required security, is final.
    const CURLcode code = session.run(false, CURLUSESSL_ALL, credentials, outcome);
    if (code != CURLE_USE_SSL_FAILED || server.security == TSmtpSecurity::Required)
        return outcome;
    // The server offers no STARTTLS: without credentials the message may go
    // in clear; a password never does.
    if (credentials) {
        outcome.failure = "The server offers no TLS; the password is not sent in clear";
        return outcome;
    }
    // Clears the first attempt's failure and reply, so only the plain run's outcome remains.
    outcome = {};
    session.run(false, CURLUSESSL_NONE, false, outcome);
    return outcome;
}

} // namespace orv
