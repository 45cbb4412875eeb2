// The shared body of the picture-reader fuzz targets. Picture files come from anywhere:
// a reader must refuse or deliver a picture, never read outside its input, never hand
// over a bitmap that disagrees with its answer, and never fail by a fault of our own
// code (an error no reader expects, which the programs would tell as an unexpected one).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "PictureFile.h"

inline int FuzzPictureReader(const uint8_t* data, size_t size, const char* nameHint,
                             const zant::TLoadOptions& options = {}) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  zant::TBitmap32 bitmap;
  const zant::TLoadResult result =
      zant::LoadPictureFromMemory(bytes, bitmap, options, QString::fromLatin1(nameHint));
  if (result.Failure == zant::TLoadFailure::Fault) {
    std::fprintf(stderr, "fault in the reader: %s\n", result.Detail.toUtf8().constData());
    std::abort();
  }
  if (result.Ok == bitmap.Empty() || (!result.Ok && result.Error.isEmpty())) std::abort();
  if (result.Ok && (bitmap.Width() > result.FullWidth || bitmap.Height() > result.FullHeight)) std::abort();
  return 0;
}
