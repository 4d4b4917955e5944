#!/bin/sh
# The menu keys pressed in the real editor under a real X server, where the
# focus is the window system's and not the offscreen platform's: every key
# below goes to the focused edit area (or the tool window it opens), and the
# document is read back from the file saved with Ctrl+S.
# Usage: menu_keys_test.sh <path of scribbet>. Exit 77 (skipped) only when
# Xvfb or xdotool is missing; scripts/install-deps.sh installs both.
set -u
editor=$1
for tool in Xvfb xdotool iconv; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb=""
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A display number of its own, chosen by the server.
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
export HOME="$work" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb LANG=C.UTF-8

"$editor" >"$work/editor.log" 2>&1 &
app=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name 'PendrelScribbet' | head -n 1)
[ -n "$main" ] || fail "the editor did not show its window"

focus() { xdotool windowfocus --sync "$1"; sleep 0.3; }
keys() { xdotool key --delay 80 "$@"; sleep 0.3; }
typed() { xdotool type --delay 60 "$1"; sleep 0.3; }
# Waits for a window with this title; prints its id.
window_titled() {
    timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}
gone() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

focus "$main"
typed "abc"
keys ctrl+a ctrl+x           # cut all
keys ctrl+v ctrl+v           # abcabc
# Keys of no menu item: no duplicate line, no case change, no line copy,
# delete or swap, no redo.
keys ctrl+d ctrl+u ctrl+shift+u ctrl+shift+t ctrl+shift+l ctrl+y ctrl+shift+z

keys ctrl+l
template=$(window_titled '变量文本')
[ -n "$template" ] || fail "Ctrl+L did not open 变量文本"
focus "$template"
keys Escape
gone '变量文本' || fail "Escape did not close 变量文本"

focus "$main"
keys ctrl+h
replace=$(window_titled '^替换$')
[ -n "$replace" ] || fail "Ctrl+H did not open 替换"
focus "$replace"
typed "b"
keys alt+p                   # the label's letter: to the replacement field
typed "X"
keys Return                  # Enter in a field presses 替换
keys Escape
gone '^替换$' || fail "Escape did not close 替换"

focus "$main"
keys ctrl+End ctrl+t         # the date and time at the end
keys ctrl+s
chooser=$(window_titled '请输入欲保存到的文本文件名')
[ -n "$chooser" ] || fail "Ctrl+S did not ask for a file name"
focus "$chooser"
typed "$work/out.txt"
keys Return
sleep 0.5
# The chooser asks before it creates a file.
question=$(xdotool search --onlyvisible --name '请输入欲保存到的文本文件名' | grep -v "^$chooser\$" | head -n 1)
[ -n "$question" ] && { focus "$question"; keys alt+y; }
for _ in $(seq 50); do [ -s "$work/out.txt" ] && break; sleep 0.1; done
[ -s "$work/out.txt" ] || fail "nothing was saved"

text=$(iconv -f GB18030 -t UTF-8 "$work/out.txt") || fail "the saved file is not GBK"
# The time leaves out trailing zero parts: at a whole minute it ends in 分.
case "$text" in
    aXcaXc[0-9][0-9][0-9][0-9]年*月*日|aXcaXc[0-9][0-9][0-9][0-9]年*月*日*[时分秒]) ;;
    *) fail "the document is \"$text\", expected aXcaXc and the time" ;;
esac
echo "PASS: $text"
