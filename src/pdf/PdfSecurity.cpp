/*
 * Protects a document with the standard security handler at revision 2 with a 40-bit RC4 key. The
 * constructor derives everything once: the owner entry from the padded passwords, then the
 * document key from the padded user password, owner entry, permission bits and file identifier,
 * then the user entry from that key. encrypt() turns the document key and an object's number and
 * generation into that object's key. encryptionDictionary() writes the entries a reader needs to
 * repeat the derivation.
 */
#include "pdf/PdfSecurity.h"

#include "pdf/PdfFormat.h"
#include "pdf/PdfObjects.h"
#include "codecs/Rc4.h"
#include "platform/AsciiText.h"
#include "codecs/Md5.h"

namespace orv {

namespace {

constexpr size_t kKeyLength = 5; // 40 bits

// The padding string of the standard security handler.
constexpr unsigned char kPadding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                        0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                        0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

std::string_view paddingString()
{
    return {reinterpret_cast<const char*>(kPadding), sizeof kPadding};
}

// length must not exceed the digest's 16 bytes.
std::string digestPrefix(const TMd5::Digest& digest, size_t length)
{
    return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

// The lowest `count` bytes of a value, lowest first.
std::string littleEndian(uint32_t value, int count)
{
    // Example: 0x0102 with count 3 gives the bytes 02 01 00.
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

} // namespace

std::string_view ownerPasswordOrUser(std::string_view ownerPassword, std::string_view userPassword)
{
    // A blank owner password makes the user password serve as both.
    return trimBlanks(ownerPassword).empty() ? userPassword : ownerPassword;
}

std::string TPdfStandardSecurity::padPassword(std::string_view password)
{
    // Blanks are trimmed and at most 32 bytes kept, then padding bytes fill up to 32: "abc" is
    // followed by the first 29 padding bytes, and an empty password becomes the padding itself.
    std::string padded(trimBlanks(password).substr(0, 32));
    padded += paddingString().substr(0, 32 - padded.size());
    return padded;
}

int32_t TPdfStandardSecurity::permissionsValue(const TPdfPermissions& p)
{
    // Bits 7, 8 and 13 to 32 are always set; bits 9 to 12 are the ones a
    // reader of revision 3 looks at, a reader of revision 2 ignores them.
    uint32_t low = 0xC0;
    if (p.PrintingLevel >= 1)
        low |= 0x04;
    if (p.AllowChanges)
        low |= 0x08;
    if (p.AllowCopying)
        low |= 0x10;
    if (p.AllowCommenting)
        low |= 0x20;
    uint32_t high = 0xF0;
    if (p.AllowFillingFormFields)
        high |= 0x01;
    if (p.AllowCopyingAccessibility)
        high |= 0x02;
    if (p.AllowDocumentAssembly)
        high |= 0x04;
    if (p.PrintingLevel >= 2)
        high |= 0x08;
    // With nothing allowed, low is 0xC0 and high 0xF0, so the value is 61632 - 65536 = -3904;
    // subtracting 65536 sets the top sixteen bits.
    return static_cast<int32_t>(high * 256 + low) - 65536;
}

TPdfStandardSecurity::TPdfStandardSecurity(std::string_view ownerPassword, std::string_view userPassword,
                                           const TPdfPermissions& permissions, std::string_view fileId)
    : m_permissions(permissionsValue(permissions))
{
    const std::string paddedUser = padPassword(userPassword);
    const std::string paddedOwner = padPassword(ownerPasswordOrUser(ownerPassword, userPassword));
    // The owner key is the first five bytes of the MD5 of the padded owner password; RC4 under it
    // encrypts the padded user password.
    const std::string ownerKey = digestPrefix(TMd5::digest(paddedOwner), kKeyLength);
    m_ownerEntry = TRc4::apply(ownerKey, paddedUser);

    TMd5 keyDigest;
    keyDigest.update(paddedUser);
    keyDigest.update(m_ownerEntry);
    // The permissions go in as four bytes, lowest first, through their unsigned bit pattern.
    keyDigest.update(littleEndian(static_cast<uint32_t>(m_permissions), 4));
    keyDigest.update(fileId);
    m_key = digestPrefix(keyDigest.finish(), kKeyLength);

    m_userEntry = TRc4::apply(m_key, std::string(paddingString()));
}

std::string TPdfStandardSecurity::objectKey(int32_t number, int32_t generation) const
{
    TMd5 digest;
    digest.update(m_key);
    digest.update(littleEndian(static_cast<uint32_t>(number), 3));
    digest.update(littleEndian(static_cast<uint32_t>(generation), 2));
    // The object key is the first kKeyLength + 5 = 10 bytes of the digest.
    return digestPrefix(digest.finish(), kKeyLength + 5);
}

std::string TPdfStandardSecurity::encrypt(std::string bytes, int32_t number, int32_t generation) const
{
    // Empty input is returned without deriving a key.
    if (bytes.empty())
        return bytes;
    return TRc4::apply(objectKey(number, generation), std::move(bytes));
}

std::unique_ptr<TPdfDictionary> TPdfStandardSecurity::encryptionDictionary() const
{
    auto dictionary = std::make_unique<TPdfDictionary>();
    dictionary->addName("Filter", "Standard");
    dictionary->add("Length", std::make_unique<TPdfNumber>(kKeyLength * 8));
    dictionary->add("V", std::make_unique<TPdfNumber>(2));
    dictionary->add("R", std::make_unique<TPdfNumber>(2));
    dictionary->add("O", std::make_unique<TPdfHex>(hexDigits(m_ownerEntry)));
    dictionary->add("U", std::make_unique<TPdfHex>(hexDigits(m_userEntry)));
    dictionary->add("P", std::make_unique<TPdfNumber>(m_permissions));
    return dictionary;
}

} // namespace orv
