#include "interfaccia/ServiziVista/PannelloServizi.h"

#include <algorithm>
#include <chrono>

#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Suoni/LettoreSuoni.h"
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

// A reading quicker than this ends without its sound.
constexpr double letturaSonoraSecondi = 1.0;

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

PannelloServizi::PannelloServizi(Dipendenze d, QObject* genitore) : QObject(genitore), d_(std::move(d)) {}

// A job still running reads what the panel handed it: it ends first.
PannelloServizi::~PannelloServizi() { lavori_.aspettaTutti(); }

PannelloServizi& PannelloServizi::condiviso() {
    static auto* p = new PannelloServizi;
    return *p;
}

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
    std::stable_sort(r.begin(), r.end(),
                     [](const ServizioBG& a, const ServizioBG& b) { return minuscolo(a.marca) < minuscolo(b.marca); });
    return r;
}

void PannelloServizi::apri() {
    imposta(aperto_, true);
    imposta(passo_, Passo::scelta);
    esito_.reset();
    imposta(scelte_, {});
    emit cambiato();
    eseguiSulPrincipale([] { suona(Suono::strumentoLavora(Strumento::servizi)); });
    leggi(true);
}

void PannelloServizi::chiudi() {
    if (passo_ == Passo::lavoro) return;
    imposta(aperto_, false);
}

void PannelloServizi::leggi(bool suono) {
    if (leggendo_) return;
    imposta(leggendo_, true);
    const auto inizio = std::chrono::steady_clock::now();
    lavoraAlmeno<std::vector<ServizioBG>>(this, lavori_, 0, d_.leggi, [this, suono, inizio](std::vector<ServizioBG> s) {
        mettiServizi(std::move(s));
        std::set<std::string> restano;
        for (const auto& x : servizi_)
            if (scelte_.count(x.id())) restano.insert(x.id());
        scelte_ = std::move(restano);
        emit cambiato();
        imposta(leggendo_, false);
        const double durata = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
        if (suono && durata > letturaSonoraSecondi)
            eseguiSulPrincipale([] { suona(Suono::di(Suono::Tipo::strumentoFatto)); });
    });
}

void PannelloServizi::mettiServizi(std::vector<ServizioBG> servizi) {
    servizi_ = std::move(servizi);
    letti_ = true;
    emit cambiato();
}

void PannelloServizi::chiediConferma() {
    if (daSpegnere().empty() && daAccendere().empty()) return;
    imposta(passo_, Passo::conferma);
}

void PannelloServizi::indietro() {
    if (passo_ == Passo::conferma) imposta(passo_, Passo::scelta);
}

void PannelloServizi::conferma() {
    if (passo_ != Passo::conferma) return;
    imposta(passo_, Passo::lavoro);
    eseguiSulPrincipale([] { suona(Suono::di(Suono::Tipo::strumentoPulisce)); });
    auto spegni = daSpegnere();
    auto accendi = daAccendere();
    auto esegui = d_.esegui;
    lavoraAlmeno<Servizi::Esito>(
        this, lavori_, d_.minimoSecondi, [esegui, spegni, accendi] { return esegui(spegni, accendi); },
        [this](Servizi::Esito e) {
            esito_ = std::move(e);
            imposta(scelte_, {});
            imposta(passo_, Passo::fatta);
            emit cambiato();
            eseguiSulPrincipale([] { suona(Suono::di(Suono::Tipo::strumentoPulito)); });
            leggi(false);
        });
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
    const bool tutti = std::all_of(ids.begin(), ids.end(), [&](const std::string& id) { return scelte_.count(id); });
    auto s = scelte_;
    for (const auto& id : ids) tutti ? (void)s.erase(id) : (void)s.insert(id);
    imposta(scelte_, std::move(s));
}

void PannelloServizi::invertiTendina(const std::string& marca) {
    auto t = tendine_;
    if (!t.erase(marca)) t.insert(marca);
    imposta(tendine_, std::move(t));
}

void PannelloServizi::impostaScheda(Scheda s) { imposta(scheda_, s); }

void PannelloServizi::impostaScelte(std::set<std::string> scelte) { imposta(scelte_, std::move(scelte)); }

}  // namespace velto
