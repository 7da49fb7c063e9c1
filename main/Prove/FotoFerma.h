#pragma once
// What a still picture asks of a page that the app draws for a moving eye:
// the fades under way brought to their end, no fade at the lower edge of a
// scroll view, and the lists that scroll inside a page grown to their whole
// content, so a picture shows every row as far as its frame reaches; the
// space page shows the groups of its first two grades open. Header only: the
// harness, the interface tests and the benches take the same step.
#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Spazio/SpazioPieno.h"
#include "motore/Controlli/VistaSpazio.h"

namespace velto::Prove {

// The scroll views that stay scroll views in a picture: the faded ones (the
// picture clips their content), the disk's items and map, and the monitor's
// choice and panel.
inline bool restaScorrevole(const QScrollArea& area) {
    for (const QObject* o = area.parent(); o; o = o->parent())
        if (o->inherits("velto::ScorreConSfumatura") || o->inherits("velto::SpazioPieno") ||
            o->inherits("velto::PaginaMappa") || o->inherits("velto::SceltaApp") ||
            o->inherits("velto::PannelloPuntini"))
            return true;
    return false;
}

// Grows one list to its content's height at the width it has.
inline void stendi(QScrollArea& area) {
    QWidget* contenuto = area.widget();
    if (!contenuto) return;
    const int larghezza = area.viewport()->width() > 0 ? area.viewport()->width() : contenuto->sizeHint().width();
    const int altezza = contenuto->hasHeightForWidth() ? contenuto->heightForWidth(larghezza) : -1;
    area.setMaximumHeight(QWIDGETSIZE_MAX);
    const int piena = std::max({altezza, contenuto->sizeHint().height(), contenuto->minimumSizeHint().height(),
                                contenuto->minimumHeight()});
    area.setMinimumHeight(piena + 2 * area.frameWidth());
}

// The space page as the pictures show it: every group of grade 1 and 2 open.
inline void apriGruppiDelloSpazio(SpazioPieno& pagina) {
    const auto& analisi = pagina.controlli().motore().spazio().analisi();
    if (!analisi) return;
    auto& aperti = pagina.apertiModificabili();
    const auto prima = aperti.size();
    for (const VoceSpazio& v : analisi->voci)
        if (v.grado == 1 || v.grado == 2) aperti.insert(chiaveGruppo(static_cast<int>(v.grado), v.gruppo));
    if (aperti.size() != prima) pagina.ridisegna();
}

// The step before a picture of `radice` and everything inside it.
inline void fermaPerLaFoto(QWidget& radice) {
    if (auto* spazio = qobject_cast<SpazioPieno*>(&radice)) apriGruppiDelloSpazio(*spazio);
    for (SpazioPieno* spazio : radice.findChildren<SpazioPieno*>()) apriGruppiDelloSpazio(*spazio);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QAbstractAnimation* a : radice.findChildren<QAbstractAnimation*>())
        if (a->state() == QAbstractAnimation::Running && a->totalDuration() > 0) a->setCurrentTime(a->totalDuration());
    QList<QScrollArea*> aree = radice.findChildren<QScrollArea*>();
    // The innermost first: an outer list grows by what its inner ones grew.
    std::reverse(aree.begin(), aree.end());
    for (QScrollArea* a : aree) {
        a->viewport()->setGraphicsEffect(nullptr);
        if (!restaScorrevole(*a)) stendi(*a);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

}  // namespace velto::Prove
