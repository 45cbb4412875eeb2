// The batch editor's worker: carries out one job over its own copy of the window's file
// list, one photo after the other (load, check the destination, change, write, then
// delete the source when asked), and reports to the window with queued signals. One
// object serves one run.
#pragma once

#include <QDateTime>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <vector>

#include "Bitmap32.h"
#include "Messages.h"
#include "uBatchJobs.h"

namespace zant::batch {

// The messages the workers send their window (kept as numbers: other parts rely on them).
constexpr int WM_WORKDONE = WM_USER + 101;      // 1125
constexpr int WM_WORKPROGRESS = WM_USER + 102;  // 1126
constexpr int WM_WORKCANCEL = WM_USER + 103;    // 1127

// Answers to the duplicate question, numbered as the message box numbers them.
constexpr int kAnswerCancel = 2;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;

// One listed photo: where it is and what it is written as. Folders end with "/".
struct TFileNameList {
  QString FSrcFolder;
  QString FSrcName;
  QString FDstFolder;
  QString FDstName;
};

// Splits a full path into an item whose destination starts equal to its source.
TFileNameList MakeFileItem(const QString& path);

// The completion texts of the worker's jobs (index = worker job number), and the first
// line instead of it for a run that failed and wrote nothing.
QString JobCompletionText(int job);
QString JobFailureText(int job);

class TModifyThread : public QThread {
  Q_OBJECT
 public:
  explicit TModifyThread(const std::vector<TFileNameList>& FileList, QObject* parent = nullptr);
  ~TModifyThread() override;

  // FJob := Job and the thread starts.
  void StartJob(int Job);
  // From the window's thread: no further photo is begun after the one in hand, and
  // WorkCancel is sent at once; nothing else is sent afterwards. Nothing when the run
  // has already ended.
  void CancelWork();
  void SetExifOptions(const QString& Caption, bool Make, bool Model, bool Shutter, bool Aperture, bool Iso,
                      bool DateTime);
  // A border or texture picture (".png", ".tga", ".qimg", ".qtxt") into FBackground;
  // false, FBackground emptied, when it loads nothing.
  bool LoadBackgroundImage(const QString& FileName);
  // Renders a frame file at Width x Height into FBackground; false (FBackground empty)
  // when the file cannot be read.
  bool RenderFrame(const QString& FileName, int32_t Width, int32_t Height, QString* error = nullptr);

  // The run itself, on the calling thread (run() calls it; tests may call it directly).
  void Execute();

  // ---- options, set by the window before StartJob and not changed afterwards
  int FJob = 0;  // 1 format, 2 resize, 3 rotate, 4 signature, 5 logo, 6 background, 7 filter
  bool FDeleteSource = false;
  int FDupMode = 0;  // 0 ask, 1 skip existing, 2 overwrite
  int FFormat = 0;   // 0 JPEG, 1 BMP, 2 TIFF, 3 PCX, 4 GIF
  int FJpegQuality = 100;
  int FBitDepth = 24;
  TResizeOptions FResize;
  int FRotateOp = 0;
  int FRotateQuality = 1;
  int FRotateAxis = -1;
  bool FExifMode = false;
  TSignatureStyle FSignStyle;
  QString FCaption;
  TSignatureFields FExifFields;
  bool FUseLogo[4] = {false, false, false, false};
  QString FLogoFile[4];
  TRect FLogoRect[4];
  int FLogoAlpha[4] = {255, 255, 255, 255};
  bool FBorderKind = true;  // border picture (true) or frame file (false)
  TBitmap32 FBackground;
  QString FFrameFile;
  QStringList FRandomFiles;
  int FFilter = 0;

  // Asks what to do with an existing destination; gets the question text and returns
  // kAnswerYes (overwrite all), kAnswerNo (skip all) or kAnswerCancel (skip this one). Called on the
  // worker's thread; the window marshals it to its own. Unset: the photo is skipped.
  std::function<int(const QString& text)> FAskDuplicate;

  // ---- outcome of the run (read after it ended)
  int DoneCount() const { return FDone; }
  int SkippedCount() const { return FSkipped; }
  int FailedCount() const { return FFailed; }
  const QStringList& FailedNames() const { return FFailedNames; }
  // Sources that were damaged and changed as far as they decode (kept, never deleted).
  const QStringList& DamagedNames() const { return FDamagedNames; }
  // The completion text: the job's sentence, the counts, the failed photos with why.
  QString CompletionText() const;

 signals:
  // wParam / lParam of the window messages as arguments; the texts are copies.
  void WorkProgress(int index, const QString& name);
  void WorkDone(bool deleted, const QString& text, int written, int failed);
  void WorkCancel(bool deleted);

 protected:
  void run() override;

 private:
  enum class TOutcome { Done, Skipped, Failed };
  TOutcome ProcessItem(int index, QString& why);
  bool LoadSource(const QString& path, TBitmap32& picture, QString& why);
  TOutcome PrepareTarget(const QString& target, QString& why);
  bool RunStep(TBitmap32& picture, const TFileNameList& item, TOutcome& outcome, QString& why);
  bool SaveByExtension(const TBitmap32& picture, const QString& target, QString& why);
  bool SaveFormat(const TBitmap32& picture, const QString& target, QString& why);

  std::vector<TFileNameList> FFileList;
  QString FSrcPath;
  int FIndex = 0;
  int FDupAnswer = 0;  // 0 none yet, 1 overwrite every existing file, 2 skip every one
  std::atomic<bool> FCancelled{false};
  std::atomic<bool> FTerminated{false};
  int FDone = 0;
  int FSkipped = 0;
  int FFailed = 0;
  QStringList FFailedNames;
  QStringList FDamagedNames;
  bool FSourceDamaged = false;  // the current photo's source decoded only with damage
  TPoint FResizeFull;  // the current photo's size in its file (resize job)
  QByteArray FSourceExif;  // the current photo's EXIF block, carried into a JPEG result
};

}  // namespace zant::batch
