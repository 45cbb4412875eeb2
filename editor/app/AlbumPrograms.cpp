#include "AlbumPrograms.h"

// The build copies both viewer executables (debug data stripped) beside this file's object
// and names them in ZANT_ALBUM_SLIDE and ZANT_ALBUM_PAGE; the assembler takes them in
// byte for byte.
asm(".section .rodata.zant_album_programs,\"a\",@progbits\n"
    ".balign 16\n"
    ".globl zant_album_slide_begin\n.hidden zant_album_slide_begin\n"
    "zant_album_slide_begin:\n"
    ".incbin \"" ZANT_ALBUM_SLIDE "\"\n"
    ".globl zant_album_slide_end\n.hidden zant_album_slide_end\n"
    "zant_album_slide_end:\n"
    ".balign 16\n"
    ".globl zant_album_page_begin\n.hidden zant_album_page_begin\n"
    "zant_album_page_begin:\n"
    ".incbin \"" ZANT_ALBUM_PAGE "\"\n"
    ".globl zant_album_page_end\n.hidden zant_album_page_end\n"
    "zant_album_page_end:\n"
    ".previous\n");

extern "C" {
extern const char zant_album_slide_begin[];
extern const char zant_album_slide_end[];
extern const char zant_album_page_begin[];
extern const char zant_album_page_end[];
}

namespace zant {

QByteArray AlbumViewerProgram(TAlbumViewer viewer) {
  if (viewer == TAlbumViewer::Page)
    return QByteArray::fromRawData(zant_album_page_begin, qsizetype(zant_album_page_end - zant_album_page_begin));
  return QByteArray::fromRawData(zant_album_slide_begin, qsizetype(zant_album_slide_end - zant_album_slide_begin));
}

}  // namespace zant
