/*
 * Computes a SHA-256 digest through Mbed TLS and returns it as 64 lowercase hex digits.
 */
#include "skin_pack/sha256.h"

#include <array>
#include <stdexcept>

#include <mbedtls/sha256.h>
#include <mbedtls/version.h>

namespace skin::pack {

std::string Sha256Hex(ByteView bytes) {
    std::array<unsigned char, 32> digest{};
    static const unsigned char nothing = 0;
    // An empty view may hold a null pointer, so a real address is passed with length 0.
    const unsigned char* data = bytes.empty() ? &nothing : bytes.data();
#if MBEDTLS_VERSION_MAJOR >= 3
    const int failed = mbedtls_sha256(data, bytes.size(), digest.data(), 0);
#else
    const int failed = mbedtls_sha256_ret(data, bytes.size(), digest.data(), 0);
#endif
    if (failed != 0) throw std::runtime_error("SHA-256 failed");
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    for (unsigned char byte : digest) {
        // High half first: 0xA7 becomes "a7".
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0F];
    }
    return hex;
}

}  // namespace skin::pack
