#!/usr/bin/env bash
# ThreadSanitizer check of the code that runs work on threads of its own (the batch
# editor's workers, the makers, the row splitter and the effects on it, background
# decoding): configures build/tsan with clang and -fsanitize=thread, builds only the tests
# labelled "threads" (zant_test THREADS) and runs them, the tests it leaves out named in
# build/tsan/left-out.txt. The README's test command runs it beside its sanitizer build; alone:
#   scripts/tsan.sh [ctest arguments, e.g. -R batch]     (ZANT_TSAN_JOBS: build jobs)
# Qt is not built with ThreadSanitizer, so its locks are invisible to it: our threads hand
# their reports to the windows through platform/ThreadHandOver, a lock it sees; a QThread
# of ours marks its end in platform/ThreadEnd, which whoever reads what it wrote waits on
# (QThread::wait orders the end where the sanitizer sees it only when it had to block);
# and tests/tsan.supp names the few reports checked to be Qt's own locking.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
# The suppressions name functions: without the symbolizer a report's frames are nameless,
# none of them matches, and a false report of Qt's own locking fails the run.
symbolizer=$(command -v llvm-symbolizer) || { echo "llvm-symbolizer is missing (Debian package llvm)"; exit 1; }
jobs=${ZANT_TSAN_JOBS:-$(nproc)}
build="$top/build/tsan"
export QT_QPA_PLATFORM=offscreen

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZANT_TSAN=ON -DZANT_BENCH=OFF >/dev/null
# Each program's tests run as four shards "<program>_shard<N>": build each program once.
mapfile -t tests < <(ctest --test-dir "$build" -N -L '^threads$' "$@" | sed -n 's/^ *Test *#[0-9]*: *//p' \
  | sed 's/_shard[0-9]*$//' | sort -u)
if [ ${#tests[@]} -eq 0 ]; then
  echo "no tests labelled threads match"; exit 1
fi
# The build itself runs instrumented programs (the content maker draws the icons and the
# starter content), so they see the same options as the tests.
export TSAN_OPTIONS="external_symbolizer_path=$symbolizer:suppressions=$top/tests/tsan.supp:ignore_noninstrumented_modules=1:halt_on_error=1:second_deadlock_stack=1:history_size=4"
echo "== ThreadSanitizer build of: ${tests[*]}"
cmake --build "$build" -j "$jobs" --target "${tests[@]}"
# clang 14's ThreadSanitizer stops with an internal check when Qt starts another program
# (QProcess's clone), so the tests that check written files with ImageMagick, exiftool,
# ffprobe or the PDF tools are left out here by name, each one that starts such a program
# and no other, so that the reason given for each is its own (the test command runs them);
# ZANT_TSAN_FILTER replaces the list.
export GTEST_FILTER="${ZANT_TSAN_FILTER:--Worker.APortraitCameraPhotoComesOutUprightWithItsDateAndCameraKept:CanvasDocument.APortraitCameraPhotoIsUprightOnEveryVisitAndItsSaveKeepsTheCamera:CanvasDocument.EachNewPhotoAndAPortraitCameraPhotoFindBlankLayersOfTheirOwnSize:PageFixture.APageOfOneCameraPhotoKeepsItsDateTakenAndCamera:PageFixture.APageOfOnePortraitCameraPhotoIsUprightAndKeepsItsCamera:Worker.ADamagedSource*:Worker.ResizeWritesTheLongSide*:*FormatJob.*:RawWorker.HalvesNamesAndKeepsTwoCamerasApart:RawWorker.DevelopsARealRawFileThroughTheReader:MakeAnimatedGif.FramesDelaysAndLoopReadBack:MakePdf.PagesSizesAndInfoReadBack:MakePdf.ADamagedPhotoGetsItsPageAndIsNamed:MainUI.ADamagedBasketPhotoGoesIntoThePdfAndIsNamed:MakePhotoToVideo.FramesAndSoundFollowTheSchedule:CameraDataOutputs.*:PrintForm.PrintsOnePageIntoAPdfFile*:BatchFormTest.APanoramaFillsTheSizeFieldsWhole:BatchFormTest.KeepingProportionsFitsEveryPhotoIntoTheSize:AttachForm.SavingAddsJpgUnlessTheNameEndsInIt:PhotoThumbnail.APngOrTiffIsMadeSmallWithoutTheWholePicture:PhotoThumbnail.ALargePhotoReadSmallLooksAsReadWhole}"
# The tests the filter leaves out, by name, for the test command's list of what did not
# run ("<test>\t<reason>\ttsan" a line): each program's whole list less the filtered one.
if [ -n "${ZANT_TSAN_FILTER:-}" ]; then
  reason="left out by ZANT_TSAN_FILTER"
else
  reason="starts another program, which ThreadSanitizer cannot follow"
fi
test_names() {  # <program> <filter>: the full names of the tests the filter takes, sorted
  "$1" --gtest_list_tests --gtest_filter="$2" | awk '
    /^[^ ]/ { suite = $1; next }
    /^  [^ ]/ { print suite $1 }' | LC_ALL=C sort
}
# Each program lists its tests in a process of its own, the programs side by side.
left_out="$build/left-out.txt"
rm -rf "$left_out.d"
mkdir -p "$left_out.d"
list_left_out() {  # <program name>: the tests the filter leaves out, into $left_out.d/<name>
  local t=$1 program every taken
  program=$(find "$build/tests" -type f -name "$t" -perm -u+x | head -1)
  [ -n "$program" ] || { echo "no program $t in $build/tests"; return 1; }
  every=$(test_names "$program" '*') && taken=$(test_names "$program" "$GTEST_FILTER") ||
    { echo "$t did not list its tests"; return 1; }
  LC_ALL=C comm -23 <(printf '%s\n' "$every") <(printf '%s\n' "$taken") |
    awk -v reason="$reason" '{ print $0 "\t" reason "\ttsan" }' >"$left_out.d/$t"
}
listing=()
for t in "${tests[@]}"; do
  list_left_out "$t" &
  listing+=($!)
done
for pid in "${listing[@]}"; do wait "$pid" || exit 1; done
for t in "${tests[@]}"; do cat "$left_out.d/$t"; done >"$left_out"
rm -rf "$left_out.d"
echo "== left out here by name: $(wc -l <"$left_out") tests (listed in $left_out)"
ctest --test-dir "$build" -L '^threads$' "$@" -j "$(nproc)" --output-on-failure
