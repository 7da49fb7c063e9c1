/*
 * Holds the services of the last reading and one set of ticks, whose meaning depends on each
 * service: a tick on a running one asks to switch it off, a tick on one that is off asks to switch
 * it on. The lists for the window and for the run are computed from those two fields at each call,
 * so they cannot drift apart. A confirmed run stores its outcome and clears the ticks, and a
 * reading drops the ticks of services it no longer finds.
 */
#include "interfaccia/ServiziVista/PannelloServizi.h"

#include <algorithm>

#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

bool haSospetti(const std::vector<ServizioBG>& s) {
    return std::any_of(s.begin(), s.end(), [](const ServizioBG& x) { return x.sospetto.has_value(); });
}

}  // namespace

PannelloServizi::Dipendenze PannelloServizi::diSistema() {
    return {[] { return Servizi::leggi(); },
            [](const std::vector<ServizioBG>& spegni, const std::vector<ServizioBG>& accendi) {
                return Servizi::esegui(spegni, accendi);
            },
            Servizi::lavoroMinimoSecondi};
}

PannelloServizi::PannelloServizi(Dipendenze d, QObject* genitore) : PannelloAPassi(genitore), d_(std::move(d)) {}

// A job still running reads what the panel handed it: it ends first.
PannelloServizi::~PannelloServizi() { aspettaLavori(); }

PannelloServizi& PannelloServizi::condiviso() {
    static auto* p = new PannelloServizi;
    return *p;
}

// Shares scelte_ with daAccendere(); spento decides which of the two lists a ticked service falls
// into, so it is never in both.
std::vector<ServizioBG> PannelloServizi::daSpegnere() const {
    std::vector<ServizioBG> r;
    for (const auto& s : servizi_)
        if (scelte_.count(s.id()) && !s.spento) r.push_back(s);
    return r;
}

std::vector<ServizioBG> PannelloServizi::daAccendere() const {
    std::vector<ServizioBG> r;
    for (const auto& s : servizi_)
        if (scelte_.count(s.id()) && s.spento) r.push_back(s);
    return r;
}

std::vector<PannelloServizi::Gruppo> PannelloServizi::accesiPerMarca() const {
    std::vector<ServizioBG> accesi;
    for (const auto& s : servizi_)
        if (!s.spento) accesi.push_back(s);
    std::vector<Gruppo> gruppi;
    for (auto& [marca, lista] : raggruppaPerMarca(accesi)) gruppi.emplace_back(marca, std::move(lista));
    // Groups with a suspect service come first, then "Tuoi" goes last, then larger groups lead,
    // then names decide without regard to case. With no suspects, "Tuoi" with 9 services, "Beta"
    // with 3 and "alfa" with 3 come out as alfa, Beta, Tuoi.
    std::sort(gruppi.begin(), gruppi.end(), [](const Gruppo& a, const Gruppo& b) {
        const bool sa = haSospetti(a.second), sb = haSospetti(b.second);
        if (sa != sb) return sa;
        const bool ta = a.first == "Tuoi", tb = b.first == "Tuoi";
        if (ta != tb) return tb;
        if (a.second.size() != b.second.size()) return a.second.size() > b.second.size();
        return minuscolo(a.first) < minuscolo(b.first);
    });
    return gruppi;
}

std::vector<ServizioBG> PannelloServizi::spenti() const {
    std::vector<ServizioBG> r;
    for (const auto& s : servizi_)
        if (s.spento) r.push_back(s);
    // Stable, so services of the same vendor keep the order of the reading.
    std::stable_sort(r.begin(), r.end(),
                     [](const ServizioBG& a, const ServizioBG& b) { return minuscolo(a.marca) < minuscolo(b.marca); });
    return r;
}

void PannelloServizi::apri() {
    // The ticks stay: the reading keeps those of the services it still finds.
    comincia([this] { esito_.reset(); }, Suono::strumentoLavora(Strumento::servizi));
    leggi(true);
}

void PannelloServizi::leggi(bool suono) {
    leggiCon<std::vector<ServizioBG>>(
        d_.leggi,
        [this](std::vector<ServizioBG> s) {
            mettiServizi(std::move(s));
            std::set<std::string> restano;
            for (const auto& x : servizi_)
                if (scelte_.count(x.id())) restano.insert(x.id());
            scelte_ = std::move(restano);
            // A second signal is needed: mettiServizi() sent its own before the ticks were pruned,
            // and scelte_ is assigned directly here.
            segnala();
        },
        suono);
}

void PannelloServizi::mettiServizi(std::vector<ServizioBG> servizi) {
    servizi_ = std::move(servizi);
    letti_ = true;
    segnala();
}

void PannelloServizi::chiediConferma() {
    if (daSpegnere().empty() && daAccendere().empty()) return;
    impostaPasso(Passo::conferma);
}

void PannelloServizi::conferma() {
    auto esegui = d_.esegui;
    // Both lists are fixed when the run starts, so ticks changed afterwards do not alter it.
    eseguiConfermato<Servizi::Esito>(
        d_.minimoSecondi, [esegui, spegni = daSpegnere(), accendi = daAccendere()] { return esegui(spegni, accendi); },
        [this](Servizi::Esito e) {
            esito_ = std::move(e);
            // Ticks left in place would turn round after the next reading: a service just switched
            // off would show up in daAccendere().
            imposta(scelte_, {});
        },
        [this] { leggi(false); });
}

void PannelloServizi::invertiScelta(const std::string& id) {
    auto s = scelte_;
    if (!s.erase(id)) s.insert(id);
    imposta(scelte_, std::move(s));
}

void PannelloServizi::invertiGruppo(const std::string& marca) {
    std::vector<std::string> ids;
    for (const auto& x : servizi_)
        if (!x.spento && x.marca == marca) ids.push_back(x.id());
    // Clears the group only when all its running services are ticked. With one of three ticked,
    // the first call ticks all three and the next clears them.
    const bool tutti = std::all_of(ids.begin(), ids.end(), [&](const std::string& id) { return scelte_.count(id); });
    auto s = scelte_;
    // The casts to void give both branches the same type, since erase() and insert() return
    // different ones.
    for (const auto& id : ids) tutti ? (void)s.erase(id) : (void)s.insert(id);
    imposta(scelte_, std::move(s));
}

// Kept by vendor name and untouched by readings, so an open group stays open when the list is
// replaced.
void PannelloServizi::invertiTendina(const std::string& marca) {
    auto t = tendine_;
    if (!t.erase(marca)) t.insert(marca);
    imposta(tendine_, std::move(t));
}

void PannelloServizi::impostaScheda(Scheda s) { imposta(scheda_, s); }

// Ids are not checked here; one without a service is skipped by daSpegnere() and daAccendere().
void PannelloServizi::impostaScelte(std::set<std::string> scelte) { imposta(scelte_, std::move(scelte)); }

}  // namespace velto
