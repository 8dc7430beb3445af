#!/usr/bin/env python3
"""Asks the X clipboard's owner for its text every 0.2 s and logs how long
each answer took: the program answers only while its event loop runs, so
a long answer is a frozen window.

    freeze_probe.py LOGFILE STOPFILE

Lines "asked answered" (epoch seconds) until STOPFILE exists.
"""
import os
import subprocess
import sys
import time


def main():
    log, stop = sys.argv[1], sys.argv[2]
    with open(log, "w") as out:
        while not os.path.exists(stop):
            asked = time.time()
            # A clipboard owner that goes away mid-answer can leave xclip
            # waiting; no freeze measured here lasts a minute.
            try:
                subprocess.run(["xclip", "-o", "-selection", "clipboard"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               timeout=60, check=False)
            except subprocess.TimeoutExpired:
                pass
            answered = time.time()
            out.write(f"{asked:.3f} {answered:.3f}\n")
            out.flush()
            time.sleep(max(0.0, 0.2 - (answered - asked)))


if __name__ == "__main__":
    main()
