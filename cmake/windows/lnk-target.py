#!/usr/bin/env python3
# Prints the target and the working folder of a Windows shortcut (.lnk), one a line, as the Shell
# Link format ([MS-SHLLINK]) stores them: the target in the link information's local base path,
# the working folder among the link's strings. check-wine.sh follows the installer's shortcuts.
#   lnk-target.py FILE.lnk
import struct
import sys

data = open(sys.argv[1], "rb").read()
if data[:4] != b"\x4c\x00\x00\x00":
    sys.exit(f"{sys.argv[1]}: not a shortcut")
flags = struct.unpack_from("<I", data, 0x14)[0]
pos = 0x4C
if flags & 0x01:  # an item id list comes first
    pos += 2 + struct.unpack_from("<H", data, pos)[0]
target = ""
if flags & 0x02:  # the link information
    size, header, info_flags, _, base = struct.unpack_from("<IIIII", data, pos)
    if info_flags & 0x01:
        if header >= 0x24:  # a Unicode base path too
            at = pos + struct.unpack_from("<I", data, pos + 0x1C)[0]
            end = at
            while data[end:end + 2] != b"\0\0":
                end += 2
            target = data[at:end].decode("utf-16-le")
        else:
            at = pos + base
            target = data[at:data.index(b"\0", at)].decode("cp1252")
    pos += size
strings = {}
unicode = flags & 0x80
for bit, name in ((0x04, "name"), (0x08, "relative"), (0x10, "workdir"), (0x20, "args"), (0x40, "icon")):
    if flags & bit:
        count = struct.unpack_from("<H", data, pos)[0]
        pos += 2
        width = 2 if unicode else 1
        raw = data[pos:pos + count * width]
        pos += count * width
        strings[name] = raw.decode("utf-16-le" if unicode else "cp1252").rstrip("\0")
print(target)
print(strings.get("workdir", ""))
