#!/usr/bin/env bash
# Copies the game's two faces from Debian's DejaVu packages into data/Fonts, with their licence:
# DejaVu Sans Bold (fonts-dejavu-core), every label's face, and DejaVu Sans Condensed Bold
# (fonts-dejavu-extra), the narrower cut of the same family that lets a long word fit a block.
# Both packages carry the same licence (the Bitstream Vera terms with the DejaVu changes).
#
# Usage: tools/copy_fonts.sh   (installs the two packages when missing, as scripts/play does)
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../scripts/setup.sh"
WF_PACKAGES=()
wf_install_packages "${WF_FONT_PACKAGES[@]}"

SRC=/usr/share/fonts/truetype/dejavu
OUT="$WF_ROOT/data/Fonts"
mkdir -p "$OUT"
for face in DejaVuSans-Bold.ttf DejaVuSansCondensed-Bold.ttf; do
  cp "$SRC/$face" "$OUT/$face"
done
# One licence covers both files; the extra package's copyright file is the same text.
cmp -s /usr/share/doc/fonts-dejavu-core/copyright /usr/share/doc/fonts-dejavu-extra/copyright ||
  { echo "copy_fonts.sh: the two packages' licences differ; check them before copying" >&2; exit 1; }
cp /usr/share/doc/fonts-dejavu-core/copyright "$OUT/LICENSE-DejaVu.txt"
echo "copy_fonts.sh: wrote $(cd "$OUT" && ls)"
