#!/usr/bin/env python3
"""Writes the hostile seed files of the fuzz targets under the folder given."""
import os
import struct
import sys


def bplist(oggetti):
    b = bytearray(b"bplist00")
    tabella = bytearray()
    for o in oggetti:
        tabella += struct.pack(">I", len(b))
        b += o
    inizio = len(b)
    return bytes(b + tabella + bytes(6) + bytes([4, 4]) + struct.pack(">QQQ", len(oggetti), 0, inizio))


def bplist_annidato(livelli):
    return bplist([b"\xA1" + struct.pack(">I", i + 1) for i in range(livelli - 1)] + [b"\xA0"])


def xml_annidato(livelli):
    return b'<?xml version="1.0"?><plist version="1.0">' + b"<array>" * livelli + b"</array>" * livelli + b"</plist>"


def scrivi(cartella, nome, byte):
    os.makedirs(cartella, exist_ok=True)
    with open(os.path.join(cartella, nome), "wb") as f:
        f.write(byte)


semi = sys.argv[1]
plist = os.path.join(semi, "FuzzPlist")
testa = b'<?xml version="1.0"?><plist version="1.0"><dict>'
for livelli in (512, 513, 20000, 50000):
    scrivi(plist, "annidato-%d.xml" % livelli, xml_annidato(livelli))
    scrivi(plist, "annidato-%d.bplist" % livelli, bplist_annidato(livelli))
scrivi(plist, "nul-stringa.xml", testa + b"<key>CFBundleName</key><string>Nu\0l</string></dict></plist>")
scrivi(plist, "nul-chiave.xml", testa + b"<key>CFBundle\0Name</key><string>Nul</string></dict></plist>")
scrivi(plist, "nul-data.xml", testa + b"<key>d</key><date>2020-01-01T00:00:00Z\0</date></dict></plist>")
scrivi(plist, "nul-stringa.bplist", bplist([b"\xD1\0\0\0\x01\0\0\0\x02", b"\x51k", b"\x53a\0b"]))
scrivi(plist, "nul-chiave-utf16.bplist", bplist([b"\xD1\0\0\0\x01\0\0\0\x02", b"\x62\0k\0\0", b"\x51v"]))
scrivi(plist, "data-zero.bplist", bplist([b"\xD1\0\0\0\x01\0\0\0\x02", b"\x51d", b"\x33" + bytes(8)]))
scrivi(plist, "ciclo.bplist", bplist([b"\xA1\0\0\0\0"]))

canale = os.path.join(semi, "FuzzCanale")
scrivi(canale, "annidato-30000.xml",
       b"<rss><channel><item><sparkle:version>1</sparkle:version></item>" + b"<a>" * 30000 + b"</a>" * 30000
       + b"</channel></rss>")
scrivi(canale, "normale.xml",
       b'<rss><channel><item><enclosure sparkle:version="2" sparkle:shortVersionString="2.0"/></item></channel></rss>')

scrivi(os.path.join(semi, "FuzzArrivi"), "annidato.json", b"[" * 100000 + b"]" * 100000)
scrivi(os.path.join(semi, "FuzzArrivi"), "non-utf8.json",
       b'[{"percorso":"/a/\xef\xbf\xbd","percorsoByte":"2f612fff","data":"2026-03-05T14:07:31Z","tipo":"file",'
       b'"livello":"sospetto","titolo":"t","spiegazione":"s","regole":[],"byte":1}]')
scrivi(os.path.join(semi, "FuzzEsito"), "annidato", b"E\t" + b"[" * 100000)
