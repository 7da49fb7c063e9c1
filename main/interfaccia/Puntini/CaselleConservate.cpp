#include "interfaccia/Puntini/CaselleConservate.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTimer>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/CasellaElenco.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/ParoleConAnello.h"

namespace velto {
namespace {

const char* const proprietaFuoco = "velto.chiaveFuoco";
const char* const proprietaFormaFuoco = "velto.formaFuoco";
const char* const proprietaViaFuoco = "velto.viaFuoco";
const char* const proprietaDaAvanzamento = "velto.fuocoSullAvanzamento";
const char* const proprietaParoleFuoco = "velto.paroleFuoco";
const char* const proprietaAvanzamento = "velto.avanzamento";
const char* const proprietaAvevaFuoco = "velto.avevaFuoco";
const char* const proprietaFuocoAtteso = "velto.fuocoAtteso";
// On a question's way back handed the keyboard by a rebuild: where the control
// whose press asked the question stood (its key, its shape, its path of names).
const char* const proprietaChiestaDaChiave = "velto.chiestaDaChiave";
const char* const proprietaChiestaDaForma = "velto.chiestaDaForma";
const char* const proprietaChiestaDaVia = "velto.chiestaDaVia";

// The first control of the nearest buttons' bar («tasti») in or around
// `dentro`, the step's way on: the page's own bar may stand beside its content.
QWidget* primoDeiTasti(QWidget* dentro) {
    for (QWidget* su = dentro; su; su = su->isWindow() ? nullptr : su->parentWidget())
        for (QWidget* barra : su->findChildren<QWidget*>(QStringLiteral("tasti")))
            for (QWidget* w = barra->nextInFocusChain(); w && w != barra; w = w->nextInFocusChain())
                if (barra->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
                    !w->focusProxy() && !eSoloDaScegliere(w))
                    return w;
    return nullptr;
}

bool prendeFuoco(const QWidget* w) {
    return w->focusPolicy() != Qt::NoFocus && w->isVisible() && w->isEnabled() && !w->focusProxy();
}

// The first tick of `dentro` that chooses now, in the order Tab meets them.
QWidget* primaCasella(QWidget* dentro) {
    for (QWidget* w = dentro->nextInFocusChain(); w && w != dentro; w = w->nextInFocusChain())
        if (CasellaElenco* c = casellaDi(w); c && c->premibile() && dentro->isAncestorOf(w) && prendeFuoco(w) &&
                                             (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}

// The names on the way to `w` from `radice` (a row's, its list's), outermost first.
QStringList viaDi(const QWidget* w, const QWidget* radice) {
    QStringList via;
    for (const QWidget* p = w->parentWidget(); p && p != radice; p = p->parentWidget())
        if (!p->objectName().isEmpty()) via.prepend(p->objectName());
    return via;
}

// Where `w` stands after a rebuild: the names on the way to it from `radice`, its kind and its object name.
QString forma(const QWidget* w, const QWidget* radice) {
    return viaDi(w, radice).join(u'/') + u'|' + QString::fromLatin1(w->metaObject()->className()) + u'|' + w->objectName();
}

// What makes `w` the same control after a rebuild: where it stands and the name a screen reader reads.
QString chiave(const QWidget* w, const QWidget* radice) {
    return forma(w, radice) + u'|' + w->accessibleName();
}

// The one shown control under `nuovo` whose `misura` is `cercata`, turned
// on unless `soloAccesi` is false; none when none or several.
template <typename Misura>
QWidget* unicoCon(QWidget* nuovo, const QString& cercata, Misura misura, bool soloAccesi = true) {
    QWidget* trovato = nullptr;
    for (QWidget* w : nuovo->findChildren<QWidget*>())
        if ((soloAccesi ? prendeFuoco(w) : w->focusPolicy() != Qt::NoFocus && w->isVisible()) && misura(w, nuovo) == cercata) {
            if (trovato) return nullptr;
            trovato = w;
        }
    return trovato;
}

qsizetype inComune(const QStringList& a, const QStringList& b) {
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

// The ticks under `radice` by their key; a key met twice maps to nothing.
QHash<QString, QWidget*> casellePerChiave(QWidget* radice) {
    QHash<QString, QWidget*> caselle;
    for (QWidget* w : radice->findChildren<QWidget*>()) {
        if (!casellaDi(w)) continue;
        const QString k = chiave(w, radice);
        caselle.insert(k, caselle.contains(k) ? nullptr : w);
    }
    return caselle;
}

bool togliDaLayout(QLayout* l, QWidget* w) {
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* voce = l->itemAt(i);
        if (voce->widget() == w) {
            delete l->takeAt(i);
            return true;
        }
        if (voce->layout() && togliDaLayout(voce->layout(), w)) return true;
    }
    return false;
}

// `vecchia` takes `nuova`'s place in its layout, its size and whether it is
// shown or turned off; `nuova` goes, or is kept out of sight when `tieni`.
void prendiIlPosto(QWidget* vecchia, QWidget* nuova, bool tieni = false) {
    QWidget* genitore = nuova->parentWidget();
    if (QWidget* prima = vecchia->parentWidget(); prima && prima->layout()) togliDaLayout(prima->layout(), vecchia);
    vecchia->setMinimumSize(nuova->minimumSize());
    vecchia->setMaximumSize(nuova->maximumSize());
    vecchia->setSizePolicy(nuova->sizePolicy());
    vecchia->setToolTip(nuova->toolTip());
    vecchia->setEnabled(!nuova->testAttribute(Qt::WA_ForceDisabled));
    const bool nascosta = nuova->isHidden() && nuova->testAttribute(Qt::WA_WState_ExplicitShowHide);
    QLayoutItem* sostituita = genitore->layout() ? genitore->layout()->replaceWidget(nuova, vecchia) : nullptr;
    if (sostituita) {
        delete sostituita;
    } else {
        vecchia->setParent(genitore);
        vecchia->setGeometry(nuova->geometry());
    }
    vecchia->setVisible(!nascosta);
    vecchia->stackUnder(nuova);
    nuova->hide();
    nuova->setParent(nullptr);
    if (!tieni) nuova->deleteLater();
}

// `vecchia` takes `nuova`'s place, state and action; `nuova` goes.
void trapianta(QWidget* vecchia, QWidget* nuova) {
    if (!nuova->parentWidget() || !casellaDi(vecchia)->prendiDa(*nuova)) return;
    prendiIlPosto(vecchia, nuova);
}

// The end's words of the page around `nuovo` (its headline, when the
// rebuilt part holds none), in the nearest part around it that shows some.
QWidget* paroleDellaFineIntorno(QWidget* nuovo) {
    for (QWidget* su = nuovo->parentWidget(); su; su = su->isWindow() ? nullptr : su->parentWidget())
        for (QWidget* w : su->findChildren<QWidget*>())
            if (sonoParoleDellaFine(w) && prendeFuoco(w) && !nuovo->isAncestorOf(w)) return w;
    return nullptr;
}

// What a screen reader reads of `w` (a label's text, a button's name).
QString paroleLette(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : w->accessibleName();
}

// Words that do nothing when pressed: a text, or words a view draws inside a
// stop of their own. Two with the same place and text are the same words.
bool soloParole(const QWidget* w) {
    if (const auto* testo = qobject_cast<const QLabel*>(w)) return !testo->buddy();
    return qobject_cast<const ParoleConAnello*>(w);
}

// Words that tell how a running task goes, not how it ended.
bool attesaDiUnCompito(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) && diceComeVaUnCompito(w);
}

// `vecchie` says what `nuove` says now; a screen reader on it hears its new name.
void prendiLeParole(QWidget* vecchie, QWidget* nuove) {
    auto* v = static_cast<QLabel*>(vecchie);
    v->setText(static_cast<QLabel*>(nuove)->text());
    v->setAccessibleName(nuove->accessibleName());
}

bool stessoTesto(QWidget* a, QWidget* b) {
    const auto* ta = qobject_cast<const QLabel*>(a);
    const auto* tb = qobject_cast<const QLabel*>(b);
    return paroleLette(a) == paroleLette(b) && (!ta || !tb || ta->text() == tb->text());
}

// The words, the row of tabs or the button the keyboard was on in `vecchio`
// (a task's outcome, its progress, the page's tabs, «Fatto») built again in `nuovo`, the same:
// the old one stays, in its copy's place. A screen reader that has just read
// it keeps an object that is still there, not one deleted a moment later, and
// the keyboard comes back to it silently.
void conservaQuelloAFuoco(QWidget* vecchio, QWidget* nuovo) {
    QWidget* lette = nullptr;
    for (QWidget* w : vecchio->findChildren<QWidget*>())
        if (w->property(proprietaAvevaFuoco).toBool()) lette = w;
    auto* conservata = dynamic_cast<ConservataAFuoco*>(lette);
    if (!lette || (!soloParole(lette) && !conservata)) return;
    // A running task's progress at its next step («2 di 3» after «1 di 3»)
    // is the same text with new words: found where it stood, whatever it says now.
    const bool passo = attesaDiUnCompito(lette);
    const QString cercata = passo ? forma(lette, vecchio) : chiave(lette, vecchio);
    QWidget* copia = nullptr;
    for (QWidget* w : nuovo->findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus || (passo ? forma(w, nuovo) : chiave(w, nuovo)) != cercata) continue;
        if (copia) return;   // met twice: left to the rebuild
        copia = w;
    }
    if (!copia || !copia->parentWidget()) return;
    if (passo && attesaDiUnCompito(copia)) {
        prendiLeParole(lette, copia);
    } else if (conservata ? !conservata->prendiDa(*copia) : !stessoTesto(lette, copia)) {
        return;
    }
    prendiIlPosto(lette, copia, conservata && conservata->tieneLaCopia());
}

// A widget joining a shown window goes to the end of its Tab chain: the
// controls of a rebuilt content are put back after the control that comes
// before them on the page, in the order the page shows them. The content
// itself heads them: ticks kept from the old content join the chain last,
// and chained straight after the control before, the first would stand
// ahead of the content, so a walk from the content met the second first.
void ordinaFuoco(QWidget* contenuto) {
    QWidget* finestra = contenuto->window();
    if (finestra == contenuto) return;
    QWidget* prima = nullptr;
    for (QWidget* w : finestra->findChildren<QWidget*>()) {   // parents before children, siblings in order
        if (w == contenuto) break;
        if (w->focusPolicy() != Qt::NoFocus && w->window() == finestra && !contenuto->isAncestorOf(w)) prima = w;
    }
    // Qt chains only controls that take the keyboard: the content does, for as long as it is chained.
    const Qt::FocusPolicy politica = contenuto->focusPolicy();
    if (politica == Qt::NoFocus) contenuto->setFocusPolicy(Qt::TabFocus);
    if (prima) QWidget::setTabOrder(prima, contenuto);
    prima = contenuto;
    for (QWidget* w : contenuto->findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus || w->window() != finestra) continue;
        QWidget::setTabOrder(prima, w);
        prima = w;
    }
    contenuto->setFocusPolicy(politica);
}

// The end's words under `nuovo` nearest to where the keyboard waited (the
// same card's, of several tasks' words on one page); none when it has none.
QWidget* paroleDellaFineVicine(QWidget* nuovo, const QStringList& via) {
    QWidget* meglio = nullptr;
    qsizetype comune = -1;
    for (QWidget* w : nuovo->findChildren<QWidget*>())
        if (sonoParoleDellaFine(w) && prendeFuoco(w))
            if (const qsizetype n = inComune(via, viaDi(w, nuovo)); n > comune) {
                comune = n;
                meglio = w;
            }
    return meglio;
}

// Where the keyboard was in the old content.
struct Fuoco {
    QString chiave;
    QString forma;
    QStringList via;
    bool daAvanzamento = false;
    QString parole;   // what a screen reader read of it
    bool atteso = false;   // a control turned off that the keyboard waited for, not on
};

void ridaiFuoco(QWidget* nuovo, const Fuoco& fuoco) {
    if (QWidget* f = nuovo->window()->focusWidget(); f && nuovo->isAncestorOf(f)) return;
    if (!nuovo->isVisible()) return;
    // Built again, it is still waited for: the keyboard goes back to it once
    // the page has settled, unless a next step takes its place first.
    if (fuoco.atteso)
        if (QWidget* atteso = unicoCon(nuovo, fuoco.chiave, chiave, false)) return fuocoAspettaIl(atteso);
    // The same control, else the one control standing where it stood, named
    // anew by what it shows now (the sort named by the order just chosen).
    QWidget* stesso = unicoCon(nuovo, fuoco.chiave, chiave);
    const bool stesseParole = stesso && fuoco.parole == paroleLette(stesso);
    if (!stesso && !fuoco.forma.endsWith(u'|')) stesso = unicoCon(nuovo, fuoco.forma, forma);
    // The progress the keyboard waited on stands again as the control it was
    // before the task (a failed put-back's «Riaccendi»): the task has ended,
    // and the words that tell how come first, as they do when the control went.
    if (fuoco.daAvanzamento && stesso && !stesso->property(proprietaAvanzamento).toBool())
        if (QWidget* parole = paroleDellaFineVicine(nuovo, fuoco.via)) return parole->setFocus(Qt::OtherFocusReason);
    if (stesso) {
        // The very control that had it (a tick kept through the rebuild), or
        // one built anew in its place with its words (a task's progress, its
        // outcome, while the page is read again): the screen reader still
        // follows the same words, and hears no focus change.
        if (stesso->property(proprietaAvevaFuoco).toBool()) {
            stesso->setProperty(proprietaAvevaFuoco, QVariant());
            return ridaiFuocoInSilenzio(stesso);
        }
        // Only a task's progress or its end's words, read again in the same
        // words, go on in silence; any other control built anew is another
        // object to a screen reader (a group just opened, its state changed),
        // which hears nothing of it unless the keyboard's move is told.
        if (stesseParole && (diceComeVaUnCompito(stesso) || sonoParoleDellaFine(stesso))) taciIlProssimoFuocoDi(stesso);
        stesso->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A confirmation that deletes for ever came in its place: it starts on its
    // way back, which keeps where the control that asked stood, for the rebuild
    // that takes the question back to give the keyboard there.
    if (QWidget* indietro = viaDiRitornoIn(nuovo)) {
        indietro->setProperty(proprietaChiestaDaChiave, fuoco.chiave);
        indietro->setProperty(proprietaChiestaDaForma, fuoco.forma);
        indietro->setProperty(proprietaChiestaDaVia, fuoco.via);
        return indietro->setFocus(Qt::TabFocusReason);
    }
    // The work the keyboard waited on has ended: the words that tell its
    // outcome take it, else the outcome's button («Fatto»).
    if (fuoco.daAvanzamento) {
        if (QWidget* parole = paroleDellaFineVicine(nuovo, fuoco.via)) return parole->setFocus(Qt::OtherFocusReason);
        if (QWidget* parole = paroleDellaFineIntorno(nuovo)) return parole->setFocus(Qt::OtherFocusReason);
        // No words tell an end: what ended was the page's reading, and the
        // page now opens as any does, on its first choice, before its buttons.
        if (QWidget* scelta = primaCasella(nuovo)) return scelta->setFocus(Qt::OtherFocusReason);
        if (QWidget* esito = primoDeiTasti(nuovo)) return esito->setFocus(Qt::TabFocusReason);
    }
    // The same control, turned off by its own press (a reading before the
    // next step): the keyboard waits for it, or for what comes in its place.
    if (QWidget* spento = unicoCon(nuovo, fuoco.chiave, chiave, false); spento && !spento->isEnabled())
        return fuocoAspettaIl(spento);
    // The control is gone (a new step of the page): the keyboard goes to the
    // first control of the nearest part around it that is still there (the
    // same row's new buttons, the list it was in), else of what replaced it.
    QWidget* vicino = nullptr;
    qsizetype meglio = 0;
    for (QWidget* w = nuovo->nextInFocusChain(); w && w != nuovo; w = w->nextInFocusChain())
        if (nuovo->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && prendeFuoco(w) && !eSoloDaScegliere(w))
            if (const qsizetype n = inComune(fuoco.via, viaDi(w, nuovo)); n > meglio) {
                meglio = n;
                vicino = w;
            }
    if (vicino) return vicino->setFocus(Qt::TabFocusReason);
    if (daiFuocoAlPrimoControllo(nuovo)) return;
    // What replaced it has no control (the last arrival moved): the page around it
    // takes the keyboard, which would otherwise be on nothing.
    if (!nuovo->isWindow()) fuocoDovutoA(nuovo->window());
}

}  // namespace

bool daiFuocoAlPrimoControllo(QWidget* dentro) {
    if (!dentro) return false;
    if (QWidget* indietro = viaDiRitornoIn(dentro)) {
        indietro->setFocus(Qt::TabFocusReason);
        return true;
    }
    for (QWidget* w = dentro->nextInFocusChain(); w && w != dentro; w = w->nextInFocusChain())
        if (dentro->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && prendeFuoco(w) && !eSoloDaScegliere(w)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    return false;
}

void ricordaFuoco(QWidget* vecchio) {
    if (!vecchio) return;
    // The window's own focus, which is the keyboard's once the window is active
    // again: a menu just closed or another window in front leaves the
    // application with no focus at all for a moment.
    QWidget* f = vecchio->window()->focusWidget();
    bool dentro = f && vecchio->isAncestorOf(f);
    // A button of the old content just pressed by the pointer is where the
    // person acted, wherever the keyboard rested: what its press opens (a
    // question on its way back) takes the keyboard, as after a key on it.
    if (QWidget* premuto = premutoDalPuntatoreIn(vecchio); premuto && premuto != f) {
        if (dentro) togliFuocoInSilenzio(f);
        f = premuto;
        dentro = true;
    }
    // A control turned off that the keyboard waits for is where it stands still.
    // A control turned off that the keyboard waits for is where it stands
    // still, whether the keyboard waits on nothing or on the work's progress beside it.
    QWidget* spento = spentoCheAttendeIlFuoco();
    const bool atteso = spento && vecchio->isAncestorOf(spento);
    if (atteso && dentro) togliFuocoInSilenzio(f);
    if (atteso) f = spento, dentro = true;
    vecchio->setProperty(proprietaFuoco, dentro ? chiave(f, vecchio) : QString());
    vecchio->setProperty(proprietaFormaFuoco, dentro ? forma(f, vecchio) : QString());
    vecchio->setProperty(proprietaViaFuoco, dentro ? viaDi(f, vecchio) : QStringList());
    vecchio->setProperty(proprietaDaAvanzamento, dentro && f->property(proprietaAvanzamento).toBool());
    vecchio->setProperty(proprietaParoleFuoco, dentro ? paroleLette(f) : QString());
    // A question's way back, pressed: the step it returns to gives the keyboard
    // to the button that asked, not to a namesake of the way back there (the
    // step's own «Indietro»), and a screen reader hears that button again.
    if (dentro && !atteso && !f->property(proprietaChiestaDaChiave).toString().isEmpty()) {
        vecchio->setProperty(proprietaFuoco, f->property(proprietaChiestaDaChiave));
        vecchio->setProperty(proprietaFormaFuoco, f->property(proprietaChiestaDaForma));
        vecchio->setProperty(proprietaViaFuoco, f->property(proprietaChiestaDaVia));
        vecchio->setProperty(proprietaParoleFuoco, QString());
    }
    vecchio->setProperty(proprietaFuocoAtteso, atteso);
    if (atteso) return;
    // Hidden or taken out with the keyboard inside, the old content would send
    // it on along the Tab chain (the next button, the sidebar) before the
    // rebuild gives it back: a screen reader would hear each. It waits on
    // nothing instead, for the rebuild to hand it back, and the screen reader
    // hears nothing of that moment.
    if (!dentro) return;
    f->setProperty(proprietaAvevaFuoco, true);
    togliFuocoInSilenzio(f);
}

bool avevaIlFuoco(const QWidget* vecchio) { return vecchio && !vecchio->property(proprietaFuoco).toString().isEmpty(); }

void conservaCaselle(QWidget* vecchio, QWidget* nuovo) {
    if (!nuovo || vecchio == nuovo) return;
    if (vecchio) {
        const QHash<QString, QWidget*> vecchie = casellePerChiave(vecchio);
        const QHash<QString, QWidget*> nuove = casellePerChiave(nuovo);
        for (auto n = nuove.cbegin(); n != nuove.cend(); ++n)
            if (QWidget* v = vecchie.value(n.key()); v && n.value()) trapianta(v, n.value());
        conservaQuelloAFuoco(vecchio, nuovo);
    }
    ordinaFuoco(nuovo);
    if (!vecchio) return;
    const Fuoco fuoco{vecchio->property(proprietaFuoco).toString(), vecchio->property(proprietaFormaFuoco).toString(),
                      vecchio->property(proprietaViaFuoco).toStringList(),
                      vecchio->property(proprietaDaAvanzamento).toBool(),
                      vecchio->property(proprietaParoleFuoco).toString(),
                      vecchio->property(proprietaFuocoAtteso).toBool()};
    if (fuoco.chiave.isEmpty()) return;
    vecchio->setProperty(proprietaFuoco, QString());
    // The new content shows now, as its layout would show it a moment later, and
    // the keyboard goes back at once: a key pressed meanwhile (Space again on
    // the same tick) finds the control it was meant for, not an empty window.
    if (QWidget* su = nuovo->parentWidget(); su && su->isVisible() && !nuovo->isVisible() &&
                                             !(nuovo->isHidden() && nuovo->testAttribute(Qt::WA_WState_ExplicitShowHide)))
        nuovo->setVisible(true);
    if (nuovo->isVisible()) return ridaiFuoco(nuovo, fuoco);
    // Once the new content is shown: its widgets take the keyboard only then.
    QTimer::singleShot(0, nuovo, [nuovo, fuoco] { ridaiFuoco(nuovo, fuoco); });
}

}  // namespace velto
