#!/usr/bin/env bash
# install_test.sh BUILD_DIR SOURCE_DIR
# Installs into a temporary prefix, moves the prefix (the install must not depend on where it
# was put), then runs the installed game from a folder outside both trees: --validate-data
# must name the prefix's data, a headless run must reach the game scene with its sounds; a
# copy of the program with no data beside it must say where it looked. The desktop entry and
# the metainfo must validate.
set -uo pipefail
build=$1
src=$2
app=com.vantor.Turnstrike
work=$(mktemp -d "${TMPDIR:-/tmp}/ts-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

cmake --install "$build" --prefix "$work/first" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; exit 1; }
mv "$work/first" "$work/prefix"
p=$work/prefix
for f in bin/turnstrike share/turnstrike/Scenes/Splash.json share/turnstrike/Sounds/hero_atk.wav \
         share/turnstrike/icon.png share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
         share/icons/hicolor/16x16/apps/$app.png share/icons/hicolor/512x512/apps/$app.png \
         share/man/man6/turnstrike.6.gz share/doc/turnstrike/README.md share/doc/turnstrike/copyright; do
  [ -f "$p/$f" ] || fail "not installed: $f"
done
[ -z "$(find "$p/share/turnstrike" -name '*.py' -o -name '*.md')" ] || fail "designer scripts or notes installed as data"

mkdir -p "$work/elsewhere" && cd "$work/elsewhere"
touch "$work/installed.stamp"
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_STATE_HOME=$work/home/state
out=$("$p/bin/turnstrike" --validate-data 2>&1); rc=$?
echo "$out"
[ $rc -eq 0 ] || fail "--validate-data exit $rc"
grep -qxF "data OK ($p/share/turnstrike)" <<<"$out" || fail "--validate-data did not use $p/share/turnstrike"

out=$("$p/bin/turnstrike" --headless --frames 400 --seed 3 2>&1); rc=$?
[ $rc -eq 0 ] || { echo "$out"; fail "headless run exit $rc"; }
grep -q 'scene "Game" loaded' <<<"$out" || fail "headless run did not reach the game scene"
grep -q "$src\|$build" <<<"$out" && fail "the installed game read the source or build tree"
grep -qi "no sounds\|no clip\|missing clip" <<<"$out" && fail "sounds missing in the installed game"
[ -f "$XDG_DATA_HOME/turnstrike/settings.db" ] || fail "no save in \$XDG_DATA_HOME/turnstrike"
[ -s "$XDG_STATE_HOME/turnstrike/turnstrike.log" ] || fail "no log in \$XDG_STATE_HOME/turnstrike"
[ -e "$XDG_DATA_HOME/turnstrike/turnstrike.log" ] && fail "the log is beside the save"
# The installed tree is read-only to the game (a system install is): nothing written there.
written=$(find "$p" -newer "$work/installed.stamp" \( -type f -o -type d \) | head -5)
[ -z "$written" ] || fail "the game wrote into its installed tree: $written"

# No fonts installed: a clear error naming the missing face, not a game without text.
printf '<?xml version="1.0"?>\n<fontconfig><dir>%s/no-fonts</dir><cachedir>%s/fc-cache</cachedir></fontconfig>\n' \
  "$work" "$work" >"$work/no-fonts.conf"
out=$(FONTCONFIG_FILE=$work/no-fonts.conf "$p/bin/turnstrike" --headless --frames 5 2>&1); rc=$?
[ $rc -eq 1 ] || fail "without fonts the game exited $rc"
grep -q 'font "DejaVu Sans Book" is not installed' <<<"$out" || fail "without fonts: $out"

# Alone, with nothing beside it: a clear error naming the folders searched and --data-dir.
mkdir -p "$work/alone/bin" && cp "$p/bin/turnstrike" "$work/alone/bin/"
out=$("$work/alone/bin/turnstrike" --validate-data 2>&1); rc=$?
[ $rc -ne 0 ] || fail "a program without data passed --validate-data"
grep -qF "$work/alone/share/turnstrike" <<<"$out" || fail "the not-found message does not list $work/alone/share/turnstrike"
grep -qF -- "--data-dir" <<<"$out" || fail "the not-found message does not name --data-dir"
[ "$(wc -l <<<"$out")" -le 8 ] || fail "the not-found message is $(wc -l <<<"$out") lines"
echo "$out"
# Given the data folder, it plays; sounds come with that folder.
out=$("$work/alone/bin/turnstrike" --data-dir "$p/share/turnstrike" --validate-data 2>&1) || fail "--data-dir: $out"

# The source data given to the build's own program: the sounds come from the build.
out=$("$build/bin/turnstrike" --data-dir "$src/data" --validate-data 2>&1)
grep -qF "sounds from $build/data/Sounds" <<<"$out" || fail "--data-dir of the source data lost the sounds: $out"

desktop-file-validate "$p/share/applications/$app.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$p/share/metainfo/$app.metainfo.xml" || fail "appstreamcli validate"
zcat "$p/share/man/man6/turnstrike.6.gz" | sed 's/\\-/-/g' | grep -- '--data-dir' >/dev/null || fail "the man page does not list the options"

[ $fails -eq 0 ] && echo "install test passed" || echo "$fails failure(s)"
exit $((fails > 0))
