// Album indexes and layout signatures are unscrambled from files that may be anything;
// scrambling what came out must also give back a text that unscrambles to it.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "UEncrypt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zant;
  if (size < 2) return 0;
  const uint16_t key = uint16_t(data[0] | data[1] << 8);
  const QByteArray text(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

  const QByteArray plain = Decrypt(text, key);
  if (Decrypt(Encrypt(plain, key), key) != plain) std::abort();
  if (Decrypt(Encrypt(text, key), key) != text) std::abort();
  if (const auto shortPlain = ShortDecrypt(text, key)) {
    if (ShortDecrypt(ShortEncrypt(*shortPlain, key), key) != shortPlain) std::abort();
  }
  if (ShortDecrypt(ShortEncrypt(text, key), key) != text) std::abort();
  return 0;
}
