// Known states of the check for stills and tests: they only set the observed
// fields of the controller's parts (and make one analysis when none exists
// yet); nothing in the app's own flows reaches them.
#include <chrono>

#include "motore/Controlli/MotoreControlli.h"

namespace velto {

namespace {

std::vector<RigaRisultato> righeSicurezzaDiEsempio(std::size_t quante) {
    using L = RigaRisultato::Livello;
    const std::vector<RigaRisultato> righe = {
        RigaRisultato::nuova("Protezione di sistema", "attiva", L::bene),
        RigaRisultato::nuova("Gatekeeper", "non esiste qui", L::info),
        RigaRisultato::nuova("Cifratura del disco", "attiva", L::bene),
        rigaFirewall({false, {}}),
        RigaRisultato::nuova("Regole contro i malware", "504 regole", L::bene),
    };
    return {righe.begin(), righe.begin() + static_cast<std::ptrdiff_t>(std::min(quante, righe.size()))};
}

}  // namespace

void SpazioControllo::assicuraAnalisi() {
    const auto& inProcesso = m_.servizi().analisiInProcesso;
    if (analisi_ || !inProcesso) return;
    if (auto a = inProcesso()) impostaAnalisi(std::move(*a));
}

void GiroControllo::mostraInCorsoPerFoto(Sezione s, std::string passo, double avanzamento) {
    using namespace std::chrono_literals;
    impostaFase(Fase::giro(s));
    impostaAttiva(s);
    m_.imposta(inizioAttiva_, std::optional<Orologio::Istante>{orologio().adesso() - 1300ms});
    impostaStato(s, StatoControllo::inCorso(std::move(passo), avanzamento));
    if (s == Sezione::sicurezza) impostaRisultati(Sezione::sicurezza, righeSicurezzaDiEsempio(3));
}

void GiroControllo::riempiDiEsempio() {
    impostaAttiva(std::nullopt);
    SpazioControllo& spazio = m_.spazio();
    spazio.assicuraAnalisi();
    if (spazio.analisi()) {
        risultati_[Sezione::spazio] = righeRisultatoSpazio(*spazio.analisi());
        avanzaSezione(Sezione::spazio);
    }
    impostaRisultati(Sezione::sicurezza, righeSicurezzaDiEsempio(5));
    for (Sezione s : tutteLeSezioni) impostaStato(s, StatoControllo::fatto());
    m_.riordino().preparaResoconto();
    m_.riordino().impostaRifinitura(Rifinitura::scelta);
    impostaFase(Fase::di(FaseControllo::resoconto));
}

void RiordinoControllo::mostraConfermaDiEsempio() { m_.imposta(rifinitura_, Rifinitura::conferma); }

void SpazioControllo::mostraSpazioDiEsempio(bool conferma) {
    assicuraAnalisi();
    for (Sezione s : tutteLeSezioni) m_.giro().impostaStato(s, StatoControllo::fatto());
    if (analisi_) {
        m_.giro().impostaRisultati(Sezione::spazio, righeRisultatoSpazio(*analisi_));
        std::set<std::string> consigliate;
        for (const VoceSpazio& v : analisi_->voci)
            if (v.consigliato) consigliate.insert(v.id);
        m_.imposta(scelteSpazio_, std::move(consigliate));
    }
    m_.giro().impostaFase(Fase::di(FaseControllo::spazio));
    m_.imposta(rifSpazio_, Rifinitura::scelta);
    if (!conferma) return;
    const auto& sv = m_.servizi();
    const auto aperte = sv.nomiAppAperte ? sv.nomiAppAperte() : std::set<std::string>{};
    provaSpazio_ = sv.preparaPassi ? sv.preparaPassi(vociScelteSpazio(), aperte) : std::vector<PassoPulizia>{};
    m_.avvisa();
    m_.imposta(rifSpazio_, Rifinitura::conferma);
}

void GiroControllo::preparaStatoDiProva() {
    stati_ = {{Sezione::spazio, StatoControllo::fatto()},
              {Sezione::sicurezza, StatoControllo::inCorso("Firewall", 0.75)},
              {Sezione::prestazioni, StatoControllo::pronto()}};
    for (Sezione s : tutteLeSezioni) avanzaSezione(s);
    m_.avvisa();
    if (tutto_) segnalaAvanzamento();
    SpazioControllo& spazio = m_.spazio();
    spazio.assicuraAnalisi();
    if (spazio.analisi()) impostaRisultati(Sezione::spazio, righeRisultatoSpazio(*spazio.analisi()));
    impostaAttiva(Sezione::sicurezza);
}

void SpazioControllo::rifaiAnalisiSpazio() {
    GiroControllo& giro = m_.giro();
    if (m_.occupato()) return;
    giro.impostaFase(Fase{});
    m_.imposta(rifSpazio_, Rifinitura::scelta);
    giro.controllaSezione(Sezione::spazio);
}

}  // namespace velto
