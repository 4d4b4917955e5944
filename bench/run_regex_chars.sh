#!/bin/sh
# The regular expressions by characters beside perl -CSD on the UTF-8 copy of
# the same generated GBK text, in the same run: replace \p{Han}{2}(\d+) with
# <$1> and extract [一-龥]+ (100 MB unless given), then byte mode's
# s/\d+/#/g (40 MB unless given) beside perl on the same bytes. Times are
# the best of three, in process on both sides (reading and writing the
# files left out); results are compared byte for byte after conversion.
# Then the peak memory of scribbet-tool by characters and by bytes.
# Usage: bench/run_regex_chars.sh [MB] [BYTE_MB] (BUILD names the build folder)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${BUILD:-$ROOT/build}"
MB="${1:-100}"
BYTE_MB="${2:-40}"
WORK=$(mktemp -d /tmp/scribbet-regex-chars-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

"$BUILD/bench/bench_regex_chars" "$MB" "$BYTE_MB" "$WORK" >"$WORK/ours.tsv"
iconv -f GB18030 -t UTF-8 "$WORK/text.gbk" >"$WORK/text.utf8"

perl -CSD -Mutf8 -MTime::HiRes=time -e '
  my ($in, $work) = @ARGV;
  open my $f, "<", $in or die; local $/; my $d = <$f>;
  sub best { my ($job) = @_; my ($b, $o) = (1e9, ""); for (1 .. 3) { my $t = time; $o = $job->(); my $e = time - $t; $b = $e if $e < $b } return ($b, $o) }
  my ($t1, $r) = best(sub { my $c = $d; $c =~ s/\p{Han}{2}(\d+)/<$1>/g; $c });
  open my $o1, ">", "$work/perl_replace.utf8" or die; print $o1 $r; close $o1;
  my ($t2, $x) = best(sub { join "", map { "$_\r\n" } $d =~ /[一-龥]+/g });
  open my $o2, ">", "$work/perl_extract.utf8" or die; print $o2 $x; close $o2;
  printf "CharReplace\t%.6f\nCharExtract\t%.6f\n", $t1, $t2;
' "$WORK/text.utf8" "$WORK" >"$WORK/perl.tsv"
perl -MTime::HiRes=time -e '
  my ($in, $work) = @ARGV;
  open my $f, "<:raw", $in or die; local $/; my $d = <$f>;
  my ($b, $c) = (1e9, "");
  for (1 .. 3) { $c = $d; my $t = time; $c =~ s/\d+/#/g; my $e = time - $t; $b = $e if $e < $b }
  open my $o, ">:raw", "$work/perl_bytes.gbk" or die; print $o $c; close $o;
  printf "ByteReplace\t%.6f\n", $b;
' "$WORK/bytes.gbk" "$WORK" >>"$WORK/perl.tsv"

same() { if cmp -s "$1" "$2"; then echo yes; else echo NO; fi; }
iconv -f GB18030 -t UTF-8 "$WORK/char_replace.gbk" >"$WORK/char_replace.utf8"
iconv -f GB18030 -t UTF-8 "$WORK/char_extract.gbk" >"$WORK/char_extract.utf8"
SAME_REPLACE=$(same "$WORK/char_replace.utf8" "$WORK/perl_replace.utf8")
SAME_EXTRACT=$(same "$WORK/char_extract.utf8" "$WORK/perl_extract.utf8")
SAME_BYTES=$(same "$WORK/byte_replace.gbk" "$WORK/perl_bytes.gbk")

echo "text: $MB MB GBK ($(wc -c <"$WORK/text.utf8") bytes as UTF-8); byte mode: $BYTE_MB MB"
printf '%-12s %9s %9s %9s  %s\n' job ours_s perl_s ours/perl same
for job in CharReplace CharExtract ByteReplace; do
  ours=$(awk -v j=$job '$1 == j { print $2 }' "$WORK/ours.tsv")
  ref=$(awk -v j=$job '$1 == j { print $2 }' "$WORK/perl.tsv")
  case $job in CharReplace) s=$SAME_REPLACE ;; CharExtract) s=$SAME_EXTRACT ;; *) s=$SAME_BYTES ;; esac
  awk -v j=$job -v o="$ours" -v r="$ref" -v s=$s 'BEGIN { printf "%-12s %9.3f %9.3f %9.2f  %s\n", j, o, r, o / r, s }'
done

# Peak memory of whole scribbet-tool runs on the same document.
TOOL="$BUILD/src/cli/scribbet-tool"
peak() { /usr/bin/time -f %M "$@" >/dev/null 2>"$WORK/time.txt" && tail -1 "$WORK/time.txt"; }
BYTES_KB=$(peak "$TOOL" regex-replace --pattern '\d+' --with '#' -o "$WORK/m1" "$WORK/text.gbk")
REPLACE_KB=$(peak "$TOOL" regex-replace --chars --pattern '\p{Han}{2}(\d+)' --with '<$1>' -o "$WORK/m2" "$WORK/text.gbk")
EXTRACT_KB=$(peak "$TOOL" regex-extract --chars --pattern '[一-龥]+' -o "$WORK/m3" "$WORK/text.gbk")
echo "peak memory of scribbet-tool on $MB MB: bytes \\d+ ${BYTES_KB} KB;" \
  "characters replace ${REPLACE_KB} KB ($(awk -v a=$REPLACE_KB -v b=$BYTES_KB 'BEGIN { printf "%.2f", a / b }')x)," \
  "extract ${EXTRACT_KB} KB ($(awk -v a=$EXTRACT_KB -v b=$BYTES_KB 'BEGIN { printf "%.2f", a / b }')x)"
