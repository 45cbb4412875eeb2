// Text scrambling for the album index and the layout templates' signature: a keyed
// running XOR over the bytes, written out in printable characters. It hides text from a
// casual look and nothing more; it is not encryption. Texts are byte strings (CP949).
#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace zant {

// These values are part of the file formats: album indexes and layout templates
// written with them are read back with them, so they never change.
constexpr uint16_t kScrambleLongMultiplier = 40503;
constexpr uint16_t kScrambleLongAddend = 12347;
constexpr uint16_t kScrambleShortMultiplier = 31421;
constexpr uint16_t kScrambleShortAddend = 6927;
// The key the album maker writes and both album viewers read the index with.
constexpr uint16_t kAlbumScrambleKey = 23117;
// The key of the layout templates' signature text.
constexpr uint16_t kLayoutScrambleKey = 41729;

// Running XOR with the long pair, then six bits per character of the Base64 alphabet,
// low bits first, no "=" fill: n bytes give 4 * (n / 3) characters plus 2 or 3 for a
// remainder of 1 or 2. Only the first (length mod 65,536) bytes pass through the key
// stream; the rest is packed unchanged, on both sides.
QByteArray Encrypt(const QByteArray& s, uint16_t key);
// The inverse. Characters outside the alphabet count as 0; a lone last character is
// dropped. A wrong key gives wrong bytes without any sign.
QByteArray Decrypt(const QByteArray& s, uint16_t key);
// Running XOR with the short pair, written as two upper-case hex digits per byte. Meant
// for texts of up to 255 bytes: only the first (length mod 256) bytes are scrambled,
// the rest is written as it is.
QByteArray ShortEncrypt(const QByteArray& s, uint16_t key);
// The inverse; nothing (std::nullopt) when a pair is not two hexadecimal digits. An odd
// last character is ignored.
[[nodiscard]] std::optional<QByteArray> ShortDecrypt(const QByteArray& s, uint16_t key);

// The packing alone: three bytes g0 g1 g2 become the characters of bits 0-5, 6-11,
// 12-17 and 18-23 of g0 + 256 * g1 + 65536 * g2 ("abc" -> "hJ2Y", "ab" -> "hJG",
// "a" -> "hB").
QByteArray Radix64Encode(const QByteArray& s);
QByteArray Radix64Decode(const QByteArray& s);

}  // namespace zant
