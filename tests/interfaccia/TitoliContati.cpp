#include "TitoliContati.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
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

QString testoDi(QWidget* w) {
    QString t;
    if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w)) t = i->text(QAccessible::Name);
    if (const auto* l = qobject_cast<const QLabel*>(w)) t += QLatin1Char(' ') + l->text();
    return t.simplified();
}

// Whether `w`, or a view inside it that the page shows, prints `cifra`.
bool stampa(QWidget* w, const QString& cifra, const QWidget& radice) {
    if (testoDi(w).contains(cifra)) return true;
    for (QWidget* d : w->findChildren<QWidget*>())
        if (mostrato(d, radice) && testoDi(d).contains(cifra)) return true;
    return false;
}

// The bytes a reader takes a printed figure for («Zero KB», «999 byte», «5,4 MB»), and half its last digit.
struct Letti {
    double byte = 0;
    double mezzoPasso = 0;
};
std::optional<Letti> letti(const QString& cifra) {
    if (cifra == QStringLiteral("Zero KB")) return Letti{0, 500};
    const QStringList pezzi = cifra.split(QLatin1Char(' '));
    if (pezzi.size() != 2) return std::nullopt;
    static const QStringList unita{"byte", "KB", "MB", "GB", "TB", "PB", "EB"};
    const auto u = unita.indexOf(pezzi[1]);
    if (u < 0) return std::nullopt;
    QString numero = pezzi[0];
    numero.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double valore = numero.toDouble(&ok);
    if (!ok) return std::nullopt;
    const auto virgola = pezzi[0].indexOf(QLatin1Char(','));
    const auto decimali = virgola < 0 ? 0 : pezzi[0].size() - virgola - 1;
    // The unit's own precision: whole bytes and KB, one digit for MB, two from GB up.
    const int cifreUnita = u <= 1 ? 0 : u == 2 ? 1 : 2;
    const double scala = std::pow(1000.0, static_cast<double>(u));
    return Letti{valore * scala, 0.5 * scala / std::pow(10.0, std::max<double>(static_cast<double>(decimali), cifreUnita))};
}

// The rows' printed figures read as adding up to the headline's: within half
// of its last digit.
std::optional<std::string> cifreCheNonSommano(QWidget* titolo, const std::vector<QWidget*>& righe, const QWidget& radice) {
    const QString detta = titolo->property(segnoTitoloCifra).toString();
    if (!stampa(titolo, detta, radice)) return parole(titolo) + " does not print its figure «" + detta.toStdString() + "»";
    const auto totale = letti(detta);
    if (!totale) return "«" + detta.toStdString() + "» is not a byte figure";
    double somma = 0;
    QStringList lette;
    for (QWidget* r : righe) {
        const QString c = r->property(segnoRigaCifra).toString();
        if (!stampa(r, c, radice)) return parole(r) + " does not print its figure «" + c.toStdString() + "»";
        const auto l = letti(c);
        if (!l) return "«" + c.toStdString() + "» is not a byte figure";
        somma += l->byte;
        lette << c;
    }
    if (std::fabs(somma - totale->byte) <= totale->mezzoPasso) return std::nullopt;
    return parole(titolo) + " prints «" + detta.toStdString() + "» over rows printing «" +
           lette.join(QStringLiteral(" + ")).toStdString() + "»";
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
        // The rows that add bytes to it, each with the figure it prints; none printed, none to add up.
        std::vector<QWidget*> conCifra;
        bool cifreTutte = inByte && titolo->property(segnoTitoloCifra).isValid();
        for (QWidget* w : mostrate) {
            if (w->property(segnoElenco).toStringList().contains(nome)) elencoInPagina = true;
            if (w->property(segnoRigaElenco).toString() != nome) continue;
            elencoInPagina = true;
            const std::int64_t conta = quantoConta(w, inByte, soloScelti);
            contati += conta;
            if (!cifreTutte || conta == 0) continue;
            if (w->property(segnoRigaCifra).isValid()) conCifra.push_back(w);
            else cifreTutte = false;
        }
        const std::int64_t detti = titolo->property(segnoTitoloQuanti).toLongLong();
        if (std::getenv("VELTO_FERMATE_TAB"))
            std::fprintf(stderr, "  headline %s of «%s»: claims %lld, lists %s\n", parole(titolo).c_str(), nome.toUtf8().constData(),
                         static_cast<long long>(detti), elencoInPagina ? std::to_string(contati).c_str() : "nothing here");
        if (elencoInPagina && detti != contati)
            difetti.push_back(parole(titolo) + " claims " + cifra(detti, inByte, soloScelti) + " of «" + nome.toStdString() +
                              "», the page lists " + cifra(contati, inByte, soloScelti));
        else if (elencoInPagina && cifreTutte)
            if (auto d = cifreCheNonSommano(titolo, conCifra, radice)) difetti.push_back(*d);
    }
    return difetti;
}

}  // namespace velto::prova
