#!/usr/bin/env bash
# How clearly the offered tool stands out from the dimmed ones, per scene:
#   check-tray-contrast.sh PACK_DIR [REPORT] -- LAYOUT...
# (the layouts the build writes from the game's scenes, cmake/SceneReview.cmake)
# The game shows the offered tool at full opacity and dims the others to 150
# of 255. For every layout line marked "# tray icon" this composes the scene
# without that icon (what lies under it), draws the icon alone, blends it over
# at both opacities as the renderer does (in sRGB), and prints the mean CIE
# ΔE 2000 between the two over the icon's pixels. Fails when an icon's figure
# is under MIN_DELTA_E: then an offered and a dimmed tool look alike.
set -euo pipefail
pack=$1 report=$2
shift 2
[ "${1:-}" = -- ] && shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
MIN_DELTA_E=20
DIM=150
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rgba() { ffmpeg -hide_banner -loglevel error -nostdin -i "$1" -vf "crop=$2" -f rawvideo -pix_fmt rgba - | od -An -v -tu1 -w4; }

# Reads the under-image's pixels, then the icon's, and prints the mean ΔE 2000.
delta_e() {
  awk -v dim="$DIM" '
    function lin(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
    function f(t) { return t > 216 / 24389 ? t ^ (1 / 3) : (24389 / 27 * t + 16) / 116 }
    function lab(r, g, b,   R, G, B, x, y, z) {   # sRGB (D65) -> CIE L*a*b*
      R = lin(r); G = lin(g); B = lin(b)
      x = (0.4124 * R + 0.3576 * G + 0.1805 * B) / 0.95047
      y = 0.2126 * R + 0.7152 * G + 0.0722 * B
      z = (0.0193 * R + 0.1192 * G + 0.9505 * B) / 1.08883
      L = 116 * f(y) - 16; A = 500 * (f(x) - f(y)); Bb = 200 * (f(y) - f(z))
    }
    function atan2d(y, x,   h) { h = atan2(y, x) * 180 / PI; return h < 0 ? h + 360 : h }
    function de2000(L1, a1, b1, L2, a2, b2,   C1, C2, Cm, G, a1p, a2p, C1p, C2p, h1p, h2p, dLp, dCp, dhp, dHp, Lm, Cmp, hmp, T, SL, SC, SH, RT, dth) {
      C1 = sqrt(a1 * a1 + b1 * b1); C2 = sqrt(a2 * a2 + b2 * b2); Cm = (C1 + C2) / 2
      G = 0.5 * (1 - sqrt(Cm ^ 7 / (Cm ^ 7 + 25 ^ 7)))
      a1p = (1 + G) * a1; a2p = (1 + G) * a2
      C1p = sqrt(a1p * a1p + b1 * b1); C2p = sqrt(a2p * a2p + b2 * b2)
      h1p = (C1p == 0) ? 0 : atan2d(b1, a1p); h2p = (C2p == 0) ? 0 : atan2d(b2, a2p)
      dLp = L2 - L1; dCp = C2p - C1p
      if (C1p * C2p == 0) dhp = 0
      else { dhp = h2p - h1p; if (dhp > 180) dhp -= 360; else if (dhp < -180) dhp += 360 }
      dHp = 2 * sqrt(C1p * C2p) * sin(dhp * PI / 360)
      Lm = (L1 + L2) / 2; Cmp = (C1p + C2p) / 2
      if (C1p * C2p == 0) hmp = h1p + h2p
      else if ((h1p - h2p) <= 180 && (h2p - h1p) <= 180) hmp = (h1p + h2p) / 2
      else if (h1p + h2p < 360) hmp = (h1p + h2p + 360) / 2
      else hmp = (h1p + h2p - 360) / 2
      T = 1 - 0.17 * cos((hmp - 30) * PI / 180) + 0.24 * cos(2 * hmp * PI / 180) \
            + 0.32 * cos((3 * hmp + 6) * PI / 180) - 0.20 * cos((4 * hmp - 63) * PI / 180)
      SL = 1 + 0.015 * (Lm - 50) ^ 2 / sqrt(20 + (Lm - 50) ^ 2)
      SC = 1 + 0.045 * Cmp; SH = 1 + 0.015 * Cmp * T
      dth = 30 * exp(-(((hmp - 275) / 25) ^ 2))
      RT = -2 * sqrt(Cmp ^ 7 / (Cmp ^ 7 + 25 ^ 7)) * sin(2 * dth * PI / 180)
      return sqrt((dLp / SL) ^ 2 + (dCp / SC) ^ 2 + (dHp / SH) ^ 2 + RT * (dCp / SC) * (dHp / SH))
    }
    BEGIN { PI = atan2(0, -1) }
    FNR == 1 { file++ }
    file == 1 { ur[FNR] = $1; ug[FNR] = $2; ub[FNR] = $3; next }
    $4 > 0 {
      a = $4 / 255; d = a * dim / 255
      lab(ur[FNR] + ($1 - ur[FNR]) * a, ug[FNR] + ($2 - ug[FNR]) * a, ub[FNR] + ($3 - ub[FNR]) * a)
      l1 = L; a1 = A; b1 = Bb
      lab(ur[FNR] + ($1 - ur[FNR]) * d, ug[FNR] + ($2 - ug[FNR]) * d, ub[FNR] + ($3 - ub[FNR]) * d)
      sum += de2000(l1, a1, b1, L, A, Bb); n++
    }
    END { if (n == 0) { print "none"; exit } printf "%.1f %d\n", sum / n, n }' "$1" "$2"
}

lines=() bad=0 count=0
say() { lines+=("$1"); echo "$1"; }
say "mean CIE ΔE 2000 between an offered icon (opacity 255) and the same icon dimmed ($DIM), over the icon's pixels; at least $MIN_DELTA_E"
for layout in "$@"; do
  scene=$(basename "$layout" .txt)
  mapfile -t all < "$layout"
  scene_figures=()
  for i in "${!all[@]}"; do
    [[ ${all[$i]} == *'# tray icon'* ]] || continue
    IFS='|' read -r icon x y _ <<< "${all[$i]%%#*}"
    icon=$(echo "$icon" | xargs) x=$(echo "$x" | xargs) y=$(echo "$y" | xargs)
    squeeze=$(grep -m1 -E '^[[:space:]]*squeeze' "$layout" | awk '{ print $2 }')
    { printf '%s\n' "${all[@]:0:$i}"; printf '%s\n' "${all[@]:$((i + 1))}"; } > "$tmp/under.txt"
    # The icon alone at full opacity: the blend below applies both opacities.
    IFS='|' read -r f1 f2 f3 f4 f5 f6 f7 _ <<< "${all[$i]%%#*}"
    { echo "squeeze ${squeeze:-1}"; echo "$f1|$f2|$f3|${f4:-1}|${f5:-1}|${f6:-0.5}|${f7:-0.5}|1"; } > "$tmp/icon.txt"
    bash "$here/scene-check.sh" "$tmp/under.txt" "$pack" "$tmp/under.png"
    SCENE_BACKGROUND=none bash "$here/scene-check.sh" "$tmp/icon.txt" "$pack" "$tmp/icon.png"
    # The icon's box on screen: 112 x 112 around its point, after the squeeze.
    crop=$(awk -v x="$x" -v y="$y" -v s="${squeeze:-1}" 'BEGIN {
      cy = 1024 - (512 + (y - 512) * s); printf "112:112:%d:%d", x - 56, cy - 56 }')
    rgba "$tmp/under.png" "$crop" > "$tmp/under.rgba"
    rgba "$tmp/icon.png" "$crop" > "$tmp/icon.rgba"
    read -r de pixels < <(delta_e "$tmp/under.rgba" "$tmp/icon.rgba")
    verdict=ok
    awk -v d="$de" -v m="$MIN_DELTA_E" 'BEGIN { exit !(d != "none" && d + 0 >= m) }' || { verdict=TOO_ALIKE; bad=$((bad + 1)); }
    count=$((count + 1))
    scene_figures+=("$de")
    say "$(printf '%-12s %-40s ΔE %5s over %5s pixels  %s' "$scene" "$icon" "$de" "${pixels:-0}" "$verdict")"
  done
  # One figure for the scene: its weakest icon decides whether a child can tell
  # the offered tool apart, the mean says how clear the tray is as a whole.
  if [ "${#scene_figures[@]}" -gt 0 ]; then
    say "$(printf '%s\n' "${scene_figures[@]}" | awk -v scene="$scene" '
      $1 != "none" { n++; sum += $1; if (n == 1 || $1 < low) low = $1 }
      END { printf "%-12s scene: lowest ΔE %s, mean %.1f over %d tray icons", scene, (n ? low : "none"), (n ? sum / n : 0), n }')"
  fi
done
if [ -n "$report" ]; then printf '%s\n' "${lines[@]}" > "$report"; fi
[ "$count" -gt 0 ] || { echo "FAIL: no layout line is marked '# tray icon'"; exit 1; }
[ "$bad" -eq 0 ] || { echo "FAIL: $bad of $count tray icons look the same offered and dimmed"; exit 1; }
echo "checked $count tray icons: every offered icon stands out from its dimmed self"
