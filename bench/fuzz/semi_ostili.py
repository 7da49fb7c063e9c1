#!/usr/bin/env python3
"""Writes the seed files of the fuzz targets, ordinary and hostile, under the
folder given (bench/fuzz/corpus in the tree, where they are kept). The Mach-O
seeds of FuzzFirma come from the tests' own writer and are kept as they are."""
import gzip
import io
import lzma
import os
import struct
import sys
import tarfile
import zipfile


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


def bplist_condiviso(fuori, dentro, byte):
    """`fuori` references to one array of `dentro` references to one text of `byte` bytes."""
    def marcatore(tipo, n):
        return bytes([tipo << 4 | n]) if n < 15 else bytes([tipo << 4 | 0x0F, 0x11]) + struct.pack(">H", n)
    oggetti = [marcatore(0xA, fuori) + struct.pack(">I", 1) * fuori,
               marcatore(0xA, dentro) + struct.pack(">I", 2) * dentro, marcatore(0x5, byte) + b"a" * byte]
    # Unused objects (false) up to the longest list's members.
    return bplist(oggetti + [b"\x08"] * (max(fuori, dentro) - len(oggetti)))


def xml_annidato(livelli):
    return b'<?xml version="1.0"?><plist version="1.0">' + b"<array>" * livelli + b"</array>" * livelli + b"</plist>"


def scrivi(cartella, nome, byte):
    os.makedirs(cartella, exist_ok=True)
    with open(os.path.join(cartella, nome), "wb") as f:
        f.write(byte)




def tar(voci, modo="w"):
    uscita = io.BytesIO()
    with tarfile.open(fileobj=uscita, mode=modo) as t:
        for nome, byte in voci:
            info = tarfile.TarInfo(nome)
            info.size = len(byte)
            info.mtime = 0
            t.addfile(info, io.BytesIO(byte))
    return uscita.getvalue()


def trama(byte):
    return struct.pack(">I", len(byte)) + byte


semi = sys.argv[1]

# Property lists: nesting around the reader's limit and far past it, NUL bytes
# in texts and keys, a bad date, an object that contains itself, one text
# shared a million times (64 MB to gigabytes once followed), and files cut short in the
# middle of their structure.
plist = os.path.join(semi, "FuzzPlist")
testa = b'<?xml version="1.0"?><plist version="1.0"><dict>'
for livelli in (512, 513, 20000):
    scrivi(plist, "annidato-%d.xml" % livelli, xml_annidato(livelli))
    scrivi(plist, "annidato-%d.bplist" % livelli, bplist_annidato(livelli))
scrivi(plist, "nul-stringa.xml", testa + b"<key>CFBundleName</key><string>Nu\0l</string></dict></plist>")
scrivi(plist, "nul-chiave.xml", testa + b"<key>CFBundle\0Name</key><string>Nul</string></dict></plist>")
scrivi(plist, "nul-data.xml", testa + b"<key>d</key><date>2020-01-01T00:00:00Z\0</date></dict></plist>")
scrivi(plist, "nul-stringa.bplist", bplist([b"\xD1\0\0\0\x01\0\0\0\x02", b"\x51k", b"\x53a\0b"]))
scrivi(plist, "nul-chiave-utf16.bplist", bplist([b"\xD1\0\0\0\x01\0\0\0\x02", b"\x62\0k\0\0", b"\x51v"]))
scrivi(plist, "data-zero.bplist", bplist([b"\xD1\0\0\0\x01\0\0\0\x02", b"\x51d", b"\x33" + bytes(8)]))
scrivi(plist, "ciclo.bplist", bplist([b"\xA1\0\0\0\0"]))
for byte in (64, 512, 4096):
    scrivi(plist, "condiviso-%d.bplist" % byte, bplist_condiviso(1000, 1000, byte))
info = (testa + b"<key>CFBundleIdentifier</key><string>it.esempio.prova</string>"
        b"<key>CFBundleShortVersionString</key><string>1.0</string><key>Numeri</key><array><integer>-3</integer>"
        b"<real>0.5</real><true/><data>AAEC</data><date>2026-03-05T14:07:31Z</date></array></dict></plist>")
scrivi(plist, "info.xml", info)
scrivi(plist, "troncato.xml", info[: len(info) // 2])
dizionario = bplist([b"\xD1\0\0\0\x01\0\0\0\x02", b"\x51k", b"\x53abc"])
scrivi(plist, "dizionario.bplist", dizionario)
scrivi(plist, "troncato.bplist", dizionario[:-20])
scrivi(plist, "coda-fuori.bplist", dizionario[:-8] + struct.pack(">Q", 1 << 62))

canale = os.path.join(semi, "FuzzCanale")
scrivi(canale, "annidato-30000.xml",
       b"<rss><channel><item><sparkle:version>1</sparkle:version></item>" + b"<a>" * 30000 + b"</a>" * 30000
       + b"</channel></rss>")
scrivi(canale, "normale.xml",
       b'<rss><channel><item><enclosure sparkle:version="2" sparkle:shortVersionString="2.0"/></item></channel></rss>')
scrivi(canale, "minimo-sistema.xml",
       b'<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel><item>'
       b"<sparkle:version>3</sparkle:version><sparkle:minimumSystemVersion>99.0</sparkle:minimumSystemVersion>"
       b"</item><item><sparkle:version>2</sparkle:version></item></channel></rss>")

arrivi = os.path.join(semi, "FuzzArrivi")
scrivi(arrivi, "esiti.json",
       b'[{"percorso":"/a","data":"2026-03-05T14:07:31Z","tipo":"file","livello":"info","titolo":"t",'
       b'"spiegazione":"s","regole":["r"],"byte":1,"rete":-1}]')
scrivi(arrivi, "annidato.json", b"[" * 100000 + b"]" * 100000)
scrivi(arrivi, "non-utf8.json",
       b'[{"percorso":"/a/\xef\xbf\xbd","percorsoByte":"2f612fff","data":"2026-03-05T14:07:31Z","tipo":"file",'
       b'"livello":"sospetto","titolo":"t","spiegazione":"s","regole":[],"byte":1}]')

# The arrival check's stream: a whole batch, an archive still being looked
# into, lines that are not the child's (a foreign place or path, a line after
# the end), a line past the small bound the target reads by, a path of bytes
# that are not UTF-8, nesting.
flusso = os.path.join(semi, "FuzzFlussoArrivi")
def verdetto(percorso, livello, **altro):
    campi = '"percorso":"%s","data":"2026-03-05T14:07:31Z","tipo":"file","livello":"%s","titolo":"t",' \
            '"spiegazione":"s","regole":["r"],"byte":1' % (percorso, livello)
    for k, v in altro.items():
        campi += ',"%s":%s' % (k, v)
    return ("[{" + campi + "}]").encode()
scrivi(flusso, "intero",
       b"A\t3\t" + verdetto("/d/pacco.zip", "info") + b"\nV\t0\t" + verdetto("/a", "pulito") + b"\nR\tuna riga\n"
       b"L\tLenta\nV\t3\t" + verdetto("/d/pacco.zip", "pericoloso") + b"\nF\n")
scrivi(flusso, "dopo-la-fine", b"V\t1\t" + verdetto("/b", "pericoloso") + b"\nF\nV\t1\t" + verdetto("/b", "pulito") + b"\n")
scrivi(flusso, "posto-estraneo", b"V\t99999\t" + verdetto("/a", "pulito") + b"\nV\t0\t" + verdetto("/b", "pulito") + b"\n")
scrivi(flusso, "oltre-il-limite", b"V\t1\t" + verdetto("/b", "pulito") + b" " * 5000 + b"\nV\t1\t" + verdetto("/b", "pulito") + b"\n")
scrivi(flusso, "scelte-della-persona", b"V\t0\t" + verdetto("/a", "pericoloso", lasciato="true", inQuarantena='"x"') + b"\n")
scrivi(flusso, "non-utf8", b'V\t2\t[{"percorso":"/a/\xef\xbf\xbd","percorsoByte":"2f612fff","data":"2026-03-05T14:07:31Z",'
       b'"tipo":"file","livello":"sospetto","titolo":"\xff","spiegazione":"s","regole":[],"byte":1}]\n')
scrivi(flusso, "annidato", b"V\t0\t" + b"[" * 100000 + b"]" * 100000 + b"\n")

esito = os.path.join(semi, "FuzzEsito")
scrivi(esito, "avanzamento", b"P\t1\t2\ttesto\n")
scrivi(esito, "esito",
       b'E\t{"modo":"veloce","data":1,"durata":2,"file":3,"byte":4,"saltati":0,"trovati":[{"percorso":"\\/a",'
       b'"regole":[["EICAR",""]],"byte":5}],"versioneRegole":"?","numeroRegole":1,"fermata":false,'
       b'"lentiPercorsi":["\\/b"],"lentiSecondi":[0.5],"controlli":[{"gruppo":"g","titolo":"t","livello":2,'
       b'"valore":"v","spiegazione":"s","dettagli":["d"]}]}')
scrivi(esito, "annidato", b"E\t" + b"[" * 100000)

# Archives: ordinary ones of each kind, one nested in another, and bombs that
# expand far past their size (a gzip and an xz stream of zeros).
archivi = os.path.join(semi, "FuzzArchivi")
voci = [("a.txt", b"segno dentro\n"), ("b.txt", b"altro\n")]
zip_ = io.BytesIO()
with zipfile.ZipFile(zip_, "w", zipfile.ZIP_DEFLATED) as z:
    for nome, byte in voci:
        z.writestr(zipfile.ZipInfo(nome, (1980, 1, 1, 0, 0, 0)), byte)
scrivi(archivi, "uno.zip", zip_.getvalue())
scrivi(archivi, "uno.tar", tar(voci))
scrivi(archivi, "a.gz", gzip.compress(voci[0][1], mtime=0))
scrivi(archivi, "uno.tgz", gzip.compress(tar(voci), mtime=0))
scrivi(archivi, "uno.txz", lzma.compress(tar(voci)))
scrivi(archivi, "dentro.tar", tar([("interno.zip", zip_.getvalue())]))
zeri = bytes(64 * 1024 * 1024)
scrivi(archivi, "bomba.gz", gzip.compress(zeri, compresslevel=9, mtime=0))
scrivi(archivi, "bomba.txz", lzma.compress(tar([("S.jsonl", zeri)])))

# The helper's frames: calls of each argument shape, a frame cut short, a
# length of zero and one past the limit, nesting past the limit, a text that is
# not UTF-8 in its hex form, and a frame followed by more bytes.
trame = os.path.join(semi, "FuzzTrama")
scrivi(trame, "versione", trama(b'{"metodo":"versione"}'))
scrivi(trame, "rapporti", trama(b'{"metodo":"cancellaRapporti","indice":2,"nomi":["a.crash",{"esadecimale":"ff00"}]}'))
scrivi(trame, "quarantena", trama(b'{"metodo":"mettiInQuarantena","testo":{"esadecimale":"2f61ff"}}'))
scrivi(trame, "risposta", trama(b'{"byte":5,"errore":"no","identificativo":"x","testo":"t","pesi":[1,2]}'))
scrivi(trame, "troncata", trama(b'{"metodo":"versione"}')[:-5])
scrivi(trame, "lunghezza-zero", struct.pack(">I", 0))
scrivi(trame, "troppo-grande", struct.pack(">I", 1024 * 1024 + 1) + b"{}")
scrivi(trame, "annidata-33", trama(b"[" * 33 + b"]" * 33))
scrivi(trame, "annidata-100000", trama(b"[" * 100000))
scrivi(trame, "metodo-ignoto", trama(b'{"metodo":"formattaDisco","testo":"/"}'))
scrivi(trame, "indice-testo", trama(b'{"metodo":"svuotaCacheDiSistema","indice":"1"}'))
scrivi(trame, "due-trame", trama(b'{"metodo":"versione"}') + trama(b'{"metodo":"leggiSistema"}'))

# Desktop entries: an ordinary app, a Flatpak export, a deleted entry, field
# codes and quotes, CRLF lines, a repeated group, a name that is not UTF-8 and
# an entry of ten thousand Exec lines, each ending in a backslash.
desktop = os.path.join(semi, "FuzzDesktop")
scrivi(desktop, "app.desktop",
       b"[Desktop Entry]\nType=Application\nName=Prova\nName[it]=Prova it\nExec=env A=1 prova --apri %U\n"
       b"Icon=prova\nStartupWMClass=Prova\n")
scrivi(desktop, "flatpak.desktop",
       b"[Desktop Entry]\nType=Application\nName=Pittore\nExec=/usr/bin/flatpak run --branch=stable "
       b"--command=pittore it.esempio.Pittore @@u %U @@\nX-Flatpak=it.esempio.Pittore\n")
scrivi(desktop, "nascosta.desktop", b"[Desktop Entry]\nType=Application\nName=X\nExec=x\nHidden=true\n")
scrivi(desktop, "virgolette.desktop",
       b'[Desktop Entry]\nType=Application\nName=Q\nExec="/opt/due parole/q" "a \\"b\\" \\\\c" %f\n'
       b"X-GNOME-Autostart-enabled=false\n")
scrivi(desktop, "crlf.desktop", b"[Desktop Entry]\r\nType=Application\r\nName=C\r\nExec=c\r\n")
scrivi(desktop, "due-gruppi.desktop",
       b"[Desktop Entry]\nName=A\nExec=a\n[Desktop Action nuova]\nExec=b\n[Desktop Entry]\nHidden=true\n")
scrivi(desktop, "non-utf8.desktop", b"[Desktop Entry]\nType=Application\nName=\xff\xfe\nExec=\xc3\n")
scrivi(desktop, "exec-10000-righe.desktop",
       b"[Desktop Entry]\nType=Application\nName=Lunga\nExec=prova \\\n" + b"Exec=altro \\\n" * 10000)
scrivi(desktop, "spazi-intestazione.desktop", b"  [Desktop Entry]  \nName=S\nExec=s\n")

# Unit files: an ordinary service, quotes and specifiers, a reset of
# ExecStart, prefixes, and ten thousand continuation lines. A unit planted as
# a link to /dev/zero cannot be kept here; the target checks that case itself.
unita = os.path.join(semi, "FuzzUnita")
scrivi(unita, "servizio.service",
       b"[Unit]\nDescription=Prova\n\n[Service]\nExecStart=/usr/bin/prova --casa %h --nome %n %%\n"
       b"[Install]\nWantedBy=default.target\n")
scrivi(unita, "virgolette.service",
       b"[Service]\nExecStart=-@/usr/bin/\"due parole\" 'a b' c\\ d \\\"e\\\"\nExecStart=\nExecStart=:x\n")
scrivi(unita, "continuazione-10000.service", b"[Service]\nExecStart=/usr/bin/prova \\\n" + b"  --altro \\\n" * 10000)
scrivi(unita, "commenti.service", b"# c\n; c\n[Service]\n  # dentro\nExecStart=prova \\\n# non un commento\n")
scrivi(unita, "non-utf8.service", b"[Service]\nExecStart=/usr/bin/\xff\n")
scrivi(unita, "barra-finale.service", b"[Service]\nExecStart=/usr/bin/prova \\")
