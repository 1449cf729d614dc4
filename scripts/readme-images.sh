#!/bin/sh
# Makes README's pictures from the demo report, so that they show what
# `orvreport demo` makes today:
#   docs/images/demo-page-1.png  the demo's first page as poppler renders its PDF
#   docs/images/viewer.png       the demo in the viewer
# Usage: scripts/readme-images.sh [BUILD_DIR]   (default: build; needs pdftoppm)
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
host="$root/${1:-build}/apps/orvreport/orvreport"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

(cd "$scratch" && "$host" demo > /dev/null)
pdftoppm -r 60 -png -f 1 -l 1 -singlefile "$scratch/out/demo.PDF" docs/images/demo-page-1

"$host" run examples/demo.orv --preview --grab docs/images/viewer.png --size 1000x800 > /dev/null
