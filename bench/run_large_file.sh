#!/bin/sh
# A large GBK document (100 MB unless a size in MB is given; "1000" for a
# gigabyte) opened, edited and saved, against QScintilla alone in the same
# run. Prints one table: time, peak and resident memory of each step, and
# the ratios the editor is held to. Opening is measured as a user does it,
# `scribbet FILE` under a virtual X server, from the start of the process to
# the caption naming the file; the floor is bench_large_file's "floor".
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${SCRIBBET_BENCH_DIR:-$ROOT/build-bench}"
MB="${1:-100}"
WORK=$(mktemp -d)
trap 'kill "${XVFB:-}" 2>/dev/null; rm -rf "$WORK"' EXIT

# A build folder given in SCRIBBET_BENCH_DIR is used as it is configured.
if [ -z "${SCRIBBET_BENCH_DIR:-}" ]; then
  flock /tmp/scribbet-build.lock \
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DSCRIBBET_BUILD_TESTS=OFF >/dev/null
fi
flock /tmp/scribbet-build.lock cmake --build "$BUILD" -j2 --target bench_large_file scribbet >/dev/null

# The text comes from python's GBK codec, not from the editor's own writer:
# short CR LF lines of common hanzi, ASCII words and numbers. It is made
# once per size and kept in SCRIBBET_BENCH_DATA (the temporary folder unless
# set): a gigabyte takes minutes to make.
DATA="${SCRIBBET_BENCH_DATA:-${TMPDIR:-/tmp}}"
FILE="$DATA/scribbet-large-$MB.txt"
if [ ! -s "$FILE" ]; then
  python3 - "$FILE.part" "$MB" <<'PY'
import random, sys
path, mb = sys.argv[1], int(sys.argv[2])
random.seed(7)
han = "的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则任取据处队南给色光门即保治北造百规热领七海口东导器压志世金增争济阶油思术极交受联什认六共权收证改清己美再采转更单风切打白教速花带安场身车例真务具万每目至达走积示议声报斗完类八离华名确才科张信马节话米整空元况今集温传土许步群广石记需段研界拉林律叫且究观越织装影算低持音众书布复容儿须际商非验连断深难近矿千周委素技备半办青省列习响约支般史感劳便团往酸历市克何除消构府称太准精值号率族维划选标写存候毛亲快效斯院查江型眼王按格养易置派层片始却专状育厂京识适属圆包火住调满县局照参红细引听该铁价严"
words = ["abc", "Scribbet", "text", "GBK", "2017", "42", " ", "-", "\uff0c", "\u3002"]
out = []
size = 0
target = mb * 1000000
while size < target:
    n = random.randint(20, 60)
    line = "".join(random.choice(words) if random.random() < 0.25 else random.choice(han) for _ in range(n))
    b = (line + "\r\n").encode("gbk")
    out.append(b)
    size += len(b)
with open(path, "wb") as f:
    f.write(b"".join(out))
PY
  mv "$FILE.part" "$FILE"
fi
SIZE=$(stat -c %s "$FILE")
# The measurement takes both build slots, so that no build runs beside it.
exec 7>>/tmp/scribbet-build.lock 6>>/tmp/scribbet-build2.lock
flock 7
flock 6
echo "file: $SIZE bytes of GBK, $(tr -cd '\n' <"$FILE" | wc -c) lines"

DISPLAY_NUMBER="${SCRIBBET_BENCH_DISPLAY:-97}"
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x900x24 >/dev/null 2>&1 &
XVFB=$!
sleep 1
export DISPLAY=":$DISPLAY_NUMBER"

echo
echo "== QScintilla alone (the floor) =="
"$BUILD/bench/bench_large_file" floor "$FILE" | tee "$WORK/floor.txt"

# Where a process's resident memory is: files mapped (the program, its
# libraries, fonts), the largest block of its own (the edit area's text),
# and the rest (the allocator's heap and arenas, the line index, stacks).
account() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / { name = $6 }
       /^Rss:/ { if (name ~ /^\//) files += $2; else { own += $2; if ($2 > big) big = $2 } }
       END { printf "files mapped %d MB, largest block %d MB, other memory of its own %d MB\n",
             files / 1024, big / 1024, (own - big) / 1024 }' "/proc/$1/smaps"
}

echo
echo "== scribbet with an empty document (its fixed size) =="
HOME="$WORK" XDG_CONFIG_HOME="$WORK/config" "$BUILD/src/app/scribbet" &
APP=$!
until xdotool search --name "^Scribbet$" >/dev/null 2>&1; do sleep 0.02; done
sleep 2
printf "empty: resident %d MB; " $(($(awk '/VmRSS/ {print $2}' "/proc/$APP/status") / 1024))
account "$APP"
kill "$APP"
wait "$APP" 2>/dev/null || true

echo
echo "== scribbet FILE, as a user opens it =="
HOME="$WORK" XDG_CONFIG_HOME="$WORK/config" "$BUILD/src/app/scribbet" "$FILE" &
APP=$!
START=$(date +%s.%N)
until xdotool search --name "Scribbet - $FILE" >/dev/null 2>&1; do sleep 0.02; done
END=$(date +%s.%N)
PEAK=$(awk '/VmHWM/ {print $2}' "/proc/$APP/status")
sleep 2
STEADY=$(awk '/VmRSS/ {print $2}' "/proc/$APP/status")
echo "after the open: $(account "$APP")"
kill "$APP"
wait "$APP" 2>/dev/null || true
OPEN=$(echo "$END - $START" | bc -l)
printf "scribbet FILE: open %.3f s  peak %d MB  steady %d MB\n" "$OPEN" $((PEAK / 1024)) $((STEADY / 1024))

echo
echo "== the editor's steps in one process =="
# Saved beside the work, never into the data folder, which may be shared.
"$BUILD/bench/bench_large_file" steps "$FILE" "$WORK/saved.txt" | tee "$WORK/steps.txt"

echo
echo "== the disk alone: cp of the file, then sync (the reference for save) =="
sync
CP_START=$(date +%s.%N)
cp "$FILE" "$WORK/copy.txt"
CP_END=$(date +%s.%N)
sync
SYNC_END=$(date +%s.%N)
rm -f "$WORK/copy.txt"
printf "cp %.3f s  sync %.3f s  together %.3f s\n" "$(echo "$CP_END - $CP_START" | bc -l)" \
  "$(echo "$SYNC_END - $CP_END" | bc -l)" "$(echo "$SYNC_END - $CP_START" | bc -l)"
DISK=$(echo "$SYNC_END - $CP_START" | bc -l)

echo
echo "== typing at the end of one 10 MB line =="
"$BUILD/bench/bench_large_file" longline 10

FLOOR=$(awk '/floor: open/ {print $3}' "$WORK/floor.txt")
SAVE=$(awk '$1 == "save" {print $2}' "$WORK/steps.txt")
echo
echo "save: $SAVE s, $(echo "$SAVE / $DISK" | bc -l | cut -c1-5) x cp and sync of the file"
echo
echo "ratios: open $(echo "$OPEN / $FLOOR" | bc -l | cut -c1-5) x the floor;" \
     "peak $(echo "$PEAK * 1024 / $SIZE" | bc -l | cut -c1-5) x the file," \
     "steady $(echo "$STEADY * 1024 / $SIZE" | bc -l | cut -c1-5) x the file"
