#!/usr/bin/env python3
"""Writes a General MIDI song of the given length for the rendering benchmark: all 16 channels
busy (channel 10 drums), a program per channel, notes, chords, controllers and pitch bends.
Usage: make_gm_song.py SECONDS OUT.mid"""
import random
import struct
import sys

TICKS_PER_BEAT = 480
MS_PER_BEAT = 500  # 120 beats per minute


def variable_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track_bytes(events):
    """events: (tick, bytes) in any order -> one track chunk."""
    data = bytearray()
    now = 0
    for tick, message in sorted(events, key=lambda e: e[0]):
        data += variable_length(tick - now) + message
        now = tick
    data += variable_length(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def channel_events(channel, seconds, rng):
    ticks_end = seconds * 1000 * TICKS_PER_BEAT // MS_PER_BEAT
    program = 0 if channel == 9 else channel * 8 + 1
    events = [(0, bytes([0xC0 | channel, program])),
              (0, bytes([0xB0 | channel, 7, 90])), (0, bytes([0xB0 | channel, 10, channel * 8]))]
    step = TICKS_PER_BEAT // 4 if channel == 9 else TICKS_PER_BEAT // 2
    tick = 0
    while tick < ticks_end:
        if channel == 9:
            keys = [36 if tick % TICKS_PER_BEAT == 0 else 42] + ([38] if tick % 960 == 480 else [])
        else:
            root = 36 + channel * 3 + rng.randrange(12)
            keys = [root] + ([root + 4, root + 7] if rng.random() < 0.3 else [])
        length = step if channel == 9 else step * rng.choice([1, 1, 2])
        for key in keys:
            events.append((tick, bytes([0x90 | channel, key, rng.randrange(60, 110)])))
            events.append((min(tick + length - 10, ticks_end), bytes([0x80 | channel, key, 64])))
        if channel != 9 and rng.random() < 0.1:
            bend = rng.randrange(16384)
            events.append((tick + step // 2, bytes([0xE0 | channel, bend & 0x7F, bend >> 7])))
            events.append((tick + step // 2, bytes([0xB0 | channel, 1, rng.randrange(128)])))
        tick += step
    return events


def main():
    seconds, path = int(sys.argv[1]), sys.argv[2]
    rng = random.Random(7)
    tempo = bytes([0xFF, 0x51, 0x03]) + (MS_PER_BEAT * 1000).to_bytes(3, "big")
    tracks = [track_bytes([(0, tempo)])]
    tracks += [track_bytes(channel_events(channel, seconds, rng)) for channel in range(16)]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS_PER_BEAT)
    with open(path, "wb") as out:
        out.write(header + b"".join(tracks))


if __name__ == "__main__":
    main()
