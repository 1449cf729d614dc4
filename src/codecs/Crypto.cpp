/*
 * Wraps libcrypto's EVP interface for SHA-2 digests, AES in CBC and ECB modes, and random bytes,
 * turning every OpenSSL failure into std::runtime_error. One-shot digests go through digest, while
 * TSha256 keeps one digest context across update calls until finish. Each AES entry point picks a
 * cipher by key length in aesCipher and hands it to runCipher, which checks the vector and block
 * lengths, then runs one update and one final step on a fresh context.
 */
#include "codecs/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace orv {

namespace {

// Lets unique_ptr free the cipher context on every exit from runCipher, including the throws.
struct ContextRelease {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::string digest(const EVP_MD* kind, std::string_view bytes)
{
    // EVP_MAX_MD_SIZE holds the longest digest, so one buffer serves SHA-256 (32 bytes) through
    // SHA-512 (64); length gives the size actually written.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), out, &length, kind, nullptr))
        throw std::runtime_error("Digest failed");
    return {reinterpret_cast<const char*>(out), length};
}

// The key length alone chooses the AES variant: 16 bytes gives AES-128, 32 gives AES-256, and any
// other length, 24 included, throws.
const EVP_CIPHER* aesCipher(std::string_view key, bool chained)
{
    if (key.size() == 16)
        return chained ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    if (key.size() == 32)
        return chained ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    throw std::runtime_error("AES: Invalid key length");
}

std::string runCipher(const EVP_CIPHER* cipher, std::string_view key, std::string_view iv, std::string_view bytes,
                      bool padding, bool encrypting)
{
    // An empty vector is passed on as null, which is how the ECB path calls this; a non-empty one
    // must be exactly one 16-byte block.
    if (!iv.empty() && iv.size() != 16)
        throw std::runtime_error("AES: Invalid initialisation vector");
    if (!padding && bytes.size() % 16 != 0)
        throw std::runtime_error("AES: Input is not whole blocks");
    std::unique_ptr<EVP_CIPHER_CTX, ContextRelease> context(EVP_CIPHER_CTX_new());
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    const auto* ivBytes = iv.empty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.data());
    if (!context || !EVP_CipherInit_ex(context.get(), cipher, nullptr, keyBytes, ivBytes, encrypting ? 1 : 0))
        throw std::runtime_error("AES: Cipher setup failed");
    EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0);
    // Padding adds at most one whole block, so 16 spare bytes cover the final step: 20 input bytes
    // encrypt to 16 from the update plus 16 from the final, 32 in all.
    std::string out(bytes.size() + 16, '\0');
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    int written = 0, last = 0;
    if (!EVP_CipherUpdate(context.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size())) ||
        !EVP_CipherFinal_ex(context.get(), outBytes + written, &last))
        throw std::runtime_error("AES: Cipher failed");
    // Shrinks to what the two steps wrote; decrypting with padding strips the pad in the final
    // step, so the result is shorter than the input.
    out.resize(static_cast<size_t>(written + last));
    return out;
}

} // namespace

std::string sha256(std::string_view bytes)
{
    return digest(EVP_sha256(), bytes);
}

TSha256::TSha256() : m_context(EVP_MD_CTX_new())
{
    // A failed init frees the context here, because the destructor does not run for a constructor
    // that throws.
    if (!m_context || !EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr)) {
        EVP_MD_CTX_free(m_context);
        throw std::runtime_error("Digest failed");
    }
}

TSha256::~TSha256()
{
    EVP_MD_CTX_free(m_context);
}

void TSha256::update(std::string_view bytes)
{
    if (!EVP_DigestUpdate(m_context, bytes.data(), bytes.size()))
        throw std::runtime_error("Digest failed");
}

std::string TSha256::finish()
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_DigestFinal_ex(m_context, out, &length))
        throw std::runtime_error("Digest failed");
    return {reinterpret_cast<const char*>(out), length};
}

std::string sha384(std::string_view bytes)
{
    return digest(EVP_sha384(), bytes);
}

std::string sha512(std::string_view bytes)
{
    return digest(EVP_sha512(), bytes);
}

std::string aesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view bytes, bool padding)
{
    if (iv.size() != 16)
        throw std::runtime_error("AES: Invalid initialisation vector");
    return runCipher(aesCipher(key, true), key, iv, bytes, padding, true);
}

std::string aesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view bytes, bool padding)
{
    if (iv.size() != 16)
        throw std::runtime_error("AES: Invalid initialisation vector");
    return runCipher(aesCipher(key, true), key, iv, bytes, padding, false);
}

std::string aesEcbEncrypt(std::string_view key, std::string_view bytes)
{
    return runCipher(aesCipher(key, false), key, {}, bytes, false, true);
}

std::string randomBytes(size_t count)
{
    std::string bytes(count, '\0');
    // A count of zero skips the call and returns an empty string.
    if (count && RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("No random bytes available");
    return bytes;
}

} // namespace orv
