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

  // Appends the conversion of size bytes to out; false (out as it was) when any of them
  // does not convert. Converters disagree on where they stop at a bad sequence, so the
  // callers never try to resume after an error; they convert piece by piece instead.
  bool Append(const char* data, size_t size, QByteArray& out) {
    if (FCd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(FCd, nullptr, nullptr, nullptr, nullptr);
    const qsizetype start = out.size();
    out.resize(start + qsizetype(size) * 2 + 16);
    char* in = const_cast<char*>(data);
    size_t inLeft = size;
    size_t used = size_t(start);
    while (true) {
      char* dst = out.data() + used;
      size_t outLeft = size_t(out.size()) - used;
      const size_t rc = inLeft ? iconv(FCd, &in, &inLeft, &dst, &outLeft) : iconv(FCd, nullptr, nullptr, &dst, &outLeft);
      used = size_t(out.size()) - outLeft;
      if (rc != size_t(-1) && inLeft == 0) {
        out.resize(qsizetype(used));
        return true;
      }
      if (rc == size_t(-1) && errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      out.resize(start);
      return false;
    }
  }

 private:
  iconv_t FCd;
};

TConverter& Decoder() {
  thread_local TConverter decoder("UTF-8", "CP949");
  return decoder;
}

TConverter& Encoder() {
  thread_local TConverter encoder("CP949", "UTF-8");
  return encoder;
}

bool IsTrailByte(uint8_t b) { return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || b >= 0x81; }

}  // namespace

QString FromCp949(const QByteArray& bytes) {
  if (bytes.isEmpty()) return QString();
  QByteArray utf8;
  if (Decoder().Append(bytes.constData(), size_t(bytes.size()), utf8)) return QString::fromUtf8(utf8);
  // Broken text: character by character. A bad lead byte is dropped alone, so a letter
  // after it is still read; a pair of high bytes that names no character counts as one.
  static const QByteArray kReplacement("\xEF\xBF\xBD");
  utf8.clear();
  const char* p = bytes.constData();
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const uint8_t b = uint8_t(p[i]);
    if (b < 0x80) {
      utf8.append(char(b));
      ++i;
      continue;
    }
    const bool pair = b >= 0x81 && b <= 0xFE && i + 1 < n && IsTrailByte(uint8_t(p[i + 1]));
    if (pair && Decoder().Append(p + i, 2, utf8)) {
      i += 2;
      continue;
    }
    utf8.append(kReplacement);
    i += pair && uint8_t(p[i + 1]) >= 0x80 ? 2 : 1;
  }
  return QString::fromUtf8(utf8);
}

QByteArray ToCp949(const QString& text) {
  if (text.isEmpty()) return QByteArray();
  const QByteArray utf8 = text.toUtf8();
  QByteArray out;
  if (Encoder().Append(utf8.constData(), size_t(utf8.size()), out)) return out;
  // Some character has no CP949 form: code point by code point, '?' for those.
  out.clear();
  for (qsizetype i = 0; i < text.size();) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      out.append(char(c));
      ++i;
      continue;
    }
    const bool surrogatePair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const qsizetype len = surrogatePair ? 2 : 1;
    const QByteArray one = text.mid(i, len).toUtf8();
    if (QChar::isSurrogate(c) && !surrogatePair) out.append('?');
    else if (!Encoder().Append(one.constData(), size_t(one.size()), out)) out.append('?');
    i += len;
  }
  return out;
}

int Cp949Length(const QString& text) { return int(ToCp949(text).size()); }

}  // namespace zant
