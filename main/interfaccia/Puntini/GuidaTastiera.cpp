#include "interfaccia/Puntini/GuidaTastiera.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>
#include <vector>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/CasellaElenco.h"
#include "interfaccia/Puntini/NomeNuovoDetto.h"

namespace velto {
namespace {

const char* const proprietaFuori = "velto.fuoriDallaPagina";
const char* const proprietaSoloDaScegliere = "velto.soloDaScegliere";
const char* const proprietaViaDiRitorno = "velto.viaDiRitorno";
const char* const proprietaBersaglio = "velto.bersaglio";
const char* const proprietaParoleFine = "velto.paroleDellaFine";
const char* const proprietaDomanda = "velto.domandaDellaConferma";
// The mark of what the keyboard waits on while a task runs (attesaDelCompito).
const char* const proprietaAvanzamento = "velto.avanzamento";
// How long the keyboard waits for a control its own press turned off (a page's reading takes a moment).
constexpr std::chrono::milliseconds attesaDiUnoSpento{3000};

const char* const proprietaInUscita = "velto.inUscita";
// The words of arrival a control kept as the keyboard was taken off it in silence.
const char* const proprietaParoleMesseDaParte = "velto.paroleMesseDaParte";
const char* const proprietaTitoloDellaVista = "velto.titoloDellaVista";

bool sottoFuori(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->property(proprietaFuori).toBool()) return true;
    return false;
}

bool sottoInUscita(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->property(proprietaInUscita).toBool()) return true;
    return false;
}

// The name a control is found again by once it is built anew: its words as a screen reader hears them.
QString nomeDaRitrovare(const QWidget* w) {
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    if (const auto* t = qobject_cast<const QAbstractButton*>(w)) return t->text();
    return {};
}

// A stop of the Tab chain of `finestra`.
bool fermata(const QWidget* w, const QWidget* finestra) {
    return w->window() == finestra && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
           !w->focusProxy();
}

// A control the keyboard may be handed to after an action.
bool daDare(const QWidget* w, const QWidget* finestra) {
    return fermata(w, finestra) && !sottoFuori(w) && !eSoloDaScegliere(w) && !sottoInUscita(w);
}


// The size from which a text is a view's headline (a page's sentence, a
// step's title), above any card's title or row: 24 of the kit's layout
// points, which are Qt's pixels, in Qt's points.
constexpr double puntiDelTitolo = 24 * 72.0 / 96.0;

// The words a text shows: a label's text, a drawn text's (a figure, a
// headline painted to fit) name; none for a control, which says its own.
QString paroleDelTesto(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text().simplified();
    if (w->focusPolicy() & Qt::TabFocus) return {};
    return w->accessibleName().simplified();
}

// The size a text's words are drawn at: a drawn text's own (a figure's), else its face's.
double puntiDelTesto(const QWidget* w) {
    const QVariant punti = w->property(proprietaPuntiDelTesto);
    return punti.isValid() ? punti.toDouble() : w->font().pointSizeF();
}

// The headline of the view `controllo` opens: the largest text shown in the
// nearest part of the window around it that shows one (a sentence, a figure
// with its words), the first in reading order among equals; empty when none
// is shown, it is the control's own words, or the control is in a card that asks.
QString titoloIntorno(const QWidget* controllo) {
    for (const QWidget* su = controllo->parentWidget(); su && !su->isWindow(); su = su->parentWidget()) {
        // A card that asks (the helper's approval) is heard by its own title as the keyboard enters it.
        if (const QAccessibleInterface* i = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(su));
            i && i->role() == QAccessible::Dialog)
            return {};
        const QWidget* titolo = nullptr;
        QString parole;
        // Words marked as the view's headline head it, however small they are drawn.
        for (const QWidget* l : su->findChildren<QWidget*>())
            if (l->property(proprietaTitoloDellaVista).toBool() && l->isVisible() && !sottoInUscita(l)) {
                const QStringList dette = paroleMostrateIn(l);
                parole = dette.join(u' ').simplified();
                return parole == controllo->accessibleName().simplified() ? QString() : parole;
            }
        for (const QWidget* l : su->findChildren<QWidget*>()) {
            if (puntiDelTesto(l) < puntiDelTitolo || !l->isVisible() || sottoInUscita(l)) continue;
            const QString t = paroleDelTesto(l);
            if (std::none_of(t.begin(), t.end(), [](QChar c) { return c.isLetterOrNumber(); })) continue;
            const QPoint qui = l->mapTo(su, QPoint(0, 0));
            const QPoint la = titolo ? titolo->mapTo(su, QPoint(0, 0)) : QPoint();
            if (!titolo || puntiDelTesto(l) > puntiDelTesto(titolo) ||
                (puntiDelTesto(l) == puntiDelTesto(titolo) &&
                 (qui.y() < la.y() || (qui.y() == la.y() && qui.x() < la.x())))) {
                titolo = l;
                parole = t;
            }
        }
        if (titolo) return parole == controllo->accessibleName().simplified() ? QString() : parole;
    }
    return {};
}

// A button of a confirmation is described by its question, the marked words
// shown nearest to it, as they read now: its way back always (the stop the
// question opens on), another when the keyboard is handed to it. A person's
// Tab between the buttons hears each by its name alone. A button the keyboard
// is handed to as a view opens (a page, the next step) is described by the
// view's headline, so a screen reader hears where it is before what it may press.
// Whatever the control (a button, a list, a row of tabs), it is heard with
// the view's headline as that view opens on it.
void descriviConLaDomanda(QWidget* tasto, bool consegnato, bool vistaNuova = false) {
    const QString messeDaParte = tasto->property(proprietaParoleMesseDaParte).toString();
    tasto->setProperty(proprietaParoleMesseDaParte, QVariant());
    if (consegnato && !messeDaParte.isEmpty() && messeDaParte == titoloIntorno(tasto)) {
        tasto->setAccessibleDescription(messeDaParte);
        tasto->setProperty(proprietaDescrittoAllArrivo, true);
    }
    const bool descritto = tasto->property(proprietaDescrittoAllArrivo).toBool();
    QString domanda;
    if (qobject_cast<QAbstractButton*>(tasto) && (consegnato || tasto->property(proprietaViaDiRitorno).toBool()))
        domanda = domandaIntorno(tasto);
    if (domanda.isEmpty() && consegnato && vistaNuova) domanda = titoloIntorno(tasto);
    // Handed back the keyboard it was just given as its view opened (the page
    // built again around it): a screen reader has yet to hear that headline.
    if (domanda.isEmpty() && consegnato && descritto && tasto->accessibleDescription() == titoloIntorno(tasto)) return;
    if (domanda.isEmpty() && !descritto) return;
    if (tasto->accessibleDescription() != domanda) tasto->setAccessibleDescription(domanda);
    tasto->setProperty(proprietaDescrittoAllArrivo, !domanda.isEmpty());
    // A view that draws its controls: the words go with the one it shows the keyboard on first.
    tasto->setProperty(proprietaElementoDescritto, QVariant());
}

// The words a control was handed the keyboard with (its view's headline, its
// question) are the control's only while it has the keyboard: once the person
// (or the page) takes the keyboard elsewhere, a screen reader that walks the
// tree, or the keyboard coming back later, would hear them as the control's
// own, in a view that may no longer show them. With its window the control
// keeps them; taken away in silence (a rebuild that may hand it straight
// back) they are set aside, given back only if the control gets the keyboard
// again while its view still shows them as its headline.
void dimenticaLeParoleDellArrivo(QWidget* w, Qt::FocusReason motivo) {
    if (!w->property(proprietaDescrittoAllArrivo).toBool()) return;
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) return;
    w->setProperty(proprietaParoleMesseDaParte, fuocoTaciuto(w) ? w->accessibleDescription() : QString());
    w->setProperty(proprietaDescrittoAllArrivo, false);
    w->setProperty(proprietaElementoDescritto, QVariant());
    if (!w->accessibleDescription().isEmpty()) w->setAccessibleDescription({});
}

// The list a tick belongs to: every tick under the same scroll view, else the same window (as CasellaElenco has it).
QWidget* radiceElenco(const QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(p)) return p;
    return w->window();
}

// A tick that chooses now: one turned off (a confirmation open) makes no row,
// and the buttons beside it are stops of their own.
QWidget* casellaPremibile(QWidget* w) {
    CasellaElenco* c = casellaDi(w);
    return c && c->premibile() && w->isVisible() && w->isEnabled() ? c->vistaCasella() : nullptr;
}

// How many ticks that can be pressed are shown under `dentro`, counted up to `fino`; the last one met in `unica`.
int caselleSotto(const QWidget* dentro, int fino, QWidget** unica) {
    int n = 0;
    for (QObject* o : dentro->children()) {
        if (!o->isWidgetType()) continue;
        auto* w = static_cast<QWidget*>(o);
        if (w->isHidden()) continue;
        if (QWidget* c = casellaPremibile(w)) {
            *unica = c;
            if (++n >= fino) return n;
        }
        n += caselleSotto(w, fino - n, unica);
        if (n >= fino) return n;
    }
    return n;
}

// The row of a list's tick: the part of the list around it, up to where the
// next tick of the list begins; none for a tick alone in its list.
QWidget* rigaDi(QWidget* casella) {
    QWidget* radice = radiceElenco(casella);
    for (QWidget* a = casella; a && a != radice; a = a->parentWidget()) {
        QWidget* p = a->parentWidget();
        QWidget* unica = nullptr;
        if (!p) return nullptr;
        if (caselleSotto(p, 2, &unica) > 1) return a == casella ? nullptr : a;
    }
    return nullptr;
}

// A control a press acts on, as a row's buttons are: a control that keeps the
// arrows for its own choice or value (a row of choices, a slider) is a stop of
// its own, wherever it stands.
bool sPreme(QWidget* w) {
    const QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    if (!i) return qobject_cast<QAbstractButton*>(w) != nullptr;
    switch (i->role()) {
        case QAccessible::Button: case QAccessible::CheckBox: case QAccessible::Link:
        case QAccessible::ButtonMenu: case QAccessible::ButtonDropDown: return true;
        default: return false;
    }
}

// The tick whose row holds the control `w` (itself not a tick), if any.
QWidget* casellaDellaRiga(QWidget* w) {
    if (casellaDi(w) || !sPreme(w)) return nullptr;
    QWidget* radice = radiceElenco(w);
    for (QWidget* a = w->parentWidget(); a && a != radice; a = a->parentWidget()) {
        QWidget* unica = nullptr;
        const int n = caselleSotto(a, 2, &unica);
        if (n > 1) return nullptr;
        if (n == 1) {
            QWidget* riga = rigaDi(unica);
            return riga && riga->isAncestorOf(w) ? unica : nullptr;
        }
    }
    return nullptr;
}

// The tick a list's control stands for: itself, or the tick of its row.
QWidget* casellaPer(QWidget* w) {
    if (casellaPremibile(w)) return w;
    return casellaDellaRiga(w);
}

// Whether the control at `qui` of `ordine` stands among the ticks of the list
// `elenco`, between its first and its last: Tab reached it from that list, and
// goes on past the list's ticks either way rather than enter the list again.
bool traLeCaselle(const QList<QWidget*>& ordine, qsizetype qui, const QWidget* elenco) {
    qsizetype primo = -1, ultimo = -1;
    for (qsizetype i = 0; i < ordine.size(); ++i)
        if (QWidget* c = casellaPremibile(ordine[i]); c && radiceElenco(c) == elenco) {
            if (primo < 0) primo = i;
            ultimo = i;
        }
    return primo >= 0 && primo < qui && qui < ultimo;
}

// Where Tab (or Shift+Tab) goes from `da`: the next stop in the order the
// window reads (its widgets parents first, siblings as laid out, however late
// a part of it was built anew), a list taken as one stop, entered on a tick
// and left at once; a control of its own among a list's ticks is one stop
// after the list: Tab goes on past the list, Shift+Tab back into it.
QWidget* prossimaFermata(QWidget* da, bool avanti) {
    QWidget* finestra = da->window();
    const QList<QWidget*> ordine = finestra->findChildren<QWidget*>();   // parents before children, siblings in order
    const qsizetype qui = ordine.indexOf(da);
    if (qui < 0) return nullptr;
    QWidget* daCasella = casellaPer(da);
    QWidget* elenco = daCasella ? radiceElenco(daCasella) : nullptr;
    const qsizetype n = ordine.size();
    for (qsizetype passo = 1; passo < n; ++passo) {
        QWidget* w = ordine[((avanti ? qui + passo : qui - passo) % n + n) % n];
        if (!fermata(w, finestra)) continue;
        QWidget* c = casellaPer(w);
        if (!c) return w;
        if (elenco && radiceElenco(c) == elenco) continue;
        // Forward the list is behind: Tab came from it. Backward it is the stop
        // Tab came from, entered at the tick nearest: Shift+Tab walks Tab's order back.
        if (!elenco && avanti && traLeCaselle(ordine, qui, radiceElenco(c))) continue;
        if (fermata(c, finestra)) return c;
    }
    return nullptr;
}

// The row's stops from left to right: its tick, then its buttons.
std::vector<QWidget*> fermateDellaRiga(QWidget* casella) {
    std::vector<QWidget*> fermate{casella};
    QWidget* riga = rigaDi(casella);
    if (!riga) return fermate;
    std::vector<QWidget*> tasti;
    for (QWidget* w : riga->findChildren<QWidget*>())
        if (w != casella && fermata(w, casella->window()) && sPreme(w)) tasti.push_back(w);
    std::stable_sort(tasti.begin(), tasti.end(), [riga](QWidget* a, QWidget* b) {
        const QPoint pa = a->mapTo(riga, QPoint(0, 0)), pb = b->mapTo(riga, QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    fermate.insert(fermate.end(), tasti.begin(), tasti.end());
    return fermate;
}

bool tastoCheFaPremere(const QKeyEvent* k) {
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
           !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier));
}

QAbstractButton* tastoCheSiPreme(QObject* o) {
    auto* t = qobject_cast<QAbstractButton*>(o);
    return t && !casellaDi(t) && t->isEnabled() && t->hasFocus() ? t : nullptr;
}

bool casellaCheSiPreme(QObject* o) {
    CasellaElenco* c = casellaDi(o);
    return c && c->premibile() && o->isWidgetType() && static_cast<QWidget*>(o)->hasFocus();
}

qint64 distanza(const QRect& a, const QRect& b) {
    const int dx = std::max({0, a.left() - b.right(), b.left() - a.right()});
    const int dy = std::max({0, a.top() - b.bottom(), b.top() - a.bottom()});
    const QPoint c = a.center() - b.center();
    // Apart first; between rects that touch, the nearer centre.
    return (qint64(dx) * dx + qint64(dy) * dy) * 1000000 + qint64(c.x()) * c.x() + qint64(c.y()) * c.y();
}

class Guida final : public QObject {
public:
    Guida() {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* prima, QWidget* ora) { fuocoCambiato(prima, ora); });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::ShortcutOverride:
                // Return on the focused button or tick presses it, not the window's confirming button bound to that key.
                if (tastoCheFaPremere(static_cast<QKeyEvent*>(e)) && (tastoCheSiPreme(o) || casellaCheSiPreme(o))) {
                    e->accept();
                    return true;
                }
                return false;
            case QEvent::KeyPress:
                segnaTasto(static_cast<QKeyEvent*>(e));
                return tasto(o, static_cast<QKeyEvent*>(e));
            case QEvent::MouseButtonPress:
                dovuto_ = false;
                inSosta_ = nullptr;
                inApertura_ = false;
                cliccato_ = {};
                return false;
            case QEvent::MouseButtonRelease:
                if (o->isWidgetType() && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
                    premutoColPuntatore(static_cast<QWidget*>(o));
                return false;
            case QEvent::FocusIn:
                if (o->isWidgetType()) {
                    auto* w = static_cast<QWidget*>(o);
                    mostraNelloScorrimento(w);
                    // Handed to it (its button gone under a Space, a page
                    // rebuilt), not reached by the person's Tab or click.
                    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
                    const bool dallaPersona = motivo == Qt::MouseFocusReason ||
                                              ((motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason) &&
                                               (tastoInCorso_ == Qt::Key_Tab || tastoInCorso_ == Qt::Key_Backtab));
                    // Read before a screen reader hears of the focus, which Qt tells after this event.
                    descriviConLaDomanda(w, !dallaPersona, (sistemando_ && vistaNuova_) || (inApertura_ && !sottoFuori(w)));
                    // A task's progress heard only once it holds the keyboard a moment.
                    if (diceComeVaUnCompito(w) && !dallaPersona)
                        dopoUnAttimoDiFuoco(w);
                }
                return false;
            case QEvent::FocusOut:
                if (o->isWidgetType()) dimenticaLeParoleDellArrivo(static_cast<QWidget*>(o), static_cast<QFocusEvent*>(e)->reason());
                return false;
            case QEvent::Hide:
                // A control hidden under the keyboard: Qt moves the keyboard only after this event.
                if (o->isWidgetType() && !nascostoDalClic(static_cast<QWidget*>(o))) perdutoSeNascosto(static_cast<QWidget*>(o));
                return false;
            case QEvent::WindowActivate:
                // A window that opens with the keyboard owed to its page: Qt would
                // hand it first to the window's first stop (the sidebar's first
                // button), a word of its own before the page's. The page's control
                // takes it now, and Qt's own choice finds it already placed.
                if (dovuto_ && regione_ && o == regione_->window() && !regione_->window()->focusWidget()) sistema();
                return false;
            case QEvent::Show:
            case QEvent::EnabledChange:
                if (dovuto_ && o->isWidgetType() && regione_ && static_cast<QWidget*>(o)->window() == regione_->window())
                    sistemaDopo();
                return false;
            default: return false;
        }
    }

public:
    // Owed to the page itself, or lost from one of its controls and not given back yet.
    bool attesaDa(const QWidget* pagina) const {
        return dovuto_ && pagina && (regione_ == pagina || (perso_ && pagina->isAncestorOf(perso_)));
    }
    void dovutoA(QWidget* pagina, const QString& controllo) {
        dovutoA(pagina);
        diRitorno_ = controllo;
    }
    void dovutoA(QWidget* pagina) {
        diRitorno_.clear();
        // A new page in place of one whose task's progress had the keyboard
        // (or had it just now): that task has ended, and its words come first.
        const QWidget* f = QApplication::focusWidget();
        allaFine_ = (f && f->property(proprietaAvanzamento).toBool() && !pagina->isAncestorOf(f)) || (dovuto_ && allaFine_);
        aspettaSpento_ = false;
        esito_ = nullptr;
        persoIntanto_ = {};
        tornaA_.clear();
        perso_ = nullptr;
        persoDaUnControllo_ = false;
        regione_ = pagina;
        dovuto_ = true;
        sistemaDopo();
    }
    void aspettaIl(QWidget* spento) {
        perso(spento);
        aspettaSpento_ = true;
        // A control that stays off with nothing shown to wait on holds the
        // keyboard no longer: it goes to the nearest control as it would have at once.
        QTimer::singleShot(attesaDiUnoSpento, this, [this, spento = QPointer<QWidget>(spento)] {
            if (!aspettaSpento_ || perso_ != spento || inSosta_) return;
            aspettaSpento_ = false;
            sistemaDopo();
        });
    }
    QWidget* premutoIn(const QWidget* dentro) {
        QWidget* t = cliccato_.controllo;
        if (!t || !dentro || !dentro->isAncestorOf(t)) return nullptr;
        cliccato_ = {};
        return t;
    }
    QWidget* spentoInAttesa() const { return dovuto_ && aspettaSpento_ ? perso_.data() : nullptr; }
    void allEsito(QWidget* esito) {
        QWidget* finestra = esito->window();
        const QWidget* f = QApplication::focusWidget();
        // Lost from a control of this window and not given back yet: still the page's.
        const bool perso = dovuto_ && regione_ && regione_->window() == finestra;
        if (f && !perso && (f->window() != finestra || sottoFuori(f))) return;
        dovutoA(esito);
        esito_ = esito;
    }

private:
    // The key whose press is being handled now, until the event loop comes back.
    void segnaTasto(const QKeyEvent* k) {
        const bool era = tastoInCorso_ != 0;
        tastoInCorso_ = k->key();
        if (!era) QMetaObject::invokeMethod(this, [this] { tastoInCorso_ = 0; }, Qt::QueuedConnection);
    }

    bool tasto(QObject* o, QKeyEvent* k) {
        // A key of the person: the keyboard is where the person has it.
        if (!k->isAutoRepeat()) dovuto_ = false, inSosta_ = nullptr, inApertura_ = false, cliccato_ = {};
        if (!o->isWidgetType() || QApplication::focusWidget() != o) return false;
        auto* w = static_cast<QWidget*>(o);
        if (tastoCheFaPremere(k)) {
            QAbstractButton* t = tastoCheSiPreme(o);
            if (!t) return false;
            if (!k->isAutoRepeat()) t->click();
            return true;
        }
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const bool indietro = k->key() == Qt::Key_Backtab || (k->key() == Qt::Key_Tab && (k->modifiers() & Qt::ShiftModifier));
        if (k->key() == Qt::Key_Tab || indietro) {
            QWidget* dove = prossimaFermata(w, !indietro);
            // A list that is its window's only stop keeps the keyboard: Qt's own
            // chain would walk it tick by tick and heading by heading.
            if (!dove) return casellaPer(w) != nullptr;
            dove->setFocus(indietro ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return true;
        }
        if (k->key() == Qt::Key_Right || k->key() == Qt::Key_Left) {
            QWidget* casella = casellaPer(w);
            if (!casella) return false;
            const std::vector<QWidget*> riga = fermateDellaRiga(casella);
            const auto qui = std::find(riga.begin(), riga.end(), w);
            // A row with no buttons: a drawn row keeps its own use of the keys; a
            // button's default (moving on as Tab does) would leave the list.
            if (riga.size() < 2 || qui == riga.end()) return qobject_cast<QAbstractButton*>(w) != nullptr;
            const long i = long(qui - riga.begin()) + (k->key() == Qt::Key_Right ? 1 : -1);
            if (i >= 0 && i < long(riga.size())) riga[std::size_t(i)]->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    }

    void perdutoSeNascosto(QWidget* nascosto) {
        QPointer<QWidget> f = QApplication::focusWidget();
        if (!f || (f != nascosto && !nascosto->isAncestorOf(f))) return;
        // Qt would send it on along the Tab chain (the next button, the
        // sidebar) before the page gives it a control again, and a screen
        // reader would hear each. It is taken off quietly and owed to the
        // page at once: to another of its controls, or to the first one the
        // page shows next (a running task's, the outcome's).
        if (nascosto->isWindow() || !nascosto->window()->isVisible() || sottoFuori(f)) return;
        sistemando_ = true;
        togliFuocoInSilenzio(f);
        sistemando_ = false;
        perso(f);
    }

    // What the guide keeps of a control the keyboard goes from: enough to
    // hand it on even once the control itself is deleted.
    struct Orma {
        QPointer<QWidget> controllo;
        QPointer<QWidget> su;   // its parent when it went
        QPointer<QWidget> finestra;
        QRect dove;
        QString nome;
        bool viaDiRitorno = false;
        bool avanzamento = false;
    };
    static Orma ormaDi(QWidget* w) {
        QWidget* f = w->window();
        return {w, w->parentWidget(), f, QRect(w->mapTo(f, QPoint(0, 0)), w->size()), nomeDaRitrovare(w),
                w->property(proprietaViaDiRitorno).toBool(), w->property(proprietaAvanzamento).toBool()};
    }

    void perso(QWidget* prima) {
        // A control of a view on its way out (the card that fades as the page
        // comes back) going: the keyboard stays owed to the page that comes,
        // to the control it names (the switch that opened the card).
        if (dovuto_ && regione_ && sottoInUscita(prima) && !regione_->isAncestorOf(prima)) return sistemaDopo();
        persoDa(ormaDi(prima));
    }

    void persoDa(const Orma& o) {
        // An outcome waits to be shown: the keyboard lost meanwhile (the
        // old content going) is still owed to it, not to the nearest control.
        if (dovuto_ && esito_ && regione_ == esito_ && esito_->window() == o.finestra) {
            persoIntanto_ = o;
            return sistemaDopo();
        }
        // The control went from under the keyboard: the page owes it a control again.
        // A question's way back, pressed: the keyboard goes back to the button that asked it.
        tornaA_ = o.viaDiRitorno ? apertoDa_ : QString();
        nomePerso_ = o.nome;
        perso_ = o.controllo;
        persoDaUnControllo_ = true;
        aspettaSpento_ = false;
        // The progress the keyboard waited on went: the task has ended, and its words come first.
        allaFine_ = o.avanzamento;
        regione_ = o.finestra;
        dove_ = o.dove;
        // Where it stood, kept: a control taken out of its parent as it goes
        // (a bar whose buttons are built anew) still hands the keyboard to its neighbours.
        suDelPerso_ = o.su;
        dovuto_ = true;
        sistemaDopo();
    }

    // A button pressed by the pointer does not take the keyboard (a click
    // draws no ring), yet the person acted on it as a key on it would: when
    // its press makes it go (a question opens in its place, its view is built
    // anew), the keyboard is handed on from it just as from a focused button,
    // so what opens (a question on its way back) has it, not whatever the
    // keyboard rested on before the click.
    void premutoColPuntatore(QWidget* w) {
        auto* t = qobject_cast<QAbstractButton*>(w);
        if (!t || t->hasFocus() || !fermata(t, t->window()) || sottoFuori(t) || casellaDi(t)) return;
        cliccato_ = ormaDi(t);
        // Once the press's work is shown (the question built, the old view gone).
        QTimer::singleShot(0, this, [this, t = QPointer<QWidget>(t)] {
            QTimer::singleShot(0, this, [this, t] {
                if (!cliccato_.finestra || cliccato_.controllo != t) return;
                const Orma o = cliccato_;
                cliccato_ = {};
                if (!o.controllo) {
                    // Deleted with its view, never hidden first: unless the page named
                    // where the keyboard goes, it goes on from what the person pressed.
                    if ((!dovuto_ || persoDaUnControllo_) && o.finestra->isVisible()) persoDa(o);
                } else if (!o.controllo->isEnabled() && o.finestra->isVisible()) {
                    perso(o.controllo);
                }
            });
        });
    }

    // The button the pointer just pressed, or a part around it, hidden by that press.
    bool nascostoDalClic(QWidget* nascosto) {
        QWidget* t = cliccato_.controllo;
        if (!t || (t != nascosto && !nascosto->isAncestorOf(t))) return false;
        cliccato_ = {};
        if (nascosto->isWindow() || !nascosto->window()->isVisible()) return false;
        // The keyboard on a control that goes with it (a row beside it, rebuilt
        // with the list): what the person pressed is what opens now.
        if (QWidget* f = QApplication::focusWidget(); f && (f == nascosto || nascosto->isAncestorOf(f)) && !sottoFuori(f)) {
            sistemando_ = true;
            togliFuocoInSilenzio(f);
            sistemando_ = false;
        }
        perso(t);
        return true;
    }

    void fuocoCambiato(QWidget* prima, QWidget* ora) {
        if (sistemando_) return;
        if (prima && (!prima->isVisible() || !prima->isEnabled()) && prima->window() && prima->window()->isVisible() &&
            !sottoFuori(prima) && (!ora || ora->window() == prima->window()))
            return perso(prima);
        // A part taken out of its window with the keyboard inside (a screen
        // replaced whole) leaves it on nothing: the window it left owes it a control.
        if (prima && !ora && !prima->isWindow() && !prima->window()->isVisible() && !sottoFuori(prima))
            if (QWidget* attiva = QApplication::activeWindow(); attiva && attiva != prima->window()) {
                perso_ = nullptr;
                persoDaUnControllo_ = false;
                esito_ = nullptr;
                allaFine_ = false;
                regione_ = attiva;
                dovuto_ = true;
                return sistemaDopo();
            }
        // Handed to a control of the page meanwhile (the same control again, a new page's first).
        if (dovuto_ && regione_ && ora && regione_->isAncestorOf(ora) && !sottoFuori(ora) && ora->isVisible())
            dovuto_ = false;
    }

    // Once what replaces the control is in place: the events posted now (layouts, rebuilds) run first.
    void sistemaDopo() {
        if (inAttesa_) return;
        inAttesa_ = true;
        QTimer::singleShot(0, this, [this] {
            QTimer::singleShot(0, this, [this] {
                inAttesa_ = false;
                sistema();
            });
        });
    }

    void sistema() {
        // The outcome it waited for went before it was shown (its view left
        // at a press, a new view in its place): owed to nothing now, the
        // keyboard goes on from the control it was lost from meanwhile.
        if (dovuto_ && !regione_ && persoIntanto_.finestra && persoIntanto_.finestra->isVisible()) {
            const Orma o = std::exchange(persoIntanto_, Orma{});
            esito_ = nullptr;
            return persoDa(o);
        }
        if (!dovuto_ || !regione_ || !regione_->isVisible()) return;
        // The layouts the change left to settle are laid out first: the place
        // the choice reads and the scroll that shows the control are then the ones the page shows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (!dovuto_ || !regione_ || !regione_->isVisible()) return;
        QWidget* dove = scegli();
        if (!dove) return;   // nothing to hand it to yet: the next control the page shows takes it
        // Back from where it waited, before a screen reader heard that place:
        // it is still on this control and hears nothing of the round trip.
        const bool diRitorno = inSosta_ && dove == primaDellaSosta_ && fuocoNonAncoraDetto(inSosta_);
        // A control its own press turned off is waited for on what the page
        // shows of that work (its reading's progress): the keyboard stays the page's.
        const bool sosta = aspettaSpento_ && dove != perso_ && diceComeVaUnCompito(dove);
        if (sosta && !inSosta_) primaDellaSosta_ = QApplication::focusWidget();
        if (!sosta) aspettaSpento_ = aspettaSpento_ && dove == perso_;
        inSosta_ = sosta ? dove : nullptr;
        dovuto_ = sosta;
        // A question opened by the press of the control that went: its way back returns there.
        persoIntanto_ = {};
        if (dove->property(proprietaViaDiRitorno).toBool()) apertoDa_ = nomePerso_;
        if (dove != perso_) tornaA_.clear();
        sistemando_ = true;
        if (diRitorno) taciIlProssimoFuocoDi(dove);
        dove->setFocus(Qt::OtherFocusReason);
        sistemando_ = false;
    }

    // Where the keyboard goes now. The lost control's nearest shown ancestor
    // holds the answer: the control itself went (hidden, disabled) or a strip
    // of the page around it was built anew, then the nearest control to where
    // it was (the next step on the same bar); the page itself was built anew,
    // then its first choice (the first finding), else its first control.
    QWidget* scegli() const {
        QWidget* f = regione_->window();
        vistaNuova_ = inApertura_;
        // Back from the view its control opened: that control again, the one the person pressed.
        if (!diRitorno_.isEmpty() && !perso_)
            for (QWidget* w = f->nextInFocusChain(); w && w != f; w = w->nextInFocusChain())
                if ((w->objectName() == diRitorno_ || w->accessibleName() == diRitorno_) && fermata(w, f) && !sottoFuori(w) && !sottoInUscita(w) &&
                    regione_->isAncestorOf(w)) {
                    diRitorno_.clear();
                    return w;
                }
        // The very control the person was on, back again: even a switch is theirs to keep.
        if (perso_ && fermata(perso_, f) && !sottoFuori(perso_)) return perso_;
        // A question taken back: the button that asked it, shown again in the page.
        if (!tornaA_.isEmpty())
            for (QWidget* w = f->nextInFocusChain(); w && w != f; w = w->nextInFocusChain())
                if (nomeDaRitrovare(w) == tornaA_ && daDare(w, f) && regione_->isAncestorOf(w)) return w;
        // Still off, its own press's work not done: the keyboard waits on what
        // the page shows of that work, and nothing else is heard meanwhile.
        if (aspettaSpento_ && perso_ && perso_->isVisible())
            if (QWidget* lavoro = lavoroInCorso(f)) return lavoro;
        QWidget* dentro = regione_;
        bool vicino = false;
        // Taken out of its parent as it goes, or already deleted (a bar whose
        // buttons are built anew deletes the old ones on the loop's next turn,
        // before the handover): where it stood still says where to look.
        const bool cancellato = !perso_ && persoDaUnControllo_;
        const bool staccato = (cancellato || (perso_ && perso_->window() != f)) && suDelPerso_ && suDelPerso_->window() == f;
        if ((perso_ && perso_->window() == f) || staccato) {
            QWidget* andato = perso_;
            QWidget* su = staccato ? suDelPerso_.data() : perso_->parentWidget();
            while (su && !su->isVisible()) {
                andato = su;
                su = su->parentWidget();
            }
            if (su) {
                dentro = su;
                // Gone with nothing hidden around it: the control alone went, as one hidden would.
                const qint64 parte = andato ? qint64(andato->width()) * andato->height() : 0;
                const qint64 tutto = qint64(su->width()) * su->height();
                vicino = andato == perso_ || parte * 2 < tutto;
            }
        }
        // Nothing there: the nearest part of the page around it that has a control.
        std::vector<QWidget*> candidati;
        for (; dentro && candidati.empty(); dentro = dentro == regione_ ? nullptr : dentro->parentWidget())
            for (QWidget* w = f->nextInFocusChain(); w && w != f; w = w->nextInFocusChain())
                if (daDare(w, f) && (dentro == f || dentro->isAncestorOf(w))) candidati.push_back(w);
        if (candidati.empty()) return nullptr;
        // Not the control it had, nor one near where it was: the view that takes it opens now.
        // A view still reading what it shows when it opened hands it on, without a key
        // of the person's between: that is still the view's opening, its headline not heard yet.
        vistaNuova_ = !vicino || inApertura_;
        inApertura_ = vistaNuova_;
        for (QWidget* w : candidati)
            if (w->property(proprietaViaDiRitorno).toBool()) return w;
        if (allaFine_ || esito_)
            for (QWidget* w : candidati)
                if (sonoParoleDellaFine(w)) return w;
        // Before an end its words are only read: a task just started waits on
        // its progress or its «Ferma», not on the sentence beside its button.
        if (std::any_of(candidati.begin(), candidati.end(), [](QWidget* w) { return !sonoParoleDellaFine(w); }))
            std::erase_if(candidati, [](QWidget* w) { return sonoParoleDellaFine(w); });
        // A task under way that the page shows: the keyboard waits on it, not on a control further on.
        if (perso_ && !allaFine_ && !esito_ && !diceComeVaUnCompito(perso_))
            for (QWidget* w : candidati)
                if (diceComeVaUnCompito(w)) return w;
        if (vicino) {
            QWidget* piuVicino = nullptr;
            qint64 meglio = std::numeric_limits<qint64>::max();
            for (QWidget* w : candidati)
                if (const qint64 d = distanza(dove_, QRect(w->mapTo(f, QPoint(0, 0)), w->size())); d < meglio) {
                    meglio = d;
                    piuVicino = w;
                }
            return piuVicino;
        }
        for (QWidget* w : candidati)
            if (w->property(proprietaBersaglio).toBool()) return w;
        for (QWidget* w : candidati)
            if (casellaPremibile(w)) return w;
        return candidati.front();
    }

    // The shown progress of a work under way in the region (a page read
    // again), the nearest to where the keyboard was; none when it shows none.
    QWidget* lavoroInCorso(QWidget* finestra) const {
        if (inSosta_ && fermata(inSosta_, finestra)) return inSosta_;
        QWidget* meglio = nullptr;
        qint64 vicino = std::numeric_limits<qint64>::max();
        for (QWidget* w = finestra->nextInFocusChain(); w && w != finestra; w = w->nextInFocusChain())
            if (daDare(w, finestra) && diceComeVaUnCompito(w) && regione_->isAncestorOf(w))
                if (const qint64 d = distanza(dove_, QRect(w->mapTo(finestra, QPoint(0, 0)), w->size())); d < vicino) {
                    vicino = d;
                    meglio = w;
                }
        return meglio;
    }

    QPointer<QWidget> perso_;
    Orma cliccato_;   // the button the pointer pressed last, until its press's work is shown
    Orma persoIntanto_;   // the control lost while an outcome waited to be shown, should that outcome go first
    QPointer<QWidget> suDelPerso_;   // its parent when it went
    bool persoDaUnControllo_ = false;   // owed since a control went, which perso_ may no longer hold
    QPointer<QWidget> inSosta_;   // where the keyboard waits for perso_, turned off, to come back
    QPointer<QWidget> primaDellaSosta_;   // the control a screen reader was on when it began to wait
    QPointer<QWidget> regione_;   // where the keyboard is owed: the window it was lost in, or a new page
    QPointer<QWidget> esito_;     // the outcome it is owed to, while that is not shown yet
    QRect dove_;
    bool allaFine_ = false;   // the keyboard was lost from a task's progress: the task ended
    bool aspettaSpento_ = false;   // it waits for the control it was on, turned off, to come back or go
    bool dovuto_ = false;
    int tastoInCorso_ = 0;
    bool inAttesa_ = false;
    bool sistemando_ = false;
    mutable bool vistaNuova_ = false;   // scegli's choice is the first stop of a view that opens
    mutable QString diRitorno_;
    QString nomePerso_;   // the name of the control the keyboard was lost from last
    QString apertoDa_;    // the control whose press opened the question the keyboard was handed to
    QString tornaA_;      // the control a question's way back, just pressed, returns the keyboard to   // the control the page owed the keyboard gives it to, by name
    mutable bool inApertura_ = false;   // a view has opened on the keyboard and no key of the person's has come since
};


Guida* guida() {
    static QPointer<Guida> guida;
    if (!guida && qApp) {
        guida = new Guida;
        guida->setParent(qApp);
        qApp->installEventFilter(guida);
        nomeNuovoDetto();
    }
    return guida;
}

}  // namespace

void guidaTastiera() { guida(); }

QWidget* premutoDalPuntatoreIn(const QWidget* dentro) {
    Guida* g = guida();
    return g ? g->premutoIn(dentro) : nullptr;
}

bool fuocoAvantiNellaFinestra(QWidget* finestra, bool avanti) {
    QWidget* f = finestra->focusWidget();
    if (!f || f == finestra || !finestra->isVisible()) return false;
    if (!f->isEnabled() || !f->isVisible()) {
        // Qt clears the focus next, and its clearing tells a screen reader the
        // keyboard is on this very control once more, a word for nothing: the
        // guide hands the keyboard on to the page, and that is the word heard.
        taciIlProssimoFuocoDi(f);
        return false;
    }
    QWidget* dove = prossimaFermata(f, avanti);
    if (!dove) return true;
    // The page's keys stay on the page, and the sidebar's in the sidebar.
    if (sottoFuori(dove) == sottoFuori(f)) dove->setFocus(avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void fuocoDovutoA(QWidget* pagina) {
    if (Guida* g = guida()) g->dovutoA(pagina);
}

void fuocoDovutoA(QWidget* pagina, const QString& controllo) {
    if (Guida* g = guida()) g->dovutoA(pagina, controllo);
}

bool fuocoAncoraDovutoA(const QWidget* pagina) {
    const Guida* g = guida();
    return g && g->attesaDa(pagina);
}

void fuocoAspettaIl(QWidget* spento) {
    if (Guida* g = guida(); g && spento) g->aspettaIl(spento);
}

QWidget* spentoCheAttendeIlFuoco() {
    const Guida* g = guida();
    return g ? g->spentoInAttesa() : nullptr;
}

void fuocoAllEsito(QWidget* esito) {
    if (Guida* g = guida(); g && esito) g->allEsito(esito);
}

void fuoriDallaPagina(QWidget* fuori) { fuori->setProperty(proprietaFuori, true); }

void inUscita(QWidget* vista) { vista->setProperty(proprietaInUscita, true); }

void soloDaScegliere(QWidget* controllo) { controllo->setProperty(proprietaSoloDaScegliere, true); }

bool eSoloDaScegliere(const QWidget* controllo) {
    for (const QWidget* w = controllo; w; w = w->parentWidget())
        if (w->property(proprietaSoloDaScegliere).toBool()) return true;
    return false;
}

void interruttore(QWidget* riga) { soloDaScegliere(riga); }

void bersaglio(QWidget* controllo) { controllo->setProperty(proprietaBersaglio, true); }

void attesaDelCompito(QWidget* controllo) { controllo->setProperty(proprietaAvanzamento, true); }

bool diceComeVaUnCompito(const QWidget* w) {
    return w && w->property(proprietaAvanzamento).toBool() && !sonoParoleDellaFine(w);
}

void paroleDellaFine(QWidget* parole) {
    parole->setProperty(proprietaParoleFine, true);
    parole->setFocusPolicy(Qt::TabFocus);
}

bool sonoParoleDellaFine(const QWidget* w) { return w && w->property(proprietaParoleFine).toBool(); }

QWidget* paroleDellaFineIn(QWidget* dentro) {
    if (!dentro) return nullptr;
    for (QWidget* w : dentro->findChildren<QWidget*>())
        if (sonoParoleDellaFine(w) && daDare(w, w->window())) return w;
    return nullptr;
}

void titoloDellaVista(QWidget* parole) { parole->setProperty(proprietaTitoloDellaVista, true); }

void viaDiRitorno(QWidget* tasto) { tasto->setProperty(proprietaViaDiRitorno, true); }

void domandaDellaConferma(QWidget* parole, bool chiede) {
    parole->setProperty(proprietaDomanda, chiede);
    // A question is read whole before it is answered: on one line, in a
    // narrow window, it would end in "…" just where it says what follows.
    if (auto* l = qobject_cast<QLabel*>(parole); l && chiede && !l->wordWrap()) l->setWordWrap(true);
}

QString domandaIntorno(const QWidget* controllo) {
    for (const QWidget* su = controllo->parentWidget(); su; su = su->isWindow() ? nullptr : su->parentWidget()) {
        QStringList domanda;
        for (const QWidget* w : su->findChildren<QWidget*>())
            if (w->property(proprietaDomanda).toBool() && !sottoInUscita(w)) domanda << paroleMostrateIn(w);
        if (!domanda.isEmpty()) return righeInUnaFrase(domanda);
    }
    return {};
}

QWidget* viaDiRitornoIn(QWidget* dentro) {
    if (!dentro) return nullptr;
    for (QWidget* w : dentro->findChildren<QWidget*>())
        if (w->property(proprietaViaDiRitorno).toBool() && daDare(w, w->window())) return w;
    return nullptr;
}

}  // namespace velto
