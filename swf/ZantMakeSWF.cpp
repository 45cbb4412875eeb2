#include "ZantMakeSWF.h"

#include <cerrno>
#include <map>
#include <new>
#include <memory>
#include <mutex>

#include "Swf.h"

namespace {

using zant::swf::CSwf;

// Handles are numbers this library hands out; a number it did not hand out, or one
// already destroyed, finds nothing here and is refused.
struct THandleTable {
  std::mutex Lock;
  std::map<int32_t, std::unique_ptr<CSwf>> Movies;
  int32_t Next = 1;
};

THandleTable& Handles() {
  static THandleTable table;
  return table;
}

int32_t Register(std::unique_ptr<CSwf> movie) {
  THandleTable& t = Handles();
  std::lock_guard<std::mutex> guard(t.Lock);
  int32_t handle = t.Next;
  while (t.Movies.count(handle) > 0) handle = handle == INT32_MAX ? 1 : handle + 1;
  t.Next = handle == INT32_MAX ? 1 : handle + 1;
  t.Movies.emplace(handle, std::move(movie));
  return handle;
}

CSwf* Find(int32_t handle) {
  THandleTable& t = Handles();
  std::lock_guard<std::mutex> guard(t.Lock);
  auto it = t.Movies.find(handle);
  return it == t.Movies.end() ? nullptr : it->second.get();
}

std::unique_ptr<CSwf> Take(int32_t handle) {
  THandleTable& t = Handles();
  std::lock_guard<std::mutex> guard(t.Lock);
  auto it = t.Movies.find(handle);
  if (it == t.Movies.end()) return nullptr;
  std::unique_ptr<CSwf> movie = std::move(it->second);
  t.Movies.erase(it);
  return movie;
}

}  // namespace

extern "C" {

int32_t CreateSWFFile(const char* path, int32_t width, int32_t height, int32_t fps) {
  if (!path || !CSwf::StageSizeAllowed(width, height)) return 0;
  try {
    auto movie = std::make_unique<CSwf>(width, height, fps);
    if (!movie->Open(path)) return 0;
    return Register(std::move(movie));
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;  // the caller tells a shortage from a file that cannot be made
    return 0;
  } catch (...) {
    return 0;
  }
}

int32_t AddPhotoFrame(int32_t handle, const char* photoPath, const char* thumbPath, int32_t frames) {
  CSwf* movie = Find(handle);
  if (!movie || !photoPath) return zant::swf::kPhotoRefused;
  try {
    return movie->AddPhotoFrame(photoPath, thumbPath ? thumbPath : "", frames);
  } catch (const std::bad_alloc&) {
    return ZANT_SWF_PHOTO_NO_MEMORY;  // a shortage, which the caller says as one
  } catch (...) {
    return zant::swf::kPhotoRefused;
  }
}

int32_t DestroySWFFile(int32_t* handle) {
  if (!handle || *handle == 0) return 0;
  std::unique_ptr<CSwf> movie = Take(*handle);
  *handle = 0;
  if (!movie) return 0;
  try {
    return movie->Close() ? 1 : 0;
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return 0;
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
