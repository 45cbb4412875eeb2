#!/usr/bin/env bash
# Installs what is missing, builds one program of the suite (and the starter content it
# reads) and starts it: scripts/run.sh ZantPhotoStory [arguments...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-}
if [[ ! "$program" =~ ^Zant[A-Za-z_]+$ ]]; then
  echo "usage: $0 <program> [arguments...]   (for example: $0 ZantPhotoEditor)" >&2
  exit 2
fi
shift
"$top/scripts/install-deps.sh"
build="$top/build/release"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
if ! cmake --build "$build" --target "$program"; then
  echo "$program could not be built (is it a program of this suite?)" >&2
  exit 1
fi
exec "$build/bin/$program" "$@"
