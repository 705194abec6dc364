#!/usr/bin/env bash
# The game on hostile asset packs against the real one: how much longer the
# runner takes and how much more memory it holds (bar: 2 x each).
#   particles: every effect asks for 10,000 particles living 100 s, with an
#              embedded texture that inflates to 200 MB (a gzip bomb)
#   images:    every PNG at the per-image cap (2048 x 2048, 16 MiB decoded)
#   both:      the two together
# Each pack plays the three surgery playthroughs and 3,000 monkey events;
# the time is the median of three runs of all of them, the memory the
# largest peak (resident set) of any one run.
# usage: bench/hostile_packs.sh [BUILD]   (default build/, with kelmora-sim,
#        write_playthroughs and the pack in BUILD/pack)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
sim=$build/kelmora-sim
work=$(mktemp -d)
trap '[ -n "${KELMORA_KEEP_HOSTILE:-}" ] || rm -rf "$work"' EXIT
[ -n "${KELMORA_KEEP_HOSTILE:-}" ] && echo "the packs are kept in $work" >&2
mkdir -p "$work/playthroughs"
"$build/write_playthroughs" "$work/playthroughs" >/dev/null

python3 - "$build/pack" "$work" <<'PY'
import base64, os, re, shutil, struct, sys, zlib
pack, work = sys.argv[1], sys.argv[2]

def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

def blank_png(w, h):
    rows = (b'\0' * (1 + (w + 7) // 8)) * h
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 1, 0, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))

def gzip_bomb(size):
    z = zlib.compressobj(9, zlib.DEFLATED, 31)
    block = b'\0' * (1 << 20)
    out = [z.compress(block) for _ in range(size >> 20)]
    out.append(z.flush())
    return b''.join(out)

def set_key(text, key, kind, value):
    pattern = r'(<key>%s</key>\s*)<(real|integer|string)>[^<]*</\2>' % key
    if re.search(pattern, text):
        return re.sub(pattern, lambda m: '%s<%s>%s</%s>' % (m.group(1), kind, value, kind), text, count=1)
    return text.replace('<dict>', '<dict>\n<key>%s</key><%s>%s</%s>' % (key, kind, value, kind), 1)

bomb = base64.b64encode(gzip_bomb(200 << 20)).decode()
big = blank_png(2048, 2048)
for name in ('particles', 'images', 'both'):
    dest = os.path.join(work, name)
    shutil.copytree(pack, dest)
    for f in os.listdir(dest):
        path = os.path.join(dest, f)
        if f.endswith('.plist') and name != 'images':
            text = open(path).read()
            for key, kind, value in (('maxParticles', 'real', '10000'), ('particleLifespan', 'real', '100'),
                                     ('duration', 'real', '-1'), ('textureFileName', 'string', ''),
                                     ('textureImageData', 'string', bomb)):
                text = set_key(text, key, kind, value)
            open(path, 'w').write(text)
        elif f.endswith('.png') and name != 'particles':
            open(path, 'wb').write(big)
PY

# One run of everything on PACK: prints "seconds peak_kib".
run_all() {
  local pack=$1 total=0 peak=0 out t m
  for s in eye face lips; do
    /usr/bin/time -o "$work/time" -f '%e %M' "$sim" --assets "$pack" --scene "$(cat "$work/playthroughs/$s.scene")" \
      --script "$work/playthroughs/$s.script" >/dev/null 2>&1 || true
    out=$(tail -1 "$work/time")
    read -r t m <<<"$out"
    total=$(echo "$total + $t" | bc -l); [ "$m" -gt "$peak" ] && peak=$m
  done
  /usr/bin/time -o "$work/time" -f '%e %M' "$sim" --assets "$pack" --monkey 3000 --seed 1 >/dev/null 2>&1 || true
  out=$(tail -1 "$work/time")
  read -r t m <<<"$out"
  total=$(echo "$total + $t" | bc -l); [ "$m" -gt "$peak" ] && peak=$m
  echo "$total $peak"
}

measure() {
  local pack=$1 times=() peak=0 t m
  for _ in 1 2 3; do
    read -r t m <<<"$(run_all "$pack")"
    times+=("$t"); [ "$m" -gt "$peak" ] && peak=$m
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n 2p | tr '\n' ' '
  echo "$peak"
}

read -r base_t base_m <<<"$(measure "$build/pack")"
printf 'normal pack: %.2f s, peak %.1f MiB\n' "$base_t" "$(echo "$base_m / 1024" | bc -l)"
held=0 missed=0
for name in particles images both; do
  read -r t m <<<"$(measure "$work/$name")"
  rt=$(echo "$t / $base_t" | bc -l); rm=$(echo "$m / $base_m" | bc -l)
  verdict=held
  if [ "$(echo "$rt > 2 || $rm > 2" | bc -l)" = 1 ]; then verdict=MISSED; missed=$((missed + 1)); else held=$((held + 1)); fi
  printf 'hostile %-9s: %.2f s (%.2f x), peak %.1f MiB (%.2f x); bar 2 x: %s\n' "$name" "$t" "$rt" \
    "$(echo "$m / 1024" | bc -l)" "$rm" "$verdict"
done
echo "hostile packs: $held held, $missed missed"
