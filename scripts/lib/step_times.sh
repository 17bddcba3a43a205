# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts: how long each step took, printed at the end (also when
# a step fails), so that a slow step shows on whatever machine runs it.
# The script sets `jobs` (the build's parallel jobs) before it prints.
step_names=()
step_seconds=()
step_started=
step_name=
step() {  # step NAME: ends the step that runs, starts NAME
  local now=$SECONDS
  if [ -n "$step_name" ]; then
    step_names+=("$step_name")
    step_seconds+=($((now - step_started)))
  fi
  step_name=$1
  step_started=$now
  [ -n "$step_name" ] && echo "== $step_name"
  return 0
}
print_step_times() {
  local status=$? i
  [ -n "$step_name" ] && step ""
  [ ${#step_names[@]} -gt 0 ] || return 0
  echo "== time of each step ($jobs jobs)"
  for i in "${!step_names[@]}"; do
    printf '  %6d s  %s\n' "${step_seconds[$i]}" "${step_names[$i]}"
  done
  printf '  %6d s  in all%s\n' "$SECONDS" "$([ "$status" -eq 0 ] || echo ", ended by a failure")"
}

