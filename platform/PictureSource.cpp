// A picture file's bytes as its reader asks for them: read from the file where they lie,
// so that no reader copies a whole file into memory before decoding it (the copy cost a
// large photo as much memory again as its picture, and the time of faulting it in), or
// taken from memory for callers that already hold the bytes. Small reads come from a
// buffer filled ahead, so a library that asks for a few bytes at a time costs no system
// call for each.
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "CodecPrivate.h"

namespace zant::codec {

namespace {

// Reads of at least this many bytes go straight into the reader's memory; smaller ones
// are served from a buffer of kBufferBytes filled from where they begin.
constexpr size_t kDirectBytes = 64 * 1024;
constexpr size_t kBufferBytes = 256 * 1024;

}  // namespace

TPictureSource::TPictureSource(const QByteArray& data)
    : FData(reinterpret_cast<const uint8_t*>(data.constData())), FSize(uint64_t(data.size())) {}

TPictureSource::TPictureSource(QFile& file) : FFile(&file), FHandle(file.handle()) {
  const qint64 size = file.size();
  FSize = size > 0 ? uint64_t(size) : 0;
}

size_t TPictureSource::ReadDirect(uint64_t pos, uint8_t* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    // A file without a handle of the system's (one Qt reads itself) is read through Qt.
    const ssize_t got = FHandle >= 0 ? ::pread(FHandle, out + done, n - done, off_t(pos + done))
                        : FFile->seek(qint64(pos + done)) ? ssize_t(FFile->read(reinterpret_cast<char*>(out + done), qint64(n - done)))
                                                          : -1;
    if (got < 0 && FHandle >= 0 && errno == EINTR) continue;
    if (got < 0) {
      FFault = true;
      FFaultText = FHandle >= 0 ? QString::fromLocal8Bit(std::strerror(errno)) : FFile->errorString();
      break;
    }
    if (got == 0) {
      // The file ends before the size it had when it was opened: it changed beneath us.
      FFault = true;
      FFaultText = QStringLiteral("the file became shorter while it was read");
      break;
    }
    done += size_t(got);
  }
  return done;
}

size_t TPictureSource::ReadAt(uint64_t pos, void* out, size_t n) {
  if (pos >= FSize) return 0;
  n = size_t(std::min<uint64_t>(n, FSize - pos));
  auto* to = static_cast<uint8_t*>(out);
  if (FData) {
    std::memcpy(to, FData + pos, n);
    return n;
  }
  if (FFault) return 0;
  if (n >= kDirectBytes) return ReadDirect(pos, to, n);
  if (pos < FBufferPos || pos + n > FBufferPos + FBuffer.size()) {
    FBuffer.resize(kBufferBytes);
    const size_t want = size_t(std::min<uint64_t>(kBufferBytes, FSize - pos));
    const size_t got = ReadDirect(pos, FBuffer.data(), want);
    FBuffer.resize(got);
    FBufferPos = pos;
    n = std::min(n, got);
  }
  std::memcpy(to, FBuffer.data() + (pos - FBufferPos), n);
  return n;
}

size_t TPictureSource::Peek(uint64_t pos, void* out, size_t n) {
  if (FData || (pos >= FBufferPos && pos + n <= FBufferPos + FBuffer.size())) return ReadAt(pos, out, n);
  if (pos >= FSize || FFault) return 0;
  return ReadDirect(pos, static_cast<uint8_t*>(out), size_t(std::min<uint64_t>(n, FSize - pos)));
}

QByteArray TPictureSource::Bytes(qint64 pos, qint64 n) {
  if (pos < 0 || n <= 0 || uint64_t(pos) >= FSize) return {};
  QByteArray bytes(qsizetype(std::min<uint64_t>(uint64_t(n), FSize - uint64_t(pos))), Qt::Uninitialized);
  bytes.truncate(qsizetype(ReadAt(uint64_t(pos), bytes.data(), size_t(bytes.size()))));
  return bytes;
}

}  // namespace zant::codec
