// Music files in an album folder may hold anything: decoding them ends without a crash,
// within the output limit, and what comes out is whole frames of 16-bit stereo.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "AudioDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir folder;
  const QString path = folder.path() + (size > 0 && (data[0] & 1) ? "/track.mp3" : "/track.wav");
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  QByteArray pcm;
  constexpr qint64 kLimit = 1024 * 1024;
  if (zant::DecodeAudioFile(path, pcm, nullptr, kLimit)) {
    if (pcm.size() > kLimit || pcm.size() % zant::TAudioDecoder::kBytesPerFrame != 0) std::abort();
  } else if (!pcm.isEmpty()) {
    std::abort();
  }
  return 0;
}
