#!/usr/bin/env python3
"""release_archive.py ZIP EPOCH NAME=PATH...: writes the release archive ZIP (by scripts/release.sh).

Each PATH is stored as NAME (folders separated by "/"), in name order, dated EPOCH (seconds since
1970, UTC), marked as made on Windows with no owner or permission of this machine: the same
files give the same archive. ZIP.sha256 is written beside it, as sha256sum writes it. Both are
written under a temporary name first, so that a failure leaves no half-written archive."""

import hashlib
import os
import sys
import time
import zipfile


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    target, epoch, pairs = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    # Zip dates start in 1980.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    entries = {}
    for pair in pairs:
        name, _, path = pair.partition("=")
        if not name or not path or name in entries:
            sys.exit(f"release_archive.py: bad or repeated entry {pair!r}")
        entries[name] = path
    partial = target + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for name in sorted(entries):
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 0  # MS-DOS: no Unix owner or mode
            info.external_attr = 0x20  # the archive attribute, as Windows sets it
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(entries[name], "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    with open(partial, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with open(target + ".sha256.partial", "w", encoding="ascii", newline="\n") as f:
        f.write(f"{digest}  {os.path.basename(target)}\n")
    os.replace(partial, target)
    os.replace(target + ".sha256.partial", target + ".sha256")


if __name__ == "__main__":
    main()
