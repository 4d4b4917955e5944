#!/bin/bash
# Starts the real editor with file arguments on a virtual X server, as a file
# manager's "Open with" does, and looks at the windows it shows.
# Usage: command_line_test.sh PATH_TO_SCRIBBET
set -u
program=$1
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --help and --version print and end without a display.
env -u DISPLAY QT_QPA_PLATFORM=offscreen "$program" --version >"$work/out" 2>&1 || fail "--version exit code"
grep -q '2\.6' "$work/out" || fail "--version prints the version: $(cat "$work/out")"
env -u DISPLAY QT_QPA_PLATFORM=offscreen "$program" --help >"$work/out" 2>&1 || fail "--help exit code"
grep -q 'FILE' "$work/out" || fail "--help names the file argument: $(cat "$work/out")"

# A display of our own; -displayfd picks a free number.
Xvfb -displayfd 3 -screen 0 1280x900x24 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM
# The settings (recent files, window place) of this run only.
export XDG_CONFIG_HOME="$work/config" HOME="$work/home"
mkdir -p "$XDG_CONFIG_HOME" "$HOME"

# GBK bytes written by iconv, in a folder whose name has Chinese and spaces.
mkdir -p "$work/我的 文档"
first="$work/我的 文档/第一 章.txt"
second="$work/第二章.txt"
printf '春眠不觉晓\r\n' | iconv -f utf-8 -t gbk >"$first"
printf 'second\r\n' >"$second"

# Waits until a window whose title contains $1 is shown; prints its ids.
window_named() {
    for _ in $(seq 100); do
        ids=$(xdotool search --onlyvisible --name "$1" 2>/dev/null)
        [ -n "$ids" ] && { echo "$ids"; return 0; }
        sleep 0.1
    done
    return 1
}
close_all() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    pids=()
    sleep 0.3
}

# One file: its window is captioned with its full path.
"$program" "$first" & pids+=($!)
window_named "Scribbet - $first" >/dev/null || fail "one file: no window captioned with $first"
[ -z "$(xdotool search --onlyvisible --name '错误' 2>/dev/null)" ] || fail "one file: an error was shown"
close_all

# A relative name opens as its full path.
(cd "$work" && exec "$program" "第二章.txt") & pids+=($!)
window_named "Scribbet - $second" >/dev/null || fail "relative name: no window captioned with $second"
close_all

# Two files: the first here, the second in a program of its own.
"$program" "$first" "$second" & pids+=($!)
window_named "Scribbet - $first" >/dev/null || fail "two files: first not opened"
window_named "Scribbet - $second" >/dev/null || fail "two files: second not opened"
owners=$(for id in $(xdotool search --onlyvisible --name 'Scribbet - ' 2>/dev/null); do
    xdotool getwindowpid "$id" 2>/dev/null; done | sort -u | wc -l)
[ "$owners" -eq 2 ] || fail "two files: $owners processes own the windows, not 2"
# The detached program is no child of ours: end it by its window's process.
for id in $(xdotool search --onlyvisible --name "Scribbet - $second" 2>/dev/null); do
    pids+=("$(xdotool getwindowpid "$id")")
done
close_all

# A missing file: the usual message, and an empty untitled document.
"$program" "$work/missing.txt" & pids+=($!)
window_named '错误' >/dev/null || fail "missing file: no error message"
[ -z "$(xdotool search --onlyvisible --name 'missing.txt' 2>/dev/null)" ] || fail "missing file: captioned with its name"
close_all

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "all command-line cases passed"
