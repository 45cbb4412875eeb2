/*
 * Builds the byte fixtures of the SWF tests: a minimal JPEG with a chosen frame size, a file
 * writer, a fresh folder for each call, and an entry count for checking what a call left behind.
 */
#include "tests/swf/Fixtures.h"

#include <filesystem>
#include <fstream>

#include "ZantTestSupport.h"

namespace swftest {

Bytes TinyJpeg(int width, int height, uint8_t fill) {
  // Height and width go big-endian into the frame header, keeping the low 8 bits of each byte, so
  // 500 is 0x01, 0xF4.
  Bytes b = {0xFF, 0xD8,                                                                     // SOI
             0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0,  // APP0
             0xFF, 0xC0, 0x00, 0x0B, 0x08,                                               // SOF0
             static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height),
             static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width), 0x01, 0x01, 0x11, 0x00,
             0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00,  // SOS
             fill, fill, fill,                                           // "entropy data"
             0xFF, 0xD9};
  return b;
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string Folder() { return zant::test::NewFolder("swf").toStdString() + "/"; }

// Counts the folder's direct entries, files and folders alike, without going into subfolders.
int EntryCount(const std::string& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

}  // namespace swftest
