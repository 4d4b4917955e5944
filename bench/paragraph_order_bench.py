"""Times scribbet-tool's paragraph sorting and de-duplication beside sort and
awk; run by bench/run_paragraph_order.sh, which builds the tool."""
import glob
import gettext
import os
import random
import subprocess
import sys

TOOL, WORK, RUNS = sys.argv[1], sys.argv[2], int(sys.argv[3])


def chinese_phrases():
    """Chinese phrases of the messages installed on this machine, GBK-encodable."""
    phrases = set()
    for path in glob.glob("/usr/share/locale/zh_CN/LC_MESSAGES/*.mo"):
        try:
            with open(path, "rb") as f:
                catalog = gettext.GNUTranslations(f)._catalog
        except Exception:
            continue
        for message in catalog.values():
            if not isinstance(message, str):
                continue
            for piece in message.replace("\n", "，").split("，"):
                piece = piece.strip()
                if 2 <= len(piece) <= 16 and any("\u4e00" <= c <= "\u9fff" for c in piece):
                    try:
                        piece.encode("gbk")
                    except UnicodeEncodeError:
                        continue
                    phrases.add(piece)
    return sorted(phrases)


def write_lines(lines, gbk_path, utf8_path=None):
    text = "\r\n".join(lines) + "\r\n"
    with open(gbk_path, "wb") as f:
        f.write(text.encode("gbk"))
    if utf8_path:
        with open(utf8_path, "wb") as f:
            f.write(("\n".join(lines) + "\n").encode("utf-8"))


def run(command, out_path, env=None):
    """Wall seconds and peak memory (MiB) of one run, the output in out_path.
    /usr/bin/time measures: the peak memory that wait4 reports for a child
    of this script would include the size of this script when it forked."""
    stats = os.path.join(WORK, "time.txt")
    with open(out_path, "wb") as out:
        status = subprocess.call(["/usr/bin/time", "-f", "%e %M", "-o", stats] + command,
                                 stdout=out, env=env)
    if status != 0:
        sys.exit("failed: %s" % " ".join(command))
    with open(stats) as f:
        wall, kib = f.read().split()[-2:]
    return float(wall), int(kib) / 1024.0


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def compare(name, ours, reference, size_mb):
    """Runs the pair RUNS times, alternating, and prints the medians."""
    our_times, ref_times, our_mem, ref_mem = [], [], [], []
    for _ in range(RUNS):
        t, m = run(ours[0], ours[1], ours[2] if len(ours) > 2 else None)
        our_times.append(t)
        our_mem.append(m)
        t, m = run(reference[0], reference[1], reference[2] if len(reference) > 2 else None)
        ref_times.append(t)
        ref_mem.append(m)
    ours_t, ref_t = median(our_times), median(ref_times)
    print("%-34s ours %6.2f s %6.0f MiB | reference %6.2f s %6.0f MiB | time ratio %.2f | "
          "our peak / file %.2f" % (name, ours_t, max(our_mem), ref_t, max(ref_mem),
                                     ours_t / ref_t, max(our_mem) / size_mb))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    phrases = chinese_phrases()
    print("%d Chinese phrases from the installed messages" % len(phrases))
    rng = random.Random(15)
    gbk, utf8 = os.path.join(WORK, "lines.txt"), os.path.join(WORK, "lines.utf8.txt")
    lines = ["".join(rng.choice(phrases) for _ in range(rng.randint(1, 2)))[:20]
             for _ in range(1000000)]
    write_lines(lines, gbk, utf8)
    size = os.path.getsize(gbk) / 1048576.0
    print("1,000,000 lines: %.1f MiB GBK, %.1f MiB UTF-8" % (size, os.path.getsize(utf8) / 1048576.0))
    del lines

    ours_out, ref_out = os.path.join(WORK, "ours.txt"), os.path.join(WORK, "reference.txt")
    zh = dict(os.environ, LC_ALL="zh_CN.UTF-8")
    c = dict(os.environ, LC_ALL="C")
    compare("pinyin sort, 1M lines",
            ([TOOL, "sort-paragraphs", "--by", "pinyin", gbk], ours_out),
            (["sort", utf8], ref_out, zh), size)
    assert read(ours_out).count(b"\r\n") == read(ref_out).count(b"\n")
    compare("pinyin sort vs sort --parallel=1",
            ([TOOL, "sort-paragraphs", "--by", "pinyin", gbk], ours_out),
            (["sort", "--parallel=1", utf8], ref_out, zh), size)
    compare("code point sort, 1M lines",
            ([TOOL, "sort-paragraphs", "--by", "codepoint", gbk], ours_out),
            (["sort", utf8], ref_out, c), size)
    same = read(ours_out).decode("gbk").replace("\r\n", "\n") == read(ref_out).decode("utf-8")
    print("  code point order equals LC_ALL=C sort: %s" % same)
    compare("code point sort vs sort --parallel=1",
            ([TOOL, "sort-paragraphs", "--by", "codepoint", gbk], ours_out),
            (["sort", "--parallel=1", utf8], ref_out, c), size)

    # 10,000,000 lines drawn from 4,000,000 distinct ones: many repeats.
    big = os.path.join(WORK, "big.txt")
    distinct = ["%s%d" % (rng.choice(phrases)[:8], i) for i in range(4000000)]
    with open(big, "wb") as f:
        for start in range(0, 10000000, 1000000):
            chunk = [distinct[rng.randrange(len(distinct))] for _ in range(1000000)]
            f.write(("\r\n".join(chunk) + "\r\n").encode("gbk"))
    del distinct
    os.remove(gbk)
    os.remove(utf8)
    big_size = os.path.getsize(big) / 1048576.0
    print("10,000,000 lines: %.1f MiB GBK" % big_size)
    compare("unique, 10M lines",
            ([TOOL, "unique-paragraphs", big], ours_out),
            (["awk", "!seen[$0]++", big], ref_out), big_size)
    print("  same bytes as awk: %s" % (read(ours_out) == read(ref_out)))


main()
