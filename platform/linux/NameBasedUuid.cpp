/*
 * Computes SHA-1 over a namespace followed by a name and formats the first 16 digest bytes as a
 * UUID. The digest serves as a stable identifier, so byte order, padding and letter case must stay
 * as they are for existing identifiers to keep matching.
 */
#include "NameBasedUuid.h"

#include <bit>
#include <cstdio>
#include <vector>

namespace quillmere::desktop {
namespace {

using Digest = std::array<std::uint8_t, 20>;

Digest sha1(std::span<const std::uint8_t> data) {
    std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::vector<std::uint8_t> message(data.begin(), data.end());
    const std::uint64_t bitLength = static_cast<std::uint64_t>(data.size()) * 8;
    message.push_back(0x80);
    // Leaves exactly 8 bytes of the last block for the bit length. A 3-byte input takes the 0x80
    // byte and 52 zeros to reach 56; a 56-byte input already has 57 and is padded to 120, giving
    // two blocks.
    while (message.size() % 64 != 56) {
        message.push_back(0);
    }
    // Highest byte first, as SHA-1 requires on any host.
    for (int shift = 56; shift >= 0; shift -= 8) {
        message.push_back(static_cast<std::uint8_t>(bitLength >> shift));
    }
    for (std::size_t block = 0; block < message.size(); block += 64) {
        std::uint32_t w[80];
        for (int i = 0; i < 16; ++i) {
            const std::uint8_t* p = &message[block + 4 * static_cast<std::size_t>(i)];
            w[i] = std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                   std::uint32_t{p[2]} << 8 | p[3];
        }
        // Each word depends on earlier ones, so the schedule is filled in ascending order.
        for (int i = 16; i < 80; ++i) {
            w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        }
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            std::uint32_t f = 0;
            std::uint32_t k = 0;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            const std::uint32_t next = std::rotl(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = std::rotl(b, 30);
            b = a;
            a = next;
        }
        // Adding to the running state chains the blocks, so their order matters.
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
    Digest digest{};
    for (int i = 0; i < 20; ++i) {
        // Takes each word from its high byte down: byte 5 is h[1] shifted right by 16.
        digest[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
    }
    return digest;
}

} // namespace

std::string nameBasedUuid(const UuidBytes& namespaceId, std::span<const std::uint8_t> name) {
    std::vector<std::uint8_t> input(namespaceId.begin(), namespaceId.end());
    input.insert(input.end(), name.begin(), name.end());
    Digest digest = sha1(input);
    // The high four bits become version 5, so 0xAB turns into 0x5B; byte 8 gets the variant bits
    // 10, so 0xFF turns into 0xBF.
    digest[6] = static_cast<std::uint8_t>((digest[6] & 0x0F) | 0x50);
    digest[8] = static_cast<std::uint8_t>((digest[8] & 0x3F) | 0x80);

    std::string text;
    for (std::size_t i = 0; i < 16; ++i) {
        // Dashes before these bytes give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", digest[i]);
        text += hex;
    }
    return text;
}

} // namespace quillmere::desktop
