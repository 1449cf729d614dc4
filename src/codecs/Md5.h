#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orv {

// The MD5 message digest (RFC 1321), fed in any number of pieces. Used for
// the keys of PDF encryption and for challenge-response authentication.
class TMd5 {
public:
    using Digest = std::array<uint8_t, 16>;

    TMd5();
    void update(std::string_view bytes);
    // Pads the message and returns its digest; the object is spent then.
    Digest finish();

    static Digest digest(std::string_view bytes);

private:
    // OpenSSL's MD5 context, which copies as plain bytes.
    alignas(8) std::array<unsigned char, 96> m_context;
};

} // namespace orv
