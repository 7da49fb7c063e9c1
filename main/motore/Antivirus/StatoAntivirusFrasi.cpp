// The words of the antivirus model: the step sentence of a running scan, the
// one-line status, the check's step line, the closing sound, and the rows of
// the general check's report. None of them changes the model.
#include <set>

#include "motore/Antivirus/NomiDeiLuoghi.h"
#include "motore/Antivirus/StatoAntivirus.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Formato/FormatoNumero.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

namespace {
using Fase = FaseAntivirus;

std::string conGruppi(std::int64_t n) { return testoNumero(static_cast<double>(n), 0, false); }

// "Controllo i file · 1.234 di 5.000", or the bare step while no count has come.
std::string conConteggio(const std::string& passo, std::int64_t fatti, std::int64_t totale) {
    if (totale < 1) return passo;
    return passo + " · " + conGruppi(fatti) + " di " + conGruppi(totale);
}

std::string ultimoComponente(const std::string& percorso) {
    const auto barra = percorso.find_last_of('/');
    return barra == std::string::npos ? percorso : percorso.substr(barra + 1);
}
}  // namespace

std::string rigaResocontoInTesto(const RigaSpostamento& r) {
    return r.numero + " " + r.unita + " · " + r.strada + " · " + r.nota;
}

std::string StatoAntivirus::testoAvanzamento() const {
    const auto oPasso = [&](const char* predefinito) { return testoPasso_.empty() ? std::string(predefinito) : testoPasso_; };
    switch (passo_) {
        case 0: return passoLeggoLeRegoleEdElastic;
        case 1: return oPasso("Cerco i file da controllare");
        case 2: return conConteggio("Controllo i file", fatti_, totale_);
        case 3: {
            const bool rete =
                !servizi_.impostazioni || servizi_.impostazioni().booleano("sentinella.rete").value_or(true);
            return rete ? "Chiedo le impronte dei programmi a rischio a Team Cymru" : "Impronte in rete: spente";
        }
        case 4: return "Controllo le firme delle app";
        case 5: return "Guardo i servizi all'avvio, i nascondigli e le configurazioni";
        case 6: return "Fatto";
        case 7: return conConteggio("Guardo l'inizio dei file", fatti_, totale_);
        case 8: return oPasso("Leggo gli elementi di login");
        case 9: return oPasso("Guardo chi si installa");
        default: return "Fatto";
    }
}

std::string StatoAntivirus::fraseRisultato() const {
    if (!esito_) return "Nessun risultato.";
    if (esito_->fermata) return "Fermato: controllati " + conGruppi(esito_->file) + " file.";
    const auto t = esito_->trovati.size();
    std::size_t c = 0;
    for (const auto& k : esito_->controlli)
        if (k.livello == ControlloMac::Livello::attenzione || k.livello == ControlloMac::Livello::problema) ++c;
    if (t == 1) return "Ho trovato una cosa sospetta.";
    if (t > 1) return "Ho trovato " + std::to_string(t) + " cose sospette.";
    if (c == 1) return "Nessun virus. Una cosa da guardare.";
    if (c > 1) return "Nessun virus. " + std::to_string(c) + " cose da guardare.";
    const auto nome = servizi_.nomeUtente ? servizi_.nomeUtente() : std::nullopt;
    return "Nessuna minaccia" + (nome ? ", " + *nome : std::string()) + ".";
}

std::string StatoAntivirus::frase() const {
    switch (fase_) {
        case Fase::scansione: {
            const std::string s = testoAvanzamento();
            return passo_ == 2 && totale_ > 0 ? s : s + "…";
        }
        case Fase::risultati: return fraseRisultato();
        case Fase::conferma: {
            const auto n = trovatiScelti().size();
            return n == 1 ? "Sposto un file in quarantena: va bene?"
                          : "Sposto " + std::to_string(n) + " file in quarantena: va bene?";
        }
        case Fase::sposto: return "Sposto in quarantena…";
        case Fase::fatta:
            return spostati_.size() == 1 ? "Fatto: un file in quarantena."
                                         : "Fatto: " + std::to_string(spostati_.size()) + " file in quarantena.";
        case Fase::quarantena: return "La quarantena di Velto.";
        case Fase::scelta: break;
    }
    const int k = servizi_.daGuardare ? servizi_.daGuardare() : 0;
    if (k == 1) return "La sentinella ha trovato una cosa da guardare.";
    if (k > 1) return "La sentinella ha trovato " + std::to_string(k) + " cose da guardare.";
    const auto nome = servizi_.nomeUtente ? servizi_.nomeUtente() : std::nullopt;
    return "Cerco i virus con le " + std::string(regoleDelleScansioni) + (nome ? ", " + *nome : std::string()) + ".";
}

std::string StatoAntivirus::passoNelControllo() const {
    const auto stato = servizi_.statoSicurezza ? servizi_.statoSicurezza() : std::nullopt;
    if (stato && stato->inCorso && stato->avanzamento >= 1.0)
        return fase_ == Fase::scansione ? "Cerco virus e malware, file per file." : "Metto insieme i risultati.";
    return passoProtezioni;
}

Suono StatoAntivirus::suonoFinale() const {
    return Suono::di(esito_ && !esito_->trovati.empty() ? Suono::Tipo::minaccia : Suono::Tipo::controlloFinito);
}

std::optional<PropostaAntivirus> StatoAntivirus::propostaResoconto() const {
    const auto scelti = trovatiScelti();
    const auto n = scelti.size();
    if (n == 0) return std::nullopt;
    std::set<std::string> frasi;
    bool prova = true, servizi = true;
    for (const auto& t : scelti) {
        frasi.insert(fraseDelLuogo(t.percorso));
        bool eicar = false;
        for (const auto& r : t.regole) eicar = eicar || r.nome == "EICAR";
        prova = prova && eicar;
        servizi = servizi && !t.regole.empty() && t.regole.front().nome == "Servizio sospetto";
    }
    const std::string luogo = frasi.size() == 1 ? *frasi.begin() : "in " + std::to_string(frasi.size()) + " posti";
    const std::string aggettivo = prova      ? "di prova"
                                  : servizi ? (n == 1 ? "sospetto" : "sospetti")
                                            : (n == 1 ? "pericoloso" : "pericolosi");
    std::string testo = aggettivo + " " + luogo + ": " +
                        (n == 1 ? "lo metto in quarantena, non lo cancello" : "li metto in quarantena, non li cancello");
    const auto r = esito_->trovati.size() - n;
    if (r == 1) testo += " (uno lo scegli tu)";
    else if (r > 1) testo += " (" + std::to_string(r) + " li scegli tu)";
    return PropostaAntivirus{std::to_string(n), "file", std::move(testo)};
}

std::optional<RigaSpostamento> StatoAntivirus::esitoSpostamento() const {
    if (spostati_.empty() && nonSpostati_.empty()) return std::nullopt;
    const auto m = spostati_.size();
    RigaSpostamento riga{std::to_string(m), "file in quarantena", "", ""};
    riga.nota = notaMessiInQuarantena(m);
    if (nonSpostati_.size() == 1) riga.nota += " Uno non si è potuto spostare.";
    else if (nonSpostati_.size() > 1)
        riga.nota += " " + std::to_string(nonSpostati_.size()) + " non si sono potuti spostare.";
    std::set<std::string> nomi;
    for (const auto& e : spostati_) {
        const std::string nome = nomeDelLuogo(e.originale);
        nomi.insert(nome.find('/') != std::string::npos ? "«" + ultimoComponente(nome) + "»" : nome);
    }
    riga.strada = (nomi.size() == 1 ? *nomi.begin() : std::to_string(nomi.size()) + " posti") + " → Quarantena";
    return riga;
}

}  // namespace velto
