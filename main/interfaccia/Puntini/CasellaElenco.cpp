#include "interfaccia/Puntini/CasellaElenco.h"

#include <QApplication>

#include <QScrollBar>

#include <cmath>

#include "interfaccia/Puntini/ScorreConSfumatura.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollArea>

#include <algorithm>
#include <vector>

namespace velto {
namespace {

// Room kept above and below a tick scrolled into view: its row's texts show with it.
constexpr int marginePerVedere = 40;

QWidget* radiceElenco(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(p)) return p;
    return w->window();
}

// The list's ticks that can be pressed and are shown, top to bottom and left to right.
std::vector<CasellaElenco*> caselleDellElenco(QWidget* w) {
    QWidget* radice = radiceElenco(w);
    std::vector<std::pair<QPoint, CasellaElenco*>> trovate;
    for (QWidget* f : radice->findChildren<QWidget*>()) {
        CasellaElenco* c = casellaDi(f);
        if (!c || !c->premibile() || !f->isVisible() || !f->isEnabled() || radiceElenco(f) != radice) continue;
        trovate.emplace_back(f->mapTo(radice, QPoint(0, 0)), c);
    }
    std::stable_sort(trovate.begin(), trovate.end(), [](const auto& a, const auto& b) {
        return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    std::vector<CasellaElenco*> caselle;
    for (const auto& t : trovate) caselle.push_back(t.second);
    return caselle;
}

bool prendeTab(QWidget* w, QWidget* finestra) {
    return w->window() == finestra && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
           !w->focusProxy();
}

}  // namespace

CasellaElenco* casellaDi(QObject* w) { return dynamic_cast<CasellaElenco*>(w); }

void mostraNelloScorrimento(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(w)) {
            // Under a fading lower edge the control would read faint: it comes clear of the whole fade.
            int margine = marginePerVedere;
            const bool sfuma = qobject_cast<ScorreConSfumatura*>(area->parentWidget()) != nullptr;
            if (sfuma) margine = std::max(margine, int(std::ceil(area->viewport()->height() * (1 - inizioSfumatura))) + 1);
            area->ensureWidgetVisible(w, 0, margine);
            if (!sfuma) continue;
            // Qt leaves a control already inside the view where it is, however
            // deep in the fading edge: it is brought clear of that edge here.
            QScrollBar* barra = area->verticalScrollBar();
            const QRect r(w->mapTo(area->widget(), QPoint(0, 0)), w->size());
            const int alto = area->viewport()->height();
            if (r.height() + 2 * margine <= alto && r.bottom() + margine >= barra->value() + alto)
                barra->setValue(std::min(barra->maximum(), r.bottom() + margine - alto + 1));
        }
}

void scorriTenendoIlFuoco(QScrollArea* area, int valore) {
    if (!area) return;
    area->verticalScrollBar()->setValue(valore);
    if (QWidget* f = QApplication::focusWidget(); f && area->widget() && area->widget()->isAncestorOf(f)) mostraNelloScorrimento(f);
}

bool CasellaElenco::tastoCasella(QKeyEvent* e) {
    QWidget* io = vistaCasella();
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // Return and Enter press the focused tick as Space does, as they press a focused button.
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!e->isAutoRepeat() && premibile() && io->isEnabled()) premiCasella();
        return true;
    }
    if (e->key() != Qt::Key_Up && e->key() != Qt::Key_Down && e->key() != Qt::Key_Home && e->key() != Qt::Key_End)
        return false;
    const std::vector<CasellaElenco*> caselle = caselleDellElenco(io);
    if (caselle.empty()) return true;
    const auto qui = std::find(caselle.begin(), caselle.end(), this);
    const long i = qui == caselle.end() ? -1 : long(qui - caselle.begin()), ultima = long(caselle.size()) - 1;
    long dove = i;
    switch (e->key()) {
        case Qt::Key_Up: dove = std::max(0L, i - 1); break;
        case Qt::Key_Down: dove = std::min(ultima, i + 1); break;
        case Qt::Key_Home: dove = 0; break;
        default: dove = ultima; break;
    }
    if (dove != i) caselle[std::size_t(dove)]->vistaCasella()->setFocus(Qt::OtherFocusReason);
    return true;   // at either end the keys stop here rather than scroll the page
}

void CasellaElenco::fuocoEntrato(QFocusEvent*) { mostraNelloScorrimento(vistaCasella()); }

bool CasellaElenco::esceDallElenco(bool avanti) {
    QWidget* io = vistaCasella();
    QWidget* finestra = io->window();
    const std::vector<CasellaElenco*> caselle = caselleDellElenco(io);
    for (QWidget* w = io;;) {
        w = avanti ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == io) return false;
        if (CasellaElenco* c = casellaDi(w); c && std::find(caselle.begin(), caselle.end(), c) != caselle.end()) continue;
        if (!prendeTab(w, finestra)) continue;
        w->setFocus(avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        mostraNelloScorrimento(w);
        return true;
    }
}

}  // namespace velto
