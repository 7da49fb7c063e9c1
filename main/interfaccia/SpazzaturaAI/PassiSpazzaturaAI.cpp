/*
 * Builds the widget trees shown after the list: what is about to be removed, the wait, and the
 * outcome. Each builder returns a fresh column for its caller to place, so a change of step means
 * building a new one, not updating an old one. The confirmation and the outcome both pass the dry
 * run through confermaAI, so the total "for good" that the end compares comes from the same split
 * the user said yes to. Nothing here changes the engine's state.
 */
#include "interfaccia/SpazzaturaAI/PassiSpazzaturaAI.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/ParoleConAnello.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/Tondino.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Puntini/TestiKit.h"
#include "motore/SpazzaturaAI/PaginaAI.h"

namespace velto {
namespace {

QString q(const std::string& s) { return testoQt(s); }

// The object name is the shown text itself, so a label can be found by what it says. Callers that
// need a fixed name, such as "scarto", overwrite it afterwards.
QLabel* testo(const std::string& t, const char* peso, double punti, const QColor& colore, bool aCapo) {
    auto* l = testoPagina(q(t), QString::fromLatin1(peso), punti, colore, aCapo);
    l->setObjectName(q(t));
    return l;
}

// The big figure: a formatted size split at its first blank, the unit followed by `dopo`.
Cifra* cifraByte(std::int64_t byte, const std::string& dopo) {
    const auto [numero, unita] = separaNumeroEUnita(testoByte(byte));
    auto* c = new Cifra(q(numero), q(unita + dopo), 26);
    // The name puts back the blank that the split removed: "3" and "GB da togliere" become "3 GB
    // da togliere".
    c->setObjectName(q(numero + " " + unita + dopo));
    return c;
}

// Strips the steps down to their items, since sommaByteVoci adds up items; order and duplicates
// stay as they are.
std::vector<VoceSpazio> vociDi(const std::vector<PassoPulizia>& passi) {
    std::vector<VoceSpazio> v;
    for (const auto& p : passi) v.push_back(p.voce);
    return v;
}

QWidget* gruppoDiPassi(const std::string& titolo, const std::vector<PassoPulizia>& passi, const std::string& nota,
                       const QColor& coloreNota, const Tinte& t) {
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(8, &l);
    w->setObjectName(q("gruppo:" + titolo));
    auto* testa = new QWidget;
    auto* lt = new QHBoxLayout(testa);
    lt->setContentsMargins(0, 0, 0, 0);
    lt->addWidget(new Etichetta(q(titolo)));
    lt->addStretch(1);
    // Summed from raw bytes, before any rounding, because this total is also what the rows'
    // figures are fitted to below.
    const std::int64_t totale = sommaByteVoci(vociDi(passi));
    lt->addWidget(testo(testoByte(totale), "Semi", 13, t.grigio, false));
    l->addWidget(testa);
    // The rows' figures add up, as printed, to the group's.
    std::vector<std::int64_t> parti;
    for (const auto& p : passi) parti.push_back(p.voce.byte);
    // Rounded one by one, the rows could miss the heading: three parts of 1.4 would print as 1, 1
    // and 1 under a total of 4.2 printed as 4. Giving the total and the parts together lets the
    // texts be chosen as a set.
    const auto cifre = testiDelleParti(totale, parti);
    // The same index reads passi and cifre, so parti must keep one entry per step, in the same
    // order.
    for (std::size_t i = 0; i < passi.size(); ++i) {
        const PassoPulizia& p = passi[i];
        auto* riga = new QWidget;
        auto* lr = new QHBoxLayout(riga);
        lr->setContentsMargins(0, 0, 0, 0);
        lr->setSpacing(10);
        lr->addWidget(new Tondino(t.inchiostro), 0, Qt::AlignVCenter);
        lr->addWidget(testo(p.voce.titolo, "Semi", 14.5, t.inchiostro, false));
        lr->addStretch(1);
        lr->addWidget(testo(cifre[i], "Semi", 13.5, t.grigio, false));
        l->addWidget(riga);
    }
    l->addWidget(testo(nota, "Semi", 13, coloreNota, true));
    return w;
}

}  // namespace

// The dry run may be absent; confermaAI takes the optional as it is. A group with no steps is left
// out whole, so no heading stands above an empty list.
QWidget* corpoConferma(const std::optional<ProvaPulizia>& prova, const Tinte& t) {
    const ConfermaAI c = confermaAI(prova);
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(14, &l);
    domandaDellaConferma(w);
    l->addWidget(cifraByte(c.totale, " da togliere"));
    l->addWidget(testo("Ecco esattamente cosa faccio. Al tuo sì, e solo allora.", "Medium", 13.5, t.grigio, true));
    QVBoxLayout* le = nullptr;
    QWidget* elenchi = colonna(18, &le);
    // What cannot be undone comes first and has its note in the warning colour; the note of the
    // Trash group stays grey.
    if (!c.perSempre.empty())
        le->addWidget(gruppoDiPassi("Si cancella per sempre", c.perSempre, "Non va nel Cestino: non si potrà recuperare.",
                                    t.segnale, t));
    if (!c.nelCestino.empty())
        le->addWidget(gruppoDiPassi("Va nel Cestino", c.nelCestino, "La recuperi dal Cestino finché non lo svuoti.",
                                    t.grigio, t));
    if (!c.saltati.empty()) {
        QVBoxLayout* ls = nullptr;
        QWidget* salto = colonna(6, &ls);
        salto->setObjectName(QStringLiteral("gruppo:Salto"));
        ls->addWidget(new Etichetta(QStringLiteral("Salto")));
        // A skipped step may carry no reason; the line then ends after the colon.
        for (const auto& p : c.saltati) ls->addWidget(testo(p.voce.titolo + ": " + p.salto.value_or(""), "Medium", 13, t.grigio, true));
        le->addWidget(salto);
    }
    // The stretch takes the spare height inside the scrolled column, so short groups stay at the
    // top instead of spreading out.
    le->addStretch(1);
    l->addWidget(scorrimentoSenzaBarre(elenchi), 1);
    return w;
}

QWidget* corpoLavoro() {
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(10, &l);
    // Its buttons wait for the end: the keyboard waits on what it is doing meanwhile.
    auto* lavoro = new TestoTinto(QStringLiteral("Tolgo quello che hai scelto…"), carattere("Semi", 15),
                                  [](const Inchiostri& k) { return k.verde; });
    lavoro->rendiRaggiungibile();
    l->addWidget(lavoro, 0, Qt::AlignLeft);
    l->addWidget(new PuntiniAlLavoro(14), 0, Qt::AlignLeft);
    return w;
}

QWidget* corpoEsito(const std::optional<EsitoSpazio>& esito, const std::optional<ProvaPulizia>& prova, const Tinte& t) {
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(10, &l);
    const auto [numero, unita] = cifraLiberati(byteLiberati(esito));
    auto* liberati = new Cifra(q(numero), q(unita), 26);
    liberati->setObjectName(q(numero + " " + unita));
    // What it freed tells the end: the keyboard that waited on the work comes
    // here first, and hears with it what went to the Trash or was left.
    auto* fine = new ParoleConAnello(liberati);
    l->addWidget(fine, 0, Qt::AlignLeft);
    // Gathers, in the order shown, the sentences under the figure. A sentence added to this page
    // must be appended here too, or the accessible description will not contain it.
    QStringList poi;
    if (esito && esito->nelCestino >= 1) {
        QLabel* cestino = testo(fraseNelCestino(esito->nelCestino), "Medium", 13.5, t.inchiostro, true);
        poi << cestino->text();
        l->addWidget(cestino);
    }
    // The figure is what the disk shows freed: where it is not what was chosen to go for good, the end says so.
    if (esito)
        if (const auto scarto = fraseScartoLiberati(sommaByteVoci(vociDi(confermaAI(prova).perSempre)), byteLiberati(esito),
                                                    !esito->inParte.empty() || !esito->saltate.empty())) {
            // The sentence depends on the bytes chosen to go for good, the bytes freed, and
            // whether something was skipped or left half done. An empty answer adds no line.
            QLabel* frase = testo(*scarto, "Medium", 13.5, t.inchiostro, true);
            frase->setObjectName(QStringLiteral("scarto"));
            poi << frase->text();
            l->addWidget(frase);
        }
    // An item left half done is told apart, in the warning colour.
    if (esito && !esito->inParte.empty()) {
        std::string righe;
        // The separator goes before each name but the first: "a" and "b" give "a · b".
        for (const auto& s : esito->inParte) righe += (righe.empty() ? "" : " · ") + s;
        auto* inParte = testo("In parte: " + righe, "Medium", 13, t.segnale, true);
        inParte->setObjectName(QStringLiteral("inParte"));
        poi << inParte->text();
        l->addWidget(inParte);
    }
    if (esito && !esito->saltate.empty()) {
        std::string righe;
        for (const auto& s : esito->saltate) righe += (righe.empty() ? "" : " · ") + s;
        QLabel* saltate = testo("Saltate: " + righe, "Medium", 13, t.grigio, true);
        poi << saltate->text();
        l->addWidget(saltate);
    }
    // Set only now because poi has to be complete: the description is a copy of the joined text,
    // not a link to the list.
    fine->setAccessibleDescription(poi.join(u' '));
    auto* registro = new Didascalia(QStringLiteral("Tutto è scritto nel Registro."));
    registro->setObjectName(QStringLiteral("Tutto è scritto nel Registro."));
    l->addWidget(registro);
    return w;
}

}  // namespace velto
