#!/usr/bin/env bash
# Sourced helper: png_size FILE prints "WIDTH HEIGHT" read from the PNG header.
png_size() {
  local b
  b=$(od -An -tu1 -j16 -N8 -- "$1" | tr -s ' \n' ' ')
  # shellcheck disable=SC2086
  set -- $b
  [ $# -eq 8 ] || return 1
  echo "$(( ($1 << 24) | ($2 << 16) | ($3 << 8) | $4 )) $(( ($5 << 24) | ($6 << 16) | ($7 << 8) | $8 ))"
}
