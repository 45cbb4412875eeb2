/*
 * Scrambles byte strings with a keyed running XOR and writes the result as printable text. Encrypt
 * and Decrypt pair the long constants with six-bit Radix64 packing, and ShortEncrypt and
 * ShortDecrypt pair the short constants with hex digits. Both directions share KeyStream.
 * Encrypting feeds each output byte into the key, and decrypting feeds each input byte, so both
 * sides see the same scrambled byte and the same key sequence. Decoding runs the stages in
 * reverse: it unpacks the text first and then undoes the XOR.
 */
#include "UEncrypt.h"

#include <algorithm>

namespace zant {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char kHexDigits[] = "0123456789ABCDEF";

// The scrambled byte always feeds the running key, so the two directions are inverses.
// Only the first `count` bytes are touched.
QByteArray KeyStream(const QByteArray& s, uint16_t key, uint32_t count, uint16_t multiplier, uint16_t addend,
                     bool encrypting) {
  QByteArray out = s;
  uint16_t k = key;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t in = uint8_t(s[qsizetype(i)]);
    // Only the key's high byte masks the data: key 0x1234 turns byte 0x41 into 0x41 ^ 0x12 = 0x53.
    const uint8_t o = uint8_t(in ^ (k >> 8));
    out[qsizetype(i)] = char(o);
    const uint8_t fed = encrypting ? o : in;
    // The next key is the old key plus the scrambled byte, truncated to 16 bits, times the
    // multiplier plus the addend, all modulo 65,536.
    k = uint16_t((uint32_t(uint16_t(k + fed)) * multiplier + addend) & 0xFFFF);
  }
  return out;
}

QByteArray KeyStreamEncrypt(const QByteArray& s, uint16_t key) {
  // The length is masked to 16 bits, so a 70,000-byte text scrambles only its first 4,464 bytes.
  return KeyStream(s, key, uint32_t(s.size()) & 0xFFFF, kScrambleLongMultiplier, kScrambleLongAddend, true);
}

QByteArray KeyStreamDecrypt(const QByteArray& s, uint16_t key) {
  return KeyStream(s, key, uint32_t(s.size()) & 0xFFFF, kScrambleLongMultiplier, kScrambleLongAddend, false);
}

void Radix64EncodeGroup(const uint8_t* g, int n, QByteArray& out) {
  // Bytes are packed low byte first; missing bytes of a short last group count as zero.
  const uint32_t v = g[0] | (n > 1 ? uint32_t(g[1]) << 8 : 0) | (n > 2 ? uint32_t(g[2]) << 16 : 0);
  out += kAlphabet[v & 63];
  out += kAlphabet[(v >> 6) & 63];
  // One byte needs two characters and two bytes need three, so no padding characters are written.
  if (n > 1) out += kAlphabet[(v >> 12) & 63];
  if (n > 2) out += kAlphabet[(v >> 18) & 63];
}

}  // namespace

QByteArray Radix64Encode(const QByteArray& s) {
  QByteArray out;
  // This is an upper bound on the output size, including up to three characters for a partial
  // group.
  out.reserve(s.size() / 3 * 4 + 3);
  const auto* p = reinterpret_cast<const uint8_t*>(s.constData());
  for (qsizetype i = 0; i < s.size(); i += 3) Radix64EncodeGroup(p + i, int(std::min<qsizetype>(3, s.size() - i)), out);
  return out;
}

namespace {

uint32_t AlphabetIndex(char c) {
  if (c >= 'A' && c <= 'Z') return uint32_t(c - 'A');
  if (c >= 'a' && c <= 'z') return uint32_t(c - 'a') + 26;
  if (c >= '0' && c <= '9') return uint32_t(c - '0') + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 0;
}

void Radix64DecodeGroup(const char* g, int n, QByteArray& out) {
  if (n < 2) return;  // a lone character carries no whole byte
  uint32_t v = 0;
  // Character i supplies bits 6*i to 6*i+5, mirroring the packing order of the encoder.
  for (int i = 0; i < n; ++i) v |= AlphabetIndex(g[i]) << (6 * i);
  // n characters give n-1 bytes: 4 give 3, 3 give 2, 2 give 1.
  for (int i = 0; i < n - 1; ++i) out += char((v >> (8 * i)) & 0xFF);
}

}  // namespace

QByteArray Radix64Decode(const QByteArray& s) {
  QByteArray out;
  out.reserve(s.size() / 4 * 3 + 2);
  for (qsizetype i = 0; i < s.size(); i += 4)
    Radix64DecodeGroup(s.constData() + i, int(std::min<qsizetype>(4, s.size() - i)), out);
  return out;
}

namespace {

QByteArray BytesToHex(const QByteArray& b) {
  QByteArray out;
  out.reserve(b.size() * 2);
  for (const char c : b) {
    out += kHexDigits[uint8_t(c) >> 4];
    out += kHexDigits[uint8_t(c) & 15];
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<QByteArray> HexToBytes(const QByteArray& s) {
  QByteArray out;
  out.reserve(s.size() / 2);
  // The loop stops before an unpaired last character, so that character is ignored.
  for (qsizetype i = 0; i + 1 < s.size(); i += 2) {
    const int hi = HexValue(s[i]), lo = HexValue(s[i + 1]);
    // One bad digit anywhere discards the whole result, not just that byte.
    if (hi < 0 || lo < 0) return std::nullopt;
    out += char(hi * 16 + lo);
  }
  return out;
}

}  // namespace

QByteArray Encrypt(const QByteArray& s, uint16_t key) { return Radix64Encode(KeyStreamEncrypt(s, key)); }

QByteArray Decrypt(const QByteArray& s, uint16_t key) { return KeyStreamDecrypt(Radix64Decode(s), key); }

QByteArray ShortEncrypt(const QByteArray& s, uint16_t key) {
  return BytesToHex(
      KeyStream(s, key, uint32_t(s.size()) & 0xFF, kScrambleShortMultiplier, kScrambleShortAddend, true));
}

std::optional<QByteArray> ShortDecrypt(const QByteArray& s, uint16_t key) {
  const std::optional<QByteArray> b = HexToBytes(s);
  if (!b) return std::nullopt;
  return KeyStream(*b, key, uint32_t(b->size()) & 0xFF, kScrambleShortMultiplier, kScrambleShortAddend, false);
}

}  // namespace zant
