#!/usr/bin/env bash
# Installs what is missing, builds the editor with its starter content and starts it.
set -euo pipefail
exec "$(cd "$(dirname "$0")" && pwd)/run.sh" ZantPhotoEditor "$@"
