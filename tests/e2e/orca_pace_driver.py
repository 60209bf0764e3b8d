"""Typing at one pace with Orca listening: only the final results are spoken.

Run by orca_pace_test.py (through orca_test.sh --driver orca_pace_driver.py)
with LETTERSUM_TEST_PACE, the seconds between keys. Types "red fox" one key
at a time at that pace and reads Orca's speech from the first key on:

- no utterance holds a pair of results other than the final one (a pair
  told while the user still types is stale a key later);
- the final pair is spoken once, soon after the last key;
- nothing cuts it: Orca neither interrupts itself nor says anything else
  for longer than the sentence takes to speak.
"""

import os
import re
import sys
import time

# The shared driver's helpers, without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_driver import check, drive, output  # noqa: E402
from orca_driver import (close_with_escape, is_announcement, quote, run_with_orca,  # noqa: E402
                         start_listened, xdotool)

TEXT = "red fox"
PROMPT = 3.0  # seconds from the last key within which the results are spoken
WHOLE = 4.0  # seconds after the results in which nothing may cut them


def key_name(character):
    return "space" if character == " " else character


def run(args, orca, program):
    pace = float(os.environ["LETTERSUM_TEST_PACE"])
    compound, single = output(args.analyse, TEXT).split()
    sentence = "Compound number %s, single number %s" % (compound, single)
    start_listened(orca, program)

    mark = orca.mark()
    start = time.monotonic()
    for index, character in enumerate(TEXT):
        # Keys at fixed times from the first, so that slow xdotool calls do
        # not stretch the pace.
        time.sleep(max(0.0, start + index * pace - time.monotonic()))
        xdotool("key", key_name(character))
    last_key = time.monotonic()
    when, _ = orca.wait_spoken("the results", lambda t: sentence in t, mark, PROMPT + 2)
    time.sleep(max(0.0, when + WHOLE - time.monotonic()))
    heard = orca.spoken(mark)
    quote("%.1f s between keys" % pace, heard)

    announced = [text for _, text in heard if is_announcement(text)]
    check(announced == [sentence + "."],
          "at %.1f s between keys only the final pair is spoken: %r" % (pace, announced))
    check(when - last_key <= PROMPT,
          "the results came %.2f s after the last key" % (when - last_key))
    after = [line for stamp, line in orca.lines(mark) if stamp > when and
             ("Interrupting presentation" in line or "SPEECH OUTPUT" in line)]
    check(not after, "nothing cut the results in the %.0f s after them: %r"
          % (WHOLE, [re.sub(r"^.* - ", "", line) for line in after]))
    # Esc held until the program is gone, as with Orca it must be.
    close_with_escape(program)


def main():
    return drive(lambda args, program: run_with_orca(args, program, run))


if __name__ == "__main__":
    sys.exit(main())
