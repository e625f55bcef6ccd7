#!/usr/bin/env python3
"""A Kenwood transceiver behind a pseudo-terminal, for trying rig control by
hand: start it, point the program's serial port at the device it prints
(QUENDA_COM<N>=<device>), and it answers "FA;" and "MD;" polls, takes "FA...;"
and "MD<n>;" commands, and logs every command it receives to the file given.

    tools/fake_kenwood_rig.py --log rig.log --mhz 14.025 --mode 3 > device.txt
"""
import argparse
import os
import select
import sys
import time
import tty


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--log", required=True, help="file that receives each command, one a line")
    ap.add_argument("--mhz", type=float, default=14.025)
    ap.add_argument("--mode", default="3", help="Kenwood mode digit: 1 LSB, 2 USB, 3 CW ...")
    args = ap.parse_args()

    master, slave = os.openpty()
    tty.setraw(slave)
    print(os.ttyname(slave), flush=True)
    hertz = round(args.mhz * 1_000_000)
    mode = args.mode
    pending = b""
    with open(args.log, "a", buffering=1) as log:
        while True:
            ready, _, _ = select.select([master], [], [], 1.0)
            if not ready:
                continue
            try:
                pending += os.read(master, 4096)
            except OSError:
                time.sleep(0.1)  # nobody has the device open just now
                continue
            while b";" in pending:
                command, pending = pending.split(b";", 1)
                text = command.decode("latin-1")
                log.write(text + ";\n")
                if text == "FA":
                    os.write(master, b"FA%011d;" % hertz)
                elif text == "MD":
                    os.write(master, ("MD%s;" % mode).encode())
                elif text.startswith("FA") and text[2:].isdigit():
                    hertz = int(text[2:])
                elif text.startswith("MD") and text[2:].isdigit():
                    mode = text[2:]


if __name__ == "__main__":
    sys.exit(main())
