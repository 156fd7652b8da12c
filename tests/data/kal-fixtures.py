#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the kal-*.dat fixtures from the record layout: 400-byte records,
# a little-endian 16-bit text length, Windows-1250 bytes spelled out by hand,
# zero padding. Run from this folder; the .dat files are committed.
import struct

SIZE, COUNT = 400, 372


def rec(text):
    assert len(text) <= 398
    return struct.pack('<H', len(text)) + text + bytes(398 - len(text))


def number(month, day):
    return 31 * (month - 1) + day


def full(records):
    out = bytearray(SIZE * COUNT)
    for r, body in records.items():
        out[(r - 1) * SIZE:r * SIZE] = body
    return out


# Polish letters in Windows-1250: z-dot BF, o-acute F3, l-stroke B3, c-acute E6,
# e-ogonek EA, s-acute 9C, a-ogonek B9, z-acute 9F, n-acute F1, Z-dot AF,
# O-acute D3, L-stroke A3, en dash 96.
polish = full({
    number(1, 1): rec(b'2016-01-011Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1\r\n\xaf\xd3\xa3W'),
    number(2, 15): rec(b'2017-02-150Urodziny \xa3ucji'),
    number(2, 29): struct.pack('<H', 398) + bytes(398),
    number(3, 5): rec(b'2017-03-051Dentysta'),
    number(4, 7): rec(b'2017-04-071' + b'\x9c' * 387),
    number(12, 31): rec(b'2017-12-311Sylwester \x96 bal'),
})
open('kal-polish.dat', 'wb').write(polish)

# Ends inside record 3's padding: records 4..372 are missing.
short = rec(b'2017-01-011Nowy rok') + rec(b'2017-01-021Drugi dzie\xf1') + rec(b'2017-01-031' + b'a' * 89)
open('kal-short.dat', 'wb').write(short[:1050])

# Three records and 17 bytes past the last slot; record 373 looks like a reminder.
long_ = full({number(12, 31): rec(b'2017-12-311Ostatni')})
long_ += rec(b'2017-01-011Obcy') + rec(b'') + rec(b'') + bytes([0xAB] * 17)
open('kal-long.dat', 'wb').write(long_)

# Lengths over 398 in records 1 and 2; record 3 is sound.
bad = full({3: rec(b'2017-01-031Trzeci')})
bad[0:2] = struct.pack('<H', 0xFFFF)
bad[400:402] = struct.pack('<H', 399)
open('kal-badlength.dat', 'wb').write(bad)

# Twenty records of noise from a fixed linear congruential sequence.
x, noise = 12345, bytearray()
for _ in range(SIZE * 20):
    x = (1103515245 * x + 12345) % 2**31
    noise.append((x >> 16) & 0xFF)
# Record 5 claims a whole text: 398 bytes of noise, unassigned bytes and all.
noise[1600:1602] = struct.pack('<H', 398)
open('kal-garbage.dat', 'wb').write(noise)
