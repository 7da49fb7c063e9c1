#include "motore/Antivirus/StatoAntivirus.h"

#include <algorithm>
#include <variant>

#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/NomiDeiLuoghi.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

namespace {
using Fase = FaseAntivirus;

}  // namespace

StatoAntivirus& StatoAntivirus::condiviso() {
    static auto* uno = new StatoAntivirus(ServiziAntivirus::predefiniti());   // lives as long as the process
    return *uno;
}

StatoAntivirus::StatoAntivirus(ServiziAntivirus servizi)
    : servizi_(std::move(servizi)), inizio_(orologio().adesso()), vivo_(std::make_shared<StatoAntivirus*>(this)) {
    if (!servizi_.impostazioni) return;
    const auto valore = servizi_.impostazioni().leggi(chiaveUltimoAntivirus);
    const auto* dati = valore ? std::get_if<DatiImpostazione>(&valore->valore) : nullptr;
    if (dati) ultimo_ = decodificaUltimo(std::string(dati->begin(), dati->end()));
}

StatoAntivirus::~StatoAntivirus() { *vivo_ = nullptr; }

int StatoAntivirus::osserva(std::function<void()> osservatore) {
    const int gettone = prossimoGettone_++;
    osservatori_[gettone] = std::move(osservatore);
    return gettone;
}

void StatoAntivirus::smettiDiOsservare(int gettone) { osservatori_.erase(gettone); }

void StatoAntivirus::avvisa() {
    // An observer may stop observing while it is told.
    const auto copia = osservatori_;
    for (const auto& [g, o] : copia)
        if (o) o();
}

std::function<void(std::function<void()>)> StatoAntivirus::postino() const {
    return [vivo = std::weak_ptr<StatoAntivirus*>(vivo_), posta = servizi_.sulPrincipale](std::function<void()> f) {
        auto guardato = [vivo, f = std::move(f)] {
            const auto v = vivo.lock();
            if (v && *v) f();
        };
        if (posta) posta(std::move(guardato));
        else guardato();
    };
}

void StatoAntivirus::inSfondo(std::function<void()> lavoro) {
    if (servizi_.sfondo) servizi_.sfondo(std::move(lavoro));
    else lavoro();
}

void StatoAntivirus::impostaScelti(std::set<std::string> scelti) { poni(scelti_, std::move(scelti)); }

void StatoAntivirus::cambiaScelta(const std::string& percorso) {
    auto nuovi = scelti_;
    if (!nuovi.erase(percorso)) nuovi.insert(percorso);
    impostaScelti(std::move(nuovi));
}

void StatoAntivirus::impostaInQuarantena(std::vector<ElementoQuarantena> elenco) {
    inQuarantena_ = std::move(elenco);
    avvisa();
}

void StatoAntivirus::ricaricaQuarantena() {
    impostaInQuarantena(servizi_.elencoQuarantena ? servizi_.elencoQuarantena() : std::vector<ElementoQuarantena>{});
}

std::vector<TrovatoAntivirus> StatoAntivirus::trovati() const {
    return esito_ ? esito_->trovati : std::vector<TrovatoAntivirus>{};
}

std::vector<TrovatoAntivirus> StatoAntivirus::trovatiScelti() const {
    std::vector<TrovatoAntivirus> r;
    if (!esito_) return r;
    for (const auto& t : esito_->trovati)
        if (scelti_.contains(t.percorso)) r.push_back(t);
    return r;
}

std::int64_t StatoAntivirus::numeroRegole() const {
    return esito_ ? esito_->numeroRegole : numeroElastic_ + limitiAntivirus::numeroRegolePiattaforma;
}

// ---- Moving into quarantine and back, and the navigation.

void StatoAntivirus::chiediConferma() {
    if (!trovatiScelti().empty()) poni(fase_, Fase::conferma);
}

void StatoAntivirus::confermaESposta() {
    auto lista = trovatiScelti();
    if (fase_ != Fase::conferma || lista.empty()) return;
    poni(fase_, Fase::sposto);
    if (servizi_.suona) servizi_.suona(Suono::di(Suono::Tipo::strumentoPulisce));
    spostaTrovati(std::move(lista), [this] {
        poni(fase_, Fase::fatta);
        if (servizi_.suona) servizi_.suona(Suono::di(Suono::Tipo::strumentoPulito));
    });
}

void StatoAntivirus::spostaTrovati(std::vector<TrovatoAntivirus> trovati, std::function<void()> fine) {
    poni(spostando_, std::int64_t{0});
    spostati_.clear();
    avvisa();
    poni(nonSpostati_, std::vector<std::string>{});
    // One move at a time: the next starts only when the previous one has answered.
    auto lista = std::make_shared<std::vector<TrovatoAntivirus>>(std::move(trovati));
    auto passo = std::make_shared<std::function<void(std::size_t)>>();
    std::weak_ptr<std::function<void(std::size_t)>> debole = passo;
    *passo = [this, lista, debole, fine = std::move(fine)](std::size_t i) {
        auto catena = debole.lock();
        if (i == lista->size()) {
            std::set<std::string> via;
            for (const auto& e : spostati_) via.insert(e.originale);
            if (esito_) {
                auto nuovo = *esito_;
                std::erase_if(nuovo.trovati, [&](const TrovatoAntivirus& t) { return via.contains(t.percorso); });
                esito_ = std::move(nuovo);
                avvisa();
            }
            auto scelti = scelti_;
            for (const auto& p : via) scelti.erase(p);
            poni(scelti_, std::move(scelti));
            ricaricaQuarantena();
            if (servizi_.aggiornaRigheAntivirus) servizi_.aggiornaRigheAntivirus();
            if (fine) fine();
            return;
        }
        const TrovatoAntivirus t = (*lista)[i];
        auto risposta = [this, t, i, catena](EsitoQuarantena esito) {
            if (const auto* e = std::get_if<ElementoQuarantena>(&esito)) {
                spostati_.push_back(*e);
                avvisa();
            } else {
                auto righe = nonSpostati_;
                righe.push_back(nomeVisibile(t.percorso) + ": " + std::get<MotivoQuarantena>(esito).testo);
                poni(nonSpostati_, std::move(righe));
            }
            poni(spostando_, spostando_ + 1);
            (*catena)(i + 1);
        };
        if (!servizi_.sposta) return risposta(MotivoQuarantena{"la quarantena non è disponibile"});
        inSfondo([t, sposta = servizi_.sposta, posta = postino(), risposta = std::move(risposta)]() mutable {
            auto esito = sposta(t);
            posta([risposta = std::move(risposta), esito = std::move(esito)]() mutable { risposta(std::move(esito)); });
        });
    };
    (*passo)(0);
}

void StatoAntivirus::spostaScelti(std::function<void(std::vector<std::string>)> fine) {
    auto lista = trovatiScelti();
    if (lista.empty() || occupato()) {
        if (fine) fine({});
        return;
    }
    const Fase prima = fase_;
    poni(fase_, Fase::sposto);
    spostaTrovati(std::move(lista), [this, prima, fine = std::move(fine)] {
        poni(fase_, prima == Fase::conferma ? Fase::risultati : prima);
        std::vector<std::string> righe;
        for (const auto& e : spostati_) righe.push_back("In quarantena: " + nomeVisibile(e.originale));
        if (!spostati_.empty()) righe.emplace_back("Si rimettono a posto da Antivirus › Quarantena.");
        for (const auto& r : nonSpostati_) righe.push_back("Non spostato, " + r);
        if (fine) fine(std::move(righe));
    });
}

void StatoAntivirus::rimettiElemento(ElementoQuarantena elemento, std::function<void(std::optional<std::string>)> fine) {
    // A second press while the same entry is being put back waits for the
    // first one's outcome instead of moving the file a second time.
    auto [attesa, nuova] = rimettendo_.try_emplace(elemento.id);
    attesa->second.push_back(std::move(fine));
    if (!nuova) return;
    auto risposta = [this, id = elemento.id](std::optional<MotivoQuarantena> motivo) {
        auto chi = std::move(rimettendo_[id]);
        rimettendo_.erase(id);
        ricaricaQuarantena();
        for (auto& f : chi)
            if (f) f(motivo ? std::optional(motivo->testo) : std::nullopt);
    };
    if (!servizi_.rimetti) return risposta(MotivoQuarantena{"la quarantena non è disponibile"});
    inSfondo([elemento = std::move(elemento), rimetti = servizi_.rimetti, posta = postino(),
              risposta = std::move(risposta)]() mutable {
        auto motivo = rimetti(elemento);
        posta([risposta = std::move(risposta), motivo = std::move(motivo)]() mutable { risposta(std::move(motivo)); });
    });
}

void StatoAntivirus::mostraQuarantena() {
    ricaricaQuarantena();
    poni(fase_, Fase::quarantena);
}

void StatoAntivirus::apriQuarantenaDallaPagina() {
    if (occupato()) return;
    poni(quarantenaDallaPagina_, true);
    mostraQuarantena();
    if (servizi_.apriAntivirus) servizi_.apriAntivirus();
}

void StatoAntivirus::apriDettagliDallaPagina() {
    if (occupato()) return;
    if (esito_) poni(fase_, Fase::risultati);
    if (servizi_.apriAntivirus) servizi_.apriAntivirus();
}

void StatoAntivirus::esciDallaQuarantena() {
    poni(fase_, esito_ ? Fase::risultati : Fase::scelta);
    if (!quarantenaDallaPagina_) return;
    poni(quarantenaDallaPagina_, false);
    if (servizi_.chiudiAntivirus) servizi_.chiudiAntivirus();
}

void StatoAntivirus::tornaAiRisultati() { poni(fase_, Fase::risultati); }

void StatoAntivirus::apriDaAvviso() {
    if (!occupato()) poni(fase_, Fase::scelta);
}

}  // namespace velto
