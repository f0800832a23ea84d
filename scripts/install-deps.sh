#!/usr/bin/env bash
# Installs the Debian packages of the named sets that are missing; does nothing when all are there.
#   scripts/install-deps.sh run          building and running the program
#   scripts/install-deps.sh test         the suite and the sanitizer runs (run's set too)
#   scripts/install-deps.sh fuzz         the snapshot reader's fuzzer (clang and its runtime)
#   scripts/install-deps.sh screenshot   the README's screenshot (run's set too)
# Sets can be given together. Everything it says goes to standard error: run.sh's standard
# output is the program's alone.
set -euo pipefail
exec 1>&2
[ $# -gt 0 ] || { echo "install-deps: name one or more sets: run, test, fuzz, screenshot"; exit 2; }

run=(cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core)
# The window tests start Xvfb with openbox, close windows with wmctrl, take pictures with xwd and
# xwininfo, read them with ImageMagick, and fix the program's clock with libfaketime.
xserver=(xvfb x11-apps x11-utils imagemagick libfaketime openbox)
test=("${run[@]}" libgtest-dev libgmock-dev "${xserver[@]}" wmctrl)
screenshot=("${run[@]}" xvfb x11-apps imagemagick libfaketime)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
install() {
  local missing=() p
  local -A seen=()
  for p in "$@"; do
    [ -n "${seen[$p]:-}" ] && continue
    seen[$p]=1
    installed "$p" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# libFuzzer and the sanitizers' runtime come with clang's own version: the runtime of the clang
# that is installed, or, with none there, Debian's default clang and its version-free runtime.
fuzz_packages() {
  local major
  if command -v clang >/dev/null; then
    major=$(clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1)
    echo cmake make clang "libclang-rt-$major-dev"
  else
    echo cmake make clang libclang-rt-dev
  fi
}

wanted=()
for set in "$@"; do
  case "$set" in
    run) wanted+=("${run[@]}") ;;
    test) wanted+=("${test[@]}") ;;
    screenshot) wanted+=("${screenshot[@]}") ;;
    fuzz) read -r -a fuzz <<<"$(fuzz_packages)"; wanted+=("${fuzz[@]}") ;;
    *) echo "install-deps: no set $set (run, test, fuzz, screenshot)"; exit 2 ;;
  esac
done
install "${wanted[@]}"
