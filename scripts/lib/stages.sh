# The stages of the test command. Sourced by scripts/test.sh.
#
# A stage is a command that ends by printing one last line of the form
#   <stage name>: N passed, N failed
# and exits non-zero if anything failed. run_stage runs one, shows its
# output, adds its counts to the totals and keeps going whatever it
# returns; finish_stages prints the one summary line of the whole run.

stage_passed=0
stage_failed=0
stage_results=()

# run_stage COMMAND [ARGS...]
run_stage() {
  local out rc
  out=$(mktemp)
  "$@" 2>&1 | tee "$out"
  rc=${PIPESTATUS[0]}
  count_stage "$out" "$rc" "$*"
}

# count_stage OUTPUT_FILE EXIT_STATUS DESCRIPTION: adds a finished stage's
# counts to the totals (and removes its output file).
count_stage() {
  local out=$1 rc=$2 what=$3 last passed failed
  last=$(grep -v '^[[:space:]]*$' "$out" | tail -n 1)
  rm -f "$out"
  if [[ $last =~ ^(.+):\ ([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
    passed=${BASH_REMATCH[2]}
    failed=${BASH_REMATCH[3]}
    # A stage that fails without counting a failure (a crash after its
    # summary, a wrong exit status) still fails once.
    if [ "$rc" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
    stage_results+=("$last")
  else
    passed=0
    failed=1
    stage_results+=("$what (exit status $rc): ended without its \"N passed, N failed\" line")
  fi
  stage_passed=$((stage_passed + passed))
  stage_failed=$((stage_failed + failed))
}

# A stage that keeps one core busy for long (the monkey) can run beside the
# next ones on a machine with cores to spare: run_stage_beside starts it in
# the background, its output kept in a file; finish_stages_beside waits for
# every such stage, shows its output and counts it as run_stage does.
beside_pids=()
beside_outputs=()
beside_what=()

# run_stage_beside COMMAND [ARGS...]
run_stage_beside() {
  local out
  out=$(mktemp)
  "$@" >"$out" 2>&1 &
  beside_pids+=("$!")
  beside_outputs+=("$out")
  beside_what+=("$*")
}

finish_stages_beside() {
  local i rc
  for i in "${!beside_pids[@]}"; do
    wait "${beside_pids[$i]}"
    rc=$?
    echo
    echo "(ran beside the stages before: ${beside_what[$i]})"
    cat "${beside_outputs[$i]}"
    count_stage "${beside_outputs[$i]}" "$rc" "${beside_what[$i]}"
  done
  beside_pids=()
  beside_outputs=()
  beside_what=()
}

# Prints each stage's line and the totals; returns non-zero if anything failed.
finish_stages() {
  finish_stages_beside
  echo
  local r
  for r in "${stage_results[@]}"; do echo "  $r"; done
  echo "$stage_passed passed, $stage_failed failed"
  [ "$stage_failed" -eq 0 ]
}
