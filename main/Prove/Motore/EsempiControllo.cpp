// Known states of the check for stills and tests: they only set the
// controller's observed fields (and make one analysis when none exists yet);
// nothing in the app's own flows reaches them.
#include <chrono>

#include "motore/Controlli/MotoreControlli.h"

namespace velto {

namespace {

std::vector<RigaRisultato> righeSicurezzaDiEsempio(std::size_t quante) {
    using L = RigaRisultato::Livello;
    const std::vector<std::tuple<const char*, const char*, L>> righe = {
        {"Protezione di sistema", "attiva", L::bene},
        {"Gatekeeper", "non esiste qui", L::info},
        {"Cifratura del disco", "attiva", L::bene},
        {"Firewall", "spento", L::attenzione},
        {"Regole contro i malware", "504 regole", L::bene},
    };
    std::vector<RigaRisultato> fuori;
    for (std::size_t i = 0; i < std::min(quante, righe.size()); ++i)
        fuori.push_back(RigaRisultato::nuova(std::get<0>(righe[i]), std::get<1>(righe[i]), std::get<2>(righe[i])));
    return fuori;
}

}  // namespace

void MotoreControlli::assicuraAnalisi() {
    if (analisi_ || !servizi_.analisiInProcesso) return;
    if (auto a = servizi_.analisiInProcesso()) {
        analisi_ = std::move(*a);
        avvisa();
    }
}

void MotoreControlli::mostraInCorsoPerFoto(Sezione s, std::string passo, double avanzamento) {
    using namespace std::chrono_literals;
    impostaFase(Fase::giro(s));
    imposta(attiva_, std::optional<Sezione>{s});
    imposta(inizioAttiva_, std::optional<Orologio::Istante>{orologio().adesso() - 1300ms});
    impostaStato(s, StatoControllo::inCorso(std::move(passo), avanzamento));
    if (s == Sezione::sicurezza) {
        risultati_[Sezione::sicurezza] = righeSicurezzaDiEsempio(3);
        avvisa();
    }
}

void MotoreControlli::riempiDiEsempio() {
    if (attiva_) imposta(attiva_, std::optional<Sezione>{});
    assicuraAnalisi();
    if (analisi_) risultati_[Sezione::spazio] = righeRisultatoSpazio(*analisi_);
    risultati_[Sezione::sicurezza] = righeSicurezzaDiEsempio(5);
    avvisa();
    for (Sezione s : tutteLeSezioni) impostaStato(s, StatoControllo::fatto());
    preparaResoconto();
    imposta(rifinitura_, Rifinitura::scelta);
    impostaFase(Fase::di(FaseControllo::resoconto));
}

void MotoreControlli::mostraConfermaDiEsempio() { imposta(rifinitura_, Rifinitura::conferma); }

void MotoreControlli::mostraSpazioDiEsempio(bool conferma) {
    assicuraAnalisi();
    for (Sezione s : tutteLeSezioni) impostaStato(s, StatoControllo::fatto());
    if (analisi_) {
        risultati_[Sezione::spazio] = righeRisultatoSpazio(*analisi_);
        avvisa();
        std::set<std::string> consigliate;
        for (const VoceSpazio& v : analisi_->voci)
            if (v.consigliato) consigliate.insert(v.id);
        imposta(scelteSpazio_, std::move(consigliate));
    }
    impostaFase(Fase::di(FaseControllo::spazio));
    imposta(rifSpazio_, Rifinitura::scelta);
    if (!conferma) return;
    const auto aperte = servizi_.nomiAppAperte ? servizi_.nomiAppAperte() : std::set<std::string>{};
    provaSpazio_ = servizi_.preparaPassi ? servizi_.preparaPassi(vociScelteSpazio(), aperte) : std::vector<PassoPulizia>{};
    avvisa();
    imposta(rifSpazio_, Rifinitura::conferma);
}

void MotoreControlli::preparaStatoDiProva() {
    stati_ = {{Sezione::spazio, StatoControllo::fatto()},
              {Sezione::sicurezza, StatoControllo::inCorso("Firewall", 0.75)},
              {Sezione::prestazioni, StatoControllo::pronto()}};
    avvisa();
    if (tutto_) segnalaAvanzamento();
    assicuraAnalisi();
    if (analisi_) {
        risultati_[Sezione::spazio] = righeRisultatoSpazio(*analisi_);
        avvisa();
    }
    imposta(attiva_, std::optional<Sezione>{Sezione::sicurezza});
}

void MotoreControlli::impostaRifinituraDiEsempio(Rifinitura r) { imposta(rifinitura_, r); }

void MotoreControlli::impostaRifSpazioDiEsempio(Rifinitura r) { imposta(rifSpazio_, r); }
void MotoreControlli::impostaAnalisi(AnalisiSpazio analisi) {
    analisi_ = std::move(analisi);
    avvisa();
}

void MotoreControlli::impostaScelteSpazio(std::set<std::string> scelte) { imposta(scelteSpazio_, std::move(scelte)); }

void MotoreControlli::rifaiAnalisiSpazio() {
    if (occupato()) return;
    impostaFase(Fase{});
    imposta(rifSpazio_, Rifinitura::scelta);
    controllaSezione(Sezione::spazio);
}

}  // namespace velto
