// Small files the SWF tests embed: the library only checks a JPEG's marker structure,
// so a few hand-made bytes stand in for a photo.
#pragma once

#include <string>

#include "SwfReader.h"

namespace swftest {

// SOI, an APP0 segment, a baseline frame header of width x height, a scan and EOI.
Bytes TinyJpeg(int width = 32, int height = 16, uint8_t fill = 0x11);
void WriteBytes(const std::string& path, const Bytes& bytes);
// A fresh folder of this test run (std::string with a trailing "/").
std::string Folder();
// Number of entries in a folder.
int EntryCount(const std::string& folder);

}  // namespace swftest
