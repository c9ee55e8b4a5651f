#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window.
# Arguments are passed to the game (see `--help`).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh
scripts/build.sh >/dev/null
exec build/app/mergelane "$@"
