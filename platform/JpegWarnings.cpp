// Which of libjpeg's warnings mean lost picture data, by code and by its words.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "CodecPrivate.h"

namespace zant::codec {

bool JpegWarningLosesPictureData(int code) {
  return code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE ||
         code == JWRN_MUST_RESYNC || code == JWRN_NOT_SEQUENTIAL || code == JWRN_BOGUS_PROGRESSION;
}

// Each such warning's words up to its first value ("Corrupt JPEG data: found marker 0x"),
// from the library's own table, so the words match the library that formatted them.
bool JpegWordsLosePictureData(const char* words) {
  static const std::vector<std::string> kStarts = [] {
    jpeg_error_mgr err;
    jpeg_std_error(&err);
    std::vector<std::string> starts;
    for (int code = 0; code <= err.last_jpeg_message; ++code) {
      const char* format = err.jpeg_message_table[code];
      if (!format || !JpegWarningLosesPictureData(code)) continue;
      const std::string text(format);
      starts.push_back(text.substr(0, text.find('%')));
    }
    return starts;
  }();
  for (const std::string& start : kStarts)
    if (!start.empty() && std::strncmp(words, start.c_str(), start.size()) == 0) return true;
  return false;
}

}  // namespace zant::codec
