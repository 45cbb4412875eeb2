/*
 * Reads and writes little-endian integers and count-prefixed blocks over a QByteArray. TByteReader
 * checks each read against Remaining() before it moves its position. TByteWriter appends in the
 * same byte order, so ReadBlock reads what WriteBlock wrote.
 */
#include "Streams.h"

namespace zant {
namespace {
// Assembles the bytes from last to first, so p[0] lands lowest: the bytes 0x01 0x02 give 0x0201.
uint32_t LittleEndian(const char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(p[i]);
  return v;
}
}  // namespace

bool TByteReader::Seek(int64_t pos) {
  if (pos < 0 || pos > Size()) return false;
  FPos = pos;
  return true;
}

bool TByteReader::Skip(int64_t count) {
  if (count < 0 || count > Remaining()) return false;
  FPos += count;
  return true;
}

bool TByteReader::ReadInt32(int32_t& value) {
  uint32_t u = 0;
  if (!ReadUInt32(u)) return false;
  // Reuses the unsigned read and keeps its bits, so 0xFFFFFFFF reads as -1.
  value = static_cast<int32_t>(u);
  return true;
}

bool TByteReader::ReadUInt32(uint32_t& value) {
  if (Remaining() < 4) return false;
  value = LittleEndian(FData.constData() + FPos, 4);
  FPos += 4;
  return true;
}

bool TByteReader::ReadUInt16(uint16_t& value) {
  if (Remaining() < 2) return false;
  value = static_cast<uint16_t>(LittleEndian(FData.constData() + FPos, 2));
  FPos += 2;
  return true;
}

bool TByteReader::ReadUInt8(uint8_t& value) {
  if (Remaining() < 1) return false;
  value = static_cast<uint8_t>(FData[qsizetype(FPos)]);
  FPos += 1;
  return true;
}

bool TByteReader::ReadBytes(int64_t count, QByteArray& out) {
  if (count < 0 || count > Remaining()) return false;
  out = FData.mid(qsizetype(FPos), qsizetype(count));
  FPos += count;
  return true;
}

bool TByteReader::ReadBlock(QByteArray& out, int64_t maxBytes) {
  const int64_t start = FPos;
  int32_t count = 0;
  if (!ReadInt32(count)) return false;
  // The count has already been read, so the position goes back to start and a failed read leaves
  // the reader unmoved. For example, a count of 100 with 50 bytes left fails and leaves the reader
  // at the count's offset.
  if (count < 0 || count > maxBytes || count > Remaining()) {
    FPos = start;
    return false;
  }
  return ReadBytes(count, out);
}

void TByteWriter::WriteInt32(int32_t value) { WriteUInt32(static_cast<uint32_t>(value)); }

void TByteWriter::WriteUInt32(uint32_t value) {
  const char b[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
  FData.append(b, 4);
}

void TByteWriter::WriteUInt16(uint16_t value) {
  const char b[2] = {char(value), char(value >> 8)};
  FData.append(b, 2);
}

void TByteWriter::WriteUInt8(uint8_t value) { FData.append(char(value)); }

void TByteWriter::WriteBytes(const QByteArray& bytes) { FData.append(bytes); }

void TByteWriter::WriteBlock(const QByteArray& bytes) {
  WriteInt32(static_cast<int32_t>(bytes.size()));
  FData.append(bytes);
}

}  // namespace zant
