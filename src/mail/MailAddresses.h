#pragma once

#include <string>
#include <vector>

namespace orv {

// One entry of an address list as the host typed it: "jane@example.org",
// "Jane Doe <jane@example.org>" or "\"Doe, Jane\" <jane@example.org>".
struct TMailAddress {
    std::string displayName; // without quotes, empty when none was given
    std::string address;     // what goes into MAIL FROM and RCPT TO
};

// Splits a comma-separated list; blank entries are dropped. Control
// characters never survive into names or addresses, so nothing a host
// passes can start a new header line or SMTP command.
std::vector<TMailAddress> parseAddressList(const std::string& list);
TMailAddress parseAddress(const std::string& entry);

// Whether `address` is a mailbox as SMTP paths carry it: a dot-atom or
// quoted local part of at most 64 octets, "@", and a domain name or an
// address literal of at most 255; UTF-8 letters count as letters. Anything
// else could end the path early: "a@b> NOTIFY=NEVER" would reach the server
// as a command parameter of its own.
bool isMailbox(const std::string& address);
// A mailbox, or a user of this machine by name alone ("root"), as the
// local mail system delivers to.
bool isLocalMailbox(const std::string& address);
// Why `address` is refused, naming it.
std::string notAMailboxMessage(const std::string& address);

// The recipient entries of the local mail system: commas count as
// semicolons and every piece between them outside double quotes is one
// entry, kept as typed (so "a@x, b@y" gives "a@x" and " b@y"); empty
// pieces are dropped.
std::vector<std::string> splitRecipientEntries(const std::string& list);

} // namespace orv
