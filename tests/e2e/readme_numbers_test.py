"""The README's account of the numbers against the program's engine.

Every worked example of the README's section "How the numbers are made"
(written "*TEXT*: ... → COMPOUND; single ... → SINGLE.") must give the
numbers the engine gives (tests/e2e/analyse_text). And one of them must
exercise the fold from the right: a text of three or more words whose
compound number differs from what adding the word results up and reducing
that total once would give, so that the example tells the two readings
apart.

Usage: readme_numbers_test.py README ANALYSE_TEXT
"""

import re
import subprocess
import sys

# The Chaldean values as the README's section lists them.
LETTERS = {**dict.fromkeys("aijqy", 1), **dict.fromkeys("bkr", 2), **dict.fromkeys("cgls", 3),
           **dict.fromkeys("dmt", 4), **dict.fromkeys("ehnx", 5), **dict.fromkeys("uvw", 6),
           **dict.fromkeys("oz", 7), **dict.fromkeys("fp", 8)}


def section(readme):
    with open(readme, encoding="utf-8") as file:
        text = file.read()
    found = re.search(r"^## How the numbers are made\n(.*?)^## ", text, re.S | re.M)
    if not found:
        raise SystemExit("FAILED: no section 'How the numbers are made' in %s" % readme)
    return " ".join(found.group(1).split())


def examples(text):
    """(text, compound, single) of each worked example."""
    found = []
    for match in re.finditer(r"\*([^*]+)\*: ([^*]*?); single ([\d →]+)\.", text):
        compound = re.findall(r"\d+", match.group(2))[-1]
        single = re.findall(r"\d+", match.group(3))[-1]
        found.append((match.group(1), int(compound), int(single)))
    return found


def reduce(value, limit):
    while value >= limit and not (value < 100 and value % 11 == 0):
        value = value // 10 + value % 10
    return value


def summed_then_reduced(text):
    """The compound number as 'add the word results up, then reduce the
    total below 53' would have it."""
    words = [sum(LETTERS.get(c, int(c) if c.isdigit() else 0) for c in word.lower())
             for word in text.split()]
    return reduce(sum(reduce(word, 10) for word in words), 53)


def main():
    readme, analyse = sys.argv[1:3]
    found = examples(section(readme))
    failures = []
    if not found:
        failures.append("no worked example found")
    for text, compound, single in found:
        engine = subprocess.run([analyse, text], check=True, capture_output=True,
                                text=True).stdout.split()
        said = [str(compound), str(single)]
        if engine != said:
            failures.append("*%s*: the README says %s, the program shows %s" % (
                text, " and ".join(said), " and ".join(engine)))
        else:
            print("ok: *%s*: compound %d, single %d, as the program shows" % (text, compound, single))
    folds = [text for text, compound, _ in found
             if len(text.split()) >= 3 and summed_then_reduced(text) != compound]
    if folds:
        print("ok: *%s* tells the fold from the right from a sum reduced once" % folds[0])
    else:
        failures.append("no example of three or more words tells the fold from the right from "
                        "adding the word results up and reducing once")
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
