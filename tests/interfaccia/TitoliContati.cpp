#include "TitoliContati.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "interfaccia/Puntini/ContoInPagina.h"

namespace velto::prova {
namespace {

// What the page shows: `w` and every view around it up to `radice` are shown.
bool mostrato(const QWidget* w, const QWidget& radice) {
    return w == &radice ? radice.isVisible() : radice.isVisible() && w->isVisibleTo(&radice);
}

std::vector<QWidget*> viste(QWidget& radice) {
    std::vector<QWidget*> tutte{&radice};
    for (QWidget* w : radice.findChildren<QWidget*>())
        if (mostrato(w, radice)) tutte.push_back(w);
    return tutte;
}

// Whether the row's own tick (the row itself, or the first control inside it
// that a screen reader hears as one that can be ticked) is ticked.
std::optional<bool> spuntata(QWidget* riga) {
    QList<QWidget*> dentro = riga->findChildren<QWidget*>();
    dentro.prepend(riga);
    for (QWidget* w : dentro)
        if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w); i && i->state().checkable)
            return bool(i->state().checked);
    return std::nullopt;
}

// What one row adds to the headline that reads it.
std::int64_t quantoConta(QWidget* riga, bool inByte, bool soloScelti) {
    const std::int64_t quante = riga->property(segnoRigaQuante).toLongLong();
    const std::int64_t byte = riga->property(segnoRigaByte).toLongLong();
    if (!soloScelti) return inByte ? byte : quante;
    if (const QVariant scelte = riga->property(segnoRigaScelte); scelte.isValid()) return inByte ? 0 : scelte.toLongLong();
    return spuntata(riga).value_or(false) ? (inByte ? byte : quante) : 0;
}

std::string parole(QWidget* w) {
    QString t;
    if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w)) t = i->text(QAccessible::Name);
    if (t.isEmpty())
        if (const auto* l = qobject_cast<const QLabel*>(w)) t = l->text();
    return "«" + t.simplified().toStdString() + "» (" + w->metaObject()->className() + ")";
}

std::string cifra(std::int64_t n, bool inByte, bool soloScelti) {
    return std::to_string(n) + (inByte ? " bytes" : soloScelti ? " ticked" : " things");
}

}  // namespace

std::vector<std::string> titoliCheNonContano(QWidget& radice) {
    const std::vector<QWidget*> mostrate = viste(radice);
    std::vector<std::string> difetti;
    for (QWidget* titolo : mostrate) {
        const QVariant elenco = titolo->property(segnoTitoloElenco);
        if (!elenco.isValid()) continue;
        const QString nome = elenco.toString();
        const bool inByte = titolo->property(segnoTitoloInByte).toBool();
        const bool soloScelti = titolo->property(segnoTitoloSoloScelti).toBool();
        bool elencoInPagina = false;
        std::int64_t contati = 0;
        for (QWidget* w : mostrate) {
            if (w->property(segnoElenco).toStringList().contains(nome)) elencoInPagina = true;
            if (w->property(segnoRigaElenco).toString() != nome) continue;
            elencoInPagina = true;
            contati += quantoConta(w, inByte, soloScelti);
        }
        const std::int64_t detti = titolo->property(segnoTitoloQuanti).toLongLong();
        if (std::getenv("VELTO_FERMATE_TAB"))
            std::fprintf(stderr, "  headline %s of «%s»: claims %lld, lists %s\n", parole(titolo).c_str(), nome.toUtf8().constData(),
                         static_cast<long long>(detti), elencoInPagina ? std::to_string(contati).c_str() : "nothing here");
        if (elencoInPagina && detti != contati)
            difetti.push_back(parole(titolo) + " claims " + cifra(detti, inByte, soloScelti) + " of «" + nome.toStdString() +
                              "», the page lists " + cifra(contati, inByte, soloScelti));
    }
    return difetti;
}

}  // namespace velto::prova
