// Known states of the check for stills and tests: they set the observed
// fields through the parts, their core and their services (and make one
// analysis when none exists yet); nothing in the app's own flows reaches them.
#include "Prove/Motore/EsempiControllo.h"

#include <algorithm>
#include <chrono>

#include "motore/Finestra/TitoliPagine.h"

namespace velto {

namespace {

std::vector<RigaRisultato> righeSicurezzaDiEsempio(std::size_t quante) {
    using L = RigaRisultato::Livello;
    const std::vector<RigaRisultato> righe = {
        RigaRisultato::nuova("Protezione di sistema", "attiva", L::bene),
        RigaRisultato::nuova("Cifratura del disco", "attiva", L::bene),
        rigaFirewall({false, {}}),
        RigaRisultato::nuova("Regole contro i malware", "504 regole", L::bene),
    };
    return {righe.begin(), righe.begin() + static_cast<std::ptrdiff_t>(std::min(quante, righe.size()))};
}

// The names of the sample pair, when no chosen item belongs to an app.
const std::vector<std::string> coppiaDiEsempio = {"WhatsApp", "Spotify"};

// Runs `passo` with the check's services changed by `cambia`, then gives the
// services back: what the step started keeps the stand-ins it was handed.
template <typename Cambia, typename Passo>
void conServizi(MotoreControlli& m, Cambia cambia, Passo passo) {
    ServiziControlli prima = m.servizi();
    ServiziControlli messi = prima;
    cambia(messi);
    m.impostaServizi(std::move(messi));
    passo();
    m.impostaServizi(std::move(prima));
}

}  // namespace

void assicuraAnalisi(MotoreControlli& m) {
    const auto& inProcesso = m.servizi().analisiInProcesso;
    if (m.spazio().analisi() || !inProcesso) return;
    if (auto a = inProcesso()) m.spazio().impostaAnalisi(std::move(*a));
}

void mostraInCorsoPerFoto(MotoreControlli& m, Sezione s, std::string passo, double avanzamento) {
    using namespace std::chrono_literals;
    m.giro().impostaFase(Fase::giro(s));
    m.nucleo().impostaAttiva(s);
    m.nucleo().impostaInizioAttiva(orologio().adesso() - 1300ms);
    m.giro().impostaStato(s, StatoControllo::inCorso(std::move(passo), avanzamento));
    if (s == Sezione::sicurezza) m.giro().impostaRisultati(Sezione::sicurezza, righeSicurezzaDiEsempio(3));
}

void riempiDiEsempio(MotoreControlli& m) {
    m.nucleo().impostaAttiva(std::nullopt);
    assicuraAnalisi(m);
    if (const auto& analisi = m.spazio().analisi())
        m.giro().impostaRisultati(Sezione::spazio, righeRisultatoSpazio(*analisi));
    m.giro().impostaRisultati(Sezione::sicurezza, righeSicurezzaDiEsempio(quanteProtezioni));
    for (Sezione s : tutteLeSezioni) m.giro().impostaStato(s, StatoControllo::fatto());
    m.riordino().preparaResoconto();
    m.riordino().impostaRifinitura(Rifinitura::scelta);
    m.giro().impostaFase(Fase::di(FaseControllo::resoconto));
}

void mostraSpazioDiEsempio(MotoreControlli& m, bool conferma) {
    assicuraAnalisi(m);
    for (Sezione s : tutteLeSezioni) m.giro().impostaStato(s, StatoControllo::fatto());
    if (const auto& analisi = m.spazio().analisi()) {
        m.giro().impostaRisultati(Sezione::spazio, righeRisultatoSpazio(*analisi));
        std::set<std::string> consigliate;
        for (const VoceSpazio& v : analisi->voci)
            if (v.consigliato) consigliate.insert(v.id);
        m.spazio().impostaScelteSpazio(std::move(consigliate));
    }
    m.giro().impostaFase(Fase::di(FaseControllo::spazio));
    m.spazio().impostaRifinitura(Rifinitura::scelta);
    if (!conferma) return;
    // The step's own dry run, its work done here rather than off the main thread.
    conServizi(m, [](ServiziControlli& s) { s.sfondo = nullptr; }, [&m] { m.spazio().provaPulizia(); });
}

void preparaStatoDiProva(MotoreControlli& m) {
    GiroControllo& giro = m.giro();
    giro.impostaStato(Sezione::spazio, StatoControllo::fatto());
    giro.impostaStato(Sezione::sicurezza, StatoControllo::inCorso("Firewall", 0.75));
    giro.impostaStato(Sezione::prestazioni, StatoControllo::pronto());
    assicuraAnalisi(m);
    if (const auto& analisi = m.spazio().analisi())
        giro.impostaRisultati(Sezione::spazio, righeRisultatoSpazio(*analisi));
    m.nucleo().impostaAttiva(Sezione::sicurezza);
}

void rifaiAnalisiSpazio(MotoreControlli& m) {
    if (m.occupato()) return;
    m.giro().impostaFase(Fase{});
    m.spazio().impostaRifinitura(Rifinitura::scelta);
    m.giro().controllaSezione(Sezione::spazio);
}

void preparaChiusura(MotoreControlli& m, std::size_t quante, bool fermo, std::optional<std::vector<std::string>> nomi) {
    std::vector<std::string> elenco;
    if (nomi) {
        elenco = std::move(*nomi);
    } else {
        std::set<std::string> app;
        for (const VoceSpazio& v : m.spazio().vociScelteSpazio())
            if (v.appChiusa && v.app) app.insert(*v.app);
        elenco.assign(app.begin(), app.end());
        if (elenco.empty()) elenco = coppiaDiEsempio;
    }
    PassoChiusura& chiusura = m.chiusura();
    chiusura.annullaChiusura();
    chiusura.apri(DopoChiusura::rendiVelto, elenco);
    if (fermo) return;
    // The closing under way: a stand-in that sees the first `quante` apps close and the rest never.
    auto chiudi = [quante](std::vector<std::string> app, std::function<void(std::string)> chiusa,
                           ServiziControlli::FineChiusura) {
        for (std::size_t i = 0; i < std::min(quante, app.size()); ++i) chiusa(app[i]);
    };
    conServizi(m, [&chiudi](ServiziControlli& s) { s.chiudiApp = chiudi; }, [&chiusura] { chiusura.chiudiTutte(); });
}

}  // namespace velto
