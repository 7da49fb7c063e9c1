#!/usr/bin/python3
# Walks Velto's real window with real keys and reads over the accessibility bus
# where the keyboard is, as a screen reader would. Runs inside the session bus
# Velto runs in (dbus-run-session), on the display of DISPLAY; starts Velto
# itself, with Qt's bridge on, so the bus knows its process.
#   /usr/bin/python3 tests/strumenti/tastiera-sul-bus.py GIRO VELTO [ARGS...]
# GIRO is a file of steps, one a line (blank lines and # comments skipped):
#   tasto KEY            presses an xdotool key (Tab, shift+Tab, space, Down)
#   clicca NAME          clicks the middle of the shown element named NAME with
#                        the pointer (xdotool), as a person with a mouse does
#   fino KEY NAME        presses KEY until the keyboard is on NAME (at most 40 times);
#                        a "*" at the end or start of a NAME stands for any words there
#   attendi NAME         waits until the keyboard is on NAME
#   compare NAME         waits until an element named NAME shows in the window
#   stato LABEL [ROLE] NAME [| DESCRIPTION]
#                        once the keyboard holds still, it must be on NAME (of
#                        that role, when "[label]" or the like is given), on
#                        screen, out of every fade, and (when given) described
#                        by words that begin DESCRIPTION (or hold it, when it
#                        starts with "*")
#   foto FILE            writes the screen with the shooter of VELTO_FOTO
#   elenca               prints where the keyboard is and every shown named
#                        element of Velto's windows (for writing a walk)
# Each step waits with a deadline, never a fixed time. Every "stato" prints a
# line "STATO LABEL ok ..." or "STATO LABEL GUASTO why"; a step that cannot be
# done prints "PASSO GUASTO why" and ends the walk, exit status 1.
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

# A keyboard that moved within this long has not settled yet: a view hands it
# on a turn or two after the key, and a late handover is the fault looked for.
QUIETE_S = 1.2
# The longest a step waits on a loaded machine.
LIMITE_S = float(os.environ.get("VELTO_LIMITE_PASSO", "40"))
# The lower part of a scroll view that fades while more waits below (ScorreConSfumatura).
SFUMATURA = 0.15

giro, comando = sys.argv[1], sys.argv[2:]
velto = subprocess.Popen(comando, env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
contesto = GLib.MainContext.default()
# "quando": the last focus word; "premuto": the last key or click the walk gave.
fuoco = {"su": None, "quando": 0.0, "premuto": 0.0}


def dalVelto(o):
    try:
        return o.get_process_id() == velto.pid
    except Exception:
        return False


def evento(e):
    if e.detail1 and dalVelto(e.source):
        fuoco["su"] = e.source
        fuoco["quando"] = time.monotonic()


pyatspi.Registry.registerEventListener(evento, "object:state-changed:focused")


def gira(secondi):
    fine = time.monotonic() + secondi
    while time.monotonic() < fine:
        while contesto.iteration(False):
            pass
        if velto.poll() is not None:
            raise RuntimeError(f"Velto ended (status {velto.returncode})")
        time.sleep(0.02)


def attendiChe(condizione, limite=LIMITE_S):
    fine = time.monotonic() + limite
    while time.monotonic() < fine:
        gira(0.05)
        if condizione():
            return True
    return False


def nome(o):
    try:
        return o.name or ""
    except Exception:
        return None


def somiglia(testo, cercato):
    """Whether `testo` is `cercato`, where a "*" at its end or start stands for
    any words there ("Fatto*", "* liberati", "*nel Cestino*")."""
    inizio, fine = cercato.startswith("*") and len(cercato) > 1, cercato.endswith("*")
    nucleo = cercato[1 if inizio else 0:len(cercato) - (1 if fine else 0)]
    if inizio and fine:
        return nucleo in testo
    if inizio:
        return testo.endswith(nucleo)
    if fine:
        return testo.startswith(nucleo)
    return testo == cercato


def sue(o, cercato):
    """Whether `o` is named `cercato` (see somiglia)."""
    n = nome(o)
    return n is not None and somiglia(n, cercato)


def stati(o):
    try:
        return o.getState()
    except Exception:
        return None


def ilFuoco():
    """The element the last focus word was on, while it still says it has the keyboard."""
    o = fuoco["su"]
    s = stati(o) if o is not None else None
    return o if s is not None and s.contains(pyatspi.STATE_FOCUSED) else None


def cercaIlFuoco():
    """The shown element of Velto's windows that says it has the keyboard, found
    in the tree: one no focus word was given for is there, yet a screen reader
    never hears it."""
    def cerca(o, profondita):
        s = stati(o) if o is not None else None
        if s is None or profondita > 40 or (profondita > 1 and not s.contains(pyatspi.STATE_SHOWING)):
            return None
        if s.contains(pyatspi.STATE_FOCUSED) and profondita > 1:
            return o
        try:
            for i in range(o.childCount):
                trovato = cerca(o.getChildAtIndex(i), profondita + 1)
                if trovato is not None:
                    return trovato
        except Exception:
            pass
        return None

    scrivania = pyatspi.Registry.getDesktop(0)
    for i in range(scrivania.childCount):
        app = scrivania.getChildAtIndex(i)
        if app is not None and dalVelto(app):
            trovato = cerca(app, 0)
            if trovato is not None:
                return trovato
    return None


def dove():
    """Where the keyboard is: on the last word's element, else wherever the tree says."""
    return ilFuoco() or cercaIlFuoco()


def fermo():
    """The keyboard holds still: no focus word for a moment, counted from the
    last key or click too, so that a view slow to take a key on a loaded
    machine is waited for rather than judged by the control before it."""
    return time.monotonic() - max(fuoco["quando"], fuoco["premuto"]) >= QUIETE_S


def premi(tasto):
    subprocess.run(["xdotool", "key", "--clearmodifiers", tasto], check=True)
    fuoco["premuto"] = time.monotonic()


def riquadro(o):
    c = o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return c.x, c.y, c.width, c.height


def finestraDi(o):
    su = o
    while su is not None:
        try:
            if su.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG) and \
                    su.parent is not None and su.parent.getRole() == pyatspi.ROLE_APPLICATION:
                return su
            su = su.parent
        except Exception:
            return None
    return None


def barraVerticale(o):
    """The vertical scroll bar of a scroll view, among its children."""
    try:
        for i in range(o.childCount):
            c = o.getChildAtIndex(i)
            if c is not None and c.getRole() == pyatspi.ROLE_SCROLL_BAR and \
                    c.getState().contains(pyatspi.STATE_VERTICAL):
                return c
    except Exception:
        pass
    return None


def fuoriVista(o):
    """Why the element is not wholly in sight, or None: off its window, off the
    screen, outside the scroll view it is in, or in the faded lower part of one
    that has more below."""
    x, y, l, a = riquadro(o)
    if l <= 0 or a <= 0:
        return f"it has no size ({x},{y} {l}x{a})"
    f = finestraDi(o)
    if f is not None:
        fx, fy, fl, fa = riquadro(f)
        if x < fx or y < fy or x + l > fx + fl or y + a > fy + fa:
            return f"it is off its window ({x},{y} {l}x{a} in {fx},{fy} {fl}x{fa})"
    su = o.parent
    while su is not None and su is not f:
        barra = barraVerticale(su)
        if barra is not None:
            # The view is the sibling of the bar that holds the element.
            vista = None
            for i in range(su.childCount):
                c = su.getChildAtIndex(i)
                if c is not None and c.getRole() != pyatspi.ROLE_SCROLL_BAR:
                    vista = c
                    break
            vx, vy, vl, va = riquadro(vista if vista is not None else su)
            if y < vy or y + a > vy + va:
                return f"it is outside its scroll view ({x},{y} {l}x{a} in {vx},{vy} {vl}x{va})"
            try:
                v = barra.queryValue()
                altroSotto = v.maximumValue - v.currentValue > 2
            except Exception:
                altroSotto = False
            if altroSotto and y + a > vy + va * (1 - SFUMATURA):
                return f"it is under the fade at the foot of its scroll view ({x},{y} {l}x{a} in {vx},{vy} {vl}x{va})"
        su = su.parent
    return None


def descrivi(o):
    try:
        return f"[{o.getRoleName()}] «{o.name}» described «{o.description}» at {riquadro(o)}"
    except Exception as e:
        return f"(gone: {e})"


def mostrato(nomeCercato):
    """An element of Velto's windows named so that shows now."""
    scrivania = pyatspi.Registry.getDesktop(0)

    def cerca(o, profondita):
        if o is None or profondita > 40:
            return False
        s = stati(o)
        if s is None or (profondita > 1 and not s.contains(pyatspi.STATE_SHOWING)):
            return False
        if somiglia(nome(o) or "", nomeCercato):
            return True
        try:
            return any(cerca(o.getChildAtIndex(i), profondita + 1) for i in range(o.childCount))
        except Exception:
            return False

    for i in range(scrivania.childCount):
        app = scrivania.getChildAtIndex(i)
        if app is not None and dalVelto(app) and cerca(app, 0):
            return True
    return False


def mostrati():
    """Every shown, named element of Velto's windows, in the tree's order."""
    trovati = []

    def cerca(o, profondita):
        s = stati(o) if o is not None else None
        if s is None or profondita > 40 or (profondita > 1 and not s.contains(pyatspi.STATE_SHOWING)):
            return
        if profondita > 1 and nome(o):
            trovati.append(o)
        try:
            for i in range(o.childCount):
                cerca(o.getChildAtIndex(i), profondita + 1)
        except Exception:
            pass

    scrivania = pyatspi.Registry.getDesktop(0)
    for i in range(scrivania.childCount):
        app = scrivania.getChildAtIndex(i)
        if app is not None and dalVelto(app):
            cerca(app, 0)
    return trovati


def elenca():
    print(f"ELENCO fuoco {descrivi(dove())}", flush=True)
    for o in mostrati():
        print(f"ELENCO {descrivi(o)}", flush=True)


def guasto(perche):
    print(f"PASSO GUASTO {perche}", flush=True)
    # What the window shows, to tell the fault from a walk that lost its way.
    try:
        elenca()
    except Exception:
        pass
    velto.terminate()
    sys.exit(1)


def passo(riga):
    verbo, _, resto = riga.partition(" ")
    if verbo == "tasto":
        premi(resto)
        attendiChe(fermo)
    elif verbo == "fino":
        tasto, _, cercato = resto.partition(" ")
        for _ in range(40):
            if sue(dove(), cercato):
                return
            prima = fuoco["quando"]
            premi(tasto)
            attendiChe(lambda: fuoco["quando"] != prima and fermo(), 10)
        if not sue(dove(), cercato):
            guasto(f"«{cercato}» never took the keyboard under {tasto}; it is on {descrivi(dove())}")
    elif verbo == "clicca":
        if not attendiChe(lambda: mostrato(resto)):
            guasto(f"«{resto}» never showed to be clicked")
        bersaglio = next((o for o in mostrati() if somiglia(nome(o) or "", resto)), None)
        if bersaglio is None:
            guasto(f"«{resto}» went before it could be clicked")
        x, y, w, h = riquadro(bersaglio)
        prima = fuoco["quando"]
        subprocess.run(["xdotool", "mousemove", "--sync", str(x + w // 2), str(y + h // 2), "click", "1"], check=True)
        fuoco["premuto"] = time.monotonic()
        # A click that opens something hands the keyboard on a turn or two later.
        attendiChe(lambda: fuoco["quando"] != prima and fermo(), 10)
    elif verbo == "attendi":
        if not attendiChe(lambda: sue(dove(), resto) and fermo()):
            guasto(f"the keyboard never came to «{resto}»; it is on {descrivi(dove())}")
    elif verbo == "compare":
        if not attendiChe(lambda: mostrato(resto)):
            guasto(f"«{resto}» never showed")
    elif verbo == "stato":
        etichetta, _, atteso = resto.partition(" ")
        atteso, _, descrizione = atteso.partition(" | ")
        attendiChe(lambda: ilFuoco() is not None and fermo())
        o = ilFuoco()
        perche = []
        if o is None:
            o = cercaIlFuoco()
            if o is None:
                print(f"STATO {etichetta} GUASTO the keyboard is on nothing (last word on {descrivi(fuoco['su'])})",
                      flush=True)
                return
            perche.append("no focus word was given for it: a screen reader is left on what went")
        ruolo = ""
        if atteso.startswith("[") and "] " in atteso:
            ruolo, _, atteso = atteso[1:].partition("] ")
        if not sue(o, atteso):
            perche.append(f"it is on «{nome(o)}», not on «{atteso}»")
        if ruolo and o.getRoleName() != ruolo:
            perche.append(f"it is a {o.getRoleName()}, not a {ruolo}")
        s = stati(o)
        if s is None or not s.contains(pyatspi.STATE_SHOWING) or not s.contains(pyatspi.STATE_VISIBLE):
            perche.append("it does not show")
        try:
            fuori = fuoriVista(o)
        except Exception as e:
            fuori = f"its place cannot be read ({e})"
        if fuori:
            perche.append(fuori)
        if descrizione and not somiglia(o.description or "", descrizione if descrizione.endswith("*") else descrizione + "*"):
            perche.append(f"it is described «{o.description}», not by «{descrizione}…»")
        esito = "GUASTO " + "; ".join(perche) if perche else "ok"
        print(f"STATO {etichetta} {esito} — {descrivi(o)}", flush=True)
    elif verbo == "elenca":
        elenca()
    elif verbo == "foto":
        fotografo = os.environ.get("VELTO_FOTO")
        if fotografo:
            subprocess.run([fotografo, resto], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    else:
        guasto(f"unknown step «{riga}»")


try:
    # The window is on the bus and has handed the keyboard to its page.
    if not attendiChe(lambda: ilFuoco() is not None and fermo(), LIMITE_S * 2):
        guasto("the window never gave the keyboard to a control")
    with open(giro) as f:
        for riga in f:
            riga = riga.strip()
            if riga and not riga.startswith("#"):
                print(f"PASSO {riga}", flush=True)
                passo(riga)
    print("FINE", flush=True)
except RuntimeError as e:
    guasto(str(e))
finally:
    if velto.poll() is None:
        velto.terminate()
        try:
            velto.wait(10)
        except subprocess.TimeoutExpired:
            velto.kill()
