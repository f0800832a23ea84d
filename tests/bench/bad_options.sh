#!/usr/bin/env bash
# Every malformed command line gets the usage on stderr, nothing on stdout and exit code 2.
# Usage: bad_options.sh BENCH
set -uo pipefail
bench=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
while IFS= read -r line; do
  read -ra arguments <<<"$line"
  "$bench" "${arguments[@]}" >out.txt 2>err.txt
  status=$?
  if [ "$status" -ne 2 ] || [ -s out.txt ] || ! grep -q "^usage: terrivale-bench" err.txt; then
    echo "'$line': exit $status, stdout $(wc -c <out.txt) bytes, stderr: $(head -1 err.txt)"
    failed=1
  fi
done <<'CASES'
--fast
--seed
--seed -1
--seed 4294967296
--seed 12x
--seed 0x10
--generations
--generations 2147483648
--generations -3
--generations 1.5
--snapshot
--plain extra
--snapshot .
--snapshot missing-folder/world.txt
CASES
exit $failed
