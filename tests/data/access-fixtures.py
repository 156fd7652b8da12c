#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the damaged copies of access-outline.mdb by patching bytes whose
# place follows from the Jet 4 page layout. Run from this folder; the .mdb
# files are committed. Every patch checks the bytes it replaces first.
import struct

PAGE = 4096


def u32(value):
    return struct.pack('<I', value)


def page_row(page, row):
    return (page << 8) | row


def patched(patches):
    data = bytearray(open('access-outline.mdb', 'rb').read())
    for at, before, after in patches:
        assert data[at:at + len(before)] == before, hex(at)
        data[at:at + len(after)] = after
    return data


# The 140,000-byte note text of description 15 starts on long-value page 40
# and runs through pages 41, 42, ... Each page holds one piece, a row at
# offset 0x14 that begins with the page and row of the next piece. Page 41's
# piece is made to point back to page 40: the chain 40, 41, 40, 41, ... never
# ends on its own.
cycle = patched([(41 * PAGE + 0x14, u32(page_row(42, 0)), u32(page_row(40, 0)))])
open('access-memo-cycle.mdb', 'wb').write(cycle)
