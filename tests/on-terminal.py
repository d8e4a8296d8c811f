#!/usr/bin/env python3
# Why: some cases need standard input on a terminal, which a pipe is not.
"""on-terminal.py KEYS COMMAND...: runs COMMAND with its standard input on a
terminal of its own, on which KEYS have been typed (^D as \\x04), and exits
with its status. Standard output and error stay as they are."""
import os
import subprocess
import sys

keyboard, terminal = os.openpty()
# Typed before the command starts: the terminal's line discipline holds the
# lines, and each ^D at a line's start, until they are read.
os.write(keyboard, sys.argv[1].encode("latin-1"))
status = subprocess.call(sys.argv[2:], stdin=terminal)
sys.exit(status if status >= 0 else 128 - status)
