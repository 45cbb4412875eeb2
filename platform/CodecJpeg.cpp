// JPEG through libjpeg-turbo: decoded straight into the bitmap's memory (its BGRA
// extension matches our pixel layout), scaled in the DCT for thumbnails, CMYK and YCCK
// turned into RGB, from bytes in memory or from a file read in pieces. Library errors
// jump back here, so a broken file never ends the program.
#include <QFile>
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "CodecPrivate.h"
#include "ExifData.h"
#include "LargeMemory.h"

namespace zant::codec {

namespace {

// A file with this many corrupt-data warnings is garbage rather than a damaged photo.
// Restart markers out of step are counted apart and may number this many more than the
// picture's restart intervals: a photo that lost a piece of its data warns at every
// marker after the loss, yet every interval after it decodes whole.
constexpr long kMaxWarnings = 1000;

// A progressive file refines its picture scan by scan, and each scan is a pass over every
// coefficient of the picture however few bytes it holds: a file of a few kilobytes can
// declare a large picture and a thousand scans, and cost minutes. Encoders write about ten
// scans for a colour photo (libjpeg's usual progression has at most six per component),
// and scripts made by hand or by a search for the smallest file stay within a few dozen:
// a hundred leaves them room and keeps a file's cost within a few times that of its
// picture. A file with more is read to this scan and taken as cut there: it opens with
// what those scans hold, marked damaged.
constexpr int kMaxScans = 100;

// An arithmetic-coded scan has no least number of bytes per block: its coder spends a
// small fraction of a bit on a likely decision, the zero bytes its data would end in are
// left out, and meeting the next marker in the data means zeros from there on. A flat
// picture of any size takes a few bytes a scan (14000 x 14000 in colour, ten scans: 364
// bytes), so the bytes cannot tell a scan cut short, yet every scan is a pass over its
// blocks and the whole picture's coefficients are held. Such a file of many scans is
// held to what a Huffman-coded one is held to: its bytes cover its picture's blocks at
// the bit a block that a Huffman DC scan needs, else it is not read; and its scans
// decode at most kArithmeticPasses times that many blocks, the scan that would pass
// them being the last read. Any photo takes many bits a block and any encoder's script
// passes over the picture about ten times at most, so only pictures nearly flat
// throughout are held back, and pictures up to kArithmeticFreeBlocks (a 12-megapixel
// colour picture without subsampling, whose passes cost little) are never.
constexpr uint64_t kArithmeticFreeBlocks = uint64_t(1) << 19;
constexpr uint64_t kArithmeticPasses = 16;

// The blocks an arithmetic-coded file of many scans may hold in its picture (see
// kArithmeticFreeBlocks).
uint64_t ArithmeticBlocksHeld(uint64_t fileBytes) { return std::max(kArithmeticFreeBlocks, fileBytes * 8); }

struct TJpegError {
  jpeg_error_mgr Manager;
  jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
  int Stage;           // what the library was doing when it failed (TJpegStage)
  bool Damaged;        // a warning that means lost picture data
  bool NothingDecoded; // the data ran out before the first row band was complete
  long Resyncs;        // restart markers found out of step (not in num_warnings)
  int64_t StuckAt;     // where the input stood at the last "marker instead of a restart"
};

enum TJpegStage { kStageInit = 0, kStageHeader = 1, kStageRead = 2 };

void ErrorExit(j_common_ptr cinfo) {
  TJpegError* e = reinterpret_cast<TJpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->Message);
  std::longjmp(e->Jump, 1);
}

// Warnings that mean part of the picture is lost: the data ended early, or an entropy
// segment or restart marker was corrupt. Stray bytes between segments lose nothing.
bool LosesPictureData(int code) {
  return code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE ||
         code == JWRN_MUST_RESYNC || code == JWRN_NOT_SEQUENTIAL || code == JWRN_BOGUS_PROGRESSION;
}

// The restart intervals in one scan of the picture being decoded (0 without restarts).
long RestartIntervals(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return 0;
  const auto* info = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (info->restart_interval == 0) return 0;
  const uint64_t mcus = uint64_t(info->MCUs_per_row) * info->MCU_rows_in_scan;
  return long((mcus + info->restart_interval - 1) / info->restart_interval);
}

// A JPEG file read in pieces as the library asks for them, into one buffer used over and
// over: a large photo is never copied whole into memory first (for a thumbnail, which
// reads every byte yet keeps an eighth of the pixels, the copy and a page fault for each
// 4 KB of it were a fifth of the time). A file of many scans has the rest of it read
// whole when its first scan begins, as WatchScans looks through a scan's data before the
// library reads it. A file cut or changed while it is read is read as it then is: where
// its bytes end, its data ends, as in a file cut short; a read that fails is a disk fault.
struct TFileInput {
  jpeg_source_mgr Manager;
  QFile* File = nullptr;
  std::vector<JOCTET> Piece;
  QByteArray Rest;               // the file from the first scan on, once Whole
  const JOCTET* Base = nullptr;  // the buffer the library is reading
  int64_t BaseAt = 0;            // the file offset of Base[0]
  int64_t ReadTo = 0;            // the file offset read up to
  bool Whole = false;            // nothing more is read from the file
  JOCTET End[2] = {0xFF, JPEG_EOI};
};

// A piece of a file: small enough to stay in the processor's cache between the read and
// the decode, large enough that the calls to read cost nothing beside the decode.
constexpr qint64 kFilePiece = 64 * 1024;

void StartFile(j_decompress_ptr) {}
void EndFile(j_decompress_ptr) {}

boolean FillFromFile(j_decompress_ptr info) {
  TFileInput& in = *reinterpret_cast<TFileInput*>(info->src);
  qint64 got = 0;
  if (!in.Whole) {
    got = in.File->read(reinterpret_cast<char*>(in.Piece.data()), kFilePiece);
    if (got < 0) ERREXIT(info, JERR_FILE_READ);
  }
  in.BaseAt = in.ReadTo;
  if (got > 0) {
    in.Base = in.Piece.data();
    in.ReadTo += got;
  } else {
    // The data ended before the picture did: the library is given the end marker it
    // lacks and warns, as for bytes in memory that end early.
    WARNMS(info, JWRN_JPEG_EOF);
    in.Base = in.End;
    got = 2;
  }
  info->src->next_input_byte = in.Base;
  info->src->bytes_in_buffer = size_t(got);
  return TRUE;
}

void SkipInFile(j_decompress_ptr info, long count) {
  jpeg_source_mgr& src = *info->src;
  if (count <= 0) return;
  while (size_t(count) > src.bytes_in_buffer) {
    count -= long(src.bytes_in_buffer);
    (*src.fill_input_buffer)(info);
  }
  src.next_input_byte += count;
  src.bytes_in_buffer -= size_t(count);
}

void SetFileSource(j_decompress_ptr info, TFileInput& in, QFile& file) {
  in.File = &file;
  in.Piece.resize(size_t(kFilePiece));
  in.ReadTo = file.pos();
  in.BaseAt = in.ReadTo;
  in.Manager.init_source = StartFile;
  in.Manager.fill_input_buffer = FillFromFile;
  in.Manager.skip_input_data = SkipInFile;
  in.Manager.resync_to_restart = jpeg_resync_to_restart;
  in.Manager.term_source = EndFile;
  in.Manager.next_input_byte = nullptr;
  in.Manager.bytes_in_buffer = 0;
  info->src = &in.Manager;
}

// Reads the rest of the file into one buffer behind the bytes the library has not taken
// yet, and has the library read on from there. At most one byte past the size seen is
// read, so a file that grows meanwhile is still bounded. JERR_OUT_OF_MEMORY or
// JERR_FILE_READ when it could not be read; 0 when it was.
int TakeRest(TFileInput& in) {
  jpeg_source_mgr& src = in.Manager;
  const qint64 held = qint64(src.bytes_in_buffer);
  const qint64 room = held + std::max<qint64>(in.File->size() - in.File->pos(), 0) + 1;
  try {
    in.Rest.resize(room);
  } catch (const std::bad_alloc&) {
    return JERR_OUT_OF_MEMORY;
  }
  if (held > 0) std::memcpy(in.Rest.data(), src.next_input_byte, size_t(held));
  qint64 got = held;
  while (got < room) {
    const qint64 n = in.File->read(in.Rest.data() + got, room - got);
    if (n < 0) return JERR_FILE_READ;
    if (n == 0) break;
    got += n;
  }
  in.Whole = true;
  in.Base = reinterpret_cast<const JOCTET*>(in.Rest.constData());
  in.BaseAt = in.ReadTo - held;
  in.ReadTo = in.BaseAt + got;
  src.next_input_byte = in.Base;
  src.bytes_in_buffer = size_t(got);
  return 0;
}

// Where the library stands in its input, as a number that grows as it reads: the file
// offset for a file read in pieces (whose buffer is used over and over), else the
// address. -1 without input.
int64_t InputPosition(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return -1;
  const jpeg_source_mgr* src = reinterpret_cast<j_decompress_ptr>(cinfo)->src;
  if (src == nullptr) return -1;
  if (src->fill_input_buffer == FillFromFile) {
    const auto* in = reinterpret_cast<const TFileInput*>(src);
    return in->BaseAt + (src->next_input_byte - in->Base);
  }
  return int64_t(reinterpret_cast<uintptr_t>(src->next_input_byte));
}

// Warnings are not fatal: a damaged photo shows what could be decoded (the library fills
// the rest grey) and is marked as damaged. A file that ran out of data before the first
// row band, or with a flood of warnings (see kMaxWarnings), is garbage rather than a
// damaged photo.
void EmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  TJpegError* e = reinterpret_cast<TJpegError*>(cinfo->err);
  const int code = e->Manager.msg_code;
  // A restart marker where another was due: the data still has its intervals, numbered
  // out of step. Any other marker there ends the scan's data and counts as a plain
  // warning, once: every later interval of the scan meets it again without reading a
  // byte (a photo cut short warns so at each restart after the cut) and loses nothing more.
  const int found = e->Manager.msg_parm.i[0];
  const int64_t at = InputPosition(cinfo);
  if (code == JWRN_MUST_RESYNC && found >= 0xD0 && found <= 0xD7)
    e->Resyncs++;
  else if (!(code == JWRN_MUST_RESYNC && at >= 0 && at == e->StuckAt))
    e->Manager.num_warnings++;
  if (code == JWRN_MUST_RESYNC) e->StuckAt = at;
  if (LosesPictureData(code)) {
    if (!e->Damaged && code == JWRN_JPEG_EOF && cinfo->is_decompressor) {
      const auto* info = reinterpret_cast<j_decompress_ptr>(cinfo);
      e->NothingDecoded = info->input_scan_number <= 1 && info->input_iMCU_row == 0;
    }
    e->Damaged = true;
  }
  if (e->NothingDecoded || e->Manager.num_warnings > kMaxWarnings ||
      e->Resyncs > kMaxWarnings + RestartIntervals(cinfo)) {
    (*cinfo->err->format_message)(cinfo, e->Message);
    std::longjmp(e->Jump, 1);
  }
}

void OutputMessage(j_common_ptr) {}

// Watches the scans as the library reads them (see kMaxScans and ShortScan).
struct TScanWatch {
  jpeg_progress_mgr Manager;
  bool MultiScan;  // the file's scans are gathered in a whole-picture buffer, then shown
  int Looked;      // the last scan looked at as it began
  bool Cut;        // the input was ended before the file's end (the picture is damaged)
  uint64_t ArithmeticBlocks;  // the blocks an arithmetic-coded file's scans may still decode
};

// The blocks the scan that has just begun codes.
uint64_t ScanBlocks(j_decompress_ptr info) {
  return uint64_t(info->MCUs_per_row) * info->MCU_rows_in_scan * uint64_t(info->blocks_in_MCU);
}

// The bytes from at to the marker that ends a scan's entropy-coded data, or to end. A
// restart marker does not end it, nor does a stuffed 0xFF (0xFF 0x00); fill bytes
// (0xFF) before a marker belong to the marker.
size_t ScanDataBytes(const JOCTET* at, size_t left) {
  const JOCTET* const end = at + left;
  for (const JOCTET* p = at; p < end;) {
    p = static_cast<const JOCTET*>(std::memchr(p, 0xFF, size_t(end - p)));
    if (p == nullptr) break;
    const JOCTET* next = p + 1;
    while (next < end && *next == 0xFF) ++next;
    if (next == end || (*next != 0 && (*next < 0xD0 || *next > 0xD7))) return size_t(p - at);
    p = next + 1;
  }
  return left;
}

// Whether the scan that has just begun (its header read, none of its data) cannot make
// its part of the picture whole, as far as that can be known before decoding it;
// dataBytes gets the length of its data when that was looked at. Each block of a
// Huffman-coded scan that includes the DC coefficient (a progressive DC scan, first or
// refinement, or a sequential scan) takes at least one bit, so such a scan needs a bit
// per block it codes. An AC scan of a progressive file needs no such amount, as one
// end-of-band run of a few bits covers thousands of blocks; but it refines a component
// whose DC scan has come, and one before it (the library warns of a bogus progression)
// builds on nothing. An arithmetic-coded scan may take less than a bit per block (see
// kArithmeticFreeBlocks for what holds those back).
bool ShortScan(j_decompress_ptr info, size_t& dataBytes) {
  if (info->progressive_mode && info->Ss != 0) {
    const int component = info->cur_comp_info[0]->component_index;
    return info->coef_bits != nullptr && info->coef_bits[component][0] < 0;
  }
  if (info->arith_code) return false;
  dataBytes = ScanDataBytes(info->src->next_input_byte, info->src->bytes_in_buffer);
  return uint64_t(dataBytes) * 8 < ScanBlocks(info);
}

// Whether an arithmetic-coded scan that has just begun would decode more blocks than its
// file's bytes allow (kArithmeticPasses), counting them off when not. Such a scan is read
// whole, its data given it, and the scans behind it are not; dataBytes gets its length.
bool PastArithmeticBlocks(j_decompress_ptr info, uint64_t& allowed, size_t& dataBytes) {
  if (!info->arith_code) return false;
  const uint64_t blocks = ScanBlocks(info);
  if (blocks <= allowed) {
    allowed -= blocks;
    return false;
  }
  dataBytes = ScanDataBytes(info->src->next_input_byte, info->src->bytes_in_buffer);
  return true;
}

// Called before each step of reading the input. Every scan of a file of many scans is a
// pass over the whole picture however few bytes it holds, so:
// - a scan that begins without the bytes it needs to be whole (ShortScan) is read as far
//   as its data goes and the input is made to end there: the scans behind it, each a
//   pass of its own, are left unread, and a few kilobytes declaring a large picture cost
//   their bytes and one pass more;
// - an AC scan with no DC scan before it, or the scan past kMaxScans, ends the input
//   before its data;
// - an arithmetic-coded scan that would decode more blocks than its file's bytes allow
//   (kArithmeticPasses) is read whole and ends the input behind it.
// The library then finds the end of the data as in a cut file (the warning marks the
// picture damaged; a first scan that decodes no row band is no picture) and shows what
// the scans before hold.
void WatchScans(j_common_ptr cinfo) {
  auto* watch = reinterpret_cast<TScanWatch*>(cinfo->progress);
  if (watch->Cut || !watch->MultiScan || !cinfo->is_decompressor) return;
  const auto info = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (info->input_scan_number == watch->Looked) return;
  watch->Looked = info->input_scan_number;
  size_t dataBytes = 0;
  if (info->input_scan_number > kMaxScans || ShortScan(info, dataBytes) ||
      PastArithmeticBlocks(info, watch->ArithmeticBlocks, dataBytes)) {
    watch->Cut = true;
    info->src->bytes_in_buffer = dataBytes;
    // A file that begins with an AC scan holds no picture at all.
    if (info->input_scan_number == 1 && info->progressive_mode && info->Ss != 0) {
      cinfo->err->msg_code = JERR_BAD_PROGRESSION;
      cinfo->err->msg_parm.i[0] = info->Ss;
      cinfo->err->msg_parm.i[1] = info->Se;
      cinfo->err->msg_parm.i[2] = info->Ah;
      cinfo->err->msg_parm.i[3] = info->Al;
      (*cinfo->err->error_exit)(cinfo);
    }
  }
}

void SetUpErrors(TJpegError& err) {
  jpeg_std_error(&err.Manager);
  err.Manager.error_exit = ErrorExit;
  err.Manager.emit_message = EmitMessage;
  err.Manager.output_message = OutputMessage;
  err.Message[0] = 0;
  err.Stage = kStageInit;
  err.Damaged = false;
  err.NothingDecoded = false;
  err.Resyncs = 0;
  err.StuckAt = -1;
}

// The largest DCT reduction (1/8, 1/4, 1/2) whose result still covers the minimum size.
int ScaleDenominator(uint32_t width, uint32_t height, const TLoadOptions& options) {
  if (options.MinWidth <= 0 && options.MinHeight <= 0) return 1;
  for (int d = 8; d >= 2; d /= 2) {
    const uint32_t w = (width + uint32_t(d) - 1) / uint32_t(d);
    const uint32_t h = (height + uint32_t(d) - 1) / uint32_t(d);
    if (int64_t(w) >= options.MinWidth && int64_t(h) >= options.MinHeight) return d;
  }
  return 1;
}

// CMYK rows as the library gives them; Adobe's writers store the inks inverted.
void CmykRowToBgra(const uint8_t* src, TColor32* dst, uint32_t width, bool inverted) {
  for (uint32_t x = 0; x < width; ++x, src += 4) {
    uint32_t c = src[0], m = src[1], y = src[2], k = src[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    // Each value is now the light left over (255 = no ink).
    dst[x] = Color32(uint8_t((c * k + 127) / 255), uint8_t((m * k + 127) / 255), uint8_t((y * k + 127) / 255));
  }
}

// The coefficients of a file of many scans, gathered for the whole picture (two bytes a
// sample, as much as the picture's own pixels or more) before it is shown: taken as
// picture-sized blocks (LargeMemory.h) instead of from the library's heap, so that a
// memory shortage is met as every picture's is, and the large pages spare a page fault
// for each 4 KB the first scan touches. A component's rows are cleared as the library
// first reaches them, as its own buffers are. The library asks through its memory
// manager's methods for these arrays, which are replaced here.
struct TCoefficientArray {
  JBLOCKROW* Rows = nullptr;  // row pointers, from the library's pool for the picture
  JDIMENSION BlocksPerRow = 0;
  JDIMENSION RowCount = 0;
  JDIMENSION Cleared = 0;     // the rows before this one are cleared
  void* Block = nullptr;
  size_t Bytes = 0;
};

struct TCoefficientMemory {
  void (*LibraryRealize)(j_common_ptr) = nullptr;  // for the library's own arrays
  TCoefficientArray Arrays[MAX_COMPONENTS];
  int Count = 0;

  TCoefficientMemory() = default;
  TCoefficientMemory(const TCoefficientMemory&) = delete;
  TCoefficientMemory& operator=(const TCoefficientMemory&) = delete;
  ~TCoefficientMemory() {
    for (int i = 0; i < Count; ++i)
      if (Arrays[i].Block) FreeLarge(Arrays[i].Block, Arrays[i].Bytes);
  }
};

TCoefficientMemory& CoefficientsOf(j_common_ptr cinfo) { return *static_cast<TCoefficientMemory*>(cinfo->client_data); }

jvirt_barray_ptr RequestCoefficients(j_common_ptr cinfo, int pool, boolean, JDIMENSION blocksPerRow,
                                     JDIMENSION rowCount, JDIMENSION) {
  TCoefficientMemory& memory = CoefficientsOf(cinfo);
  if (pool != JPOOL_IMAGE) ERREXIT1(cinfo, JERR_BAD_POOL_ID, pool);
  if (memory.Count == MAX_COMPONENTS) ERREXIT(cinfo, JERR_VIRTUAL_BUG);
  TCoefficientArray& array = memory.Arrays[memory.Count++];
  array.BlocksPerRow = blocksPerRow;
  array.RowCount = rowCount;
  return reinterpret_cast<jvirt_barray_ptr>(&array);
}

void RealizeCoefficients(j_common_ptr cinfo) {
  TCoefficientMemory& memory = CoefficientsOf(cinfo);
  memory.LibraryRealize(cinfo);
  for (int i = 0; i < memory.Count; ++i) {
    TCoefficientArray& array = memory.Arrays[i];
    if (array.Block) continue;
    const size_t rowBytes = size_t(array.BlocksPerRow) * sizeof(JBLOCK);
    array.Rows = static_cast<JBLOCKROW*>(
        (*cinfo->mem->alloc_small)(cinfo, JPOOL_IMAGE, size_t(array.RowCount) * sizeof(JBLOCKROW)));
    // No exception may cross the library's C frames: a refusal leaves through its error exit.
    bool refused = false;
    try {
      array.Block = AllocateLarge(rowBytes * array.RowCount);
      array.Bytes = rowBytes * array.RowCount;
    } catch (...) {
      refused = true;
    }
    if (refused) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 4);
    for (JDIMENSION row = 0; row < array.RowCount; ++row)
      array.Rows[row] = reinterpret_cast<JBLOCKROW>(static_cast<char*>(array.Block) + row * rowBytes);
  }
}

JBLOCKARRAY AccessCoefficients(j_common_ptr cinfo, jvirt_barray_ptr handle, JDIMENSION firstRow, JDIMENSION rowCount,
                               boolean) {
  TCoefficientArray& array = *reinterpret_cast<TCoefficientArray*>(handle);
  const JDIMENSION end = firstRow + rowCount;
  if (array.Block == nullptr || end > array.RowCount || end < firstRow) ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
  if (array.Cleared < end) {
    std::memset(array.Rows[array.Cleared], 0, size_t(end - array.Cleared) * array.BlocksPerRow * sizeof(JBLOCK));
    array.Cleared = end;
  }
  return array.Rows + firstRow;
}

struct TDecodeState {
  jpeg_decompress_struct Info;
  TJpegError Error;
  TScanWatch Scans;
  TCoefficientMemory Coefficients;
  TFileInput FileInput;
};

// Where the bytes come from: a file read in pieces, or Data in memory.
struct TDecodeInput {
  QFile* File = nullptr;  // open, at the file's start
  const uint8_t* Data = nullptr;
  size_t Size = 0;
};

// How the pixels leave the library.
struct TDecodeRequest {
  TLoadOptions Scale;  // its minimum size picks the DCT reduction
  // Four-channel files without an Adobe marker keep their four channels as stored.
  bool RawFourChannels = false;
};

// Everything that may jump lives here: no object with a destructor is crossed by longjmp.
bool DecodeJpeg(TDecodeState& s, const TDecodeInput& input, TBitmap32& bitmap, const TDecodeRequest& request,
                TJpegDecodeReport& report, std::vector<uint8_t>& cmykRow) {
  jpeg_decompress_struct& info = s.Info;
  info.err = &s.Error.Manager;
  SetUpErrors(s.Error);
  if (setjmp(s.Error.Jump)) return false;
  // The library's working memory is not bounded here: a picture within the size rule
  // opens where the memory allows it (a progressive one keeps every coefficient, see
  // TCoefficientMemory), and where it does not, the allocation fails as a shortage.
  jpeg_create_decompress(&info);
  s.Coefficients.LibraryRealize = info.mem->realize_virt_arrays;
  info.mem->request_virt_barray = RequestCoefficients;
  info.mem->realize_virt_arrays = RealizeCoefficients;
  info.mem->access_virt_barray = AccessCoefficients;
  info.client_data = &s.Coefficients;
  s.Scans.Manager.progress_monitor = WatchScans;
  s.Scans.MultiScan = false;
  s.Scans.Looked = 0;
  s.Scans.Cut = false;
  s.Scans.ArithmeticBlocks = 0;
  info.progress = &s.Scans.Manager;
  s.Error.Stage = kStageHeader;
  if (input.File != nullptr)
    SetFileSource(&info, s.FileInput, *input.File);
  else
    jpeg_mem_src(&info, input.Data, static_cast<unsigned long>(input.Size));
  jpeg_read_header(&info, TRUE);
  report.Width = int32_t(std::min<JDIMENSION>(info.image_width, INT32_MAX));
  report.Height = int32_t(std::min<JDIMENSION>(info.image_height, INT32_MAX));
  report.Components = info.num_components;
  report.Adobe = info.saw_Adobe_marker;
  if (!BitmapSizeAllowed(info.image_width, info.image_height)) {
    report.TooLarge = true;
    return false;
  }
  s.Scans.MultiScan = jpeg_has_multiple_scans(&info);
  if (s.Scans.MultiScan && info.arith_code) {
    // The coefficients are held for the whole picture: one whose blocks its bytes could
    // not cover is not read, before they are taken (see kArithmeticFreeBlocks).
    const uint64_t bytes = input.File != nullptr ? uint64_t(std::max<qint64>(input.File->size(), 0)) : input.Size;
    const uint64_t held = ArithmeticBlocksHeld(bytes);
    uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
      blocks += uint64_t(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks;
    if (blocks > held) {
      std::snprintf(s.Error.Message, sizeof s.Error.Message,
                    "An arithmetic-coded picture of %llu blocks in %llu bytes is not read", (unsigned long long)blocks,
                    (unsigned long long)bytes);
      s.Error.Manager.msg_code = JERR_ARITH_NOTIMPL;
      return false;
    }
    s.Scans.ArithmeticBlocks = held * kArithmeticPasses;
  }
  s.Error.Stage = kStageRead;
  if (s.Scans.MultiScan && input.File != nullptr) {
    const int failure = TakeRest(s.FileInput);
    if (failure != 0) ERREXIT(&info, failure);
  }
  const bool fourChannels = info.num_components == 4;
  const bool raw = fourChannels && request.RawFourChannels && !info.saw_Adobe_marker;
  const bool cmyk = !raw && (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK);
  info.out_color_space = raw || cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  info.scale_num = 1;
  info.scale_denom = unsigned(ScaleDenominator(info.image_width, info.image_height, request.Scale));
  // Progressive files are read whole here, so a file with no picture data fails before
  // the bitmap is allocated.
  jpeg_start_decompress(&info);
  bitmap.SetSizeUninitialized(int32_t(info.output_width), int32_t(info.output_height));
  if (cmyk) cmykRow.resize(size_t(info.output_width) * 4);
  const bool inverted = info.saw_Adobe_marker;
  JSAMPROW rows[8];
  while (info.output_scanline < info.output_height) {
    const uint32_t y = info.output_scanline;
    if (cmyk) {
      rows[0] = cmykRow.data();
      jpeg_read_scanlines(&info, rows, 1);
      CmykRowToBgra(cmykRow.data(), bitmap.ScanLine(int32_t(y)), info.output_width, inverted);
    } else {
      const uint32_t n = std::min<uint32_t>(8, info.output_height - y);
      for (uint32_t i = 0; i < n; ++i) rows[i] = reinterpret_cast<JSAMPROW>(bitmap.ScanLine(int32_t(y + i)));
      jpeg_read_scanlines(&info, rows, n);
    }
  }
  jpeg_finish_decompress(&info);
  return true;
}

// What a libjpeg failure means for the user. Its warnings that stop a decode (data cut
// short, a flood of corrupt data) and every other error are broken data.
TLoadFailure JpegFailure(int code) {
  switch (code) {
    case JERR_NO_SOI: return TLoadFailure::NotAPicture;
    case JERR_FILE_READ: return TLoadFailure::DiskFault;
    // Out of memory, or beyond a working memory set for the library from outside (its
    // JPEGMEM variable), which it would need a temporary file for.
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE: return TLoadFailure::NoMemory;
    // Beyond the library's limits.
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW: return TLoadFailure::TooLarge;
    case JERR_ARITH_NOTIMPL:
    case JERR_BAD_PRECISION:
    case JERR_CCIR601_NOTIMPL:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_FRACT_SAMPLE_NOTIMPL:
    case JERR_NOTIMPL:
    case JERR_NOT_COMPILED: return TLoadFailure::Unsupported;
    default: return TLoadFailure::Damaged;
  }
}

// Runs one decode and fills the report; the library is freed either way.
bool RunDecode(const TDecodeInput& input, TBitmap32& bitmap, const TDecodeRequest& request, TJpegDecodeReport& report) {
  TDecodeState state{};
  std::vector<uint8_t> cmykRow;
  bool ok = false;
  try {
    ok = DecodeJpeg(state, input, bitmap, request, report, cmykRow);
  } catch (...) {
    jpeg_destroy_decompress(&state.Info);
    throw;
  }
  if (!ok) {
    report.Stage = state.Error.Stage;
    report.Code = state.Error.Manager.msg_code;
    report.Text = report.TooLarge ? QString() : QString::fromLocal8Bit(state.Error.Message);
    report.Failure = report.TooLarge ? TLoadFailure::TooLarge : JpegFailure(report.Code);
  }
  report.Damaged = ok && (state.Error.Damaged || state.Scans.Cut);
  report.Scans = state.Info.input_scan_number;
  jpeg_destroy_decompress(&state.Info);
  return ok;
}

// The compressed bytes go straight into the QByteArray the caller receives: it starts
// at a size that holds a typical photo at the chosen quality, grows by half when that is
// not enough, and is cut to length at the end, so a save makes no copy of the file's
// bytes and rarely grows at all.
struct TByteArrayDest {
  jpeg_destination_mgr Manager;
  QByteArray* Out = nullptr;
};

void InitDestination(j_compress_ptr info) {
  auto* d = reinterpret_cast<TByteArrayDest*>(info->dest);
  info->dest->next_output_byte = reinterpret_cast<JOCTET*>(d->Out->data());
  info->dest->free_in_buffer = size_t(d->Out->size());
}

boolean GrowDestination(j_compress_ptr info) {
  auto* d = reinterpret_cast<TByteArrayDest*>(info->dest);
  const qsizetype used = d->Out->size();  // the whole buffer is full when this is called
  // No exception may cross the library's C frames: a refusal leaves through its error
  // exit, once the handler is done (a jump out of a handler never ends the exception).
  bool refused = false;
  try {
    d->Out->resize(used + std::max<qsizetype>(used / 2, 65536));
  } catch (const std::bad_alloc&) {
    refused = true;
  }
  if (refused) ERREXIT1(info, JERR_OUT_OF_MEMORY, 5);
  info->dest->next_output_byte = reinterpret_cast<JOCTET*>(d->Out->data()) + used;
  info->dest->free_in_buffer = size_t(d->Out->size() - used);
  return TRUE;
}

void TermDestination(j_compress_ptr info) {
  auto* d = reinterpret_cast<TByteArrayDest*>(info->dest);
  d->Out->resize(d->Out->size() - qsizetype(info->dest->free_in_buffer));
}

// A first buffer size: about 1.2 bytes per pixel at quality 90 and above, less below;
// never under 64 KB.
qsizetype FirstBufferSize(const TBitmap32& bitmap, int quality) {
  const double bytesPerPixel = quality >= 90 ? 1.2 : (quality >= 75 ? 0.6 : 0.35);
  return std::max<qsizetype>(65536, qsizetype(double(bitmap.Width()) * bitmap.Height() * bytesPerPixel));
}

struct TEncodeState {
  jpeg_compress_struct Info;
  TJpegError Error;
  TByteArrayDest Dest;
  QByteArray Exif;  // the APP1 content, kept outside the frame the library may jump from
};

bool EncodeJpeg(TEncodeState& s, const TBitmap32& bitmap, int quality, int dpiX, int dpiY, const QByteArray& exif,
                QString& error) {
  jpeg_compress_struct& info = s.Info;
  info.err = &s.Error.Manager;
  SetUpErrors(s.Error);
  if (setjmp(s.Error.Jump)) {
    error = QString::fromLocal8Bit(s.Error.Message);
    return false;
  }
  jpeg_create_compress(&info);
  s.Dest.Out->resize(FirstBufferSize(bitmap, quality));
  s.Dest.Manager.init_destination = InitDestination;
  s.Dest.Manager.empty_output_buffer = GrowDestination;
  s.Dest.Manager.term_destination = TermDestination;
  info.dest = &s.Dest.Manager;
  info.image_width = JDIMENSION(bitmap.Width());
  info.image_height = JDIMENSION(bitmap.Height());
  info.input_components = 4;
  info.in_color_space = JCS_EXT_BGRX;  // the alpha byte is dropped, not composited
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
  if (dpiX > 0 && dpiY > 0) {
    info.density_unit = 1;
    info.X_density = UINT16(std::min(dpiX, 65535));
    info.Y_density = UINT16(std::min(dpiY, 65535));
  }
  jpeg_start_compress(&info, TRUE);
  if (!exif.isEmpty() && exif.size() <= kMaxExifBlockBytes) {
    // The EXIF segment follows the JFIF header the library has just written.
    QByteArray& segment = s.Exif;
    segment = QByteArray("Exif\0\0", 6) + exif;
    jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(segment.constData()),
                      unsigned(segment.size()));
  }
  JSAMPROW rows[8];
  while (info.next_scanline < info.image_height) {
    const uint32_t y = info.next_scanline;
    const uint32_t n = std::min<uint32_t>(8, info.image_height - y);
    for (uint32_t i = 0; i < n; ++i)
      rows[i] = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(bitmap.ScanLine(int32_t(y + i))));
    jpeg_write_scanlines(&info, rows, n);
  }
  jpeg_finish_compress(&info);
  return true;
}

}  // namespace

namespace {

TDecodeInput InMemory(const QByteArray& data) {
  TDecodeInput input;
  input.Data = reinterpret_cast<const uint8_t*>(data.constData());
  input.Size = size_t(data.size());
  return input;
}

void ReadJpegFrom(const TDecodeInput& input, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result) {
  TJpegDecodeReport report;
  TDecodeRequest request;
  request.Scale = options;
  const bool ok = RunDecode(input, bitmap, request, report);
  result.FullWidth = report.Width;
  result.FullHeight = report.Height;
  if (report.TooLarge) {
    AcceptSize(report.Width, report.Height, result);
    return;
  }
  if (!ok) {
    Refuse(result, report.Failure, report.Text);
    return;
  }
  result.Ok = true;
  result.HasAlpha = false;
  result.Damaged = report.Damaged;
}

}  // namespace

void ReadJpeg(const QByteArray& data, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result) {
  ReadJpegFrom(InMemory(data), bitmap, options, result);
}

void ReadJpegFile(QFile& file, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result) {
  TDecodeInput input;
  input.File = &file;
  ReadJpegFrom(input, bitmap, options, result);
}

bool WriteJpeg(const TBitmap32& bitmap, int quality, int dpiX, int dpiY, QByteArray& out, QString& error,
               const QByteArray& exifBlock) {
  TEncodeState state{};
  QByteArray bytes;
  state.Dest.Out = &bytes;
  bool ok = false;
  try {
    ok = EncodeJpeg(state, bitmap, quality, dpiX, dpiY, exifBlock, error);
  } catch (...) {
    jpeg_destroy_compress(&state.Info);
    throw;
  }
  jpeg_destroy_compress(&state.Info);
  // A shortage, in the library's memory or the file's buffer, is told as every other.
  if (!ok && state.Error.Manager.msg_code == JERR_OUT_OF_MEMORY) throw std::bad_alloc();
  if (ok) {
    out = std::move(bytes);
  } else {
    error = QStringLiteral("The JPEG file could not be written: %1").arg(error);
  }
  return ok;
}

}  // namespace zant::codec

namespace zant {

bool DecodeJpeg(const QByteArray& data, TBitmap32& bitmap, bool rawFourChannels, TJpegDecodeReport& report) {
  report = TJpegDecodeReport{};
  codec::TDecodeRequest request;
  request.RawFourChannels = rawFourChannels;
  if (!codec::RunDecode(codec::InMemory(data), bitmap, request, report)) return false;
  TurnUpright(bitmap, StoredOrientation(data));
  return true;
}

bool ReadJpegInfo(const QByteArray& data, int32_t& width, int32_t& height, int& components) {
  width = height = 0;
  components = 0;
  codec::TDecodeState s{};
  jpeg_decompress_struct& info = s.Info;
  info.err = &s.Error.Manager;
  codec::SetUpErrors(s.Error);
  volatile bool ok = false;
  if (!setjmp(s.Error.Jump)) {
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
      width = int32_t(info.image_width);
      height = int32_t(info.image_height);
      components = info.num_components;
      ok = true;
    }
  }
  jpeg_destroy_decompress(&info);
  if (ok && OrientationSwapsSides(StoredOrientation(data))) std::swap(width, height);
  return ok;
}

}  // namespace zant
