#include "Cp949.h"

#include <cerrno>
#include <iconv.h>

namespace zant {
namespace {

// One converter per thread and direction: iconv descriptors keep state and are not
// safe to share, and opening one per call costs more than most conversions.
class TConverter {
 public:
  TConverter(const char* to, const char* from) : FCd(iconv_open(to, from)) {}
  ~TConverter() {
    if (FCd != reinterpret_cast<iconv_t>(-1)) iconv_close(FCd);
  }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;

  bool Valid() const { return FCd != reinterpret_cast<iconv_t>(-1); }

  // Converts all of input; at a sequence the target cannot take (or the source does not
  // hold), skip(pointer, bytes left) says how many input bytes to drop and the
  // replacement is written in their place.
  template <typename Skip>
  QByteArray Run(const QByteArray& input, const QByteArray& replacement, Skip skip) {
    QByteArray out;
    if (!Valid()) return out;
    iconv(FCd, nullptr, nullptr, nullptr, nullptr);
    out.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = size_t(input.size());
    size_t used = 0;
    while (inLeft > 0) {
      char* dst = out.data() + used;
      size_t outLeft = size_t(out.size()) - used;
      const size_t rc = iconv(FCd, &in, &inLeft, &dst, &outLeft);
      used = size_t(out.size()) - outLeft;
      if (rc != size_t(-1)) break;
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      // EILSEQ (a sequence that does not convert) or EINVAL (cut off at the end).
      const size_t drop = std::max<size_t>(1, std::min(inLeft, skip(in, inLeft)));
      in += drop;
      inLeft -= drop;
      if (size_t(out.size()) - used < size_t(replacement.size())) out.resize(out.size() * 2 + replacement.size());
      std::copy(replacement.begin(), replacement.end(), out.data() + used);
      used += size_t(replacement.size());
      iconv(FCd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(qsizetype(used));
    return out;
  }

 private:
  iconv_t FCd;
};

// Length of the UTF-8 sequence starting at p (1 for a stray byte).
size_t Utf8SequenceLength(const char* p, size_t left) {
  const uint8_t b = uint8_t(*p);
  size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  if (n > left) return 1;
  for (size_t i = 1; i < n; ++i)
    if ((uint8_t(p[i]) & 0xC0) != 0x80) return 1;
  return n;
}

}  // namespace

QString FromCp949(const QByteArray& bytes) {
  if (bytes.isEmpty()) return QString();
  thread_local TConverter decoder("UTF-8", "CP949");
  // A bad byte is dropped alone, so the character after it is still read.
  static const QByteArray kReplacement("\xEF\xBF\xBD");
  const QByteArray utf8 = decoder.Run(bytes, kReplacement, [](const char*, size_t) { return size_t(1); });
  return QString::fromUtf8(utf8);
}

QByteArray ToCp949(const QString& text) {
  if (text.isEmpty()) return QByteArray();
  thread_local TConverter encoder("CP949", "UTF-8");
  return encoder.Run(text.toUtf8(), QByteArray("?"), Utf8SequenceLength);
}

int Cp949Length(const QString& text) { return int(ToCp949(text).size()); }

}  // namespace zant
