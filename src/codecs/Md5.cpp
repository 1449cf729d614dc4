#include "codecs/Md5.h"

// OpenSSL's MD5 functions are deprecated in favour of its EVP interface,
// whose contexts live on the heap and are copied by a call. Every PDF file
// digests all its bytes for its identifier and copies the running digest,
// so the plain context, kept inside TMd5, is used.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

namespace orv {

namespace {

MD5_CTX* context(std::array<unsigned char, 96>& storage)
{
    static_assert(sizeof(MD5_CTX) <= sizeof(storage) && alignof(MD5_CTX) <= 8);
    return reinterpret_cast<MD5_CTX*>(storage.data());
}

} // namespace

TMd5::TMd5()
{
    MD5_Init(context(m_context));
}

void TMd5::update(std::string_view bytes)
{
    MD5_Update(context(m_context), bytes.data(), bytes.size());
}

TMd5::Digest TMd5::finish()
{
    Digest digest;
    MD5_Final(digest.data(), context(m_context));
    return digest;
}

TMd5::Digest TMd5::digest(std::string_view bytes)
{
    TMd5 md5;
    md5.update(bytes);
    return md5.finish();
}

} // namespace orv
