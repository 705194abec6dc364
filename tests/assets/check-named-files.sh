#!/usr/bin/env bash
# Lists every asset file name the game's code asks for and checks that the pack
# has it: check-named-files.sh SRC_DIR PACK_DIR
# A name is a string literal ending in .png .mp3 .wav .m4a or .plist in a .cpp or
# .h file under SRC_DIR (comments are skipped). A literal with a printf conversion
# ("Lips_ZoomView_Lips_injury%d.png") is a pattern: %d and friends match digits,
# %s anything, and at least one pack file must match it. So is a name built by
# concatenation, "Lips_ZoomView_Lips_injury" + std::to_string(n) + ".png": the
# literal before the bare extension, then anything. A bare extension on its own
# (endsWith(file, ".m4a")) names no file and is skipped.
set -euo pipefail
src=$1 pack=$2
[ -d "$pack" ] || { echo "FAIL: no asset pack at $pack (build the kelmora_assets target first)"; exit 1; }
mapfile -d '' files < <(find "$src" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null | sort -z)
if [ ${#files[@]} -eq 0 ]; then
  echo "no .cpp or .h files under $src: nothing asks for an asset yet"
  exit 0
fi

# Prints "file:line<TAB>literal" for each string literal outside comments (and
# "prefix%s.ext" for a concatenated name, see above).
literals() {
  awk '
    function emit(lit) {
      if (lit ~ /^\.[A-Za-z0-9]+$/) {
        if (prev != "" && between ~ /\+/) print FILENAME ":" FNR "\t" prev "%s" lit
      } else print FILENAME ":" FNR "\t" lit
      prev = lit; between = ""
    }
    FNR == 1 { state = "code"; prev = ""; between = "" }
    {
      line = $0; n = length(line); i = 1
      if (state == "string") state = "code"   # an unterminated literal does not run on
      while (i <= n) {
        c = substr(line, i, 1); c2 = substr(line, i, 2)
        if (state == "block") {
          if (c2 == "*/") { state = "code"; i += 2 } else i++
          continue
        }
        if (state == "raw") {
          k = index(substr(line, i), rawend)
          if (k == 0) { lit = lit substr(line, i) "\n"; i = n + 1; continue }
          lit = lit substr(line, i, k - 1); emit(lit)
          i += k - 1 + length(rawend); state = "code"; continue
        }
        if (c2 == "//") break
        if (c2 == "/*") { state = "block"; i += 2; continue }
        if (c == "\x27") {                       # character literal: skip it
          i++
          while (i <= n && substr(line, i, 1) != "\x27") { if (substr(line, i, 1) == "\\") i++; i++ }
          i++; continue
        }
        if (c == "R" && substr(line, i + 1, 1) == "\"" && (i == 1 || substr(line, i - 1, 1) !~ /[A-Za-z0-9_]/)) {
          open = index(substr(line, i + 2), "(")
          if (open > 0) {
            rawend = ")" substr(line, i + 2, open - 1) "\""
            state = "raw"; lit = ""; i += 2 + open; continue
          }
        }
        if (c == "\"") {
          lit = ""; i++
          while (i <= n) {
            d = substr(line, i, 1)
            if (d == "\\") { lit = lit substr(line, i, 2); i += 2; continue }
            if (d == "\"") break
            lit = lit d; i++
          }
          i++
          emit(lit)
          continue
        }
        if (c == ";" || c == "{" || c == "}") prev = ""
        between = between c
        i++
      }
    }' "$@"
}

declare -A first_seen=()
order=()
while IFS=$'\t' read -r where lit; do
  [[ $lit =~ \.(png|mp3|wav|m4a|plist)$ ]] || continue
  if [ -z "${first_seen[$lit]+x}" ]; then first_seen[$lit]=${where#"$src"/}; order+=("$lit"); fi
done < <(literals "${files[@]}")

missing=0
for name in "${order[@]}"; do
  if [[ $name == *%* ]]; then
    # printf pattern -> glob: %d %i %u (with flags/width) are digits, %s is anything
    glob=$(printf '%s' "$name" | sed -E 's/[][*?]/\\&/g; s/%[-+ 0#]*[0-9]*(l|ll|h|hh|z)?[diu]/[0-9]*/g; s/%[-0-9]*s/*/g')
    shopt -s nullglob
    matches=("$pack"/$glob)
    shopt -u nullglob
    if [ ${#matches[@]} -eq 0 ]; then
      echo "MISSING: no pack file matches \"$name\" (asked for in ${first_seen[$name]})"
      missing=$((missing + 1))
    fi
  elif [ ! -f "$pack/$name" ]; then
    echo "MISSING: \"$name\" (asked for in ${first_seen[$name]})"
    missing=$((missing + 1))
  fi
done
echo "checked ${#order[@]} asset names from ${#files[@]} source files against $pack"
if [ "$missing" -gt 0 ]; then
  echo "FAIL: $missing asset names the code asks for are not in the pack"
  exit 1
fi
