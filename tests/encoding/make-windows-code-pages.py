#!/usr/bin/env python3
"""Writes windows-code-pages.txt, the reference for the single-byte code pages.

Python's cpNNN codecs follow the Windows tables. Each line holds a code page number and,
for the bytes 0x00 to 0xFF, the code point of each byte in four hex digits, or "----" for a
byte the code page leaves undefined.
"""
import pathlib

CODECS = {
    437: 'cp437', 720: 'cp720', 737: 'cp737', 775: 'cp775', 850: 'cp850', 852: 'cp852',
    855: 'cp855', 857: 'cp857', 858: 'cp858', 860: 'cp860', 861: 'cp861', 862: 'cp862',
    863: 'cp863', 865: 'cp865', 866: 'cp866', 869: 'cp869', 874: 'cp874',
    1250: 'cp1250', 1251: 'cp1251', 1252: 'cp1252', 1253: 'cp1253', 1254: 'cp1254',
    1255: 'cp1255', 1256: 'cp1256', 1257: 'cp1257', 1258: 'cp1258',
    10000: 'mac_roman', 10006: 'mac_greek', 10007: 'mac_cyrillic', 10029: 'mac_latin2',
    10081: 'mac_turkish', 20127: 'ascii', 20866: 'koi8_r', 21866: 'koi8_u',
    28591: 'latin_1', 28592: 'iso8859_2', 28593: 'iso8859_3', 28594: 'iso8859_4',
    28595: 'iso8859_5', 28596: 'iso8859_6', 28597: 'iso8859_7', 28598: 'iso8859_8',
    28599: 'iso8859_9', 28603: 'iso8859_13', 28605: 'iso8859_15',
}


def cell(codec, byte):
    try:
        return '%04X' % ord(bytes([byte]).decode(codec))
    except UnicodeDecodeError:
        return '----'


lines = ['%d %s' % (number, ''.join(cell(codec, b) for b in range(256)))
         for number, codec in CODECS.items()]
out = pathlib.Path(__file__).with_name('windows-code-pages.txt')
out.write_text('\n'.join(lines) + '\n')
