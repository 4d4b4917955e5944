#!/bin/bash
# A five-step recipe (replace, regular-expression replace, delete spaces,
# collapse line breaks, prefix) timed against references in the same run:
#
#  1. over FILES GBK files of KB kilobytes each (1000 x 100 unless given),
#     `scribbet-tool run RECIPE --in-place FILE...` (files in parallel on the
#     cores, each written atomically and flushed) against
#       (a) a shell loop running the five equivalent sed -i / perl -pi
#           commands on each file, and
#       (b) one `perl -0777 -pi` doing all five over every file in one process;
#     each the best of three, the files restored before every run; the bytes
#     of ours and of (a) are compared.
#  2. the same recipe on one MB-megabyte document in the editor's edit area
#     (bench_recipes): one recipe run against the five tools run one by one.
#
#   bench/run_recipes.sh [FILES [KB [MB]]]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${SCRIBBET_BENCH_DIR:-$ROOT/build-bench}"
FILES="${1:-1000}"
KB="${2:-100}"
MB="${3:-100}"
WORK=$(mktemp -d /tmp/scribbet-recipe-bench-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# One build at a time on this machine (SCRIBBET_BENCH_NO_BUILD=1: built already).
[ "${SCRIBBET_BENCH_NO_BUILD:-0}" = 1 ] || flock /tmp/scribbet-build.lock sh -c "
  cmake -S '$ROOT' -B '$BUILD' -DCMAKE_BUILD_TYPE=Release -DSCRIBBET_BUILD_TESTS=OFF >/dev/null &&
  cmake --build '$BUILD' -j2 --target scribbet-tool bench_recipes >/dev/null"
TOOL="$BUILD/src/cli/scribbet-tool"

# The recipe, and the same five edits for sed and perl (GBK bytes: the
# full-width comma is A3 AC).
cat > "$WORK/tidy.recipe" <<'RECIPE'
replace --find '，，' --with '，'
regex-replace --pattern '[0-9]+' --with N
delete-spaces --at both
collapse-line-breaks
prefix --left '> ' --right '' --no-number
RECIPE

python3 - "$WORK/original" "$FILES" "$KB" <<'PY'
import os, random, sys
folder, files, kb = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
os.makedirs(folder)
random.seed(7)
# Common hanzi and punctuation in GBK, ASCII words and numbers, spaces at
# line ends and starts, doubled commas and runs of blank lines.
hanzi = [c.encode("gbk") for c in "的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则任取据处理府研质"]
words = [b"abc", b"Scribbet", b"text", b"2017", b"42", b"GBK"]
for i in range(files):
    out = bytearray()
    while len(out) < kb * 1024:
        line = bytearray(b"  " if random.random() < 0.3 else b"")
        for _ in range(random.randint(8, 30)):
            r = random.random()
            line += random.choice(words) if r < 0.2 else (b"\xa3\xac\xa3\xac" if r < 0.25 else random.choice(hanzi))
        if random.random() < 0.3: line += b"   "
        out += line + b"\r\n" * random.choice([1, 1, 1, 2, 3])
    open(os.path.join(folder, "f%04d.txt" % i), "wb").write(out)
PY

restore() { rm -rf "$WORK/run"; cp -r "$WORK/original" "$WORK/run"; sync; }
best() {  # best of three wall times of "$@", the files restored before each
    local best=999999 t0 t1 t
    for _ in 1 2 3; do
        restore
        t0=$(date +%s.%N); "$@" >/dev/null; t1=$(date +%s.%N)
        t=$(echo "$t1 - $t0" | bc -l)
        best=$(echo "if ($t < $best) $t else $best" | bc -l)
    done
    echo "$best"
}
ours() { "$TOOL" run "$WORK/tidy.recipe" --in-place "$WORK"/run/*.txt; }
shell_loop() {
    for f in "$WORK"/run/*.txt; do
        LC_ALL=C sed -i 's/\xa3\xac\xa3\xac/\xa3\xac/g' "$f"
        LC_ALL=C perl -pi -e 's/[0-9]+/N/g' "$f"
        LC_ALL=C perl -pi -e 's/^ +//; s/ +(\r?\n)$/$1/; s/ +$//' "$f"
        LC_ALL=C perl -0777 -pi -e 's/(?:\r\n){2,}/\r\n/g' "$f"
        LC_ALL=C sed -i 's/^/> /' "$f"
    done
}
one_perl() {
    LC_ALL=C perl -0777 -pi -e 's/\xa3\xac\xa3\xac/\xa3\xac/g; s/[0-9]+/N/g; s/^ +//mg; s/ +(?=\r\n|\z)//g; s/(?:\r\n){2,}/\r\n/g; s/^(?=.)/> /mg' "$WORK"/run/*.txt
}

T_OURS=$(best ours); cp -r "$WORK/run" "$WORK/ours"
T_LOOP=$(best shell_loop); cp -r "$WORK/run" "$WORK/loop"
T_PERL=$(best one_perl)
SAME=$(diff -rq "$WORK/ours" "$WORK/loop" >/dev/null && echo same || echo DIFFERENT)
printf '%d files of %d KB, %d cores\n' "$FILES" "$KB" "$(nproc)"
printf '  scribbet-tool run --in-place      %8.3f s\n' "$T_OURS"
printf '  (a) shell loop, 5 sed/perl a file %8.3f s   ratio %.3f   bytes %s\n' "$T_LOOP" \
    "$(echo "$T_OURS / $T_LOOP" | bc -l)" "$SAME"
printf '  (b) one perl -0777 -pi, all files %8.3f s   ratio %.3f\n' "$T_PERL" \
    "$(echo "$T_OURS / $T_PERL" | bc -l)"

rm -rf "$WORK/original" "$WORK/run" "$WORK/ours" "$WORK/loop"
QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench_recipes" "$WORK/tidy.recipe" "$MB"
