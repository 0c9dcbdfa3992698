#!/usr/bin/env bash
# Draws the editor's own tool bar, menu and application icons with ImageMagick. Each icon is
# drawn at four times its size on a 192-unit canvas and scaled down, which smooths its edges.
# Run from anywhere; writes the PNG files next to this script.
set -euo pipefail
cd "$(dirname "$0")"

FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
INK='#2b3440'      # outlines
PAPER='#fbfbf8'
BLUE='#2f6db5'
LIGHTBLUE='#9cc3ea'
FOLDER='#e9b949'
FOLDERDARK='#c08f22'
GREEN='#2f9a48'
RED='#c8453c'

# draw NAME SIZE DRAW-ARGUMENTS...: renders the commands on a 192 canvas, scaled to SIZE.
draw() {
    local name=$1 size=$2
    shift 2
    convert -size 192x192 xc:none -strokewidth 8 "$@" -resize "${size}x${size}" \
        -define png:exclude-chunks=date,time "PNG32:${name}.png"
}

# A sheet of paper with a folded corner.
draw new 48 -fill "$PAPER" -stroke "$INK" \
    -draw "path 'M 40,16 L 118,16 L 156,54 L 156,176 L 40,176 Z'" \
    -fill '#dfe3ea' -draw "path 'M 118,16 L 118,54 L 156,54 Z'" \
    -stroke "$GREEN" -strokewidth 14 -draw "line 142,118 142,170" -draw "line 116,144 168,144"

# An opened folder.
draw open 48 -fill "$FOLDERDARK" -stroke "$INK" \
    -draw "path 'M 16,40 L 70,40 L 84,56 L 168,56 L 168,160 L 16,160 Z'" \
    -fill "$PAPER" -draw "rectangle 34,70 150,150" \
    -fill "$FOLDER" -draw "path 'M 16,160 L 44,88 L 184,88 L 160,160 Z'"

# A floppy disk.
floppy=(-fill "$BLUE" -stroke "$INK"
    -draw "path 'M 24,24 L 148,24 L 168,44 L 168,168 L 24,168 Z'"
    -fill "$LIGHTBLUE" -draw "rectangle 56,24 136,72"
    -fill "$INK" -stroke none -draw "rectangle 112,34 126,62"
    -fill "$PAPER" -stroke "$INK" -draw "roundrectangle 46,104 146,168 6,6"
    -stroke '#b9c2cf' -strokewidth 6 -draw "line 60,124 132,124" -draw "line 60,144 132,144")
draw save 48 "${floppy[@]}"

# The floppy with a pencil: save under another name.
draw saveas 48 "${floppy[@]}" -stroke "$INK" -strokewidth 6 -fill "$FOLDER" \
    -draw "path 'M 112,176 L 120,148 L 168,100 L 188,120 L 140,168 Z'" \
    -fill "$RED" -draw "path 'M 168,100 L 176,92 L 196,112 L 188,120 Z'"

# A circular arrow.
draw reload 48 -fill none -stroke "$BLUE" -strokewidth 22 \
    -draw "arc 36,36 156,156 30,292" \
    -stroke "$INK" -strokewidth 6 -fill "$BLUE" \
    -draw "path 'M 131,8 L 162,57 L 104,72 Z'"

# Rows of a table with a plus or a minus.
rows=(-fill "$PAPER" -stroke "$INK" -draw "rectangle 16,28 150,160"
    -fill "$LIGHTBLUE" -draw "rectangle 16,28 150,60"
    -draw "line 16,94 150,94" -draw "line 16,127 150,127" -draw "line 52,28 52,160")
draw insert 48 "${rows[@]}" -fill "$GREEN" -stroke "$INK" -draw "circle 144,140 144,186" \
    -stroke "$PAPER" -strokewidth 14 -draw "line 144,116 144,164" -draw "line 120,140 168,140"
draw delete 48 "${rows[@]}" -fill "$RED" -stroke "$INK" -draw "circle 144,140 144,186" \
    -stroke "$PAPER" -strokewidth 14 -draw "line 120,140 168,140"

# A magnifying glass over a line of text.
draw find 48 -stroke '#b9c2cf' -strokewidth 10 -draw "line 16,40 110,40" \
    -fill "#dcecfb" -stroke "$INK" -strokewidth 12 -draw "circle 82,86 82,142" \
    -stroke "$INK" -strokewidth 26 -draw "line 124,128 172,176" \
    -stroke "$BLUE" -strokewidth 14 -draw "line 128,132 170,174"

# A letter on a page of type.
draw font 48 -fill "$INK" -stroke none -font "$FONT" -pointsize 150 -gravity center \
    -draw "text -18,0 'A'" -fill "$BLUE" -pointsize 100 -draw "text 52,30 'a'"

# An arrow into a numbered row.
draw goto 48 -fill "$PAPER" -stroke "$INK" -draw "rectangle 84,60 176,132" \
    -fill "$INK" -stroke none -font "$FONT" -pointsize 56 -draw "text 104,118 '#'" \
    -fill "$GREEN" -stroke "$INK" -strokewidth 6 \
    -draw "path 'M 12,80 L 52,80 L 52,56 L 92,96 L 52,136 L 52,112 L 12,112 Z'"

# A folder with the game's data inside: the game directory.
draw directory 48 -fill "$FOLDERDARK" -stroke "$INK" \
    -draw "path 'M 16,40 L 70,40 L 84,56 L 176,56 L 176,160 L 16,160 Z'" \
    -fill "$FOLDER" -draw "rectangle 16,76 176,160" \
    -fill "$BLUE" -stroke "$INK" -strokewidth 6 -draw "circle 96,118 96,146" \
    -fill "$PAPER" -draw "circle 96,118 96,128"

# A globe: the interface language.
draw language 48 -fill "$LIGHTBLUE" -stroke "$INK" -draw "circle 96,96 96,176" \
    -fill none -strokewidth 6 -draw "ellipse 96,96 36,80 0,360" \
    -draw "line 16,96 176,96" -draw "line 96,16 96,176" \
    -draw "line 30,56 162,56" -draw "line 30,136 162,136"
