/*
 * Runs sendSmtpMessage against local test servers and checks each TSmtpOutcome: the delivered
 * flag, the last reply code and line, the failure text, and which commands the server logged. The
 * helpers in the anonymous namespace build one fixed message, its envelope and a loopback server
 * configuration, and tests change only the fields under test. Tests that need a live test server
 * begin with REQUIRE_SMTP_SERVER, while tests that must fail before any connection do without it.
 * TSmtpTestServer takes options such as offered mechanisms, STARTTLS or implicit TLS, and records
 * sessions. TScriptedServer runs a script that misbehaves in a named mode.
 */
#include "MailTestServers.h"

#include "mail/MimeMessage.h"
#include "mail/SmtpTransport.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace orv;
using namespace orv::mailtest;

namespace {

// Builds the one plain text message every test sends, from the reports address to the boss
// address, so each server receives the same body.
std::string shortMessage()
{
    TMailMessage message;
    message.from = {"", "reports@example.org"};
    message.to = {{"", "boss@example.org"}};
    message.subject = "Monthly figures";
    message.textBody = "See the attached report.";
    return buildMimeMessage(message);
}

// Matches shortMessage's sender and its only recipient; the address test builds its own envelopes
// instead.
TSmtpEnvelope shortEnvelope() { return {"reports@example.org", {"boss@example.org"}}; }

// Points at loopback on the given port with limits {5, 5, 30}; the scripted-server test calls the
// third value of its own {2, 2, 8} the session limit in seconds. Security, authorization and
// credentials keep their defaults.
TSmtpServer serverFor(int port)
{
    TSmtpServer server;
    server.host = "127.0.0.1";
    server.port = port;
    server.limits = {5, 5, 30};
    return server;
}

// Takes the server by value and returns the changed copy, so the caller's configuration stays as
// it was; the user id is fixed and only the password varies, which lets a test pass a wrong one.
TSmtpServer withCredentials(TSmtpServer server, TSmtpAuthorization authorization, const std::string& password)
{
    server.authorization = authorization;
    server.userId = "reporter";
    server.password = password;
    return server;
}

} // namespace

// The test server runs with default options, and no credentials are set. The expected reply line
// is the one that accepts the message, not an earlier 250, so the outcome must keep the final
// reply of the session.
TEST(SmtpTransport, DeliversWithoutAuthenticationAndKeepsTheLastReply)
{
    REQUIRE_SMTP_SERVER();
    TSmtpTestServer smtp;
    const TSmtpOutcome outcome = sendSmtpMessage(serverFor(smtp.port()), shortEnvelope(), shortMessage());
    EXPECT_TRUE(outcome.delivered) << outcome.failure;
    EXPECT_EQ(outcome.replyCode, 250);
    EXPECT_EQ(outcome.replyLine, "250 2.0.0 Message accepted for delivery");
    ASSERT_EQ(smtp.messageCount(), 1);
    EXPECT_EQ(smtp.envelope(1)["mail_from"].toString(), "reports@example.org");
    EXPECT_FALSE(smtp.sawCommand("AUTH"));
}

TEST(SmtpTransport, LoginTypeUsesTheAuthLoginExchange)
{
    REQUIRE_SMTP_SERVER();
    // The server offers three mechanisms and accepts AUTH without TLS, so Login authorization has
    // to choose AUTH LOGIN itself instead of picking from this list.
    TSmtpTestServer smtp({.mechanisms = "LOGIN,PLAIN,CRAM-MD5", .authInClear = true});
    TSmtpServer server = withCredentials(serverFor(smtp.port()), TSmtpAuthorization::Login, "s3cret");
    // Off lets credentials go in clear; under the default they are withheld when there is no TLS,
    // as OpportunisticTlsNeverSendsAPasswordInClear shows.
    server.security = TSmtpSecurity::Off;
    const TSmtpOutcome outcome = sendSmtpMessage(server, shortEnvelope(), shortMessage());
    EXPECT_TRUE(outcome.delivered) << outcome.failure;
    EXPECT_EQ(outcome.replyCode, 250);
    EXPECT_TRUE(smtp.sawCommand("AUTH LOGIN"));
    EXPECT_FALSE(smtp.sawCommand("AUTH PLAIN"));
    EXPECT_FALSE(smtp.sawCommand("AUTH CRAM-MD5"));
}

TEST(SmtpTransport, EverySaslMechanismGetsTheCredentials)
{
    REQUIRE_SMTP_SERVER();
    // Each mechanism is offered alone, so Sasl authorization has exactly one choice and the AUTH
    // check below proves which one it used.
    for (const char* mechanism : {"LOGIN", "PLAIN", "CRAM-MD5"}) {
        SCOPED_TRACE(mechanism);
        for (const bool good : {true, false}) {
            // A fresh server for each attempt keeps sawCommand and messageCount limited to that
            // one session.
            TSmtpTestServer smtp({.mechanisms = mechanism, .authInClear = true});
            TSmtpServer server =
                withCredentials(serverFor(smtp.port()), TSmtpAuthorization::Sasl, good ? "s3cret" : "wrong");
            server.security = TSmtpSecurity::Off;
            const TSmtpOutcome outcome = sendSmtpMessage(server, shortEnvelope(), shortMessage());
            EXPECT_TRUE(smtp.sawCommand(std::string("AUTH ") + mechanism));
            if (good) {
                EXPECT_TRUE(outcome.delivered) << outcome.failure;
                EXPECT_EQ(outcome.replyCode, 250);
                EXPECT_EQ(smtp.messageCount(), 1);
            } else {
                EXPECT_FALSE(outcome.delivered);
                EXPECT_EQ(outcome.replyCode, 535);
                EXPECT_EQ(outcome.replyLine, "535 5.7.8 Authentication credentials invalid");
                EXPECT_EQ(smtp.messageCount(), 0);
                EXPECT_FALSE(smtp.sawCommand("MAIL"));
            }
        }
    }
}

TEST(SmtpTransport, StartTlsIsUsedWhenOfferedAndTheCertificateIsChecked)
{
    REQUIRE_SMTP_SERVER();
    // STARTTLS and PLAIN are offered, and AUTH is not allowed in clear. The default security is
    // used, with no extra CA file at first.
    TSmtpTestServer smtp({.startTls = true, .mechanisms = "PLAIN"});
    TSmtpServer server = withCredentials(serverFor(smtp.port()), TSmtpAuthorization::Sasl, "s3cret");

    // The throwaway certificate is nobody's: the session stops at the
    // handshake, before any credential.
    TSmtpOutcome outcome = sendSmtpMessage(server, shortEnvelope(), shortMessage());
    EXPECT_FALSE(outcome.delivered);
    EXPECT_EQ(outcome.replyCode, 220) << "the last reply was the STARTTLS go-ahead";
    EXPECT_FALSE(outcome.failure.empty());
    EXPECT_TRUE(smtp.sawCommand("STARTTLS"));
    EXPECT_FALSE(smtp.sawCommand("AUTH"));

    // Trusting the test server's own certificate lets the handshake pass. The same server object
    // is reused, so sawCommand covers both sessions, and a message count of 1 shows the first
    // session delivered nothing.
    server.extraCaFile = smtp.certificateFile();
    outcome = sendSmtpMessage(server, shortEnvelope(), shortMessage());
    EXPECT_TRUE(outcome.delivered) << outcome.failure;
    // Commands received after the switch to TLS are logged with a " tls" suffix, so this shows
    // AUTH and MAIL went over the encrypted channel.
    EXPECT_TRUE(smtp.sawCommand("AUTH PLAIN tls"));
    EXPECT_TRUE(smtp.sawCommand("MAIL tls"));
    EXPECT_EQ(smtp.messageCount(), 1);
}

TEST(SmtpTransport, ImplicitTlsSpeaksTlsFromTheFirstByte)
{
    REQUIRE_SMTP_SERVER();
    // The server speaks TLS as soon as the connection opens; the client must set implicitTls as
    // well, and no STARTTLS step takes place.
    TSmtpTestServer smtp({.implicitTls = true, .mechanisms = "LOGIN"});
    TSmtpServer server = withCredentials(serverFor(smtp.port()), TSmtpAuthorization::Login, "s3cret");
    server.implicitTls = true;
    server.extraCaFile = smtp.certificateFile();
    const TSmtpOutcome outcome = sendSmtpMessage(server, shortEnvelope(), shortMessage());
    EXPECT_TRUE(outcome.delivered) << outcome.failure;
    EXPECT_TRUE(smtp.sawCommand("AUTH LOGIN tls"));
    EXPECT_TRUE(smtp.sawCommand("MAIL tls"));
}

TEST(SmtpTransport, AnUnreadableCaFileStopsBeforeConnecting)
{
    // No test server is started: the CA file is read before any connection, so the attempt fails
    // on the missing file and the failure text must name its path.
    TSmtpServer server = serverFor(25);
    server.extraCaFile = "/nonexistent/ca.pem";
    const TSmtpOutcome outcome = sendSmtpMessage(server, shortEnvelope(), shortMessage());
    EXPECT_FALSE(outcome.delivered);
    EXPECT_NE(outcome.failure.find("/nonexistent/ca.pem"), std::string::npos);
}

TEST(SmtpTransport, TlsRequiredFailsBeforeCredentialsWhenTheServerHasNoStartTls)
{
    REQUIRE_SMTP_SERVER();
    // The server allows AUTH in clear but offers no STARTTLS. Required security must stop after
    // EHLO, before AUTH or MAIL is sent.
    TSmtpTestServer smtp({.mechanisms = "LOGIN,PLAIN", .authInClear = true});
    TSmtpServer server = withCredentials(serverFor(smtp.port()), TSmtpAuthorization::Sasl, "s3cret");
    server.security = TSmtpSecurity::Required;
    const TSmtpOutcome outcome = sendSmtpMessage(server, shortEnvelope(), shortMessage());
    EXPECT_FALSE(outcome.delivered);
    EXPECT_FALSE(outcome.failure.empty());
    EXPECT_TRUE(smtp.sawCommand("EHLO"));
    EXPECT_FALSE(smtp.sawCommand("AUTH"));
    EXPECT_FALSE(smtp.sawCommand("MAIL"));
}

TEST(SmtpTransport, OpportunisticTlsNeverSendsAPasswordInClear)
{
    REQUIRE_SMTP_SERVER();
    // Security keeps its default and the server lacks STARTTLS. With Login credentials the session
    // aborts with a failure saying the password is not sent in clear, and it does not fall back to
    // clear AUTH.
    TSmtpTestServer smtp({.mechanisms = "LOGIN,PLAIN", .authInClear = true});
    const TSmtpServer server = withCredentials(serverFor(smtp.port()), TSmtpAuthorization::Login, "s3cret");
    const TSmtpOutcome outcome = sendSmtpMessage(server, shortEnvelope(), shortMessage());
    EXPECT_FALSE(outcome.delivered);
    EXPECT_NE(outcome.failure.find("not sent in clear"), std::string::npos) << outcome.failure;
    EXPECT_FALSE(smtp.sawCommand("AUTH"));
    EXPECT_EQ(smtp.messageCount(), 0);
}

TEST(SmtpTransport, OpportunisticTlsWithoutCredentialsDeliversInClear)
{
    REQUIRE_SMTP_SERVER();
    // Without credentials the default security goes ahead over a plain connection, so MAIL appears
    // but never with the " tls" suffix.
    TSmtpTestServer smtp;
    const TSmtpOutcome outcome = sendSmtpMessage(serverFor(smtp.port()), shortEnvelope(), shortMessage());
    EXPECT_TRUE(outcome.delivered) << outcome.failure;
    EXPECT_TRUE(smtp.sawCommand("MAIL"));
    EXPECT_FALSE(smtp.sawCommand("MAIL tls"));
}

TEST(SmtpTransport, RejectedHostNamesNeverReachTheNetwork)
{
    // Empty, slash, space and '@' host names are each refused before connecting; a reply code of 0
    // means no reply was ever read.
    for (const char* host : {"", "mail.example.org/evil", "a b", "user@host"}) {
        TSmtpServer server = serverFor(25);
        server.host = host;
        const TSmtpOutcome outcome = sendSmtpMessage(server, shortEnvelope(), shortMessage());
        EXPECT_FALSE(outcome.delivered) << host;
        EXPECT_EQ(outcome.replyCode, 0) << host;
        EXPECT_FALSE(outcome.failure.empty()) << host;
    }
}

TEST(SmtpTransport, AddressesThatWouldEndThePathEarlyNeverReachTheServer)
{
    REQUIRE_SMTP_SERVER();
    TSmtpTestServer smtp;
    // The '>' would close the angle-bracketed path early, so the text after it would reach the
    // server as command parameters.
    const std::string sender = "sender@attack.test> AUTH=<admin@attack.test> BODY=8BITMIME";
    const std::string recipient = "rcpt@attack.test> NOTIFY=NEVER ORCPT=rfc822;spoof@evil.test";
    // One envelope has a bad sender and the other a bad recipient. Each must fail with failure
    // text that quotes the rejected address.
    for (const TSmtpEnvelope& envelope :
         {TSmtpEnvelope{sender, {"boss@example.org"}}, TSmtpEnvelope{"reports@example.org", {recipient}}}) {
        const TSmtpOutcome outcome = sendSmtpMessage(serverFor(smtp.port()), envelope, shortMessage());
        EXPECT_FALSE(outcome.delivered);
        // Tells the two cases apart by whether this envelope's first recipient is the bad one.
        const std::string& named = envelope.recipients[0] == recipient ? recipient : sender;
        EXPECT_NE(outcome.failure.find(named), std::string::npos) << outcome.failure;
    }
    // The server's session log stays empty after both attempts, so neither address reached it.
    EXPECT_TRUE(smtp.session().empty());
}

// Misbehaving servers: each session ends by its limits with a result and
// no delivery claimed.
TEST(SmtpTransport, HostileServersEndWithinTheLimits)
{
    REQUIRE_SMTP_SERVER();
    // Each mode names one way the scripted server misbehaves, with the reply code the outcome must
    // end on: 0 where no full reply arrives, 354 when the connection closes after the DATA
    // go-ahead, and 421 for a busy server.
    struct Case {
        const char* mode;
        int32_t expectedCode;
    };
    for (const Case& test : {Case{"silent", 0}, Case{"trickle", 0}, Case{"close-in-data", 354},
                             Case{"busy", 421}, Case{"huge-line", 0}}) {
        SCOPED_TRACE(test.mode);
        // Starts the script with the mode as its only argument, one fresh server per case.
        TScriptedServer hostile("hostile_smtp_server.py", {test.mode});
        TSmtpServer server = serverFor(hostile.port());
        // These tighter limits give the 8 s session limit the timing comment below relies on.
        server.limits = {2, 2, 8};
        const auto start = std::chrono::steady_clock::now();
        const TSmtpOutcome outcome = sendSmtpMessage(server, shortEnvelope(), shortMessage());
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
        // Bounded by the session limit (8 s) plus the QUIT wait, with room
        // for a loaded machine.
        EXPECT_LT(seconds, 30);
        EXPECT_EQ(outcome.replyCode, test.expectedCode) << outcome.replyLine;
        // Even after an endless reply line from the server, the stored reply line stays within 512
        // bytes.
        EXPECT_LE(outcome.replyLine.size(), 512u);
        EXPECT_FALSE(outcome.delivered);
        EXPECT_FALSE(outcome.failure.empty());
    }
}
