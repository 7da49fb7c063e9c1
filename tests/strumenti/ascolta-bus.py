#!/usr/bin/python3
# What a screen reader hears of Velto on the real accessibility bus: every word
# that the keyboard moved (focus), a tick's state (checked), an alert or a
# notification that appears, one line each with its time, role and name.
# Runs in its own process on the session bus Velto runs in (the bridge must be
# on: QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1). The lines go to the file given, which
# premi-e-segna.sh also writes its key marks into, so each key's words follow
# its mark.
#   /usr/bin/python3 tests/strumenti/ascolta-bus.py FILE [PID]
#   /usr/bin/python3 tests/strumenti/ascolta-bus.py --dove PID
# Each line ends with the element's number on the bus (#N), so two words on
# elements with the same name are told apart. --dove prints, once, the
# elements of PID's windows that say they have the keyboard now: the last
# word's number among them means a screen reader is left on an element that is
# still there and still has the keyboard.
# A "parola" line is a word a screen reader speaks: the keyboard arrived on an
# element (state-changed:focused 1, with its description and the dialog it is
# in, which a screen reader says with it), a tick changed, an alert or notification
# showed. The other lines (the legacy focus: event, focused 0, a control
# going off or on, a new name) are context.
import sys
import time

import pyatspi

dove = sys.argv[1] == "--dove"
uscita = sys.stdout if dove else open(sys.argv[1], "a", buffering=1)
pid = int(sys.argv[2]) if len(sys.argv) > 2 else None
AVVISI = (pyatspi.ROLE_ALERT, pyatspi.ROLE_NOTIFICATION)


def numero(o):
    try:
        return " #" + o.path.rsplit("/", 1)[-1]
    except Exception:
        return ""


def descrivi(o):
    try:
        return f"[{o.getRoleName()}] {o.name or ''!r}{numero(o)}"
    except Exception as e:  # the element went away before it was read
        return f"(sparito: {type(e).__name__})"


def daVelto(o):
    if pid is None:
        return True
    try:
        return o.get_process_id() == pid
    except Exception:
        return True


def contesto(o):
    """What a screen reader says with a focus word: the element's description
    and the nearest dialog around it, by its name."""
    altro = ""
    try:
        if o.description:
            altro += f" — descrizione {o.description!r}"
        su = o.parent
        while su is not None:
            if su.getRole() == pyatspi.ROLE_DIALOG:
                altro += f" — dentro [dialog] {su.name or ''!r}"
                break
            su = su.parent
    except Exception:
        pass
    return altro


def scrivi(tipo, o, parola, altro=""):
    ms = int(time.time() * 1000)
    segno = "parola" if parola else "      "
    uscita.write(f"{ms} {segno} {tipo:<9} {descrivi(o)}{altro}\n")


def evento(e):
    o = e.source
    if o is None or not daVelto(o):
        return
    t = e.type
    if t.startswith("focus"):
        scrivi("focus:", o, False)
    elif t == "object:state-changed:focused":
        scrivi("fuoco" if e.detail1 else "fuoco-0", o, bool(e.detail1), contesto(o) if e.detail1 else "")
    elif t == "object:state-changed:checked":
        scrivi("spunta", o, True, f" = {'sì' if e.detail1 else 'no'}")
    elif t == "object:state-changed:showing":
        try:
            ruolo = o.getRole()
        except Exception:
            return
        if ruolo in AVVISI and e.detail1:
            scrivi("avviso", o, True)
    elif t == "object:state-changed:enabled":
        scrivi("attivo" if e.detail1 else "spento", o, False)
    elif t == "object:property-change:accessible-name":
        scrivi("nome", o, False)
    elif t == "window:create":
        try:
            if o.getRole() in AVVISI:
                scrivi("avviso", o, True, " (finestra)")
        except Exception:
            pass


def conIlFuoco(o):
    try:
        if o.getState().contains(pyatspi.STATE_FOCUSED):
            uscita.write(f"ha il fuoco {descrivi(o)}\n")
        for i in range(o.childCount):
            c = o.getChildAtIndex(i)
            if c is not None:
                conIlFuoco(c)
    except Exception:  # an element that went away while it was walked
        pass


if dove:
    scrivania = pyatspi.Registry.getDesktop(0)
    for i in range(scrivania.childCount):
        app = scrivania.getChildAtIndex(i)
        if app is not None and daVelto(app):
            conIlFuoco(app)
    sys.exit(0)

for tipo in ("focus:", "object:state-changed:focused", "object:state-changed:checked",
             "object:state-changed:showing", "object:state-changed:enabled",
             # Heard as a screen reader hears it, so the names read are the ones the app says now.
             "object:property-change:accessible-name", "window:create"):
    pyatspi.Registry.registerEventListener(evento, tipo)
uscita.write(f"{int(time.time() * 1000)} pronto\n")
pyatspi.Registry.start()
