// JPEG 2000 (.jp2 boxes and bare .j2k code streams) through OpenJPEG, read from memory.
// The size in the header is checked before the decoder allocates; components of any
// precision and subsampling become 8-bit grey, RGB or RGBA, sYCC turned into RGB.
#include <openjpeg.h>

#include <algorithm>
#include <cstring>

#include "CodecPrivate.h"

namespace zant::codec {

namespace {

struct TMemoryStream {
  const uint8_t* Data;
  OPJ_UINT64 Size;
  OPJ_UINT64 Pos;
  char Message[512];
};

OPJ_SIZE_T ReadFn(void* buffer, OPJ_SIZE_T n, void* user) {
  auto* s = static_cast<TMemoryStream*>(user);
  if (s->Pos >= s->Size) return OPJ_SIZE_T(-1);
  const OPJ_SIZE_T count = OPJ_SIZE_T(std::min<OPJ_UINT64>(n, s->Size - s->Pos));
  std::memcpy(buffer, s->Data + s->Pos, count);
  s->Pos += count;
  return count;
}

OPJ_OFF_T SkipFn(OPJ_OFF_T n, void* user) {
  auto* s = static_cast<TMemoryStream*>(user);
  if (n < 0) {
    if (OPJ_UINT64(-n) > s->Pos) return -1;
  } else if (OPJ_UINT64(n) > s->Size - std::min(s->Pos, s->Size)) {
    // Skipping past the end puts the stream at its end, as a file would.
    const OPJ_OFF_T moved = OPJ_OFF_T(s->Size - std::min(s->Pos, s->Size));
    s->Pos = s->Size;
    return moved;
  }
  s->Pos = OPJ_UINT64(OPJ_OFF_T(s->Pos) + n);
  return n;
}

OPJ_BOOL SeekFn(OPJ_OFF_T pos, void* user) {
  auto* s = static_cast<TMemoryStream*>(user);
  if (pos < 0 || OPJ_UINT64(pos) > s->Size) return OPJ_FALSE;
  s->Pos = OPJ_UINT64(pos);
  return OPJ_TRUE;
}

void ErrorFn(const char* message, void* user) {
  auto* s = static_cast<TMemoryStream*>(user);
  if (s->Message[0] == 0 && message) {
    std::strncpy(s->Message, message, sizeof s->Message - 1);
    if (char* nl = std::strchr(s->Message, '\n')) *nl = 0;
  }
}

void QuietFn(const char*, void*) {}

// One component sample of the picture pixel (x, y), scaled to 8 bits.
struct TComponent {
  const opj_image_comp_t* C;
  uint32_t ImageX0, ImageY0;
  int Shift;     // right shift for precisions above 8
  int Max;       // largest value for precisions below 8
  int Offset;    // added to signed samples
  int Sample(uint32_t x, uint32_t y) const {
    const int64_t cx = std::clamp<int64_t>(int64_t((ImageX0 + x) / C->dx) - C->x0, 0, int64_t(C->w) - 1);
    const int64_t cy = std::clamp<int64_t>(int64_t((ImageY0 + y) / C->dy) - C->y0, 0, int64_t(C->h) - 1);
    int64_t v = int64_t(C->data[cy * int64_t(C->w) + cx]) + Offset;
    if (Shift > 0) v >>= Shift;
    else if (Max < 255) v = v * 255 / Max;
    return int(std::clamp<int64_t>(v, 0, 255));
  }
};

uint8_t Clamp8(double v) { return uint8_t(std::clamp(v + 0.5, 0.0, 255.0)); }

bool Convert(const opj_image_t* image, TBitmap32& bitmap, TLoadResult& result) {
  const uint32_t n = image->numcomps;
  if (n == 0 || !image->comps) return Refuse(result, QStringLiteral("The JPEG 2000 file holds no picture."));
  std::vector<TComponent> comps;
  for (uint32_t i = 0; i < std::min<uint32_t>(n, 4); ++i) {
    const opj_image_comp_t& c = image->comps[i];
    if (!c.data || c.w == 0 || c.h == 0 || c.dx == 0 || c.dy == 0 || c.prec == 0 || c.prec > 31)
      return Refuse(result, QStringLiteral("The JPEG 2000 file has a damaged component."));
    const int prec = int(c.prec);
    comps.push_back(TComponent{&c, image->x0, image->y0, prec > 8 ? prec - 8 : 0, prec < 8 ? (1 << prec) - 1 : 255,
                               c.sgnd ? (1 << (prec - 1)) : 0});
  }
  const bool rgb = comps.size() >= 3;
  const bool alpha = comps.size() == 2 || comps.size() == 4;
  const bool ycc = rgb && (image->color_space == OPJ_CLRSPC_SYCC ||
                           (image->color_space <= OPJ_CLRSPC_UNSPECIFIED &&
                            (image->comps[1].dx > 1 || image->comps[1].dy > 1)));
  const uint32_t w = image->x1 - image->x0, h = image->y1 - image->y0;
  bitmap.SetSize(int32_t(w), int32_t(h));
  for (uint32_t y = 0; y < h; ++y) {
    TColor32* row = bitmap.ScanLine(int32_t(y));
    for (uint32_t x = 0; x < w; ++x) {
      const int a = alpha ? comps.back().Sample(x, y) : 255;
      if (!rgb) {
        const int g = comps[0].Sample(x, y);
        row[x] = Color32(uint8_t(g), uint8_t(g), uint8_t(g), uint8_t(a));
        continue;
      }
      const int c0 = comps[0].Sample(x, y), c1 = comps[1].Sample(x, y), c2 = comps[2].Sample(x, y);
      if (ycc) {
        const double cb = c1 - 128.0, cr = c2 - 128.0;
        row[x] = Color32(Clamp8(c0 + 1.402 * cr), Clamp8(c0 - 0.344136 * cb - 0.714136 * cr), Clamp8(c0 + 1.772 * cb),
                         uint8_t(a));
      } else {
        row[x] = Color32(uint8_t(c0), uint8_t(c1), uint8_t(c2), uint8_t(a));
      }
    }
  }
  result.HasAlpha = alpha;
  return true;
}

}  // namespace

void ReadJpeg2000(const QByteArray& data, TBitmap32& bitmap, TLoadResult& result) {
  const bool jp2 = data.size() >= 12 && std::memcmp(data.constData(), "\0\0\0\x0CjP  \r\n\x87\n", 12) == 0;
  TMemoryStream memory{reinterpret_cast<const uint8_t*>(data.constData()), OPJ_UINT64(data.size()), 0, {}};
  opj_stream_t* stream = opj_stream_create(64 * 1024, OPJ_TRUE);
  opj_codec_t* codec = opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
  opj_image_t* image = nullptr;
  if (!stream || !codec) {
    Refuse(result, QStringLiteral("The JPEG 2000 decoder could not be started."));
  } else {
    opj_stream_set_user_data(stream, &memory, nullptr);
    opj_stream_set_user_data_length(stream, memory.Size);
    opj_stream_set_read_function(stream, ReadFn);
    opj_stream_set_skip_function(stream, SkipFn);
    opj_stream_set_seek_function(stream, SeekFn);
    opj_set_error_handler(codec, ErrorFn, &memory);
    opj_set_warning_handler(codec, QuietFn, nullptr);
    opj_set_info_handler(codec, QuietFn, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    auto fail = [&](const char* what) {
      const QString detail = memory.Message[0] ? QString::fromLatin1(memory.Message) : QString::fromLatin1(what);
      Refuse(result, QStringLiteral("The JPEG 2000 file could not be read: %1").arg(detail));
    };
    if (!opj_setup_decoder(codec, &parameters) || !opj_read_header(stream, codec, &image) || !image) {
      fail("not a JPEG 2000 file");
    } else if (image->x1 <= image->x0 || image->y1 <= image->y0) {
      AcceptSize(0, 0, result);
    } else if (AcceptSize(int64_t(image->x1) - image->x0, int64_t(image->y1) - image->y0, result)) {
      if (!opj_decode(codec, stream, image) || !opj_end_decompress(codec, stream)) {
        fail("damaged picture data");
      } else {
        try {
          result.Ok = Convert(image, bitmap, result);
        } catch (...) {
          opj_image_destroy(image);
          opj_destroy_codec(codec);
          opj_stream_destroy(stream);
          throw;
        }
      }
    }
  }
  if (image) opj_image_destroy(image);
  if (codec) opj_destroy_codec(codec);
  if (stream) opj_stream_destroy(stream);
}

}  // namespace zant::codec
