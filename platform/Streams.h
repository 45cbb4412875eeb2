// Byte streams for the suite's binary files (frame files, content images, SWF): the
// little-endian int32, count-prefixed string and count-prefixed block primitives.
// A reader never passes the end of its data: a read that would fails and leaves the
// reader where it was.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>

namespace zant {

class TByteReader {
 public:
  explicit TByteReader(const QByteArray& data) : FData(data) {}
  TByteReader(const char* data, int64_t size) : FData(QByteArray::fromRawData(data, qsizetype(size))) {}

  int64_t Position() const { return FPos; }
  int64_t Size() const { return FData.size(); }
  int64_t Remaining() const { return FData.size() - FPos; }
  bool AtEnd() const { return FPos >= FData.size(); }
  [[nodiscard]] bool Seek(int64_t pos);  // false (and no move) outside 0..Size()
  [[nodiscard]] bool Skip(int64_t count);

  [[nodiscard]] bool ReadInt32(int32_t& value);    // little-endian
  [[nodiscard]] bool ReadUInt32(uint32_t& value);  // little-endian
  [[nodiscard]] bool ReadUInt16(uint16_t& value);  // little-endian
  [[nodiscard]] bool ReadUInt8(uint8_t& value);
  [[nodiscard]] bool ReadBytes(int64_t count, QByteArray& out);
  // An int32 byte count, then that many bytes. A negative count, or one larger than
  // the bytes left or than maxBytes, fails without moving.
  [[nodiscard]] bool ReadBlock(QByteArray& out, int64_t maxBytes = INT32_MAX);

 private:
  QByteArray FData;
  int64_t FPos = 0;
};

class TByteWriter {
 public:
  void WriteInt32(int32_t value);
  void WriteUInt32(uint32_t value);
  void WriteUInt16(uint16_t value);
  void WriteUInt8(uint8_t value);
  void WriteBytes(const QByteArray& bytes);
  void WriteBlock(const QByteArray& bytes);  // int32 count + bytes
  const QByteArray& Data() const { return FData; }
  QByteArray& Data() { return FData; }

 private:
  QByteArray FData;
};

}  // namespace zant
