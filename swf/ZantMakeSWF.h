/* The three calls of the ZantMakeSWF library, which turns JPEG photos into an SWF slide
   show for the movie maker. Call CreateSWFFile once, AddPhotoFrame once per photo and
   DestroySWFFile once; the file is written whole by DestroySWFFile. Paths are UTF-8. */
#ifndef ZANT_MAKE_SWF_H
#define ZANT_MAKE_SWF_H

#include <stdint.h>

#if defined(ZANT_SWF_BUILDING)
#define ZANT_SWF_API __attribute__((visibility("default")))
#else
#define ZANT_SWF_API
#endif

/* Every result says whether the work was done; a caller that drops one would miss a
   movie that was never written. */
#define ZANT_SWF_RESULT __attribute__((warn_unused_result))

#ifdef __cplusplus
extern "C" {
#endif

/* Results of AddPhotoFrame. */
#define ZANT_SWF_PHOTO_REFUSED 0       /* nothing added: bad handle, photo missing or not a
                                          JPEG, negative frames or more than 65535 in all */
#define ZANT_SWF_PHOTO_ADDED 1
#define ZANT_SWF_PHOTO_WITHOUT_THUMB 2 /* photo added; the thumbnail could not be read */
#define ZANT_SWF_PHOTO_NO_MEMORY 3     /* nothing added: no memory to read the photo or to
                                          keep it */

/* Starts a movie of width x height pixels (1..1638 each) at fps frames per second (taken
   modulo 256) with a white background, to be written to path. An existing file stays as
   it is until DestroySWFFile. Returns a handle, or 0 when the size is out of range or no
   file can be created at path (errno then says why; ENOMEM when there was no memory). */
ZANT_SWF_API ZANT_SWF_RESULT int32_t CreateSWFFile(const char* path, int32_t width, int32_t height, int32_t fps);

/* Adds one photo, shown for frames frames, with the thumbnail of the next photo (thumbPath
   NULL or "" for none) sliding along the bottom edge. */
ZANT_SWF_API ZANT_SWF_RESULT int32_t AddPhotoFrame(int32_t handle, const char* photoPath, const char* thumbPath, int32_t frames);

/* Writes the file (to a temporary file beside it, renamed over it), frees the movie and
   sets *handle to 0. Returns 1 when the file was written; 0 when it could not be, and for
   0, unknown or already destroyed handles, which free nothing (*handle is set to 0 all
   the same, so a second call is harmless). A file not written for want of memory leaves
   errno at ENOMEM. */
ZANT_SWF_API ZANT_SWF_RESULT int32_t DestroySWFFile(int32_t* handle);

#ifdef __cplusplus
}
#endif

#endif
