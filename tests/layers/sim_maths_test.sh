#!/usr/bin/env bash
# sim_maths_test.sh ARCHIVE...
# The simulation's code calls engine/math for sines, arc tangents, powers and the like, never the
# C library, whose last bits differ between CPUs (x86-64 and arm64 would part a replay). The
# compiled archives of the simulating modules must not reference those C functions; the few
# objects that use them for real time only (not the game's clock) are listed here with why.
set -uo pipefail
allowed=(
  "AdsDesktop.cpp.o powf"   # the ad network's load back-off, on the wall clock
)
pattern=' U (sin|cos|tan|sincos|atan|atan2|asin|acos|sinh|cosh|tanh|exp|exp2|expm1|log|log2|log10|log1p|pow|hypot|cbrt)f?$'
found=0
for archive in "$@"; do
  [ -f "$archive" ] || { echo "no archive $archive"; exit 2; }
  while read -r line; do
    rest=${line#*:}; obj=${rest%%:*}; obj=${obj##*/}  # "archive:object: U symbol"
    sym=${line##* }
    ok=0
    for a in "${allowed[@]}"; do [ "$a" = "$obj $sym" ] && ok=1; done
    [ $ok -eq 1 ] && continue
    echo "$(basename "$archive"): $obj calls the C library's $sym: use engine/math (DetMath.h)"
    found=1
  done < <(nm -u -A "$archive" 2>/dev/null | grep -E "$pattern")
done
[ $found -eq 0 ] && echo "no simulating object calls the C library's maths"
exit $found
