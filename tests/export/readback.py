#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads an export back with Python's own readers and compares it with the
recording it came from, sample by sample.

    readback.py csv RECORDING CSV [RECORD] [--volts V1:Z1,V2:Z2]
        (RECORD: the CSV holds that record alone, 0 every record; the volts
        of channel c are (Zc - count) x Vc, to a tenth of a count)
    readback.py wav RECORDING WAV

Exits 0 when every value matches, 1 with the first difference otherwise.
"""
import csv
import sys
import wave

RECORD = 4098
SAMPLES = 4096


def records(path):
    data = open(path, 'rb').read()
    return [data[r * RECORD:r * RECORD + SAMPLES] for r in range(len(data) // RECORD)]


def digital(path):
    return path.rsplit('/', 1)[-1][:1].upper() == 'D'


def scales_of(text):
    return [tuple(float(v) for v in part.split(':')) for part in text.split(',')]


def check_csv(recording, exported, alone, scales):
    chosen = records(recording)
    first = 0
    if alone:
        first = alone - 1
        chosen = chosen[first:alone]
    rows = list(csv.reader(open(exported, newline='')))
    lines = digital(recording)
    header = ['record', 'sample', 'time_s'] + (['D%d' % b for b in range(8)] if lines
                                               else ['ch1', 'ch2', 'ch1_V', 'ch2_V'])
    if rows[0] != header:
        return 'header %s, not %s' % (rows[0], header)
    per_record = SAMPLES if lines else SAMPLES // 2
    if len(rows) - 1 != per_record * len(chosen):
        return '%d rows for %d records' % (len(rows) - 1, len(chosen))
    for n, row in enumerate(rows[1:]):
        r, i = divmod(n, per_record)
        record = chosen[r]
        if int(row[0]) != first + r + 1 or int(row[1]) != i + 1:
            return 'row %d numbered %s, %s' % (n + 1, row[0], row[1])
        if lines:
            want = [(record[i] >> b) & 1 for b in range(8)]
        else:
            want = [record[i], record[per_record + i]]
        counts = row[3:11] if lines else row[3:5]
        if [int(v) for v in counts] != want:
            return 'row %d holds %s, not %s' % (n + 1, counts, want)
        if lines or not scales:
            continue
        for c, (per_count, zero) in enumerate(scales):
            volts = (zero - want[c]) * per_count
            if abs(float(row[5 + c]) - volts) > per_count / 10:
                return 'row %d: ch%d_V is %s, not %.6f' % (n + 1, c + 1, row[5 + c], volts)
    return None


def check_wav(recording, exported):
    chosen = records(recording)
    with wave.open(exported, 'rb') as w:
        if (w.getnchannels(), w.getsampwidth()) != (2, 1):
            return '%d channels of %d bytes' % (w.getnchannels(), w.getsampwidth())
        frames = w.readframes(w.getnframes())
    want = bytearray()
    for record in chosen:
        for i in range(SAMPLES // 2):
            want += bytes((record[i], record[SAMPLES // 2 + i]))
    if frames != bytes(want):
        first = next(k for k in range(min(len(frames), len(want))) if frames[k] != want[k]) \
            if len(frames) == len(want) else -1
        return 'frames differ (%d bytes, not %d; first difference at %d)' % (len(frames), len(want), first)
    return None


def main():
    kind, recording, exported = sys.argv[1:4]
    if kind == 'csv':
        rest = sys.argv[4:]
        scales = None
        if '--volts' in rest:
            at = rest.index('--volts')
            scales = scales_of(rest[at + 1])
            rest = rest[:at] + rest[at + 2:]
        problem = check_csv(recording, exported, int(rest[0]) if rest and int(rest[0]) else None, scales)
    else:
        problem = check_wav(recording, exported)
    if problem:
        print(problem)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
