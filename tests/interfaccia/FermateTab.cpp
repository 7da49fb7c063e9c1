#include "FermateTab.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollBar>
#include <QAccessibleInterface>
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/FuochiUditi.h"
#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/CasellaElenco.h"
#include "interfaccia/Puntini/ScorreConSfumatura.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "interfaccia/TestiDisegnati.h"
#include "interfaccia/TitoliContati.h"

namespace velto::prova {

namespace {

// The most Tab presses one walk makes: more means the chain never comes back.
constexpr int fermateMassime = 400;
// Points by which two stops may stand out of line and still read in order.
constexpr int tolleranzaOrdine = 6;
// Below half a point a ring's edge and a word meet in antialiasing only.
constexpr double margineAnello = 0.5;

// The drawn control with the keyboard inside a view that draws several (the
// sidebar's entries), else the view itself.
QAccessibleInterface* parlante(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    if (!i) return nullptr;
    for (int c = 0; c < i->childCount(); ++c)
        if (QAccessibleInterface* figlio = i->child(c); figlio && !figlio->object() && figlio->state().focused) return figlio;
    return i;
}

QWidget* elencoDi(QWidget* w) {
    if (!casellaDi(w)) return nullptr;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(p)) return p;
    return w->window();
}

// The part of `w` that the views around it leave in sight, in `radice`'s coordinates.
QRect inVista(QWidget* w, QWidget& radice) {
    QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        QRect vista(p->mapTo(p->window(), QPoint(0, 0)), p->size());
        // The lower edge of a list that fades while more waits below: what lies there reads faint, not in sight.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            if (const auto* sfuma = qobject_cast<const ScorreConSfumatura*>(area->parentWidget()); sfuma && sfuma->altroSotto())
                vista.setBottom(vista.top() + int(std::floor(vista.height() * inizioSfumatura)) - 1);
        r &= vista;
    }
    const QPoint origine = radice.mapTo(radice.window(), QPoint(0, 0));
    return r.translated(-origine);
}

std::string riquadro(const QRect& r) {
    return std::to_string(r.left()) + ".." + std::to_string(r.right()) + "×" + std::to_string(r.top()) + ".." +
           std::to_string(r.bottom());
}

// Where `f` lies in its page as laid out, whatever its scrolled areas show now:
// the focus scrolls each stop into view, so stops are compared unscrolled.
QRect inPagina(const FermataTab& f) {
    QRect r = f.vista ? QRect(f.vista->mapTo(f.vista->window(), QPoint(0, 0)), f.vista->size()) : f.dove;
    for (QWidget* p = f.vista ? f.vista->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p))
            r.translate(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    return r;
}

// The band the ring's strokes paint, less half a point on each side where
// they only meet their neighbours in antialiasing.
QPainterPath trattiDellAnello(const AnelloFuoco& a) {
    QPainterPath fuori;
    fuori.addRoundedRect(a.bordo.adjusted(margineAnello, margineAnello, -margineAnello, -margineAnello),
                         std::max(0.0, a.raggio - margineAnello), std::max(0.0, a.raggio - margineAnello));
    const QRectF allargato = a.bordo.adjusted(-margineAnello, -margineAnello, margineAnello, margineAnello);
    return fuori.subtracted(dentroDellAnello({allargato, a.raggio + margineAnello, a.linea}));
}

// The ring that `f`'s painting draws while it has the focus, as its widget
// (or a view inside it) notes it, and the words of the view drawn across it:
// a word lies inside the ring's strokes or wholly outside its edge.
void leggiAnello(FermataTab& f, QWidget& radice) {
    QList<QWidget*> pittori = f.vista->findChildren<QWidget*>();
    pittori.prepend(f.vista.data());
    for (QWidget* w : pittori) dimenticaAnello(w);
    const QRect zona = QRect(f.vista->mapTo(&radice, QPoint(0, 0)), f.vista->size()) & radice.rect();
    if (zona.isEmpty()) return;
    const Disegnato visto = disegnato(radice, zona);
    for (QWidget* w : pittori)
        if (const std::optional<AnelloFuoco> a = anelloDisegnato(w)) {
            const QPointF origine = w->mapTo(&radice, QPoint(0, 0));
            const AnelloFuoco qui{a->bordo.translated(origine), a->raggio};
            f.anello = qui.bordo;
            f.anelloInVista = inVista(w, radice);
            const QPainterPath dentro = dentroDellAnello(qui);
            const QRectF bordo = qui.bordo.adjusted(margineAnello, margineAnello, -margineAnello, -margineAnello);
            const auto attraversa = [&](const QRectF& r) {
                return r.intersects(bordo) && !dentro.contains(r.adjusted(margineAnello, margineAnello, -margineAnello, -margineAnello));
            };
            for (const TestoDisegnato& t : visto.testi) {
                const QRectF parole(t.riga.left(), t.inchiostro.top(), t.riga.width(), t.inchiostro.height());
                if (attraversa(parole))
                    f.paroleSullAnello.push_back(t.testo.trimmed() + " at " + QString::fromStdString(riquadro(parole.toRect())));
            }
            // A mark crosses the ring where its ink meets the ring's strokes; one
            // that holds the whole ring is what the ring is drawn on (a face, a card).
            const QPainterPath tratti = trattiDellAnello(qui);
            for (const SegnoDisegnato& s : visto.segni)
                if (!s.scatola.contains(bordo) && s.scatola.intersects(bordo) && tratti.intersects(s.forma))
                    f.segniSullAnello.push_back(s.scatola.toAlignedRect());
            return;
        }
}

FermataTab fermata(QWidget* w, QWidget& radice) {
    FermataTab f;
    f.vista = w;
    if (QAccessibleInterface* i = parlante(w)) {
        f.nome = i->text(QAccessible::Name);
        f.ruolo = i->role();
        if (!i->object()) f.dove = QRect(radice.mapFromGlobal(i->rect().topLeft()), i->rect().size());
    }
    if (f.dove.isNull()) f.dove = QRect(w->mapTo(&radice, QPoint(0, 0)), w->size());
    f.visto = inVista(w, radice);
    if (!f.dove.isNull() && f.dove != QRect(w->mapTo(&radice, QPoint(0, 0)), w->size())) f.visto &= f.dove;
    f.elenco = elencoDi(w);
    f.luogo = inPagina(f);
    leggiAnello(f, radice);
    return f;
}

// The walk is back where it began: the same control (a view that draws
// several, on the same one of them), wherever an animation has moved it.
bool stessaFermata(const FermataTab& a, const FermataTab& b) { return a.vista == b.vista && a.nome == b.nome; }

// Whether `w` takes Tab in its window as QWidget::focusNextPrevChild picks it.
bool prendeTab(QWidget* w, QWidget* finestra) {
    return w && w->window() == finestra && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(finestra) &&
           w->isEnabled() && !w->focusProxy();
}

std::string parole(const QString& s) { return s.toStdString(); }

// The walk's own step, no person's: the keyboard goes back where the walk
// found it, and a screen reader hears nothing of it, then or a moment later.
void rimettiFuoco(QWidget* dove) {
    if (!dove) return;
    taciIlProssimoFuocoDi(dove);
    dove->setFocus(Qt::OtherFocusReason);
}

std::vector<std::string> dettiDa(const FuochiUditi& u) {
    std::vector<std::string> detti;
    for (const FuocoUdito& f : u.uditi()) detti.push_back(descrivi(f));
    return detti;
}

std::string nomeFermata(const FermataTab& f) {
    if (!f.nome.trimmed().isEmpty()) return parole(f.nome);
    return std::string("'' (") + (f.vista ? f.vista->metaObject()->className() : "?") + ")";
}

bool haParole(const QString& nome) {
    return std::any_of(nome.begin(), nome.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// `b`, met after `a`, reads before it: on its line and to its left, or wholly
// above it and not in a column to its right (the next card of a row of cards
// starts again at the top).
bool leggePrima(const QRect& a, const QRect& b) {
    const int alte = std::min(a.height(), b.height());
    const bool stessaRiga = std::abs(a.center().y() - b.center().y()) * 2 < alte ||
                            (std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top())) * 2 > alte;
    if (stessaRiga) return b.center().x() < a.center().x() - tolleranzaOrdine && b.right() <= a.left() + tolleranzaOrdine;
    return b.bottom() <= a.top() + tolleranzaOrdine && b.left() < a.right() - tolleranzaOrdine;
}

bool dentro(const QRect& interno, const QRect& esterno) {
    return interno.left() >= esterno.left() - 1 && interno.right() <= esterno.right() + 1 &&
           interno.top() >= esterno.top() - 1 && interno.bottom() <= esterno.bottom() + 1;
}

// The faults of `f`'s mark: none at all on a control that is not a text field
// (which shows its cursor), cut by the views around it, or across its words.
void difettiDellAnello(const FermataTab& f, std::vector<DifettoTab>& difetti) {
    const std::string chi = nomeFermata(f);
    if (f.anello.isEmpty()) {
        if (f.ruolo != QAccessible::EditableText)
            difetti.push_back({"anello", chi, "shows no ring of the keyboard when it has the focus"});
        return;
    }
    const std::string dove = "its ring at " + riquadro(f.anello.toRect());
    const QRectF tolto = f.anello.adjusted(margineAnello, margineAnello, -margineAnello, -margineAnello);
    if (!f.anelloInVista.contains(tolto))
        difetti.push_back({"anello", chi, dove + " is cut by the views around it, in sight " + riquadro(f.anelloInVista.toRect())});
    for (const QString& p : f.paroleSullAnello) difetti.push_back({"anello", chi, dove + " crosses the words «" + parole(p) + "»"});
    for (const QRect& s : f.segniSullAnello) difetti.push_back({"anello", chi, dove + " crosses a drawn mark at " + riquadro(s)});
}

// A key that moved the keyboard gives a screen reader one word of where it is
// now: none leaves the person unaware of the move, more reads controls (the
// sidebar, a copy about to go) the keyboard only passed through.
void difettiDelTasto(const FermataTab& f, const char* tasto, std::vector<DifettoTab>& difetti) {
    if (!f.lasciato.empty())
        difetti.push_back({"sulla tastiera", nomeFermata(f), std::string("reached by ") + tasto + ": " + f.lasciato});
    if (f.uditi.size() == 1 || (!f.mossa && f.uditi.empty())) return;
    std::string via;
    for (const std::string& d : f.uditi) via += (via.empty() ? "" : ", ") + d;
    difetti.push_back({"un fuoco per tasto", nomeFermata(f),
                       std::string("reached by ") + tasto + ", a screen reader heard " + std::to_string(f.uditi.size()) +
                           " focus words" + (via.empty() ? std::string() : ": " + via)});
}

// The ticks of `f`'s list after it, as Down meets them from `f`; the focus is put back.
std::vector<FermataTab> tickDellElenco(const FermataTab& f, QWidget& radice) {
    std::vector<FermataTab> tick;
    if (!f.vista) return tick;
    QPointer<QWidget> prima = QApplication::focusWidget();
    f.vista->setFocus(Qt::TabFocusReason);
    smaltisciEventi();
    std::set<QWidget*> visti{f.vista.data()};
    FuochiUditi uditi;
    for (int i = 0; i < fermateMassime; ++i) {
        QWidget* ora = QApplication::focusWidget();
        if (!ora) break;
        uditi.dimentica();
        QTest::keyClick(ora, Qt::Key_Down);
        smaltisciEventi();
        QWidget* dopo = QApplication::focusWidget();
        if (!dopo || !visti.insert(dopo).second || elencoDi(dopo) != f.elenco) break;
        tick.push_back(fermata(dopo, radice));
        tick.back().uditi = dettiDa(uditi);
        tick.back().lasciato = uditi.lasciatoAltrove();
        if (std::getenv("VELTO_FERMATE_TAB"))
            std::fprintf(stderr, "    then «%s», ring %s\n", nomeFermata(tick.back()).c_str(),
                         tick.back().anello.isEmpty() ? "none" : riquadro(tick.back().anello.toRect()).c_str());
    }
    rimettiFuoco(prima);
    smaltisciEventi();
    return tick;
}

// The rows after the first of a view that draws several and moves the
// keyboard among them with Down (the uninstaller's app list); none for a view
// whose arrows choose (tabs, a row of choices). The keyboard is put back on the first row.
std::vector<FermataTab> righeDisegnate(const FermataTab& f, QWidget& radice) {
    std::vector<FermataTab> righe;
    QWidget* w = f.vista;
    if (!w) return righe;
    QPointer<QWidget> prima = QApplication::focusWidget();
    w->setFocus(Qt::TabFocusReason);
    smaltisciEventi();
    QAccessibleInterface* riga = parlante(w);
    if (riga && riga != QAccessible::queryAccessibleInterface(w) && riga->role() != QAccessible::PageTab &&
        riga->role() != QAccessible::RadioButton) {
        std::set<QString> visti{f.nome};
        FuochiUditi uditi;
        for (int n = 0; n < fermateMassime; ++n) {
            uditi.dimentica();
            QTest::keyClick(w, Qt::Key_Down);
            smaltisciEventi();
            if (QApplication::focusWidget() != w) break;
            FermataTab g = fermata(w, radice);
            if (!visti.insert(g.nome).second) break;
            g.uditi = dettiDa(uditi);
            g.lasciato = uditi.lasciatoAltrove();
            if (std::getenv("VELTO_FERMATE_TAB"))
                std::fprintf(stderr, "    then «%s», ring %s\n", nomeFermata(g).c_str(),
                             g.anello.isEmpty() ? "none" : riquadro(g.anello.toRect()).c_str());
            righe.push_back(std::move(g));
        }
        if (!righe.empty()) QTest::keyClick(w, Qt::Key_Home);
    }
    rimettiFuoco(prima);
    smaltisciEventi();
    return righe;
}

// Whether `w` stands in a list's row beside a tick that chooses: Right
// reaches it from there, not Tab. Beside a tick turned off it is a stop of its own.
bool nellaRigaDiUnaSpunta(QWidget* w) {
    for (QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
        std::vector<QWidget*> spunte;
        for (QWidget* c : a->findChildren<QWidget*>())
            if (CasellaElenco* k = casellaDi(c); k && c != w && k->premibile() && c->isVisible()) spunte.push_back(c);
        if (spunte.size() == 1) return spunte.front()->isEnabled();
        if (spunte.size() > 1 || qobject_cast<QAbstractScrollArea*>(a)) return false;
    }
    return false;
}

// The buttons shown and enabled under `radice` that say they take Tab and
// that the walk never met: drawn, pressable, and out of the keyboard's reach.
void difettiDeiSaltati(QWidget& radice, const std::vector<FermataTab>& fermate, std::vector<DifettoTab>& difetti) {
    std::set<const QWidget*> incontrati;
    for (const FermataTab& f : fermate) incontrati.insert(f.vista.data());
    for (QAbstractButton* b : radice.findChildren<QAbstractButton*>())
        if (prendeTab(b, radice.window()) && !incontrati.contains(b) && !casellaDi(b) && !nellaRigaDiUnaSpunta(b))
            difetti.push_back({"raggiungibile", parole(b->accessibleName().isEmpty() ? b->text() : b->accessibleName()),
                               "is shown and enabled but Tab never reaches it"});
}

}  // namespace

std::vector<FermataTab> fermateTab(QWidget& radice) {
    QWidget* finestra = radice.window();
    QPointer<QWidget> primaDelGiro = QApplication::focusWidget();
    if (!primaDelGiro || primaDelGiro->window() != finestra || !radice.isAncestorOf(primaDelGiro)) {
        // Where Tab enters the view: its first control that takes the key.
        QWidget* primo = nullptr;
        for (QWidget* w = radice.nextInFocusChain(); w && w != &radice && !primo; w = w->nextInFocusChain())
            if (prendeTab(w, finestra) && radice.isAncestorOf(w)) primo = w;
        if (!primo) return {};
        primo->setFocus(Qt::TabFocusReason);
        smaltisciEventi();
    }
    std::vector<FermataTab> fermate;
    FuochiUditi uditi;
    for (int i = 0; i < fermateMassime; ++i) {
        QWidget* ora = QApplication::focusWidget();
        if (!ora) break;
        uditi.dimentica();
        QTest::keyClick(ora, Qt::Key_Tab);
        smaltisciEventi();
        QWidget* dopo = QApplication::focusWidget();
        if (!dopo) break;
        // A stop outside the view (the sidebar of a page asked about) only marks where the walk is.
        FermataTab f;
        if (dopo == &radice || radice.isAncestorOf(dopo)) {
            f = fermata(dopo, radice);
        } else {
            f.vista = dopo;
            if (QAccessibleInterface* dice = parlante(dopo)) f.nome = dice->text(QAccessible::Name);
        }
        f.uditi = dettiDa(uditi);
        f.lasciato = uditi.lasciatoAltrove();
        f.mossa = dopo != ora;
        if (!fermate.empty() && stessaFermata(f, fermate.front())) break;
        if (dopo == ora && fermate.size() == 1) break;   // the only stop
        fermate.push_back(std::move(f));
    }
    // Only the stops of the view asked about, in their order.
    std::erase_if(fermate, [&](const FermataTab& f) { return !f.vista || (f.vista != &radice && !radice.isAncestorOf(f.vista)); });
    rimettiFuoco(primaDelGiro);
    smaltisciEventi();
    return fermate;
}

namespace {

// Every control shown under `radice` that a screen reader can press (a
// button, a tick, a row a click opens), reached by Tab or by the arrows
// beside a tick: each says what it is in words.
void difettiDeiSenzaNome(QWidget& radice, std::vector<DifettoTab>& difetti) {
    std::set<QString> detti;
    for (QWidget* w : radice.findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || w->window() != radice.window()) continue;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        QAccessibleActionInterface* a = i ? i->actionInterface() : nullptr;
        if (!a || !a->actionNames().contains(QAccessibleActionInterface::pressAction())) continue;
        if (haParole(i->text(QAccessible::Name))) continue;
        // Named by where it stands, for the failure's message: the words shown beside it.
        QString dove;
        for (QWidget* su = w->parentWidget(); su && dove.isEmpty(); su = su->parentWidget())
            for (QLabel* l : su->findChildren<QLabel*>())
                if (l->isVisible() && haParole(l->text())) {
                    dove = l->text();
                    break;
                }
        const QString chi = QString::fromUtf8(w->metaObject()->className()) + QStringLiteral(" near «") + dove + u'»';
        if (detti.insert(chi).second) difetti.push_back({"nome", parole(chi), "can be pressed and has no name"});
    }
}

// The stops Shift+Tab meets from the focus as it is, until the walk comes
// back, each as the control and what a screen reader says of it; the focus is put back.
std::vector<std::pair<QWidget*, QString>> fermateIndietro(QWidget& radice) {
    std::vector<std::pair<QWidget*, QString>> fermate;
    QPointer<QWidget> prima = QApplication::focusWidget();
    for (int i = 0; i < fermateMassime; ++i) {
        QWidget* ora = QApplication::focusWidget();
        if (!ora) break;
        QTest::keyClick(ora, Qt::Key_Tab, Qt::ShiftModifier);
        smaltisciEventi();
        QWidget* dopo = QApplication::focusWidget();
        if (!dopo || dopo == ora) break;
        QAccessibleInterface* dice = parlante(dopo);
        std::pair<QWidget*, QString> f{dopo, dice ? dice->text(QAccessible::Name) : QString()};
        if (!fermate.empty() && f == fermate.front()) break;
        fermate.push_back(std::move(f));
    }
    std::erase_if(fermate, [&](const auto& f) { return f.first != &radice && !radice.isAncestorOf(f.first); });
    rimettiFuoco(prima);
    smaltisciEventi();
    return fermate;
}

// Shift+Tab walks the stops Tab walks, the other way round: from each stop it
// goes to the one Tab came from.
void difettiDiShiftTab(QWidget& radice, const std::vector<FermataTab>& fermate, std::vector<DifettoTab>& difetti) {
    const long n = long(fermate.size());
    if (n < 3) return;
    const auto posto = [&](const std::pair<QWidget*, QString>& f) -> long {
        for (long i = 0; i < n; ++i)
            if (fermate[std::size_t(i)].vista == f.first && fermate[std::size_t(i)].nome == f.second) return i;
        return -1;
    };
    const auto indietro = fermateIndietro(radice);
    for (std::size_t i = 0; i + 1 < indietro.size(); ++i) {
        const long a = posto(indietro[i]), b = posto(indietro[i + 1]);
        if (a < 0 || b < 0 || (a - 1 + n) % n == b) continue;
        difetti.push_back({"ordine", parole(indietro[i + 1].second),
                           "Shift+Tab from «" + parole(indietro[i].second) + "» goes here, but Tab from here goes to «" +
                               nomeFermata(fermate[std::size_t((b + 1) % n)]) + "»"});
        return;
    }
}

}  // namespace

std::vector<DifettoTab> difettiDelleFermate(QWidget& radice, const std::vector<QWidget*>& regioni) {
    const std::vector<FermataTab> fermate = fermateTab(radice);
    if (std::getenv("VELTO_FERMATE_TAB"))
        for (const FermataTab& f : fermate)
            std::fprintf(stderr, "  «%s» role %d %s at %s, in sight %s, heard %zu, ring %s\n", nomeFermata(f).c_str(), int(f.ruolo),
                         f.vista ? f.vista->metaObject()->className() : "?", riquadro(f.luogo).c_str(), riquadro(f.visto).c_str(),
                         f.uditi.size(), f.anello.isEmpty() ? "none" : riquadro(f.anello.toRect()).c_str());
    std::vector<DifettoTab> difetti;
    if (!fermate.empty()) difettiDeiSaltati(radice, fermate, difetti);
    difettiDeiSenzaNome(radice, difetti);
    difettiDiShiftTab(radice, fermate, difetti);
    std::map<std::pair<QString, int>, int> stessiNomi;
    std::map<QWidget*, int> fermatePerElenco;
    for (const FermataTab& f : fermate) {
        const std::string chi = nomeFermata(f);
        if (!dentro(f.dove, f.visto) || f.visto.isEmpty())
            difetti.push_back({"in vista", chi, "out of sight when it has the focus: " + riquadro(f.dove) + ", in sight " +
                                                   (f.visto.isEmpty() ? std::string("nothing") : riquadro(f.visto))});
        if (!haParole(f.nome))
            difetti.push_back({"nome", chi, f.nome.trimmed().isEmpty() ? "has no name" : "is named by a glyph alone"});
        else
            ++stessiNomi[{f.nome, int(f.ruolo)}];
        if (f.elenco) ++fermatePerElenco[f.elenco.data()];
        difettiDellAnello(f, difetti);
        difettiDelTasto(f, "Tab", difetti);
    }
    // The ticks of a list past its first and the rows of a drawn list past its
    // first, met by the arrows: each rings its own words.
    for (const FermataTab& f : fermate) {
        if (f.elenco)
            for (const FermataTab& t : tickDellElenco(f, radice)) {
                difettiDellAnello(t, difetti);
                difettiDelTasto(t, "Down", difetti);
            }
        for (const FermataTab& r : righeDisegnate(f, radice)) {
            difettiDellAnello(r, difetti);
            difettiDelTasto(r, "Down", difetti);
        }
    }
    for (const auto& [chiave, quante] : stessiNomi)
        if (quante > 1)
            difetti.push_back({"distinto", parole(chiave.first),
                               std::to_string(quante) + " stops of role " + std::to_string(chiave.second) +
                                   " have this name and do not say what each acts on"});
    for (const auto& [elenco, quante] : fermatePerElenco)
        if (quante > 1) {
            // Named by its first tick in reading order, wherever the walk began.
            const FermataTab* prima = nullptr;
            for (const FermataTab& f : fermate)
                if (f.elenco == elenco && (!prima || f.luogo.top() < prima->luogo.top())) prima = &f;
            difetti.push_back({"elenco", nomeFermata(*prima), "its list takes " + std::to_string(quante) + " Tab stops"});
        }
    // The reading order within each region of the view (the sidebar, the
    // page), from its top: the walk starts where the focus was, so each
    // region's stops are turned to begin at its highest, leftmost one. Tab
    // goes round, so the chain may begin at another stop: two columns whose
    // right one starts higher read in order from the left one's top. The
    // chain is read from the stop that leaves it the fewest jumps back.
    const auto regioneDi = [&](const FermataTab& f) -> int {
        for (std::size_t r = 0; r < regioni.size(); ++r)
            if (regioni[r] && f.vista && (regioni[r] == f.vista || regioni[r]->isAncestorOf(f.vista))) return int(r);
        return -1;
    };
    for (int r = -1; r < int(regioni.size()); ++r) {
        std::vector<FermataTab> giro;
        for (const FermataTab& f : fermate)
            if (regioneDi(f) == r) giro.push_back(f);
        if (giro.size() < 2) continue;
        // The first in reading order: the highest, or one on its line further left.
        auto primo = std::min_element(giro.begin(), giro.end(), [](const FermataTab& a, const FermataTab& b) {
            return a.luogo.top() < b.luogo.top();
        });
        for (auto f = giro.begin(); f != giro.end(); ++f)
            if (leggePrima(primo->luogo, f->luogo)) primo = f;
        std::rotate(giro.begin(), primo, giro.end());
        const auto indietro = [](const std::vector<FermataTab>& g) {
            std::size_t n = 0;
            for (std::size_t i = 1; i < g.size(); ++i) n += leggePrima(g[i - 1].luogo, g[i].luogo);
            return n;
        };
        std::vector<FermataTab> girato = giro;
        for (std::size_t inizio = 1, meno = indietro(giro); inizio < giro.size() && meno > 0; ++inizio) {
            std::rotate(girato.begin(), girato.begin() + 1, girato.end());
            if (const std::size_t n = indietro(girato); n < meno) meno = n, giro = girato;
        }
        for (std::size_t i = 1; i < giro.size(); ++i)
            if (leggePrima(giro[i - 1].luogo, giro[i].luogo))
                difetti.push_back({"ordine", nomeFermata(giro[i]),
                                   "comes after «" + nomeFermata(giro[i - 1]) + "» but reads before it: " +
                                       riquadro(giro[i].luogo) + " after " + riquadro(giro[i - 1].luogo)});
    }
    return difetti;
}

std::vector<DifettoTab> difettiDellaSpunta(QWidget& radice) {
    const std::vector<FermataTab> fermate = fermateTab(radice);
    // The first tick in reading order, wherever the walk began.
    auto spunta = fermate.end();
    for (auto f = fermate.begin(); f != fermate.end(); ++f) {
        CasellaElenco* c = f->vista ? casellaDi(f->vista.data()) : nullptr;
        if (c && c->premibile() && (spunta == fermate.end() || f->luogo.top() < spunta->luogo.top())) spunta = f;
    }
    if (spunta == fermate.end()) return {};
    const std::string chi = nomeFermata(*spunta);
    QPointer<QWidget> casella = spunta->vista;
    casella->setFocus(Qt::TabFocusReason);
    smaltisciEventi();
    std::vector<DifettoTab> difetti;
    int premute = 0;
    for (int volta = 0; volta < 2 && difetti.empty(); ++volta, ++premute) {
        QAccessibleInterface* prima = QAccessible::queryAccessibleInterface(casella);
        const bool scelta = prima->state().checked;
        const QAccessible::Id id = QAccessible::uniqueId(prima);
        // Every other control the keyboard passes through on the way (the
        // sidebar, another button): a screen reader hears each as a focus change.
        std::vector<std::string> passaggi;
        const QMetaObject::Connection segui =
            QObject::connect(qApp, &QApplication::focusChanged, [&passaggi, casella](QWidget*, QWidget* ora) {
                if (ora && ora != casella)
                    passaggi.push_back("«" + parole(ora->accessibleName()) + "» (" + ora->metaObject()->className() + ")");
            });
        std::optional<FuochiUditi> uditi;
        uditi.emplace();
        QTest::keyClick(casella, Qt::Key_Space);
        smaltisciEventi();
        QObject::disconnect(segui);
        // The keyboard stays where it was: a screen reader hears the state change, no focus word.
        if (!uditi->uditi().empty())
            difetti.push_back({"un fuoco per tasto", chi, "one Space gave a screen reader focus words: " + uditi->elenco()});
        uditi.reset();
        if (casella && QApplication::focusWidget() == casella && !passaggi.empty()) {
            std::string via;
            for (const std::string& p : passaggi) via += (via.empty() ? "" : ", ") + p;
            difetti.push_back({"spazio", chi, "one Space took the keyboard to " + std::to_string(passaggi.size()) +
                                                  " other controls before it came back: " + via});
        }
        if (!casella) {
            difetti.push_back({"spazio", chi, "Space destroyed the tick it pressed"});
        } else if (QApplication::focusWidget() != casella) {
            QWidget* w = QApplication::focusWidget();
            difetti.push_back({"spazio", chi, "Space moved the keyboard to «" +
                                                  (w ? parole(w->accessibleName()) + "» (" + w->metaObject()->className() + ")"
                                                     : std::string("nothing»"))});
        } else if (QAccessibleInterface* dopo = QAccessible::queryAccessibleInterface(casella);
                   QAccessible::uniqueId(dopo) != id || dopo->state().checked == scelta) {
            difetti.push_back({"spazio", chi, "after Space the tick is another object or does not say its new state"});
        }
    }
    // A choice pressed once is pressed back, on whatever tick now has its name:
    // the state the next test meets is the one this one found.
    if (premute % 2 == 1) {
        smaltisciEventi();
        const QString nome = spunta->nome;
        QAccessibleInterface* uguale = nullptr;
        for (QWidget* w : radice.findChildren<QWidget*>())
            if (CasellaElenco* c = casellaDi(w); !uguale && c && w->isVisible() && w->accessibleName() == nome)
                uguale = QAccessible::queryAccessibleInterface(w);
        if (uguale && uguale->actionInterface()) uguale->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        else difetti.push_back({"spazio", parole(nome), "after Space no tick of this name is left to press back"});
        smaltisciEventi();
    }
    return difetti;
}

std::string fuocoFuoriVista() {
    QWidget* w = QApplication::focusWidget();
    if (!w || !w->isVisible()) return {};
    const FermataTab f = fermata(w, *w->window());
    if (dentro(f.dove, f.visto) && !f.visto.isEmpty()) return {};
    return "the keyboard is on «" + nomeFermata(f) + "», out of sight: " + riquadro(f.dove) + ", in sight " +
           (f.visto.isEmpty() ? std::string("nothing") : riquadro(f.visto));
}

namespace {

// Everything `finestra` shows in words now: its labels, its drawn texts, the names of its controls.
QString paroleMostrate(QWidget* finestra) {
    QStringList mostrate;
    for (QWidget* v : finestra->findChildren<QWidget*>()) {
        if (!v->isVisible()) continue;
        if (const auto* l = qobject_cast<const QLabel*>(v)) mostrate << l->text().simplified();
        if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(v)) mostrate << a->text(QAccessible::Name).simplified();
    }
    return mostrate.join(u' ');
}

// The first sentence of `i`'s description that `mostrate` does not hold, if any.
QString fraseNonMostrata(QAccessibleInterface* i, const QString& mostrate) {
    const QString descrizione = i ? i->text(QAccessible::Description) : QString();
    for (QString frase : descrizione.split(QRegularExpression(QStringLiteral("(?<=[.!?…:])\\s+")), Qt::SkipEmptyParts)) {
        frase = frase.simplified();
        while (!frase.isEmpty() && QStringLiteral(".!?…:").contains(frase.back())) frase.chop(1);
        if (haParole(frase) && !mostrate.contains(frase)) return frase;
    }
    return {};
}

}  // namespace

std::string descrizioneDaAltrove() {
    QWidget* w = QApplication::focusWidget();
    if (!w || !w->isVisible()) return {};
    QAccessibleInterface* i = parlante(w);
    if (const QString frase = fraseNonMostrata(i, paroleMostrate(w->window())); !frase.isEmpty())
        return "«" + parole(i->text(QAccessible::Name)) + "» is described by «" + parole(frase) +
               "», which the window no longer shows";
    return {};
}

std::vector<std::string> descrittiSenzaLaTastiera(QWidget& radice) {
    std::vector<std::string> difetti;
    QWidget* conLaTastiera = QApplication::focusWidget();
    for (QWidget* v : radice.window()->findChildren<QWidget*>()) {
        if (v == conLaTastiera || !v->property(proprietaDescrittoAllArrivo).toBool() || v->accessibleDescription().isEmpty())
            continue;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(v);
        difetti.push_back("«" + parole(i ? i->text(QAccessible::Name) : v->accessibleName()) + "» (" +
                          v->metaObject()->className() + (v->isVisible() ? "" : ", hidden") +
                          ") does not have the keyboard and is still described by «" +
                          parole(v->accessibleDescription()) + "», the words it was handed the keyboard with");
    }
    return difetti;
}

void controllaFermate(QWidget& vista, const std::string& pagina, const std::string& stato,
                      const std::vector<QWidget*>& regioni) {
    QWidget* finestra = vista.window();
    if (finestra->windowHandle() && (finestra->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus))
        ADD_FAILURE() << pagina << ", " << stato << ": its window takes no keyboard, none of its controls can be reached";
    finestra->activateWindow();
    if (!QTest::qWaitForWindowActive(finestra, 30000)) {
        ADD_FAILURE() << pagina << ", " << stato << ": its window never became active";
        return;
    }
    if (std::getenv("VELTO_FERMATE_TAB")) std::fprintf(stderr, "%s, %s:\n", pagina.c_str(), stato.c_str());
    std::vector<DifettoTab> difetti = difettiDelleFermate(vista, regioni);
    for (DifettoTab& d : difettiDellaSpunta(vista)) difetti.push_back(std::move(d));
    for (const DifettoTab& d : difetti)
        ADD_FAILURE() << pagina << ", " << stato << ": " << d.regola << " «" << d.controllo << "» " << d.cosa;
    // Read as the keyboard left the state: a tick pressed and pressed back counts as it shows now.
    for (const std::string& d : titoliCheNonContano(vista))
        ADD_FAILURE() << pagina << ", " << stato << ": a headline disagrees with its list: " << d;
}

}  // namespace velto::prova
