#!/usr/bin/env bash
# The test command's stages: every stage runs even after one fails, and the
# last line sums them all. Checked with made-up stages.
# usage: stage_summary_test.sh SCRIPTS_DIR
set -uo pipefail
scripts=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/stages" <<'STAGES'
pass() { echo "some output"; echo "alpha: 3 passed, 0 failed"; }
fail() { echo "beta: 2 passed, 1 failed"; return 1; }
crash() { echo "half a stage"; return 3; }
liar() { echo "delta: 4 passed, 0 failed"; return 1; }
late() { touch "$1"; echo "omega: 1 passed, 0 failed"; }
# Passes only if the stage after it starts while it runs.
waits_for() {
  for _ in $(seq 200); do
    if [ -e "$1" ]; then echo "gamma: 2 passed, 0 failed"; return 0; fi
    sleep 0.05
  done
  echo "gamma: 0 passed, 1 failed"
  return 1
}
beside_fail() { echo "its own output"; echo "epsilon: 1 passed, 2 failed"; return 1; }
STAGES

out=$(bash -c "source '$scripts/lib/stages.sh'; source '$work/stages'
  run_stage pass; run_stage fail; run_stage crash; run_stage liar; run_stage late '$work/ran'
  finish_stages" 2>&1)
rc=$?
problems=0
check() { if ! eval "$1"; then echo "FAILED: $2"; problems=$((problems + 1)); fi; }
check '[ -e "$work/ran" ]' "the stage after the failing ones did not run"
check '[ "$(printf "%s\n" "$out" | tail -n 1)" = "10 passed, 3 failed" ]' \
  "the last line should be \"10 passed, 3 failed\" (a stage without its line and one that fails with 0 failed count once each), got: $(printf "%s\n" "$out" | tail -n 1)"
check '[ "$rc" -ne 0 ]' "the run reported success although stages failed"
check 'printf "%s\n" "$out" | grep -q "ended without its"' "the stage that gave no counts is not named"

ok=$(bash -c "source '$scripts/lib/stages.sh'; source '$work/stages'; run_stage pass; finish_stages" 2>&1)
okrc=$?
check '[ "$okrc" -eq 0 ]' "a run whose stages all pass must succeed"
check '[ "$(printf "%s\n" "$ok" | tail -n 1)" = "3 passed, 0 failed" ]' "one passing stage: got $(printf "%s\n" "$ok" | tail -n 1)"

# Stages beside the next ones: run at the same time, shown and counted at the end.
beside=$(bash -c "source '$scripts/lib/stages.sh'; source '$work/stages'
  run_stage_beside waits_for '$work/go'; run_stage_beside beside_fail; run_stage late '$work/go'
  finish_stages" 2>&1)
besiderc=$?
check '[ "$(printf "%s\n" "$beside" | tail -n 1)" = "4 passed, 2 failed" ]' \
  "stages beside: the last line should be \"4 passed, 2 failed\" (the waiting stage passing), got: $(printf "%s\n" "$beside" | tail -n 1)"
check '[ "$besiderc" -ne 0 ]' "a failing stage beside the others did not fail the run"
check 'printf "%s\n" "$beside" | grep -q "its own output"' "the output of a stage beside the others is not shown"

if [ "$problems" -ne 0 ]; then printf "%s\n%s\n" "$out" "$beside"; exit 1; fi
echo "stage summary: all checks passed"
