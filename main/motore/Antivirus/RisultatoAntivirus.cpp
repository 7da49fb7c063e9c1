#include "motore/Antivirus/RisultatoAntivirus.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "motore/Antivirus/NomiDeiLuoghi.h"
#include "motore/Formato/FormatoNumero.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

namespace {
// The scan as the log names it: the mode's word agrees with "scansione"
// (feminine), and the depth of the check that chose the mode is not implied.
std::string nomeScansione(ModoAntivirus modo) {
    return modo == ModoAntivirus::arrivi ? "scansione degli arrivi" : "scansione " + std::string(testoModo(modo));
}

std::string registroDellaScansione(const EsitoAntivirus& e) {
    std::string riga = nomeScansione(e.modo) + ": " + std::to_string(e.file) + " file in " +
                       std::to_string(static_cast<std::int64_t>(std::trunc(std::max(0.0, e.durata)))) +
                       " s, regole di Velto " + e.versioneRegole + ", " + std::to_string(e.trovati.size()) +
                       " trovati";
    for (std::size_t i = 0; i < e.trovati.size(); ++i) riga += (i == 0 ? ": " : ", ") + e.trovati[i].percorso;
    return riga;
}

UltimoAntivirus riassunto(const EsitoAntivirus& e) {
    return {e.data, std::string(testoModo(e.modo)), e.file, e.durata, static_cast<std::int64_t>(e.trovati.size())};
}

std::string conGruppi(std::int64_t n) { return testoNumero(static_cast<double>(n), 0, false); }
}  // namespace

RisultatoAntivirus::RisultatoAntivirus(NucleoAntivirus& nucleo) : nucleo_(nucleo) {
    const auto& servizi = nucleo_.servizi();
    if (!servizi.impostazioni) return;
    const auto valore = servizi.impostazioni().leggi(chiaveUltimoAntivirus);
    const auto* dati = valore ? std::get_if<DatiImpostazione>(&valore->valore) : nullptr;
    if (dati) ultimo_ = decodificaUltimo(std::string(dati->begin(), dati->end()));
}

std::vector<TrovatoAntivirus> RisultatoAntivirus::trovati() const {
    return esito_ ? esito_->trovati : std::vector<TrovatoAntivirus>{};
}

std::vector<TrovatoAntivirus> RisultatoAntivirus::trovatiScelti() const {
    std::vector<TrovatoAntivirus> r;
    if (!esito_) return r;
    for (const auto& t : esito_->trovati)
        if (scelti_.contains(t.percorso)) r.push_back(t);
    return r;
}

void RisultatoAntivirus::impostaScelti(std::set<std::string> scelti) { nucleo_.poni(scelti_, std::move(scelti), versioneScelti_); }

void RisultatoAntivirus::cambiaScelta(const std::string& percorso) {
    auto nuovi = scelti_;
    if (!nuovi.erase(percorso)) nuovi.insert(percorso);
    impostaScelti(std::move(nuovi));
}

void RisultatoAntivirus::dimentica() {
    esito_.reset();
    versione_.avanza();
    nucleo_.avvisa();
    impostaScelti({});
}

void RisultatoAntivirus::accogli(std::optional<EsitoAntivirus> esito) {
    const auto& servizi = nucleo_.servizi();
    esito_ = std::move(esito);
    versione_.avanza();
    nucleo_.avvisa();
    std::set<std::string> scelti;
    if (esito_)
        for (const auto& t : esito_->trovati)
            if (!servizi.strumentoDelProprietario || !servizi.strumentoDelProprietario(t.percorso))
                scelti.insert(t.percorso);
    impostaScelti(std::move(scelti));
    if (!esito_ || esito_->fermata) return;
    ultimo_ = riassunto(*esito_);
    versione_.avanza();
    nucleo_.avvisa();
    const auto json = codificaUltimo(*ultimo_);
    if (json && servizi.impostazioni)
        servizi.impostazioni().scrivi(chiaveUltimoAntivirus, {DatiImpostazione(json->begin(), json->end())});
    if (servizi.registro) servizi.registro(registroDellaScansione(*esito_));
}

void RisultatoAntivirus::togli(const std::set<std::string>& percorsi) {
    if (esito_) {
        auto nuovo = *esito_;
        std::erase_if(nuovo.trovati, [&](const TrovatoAntivirus& t) { return percorsi.contains(t.percorso); });
        esito_ = std::move(nuovo);
        versione_.avanza();
        nucleo_.avvisa();
    }
    auto scelti = scelti_;
    for (const auto& p : percorsi) scelti.erase(p);
    impostaScelti(std::move(scelti));
}

std::string RisultatoAntivirus::frase() const {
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
    const auto& servizi = nucleo_.servizi();
    const auto nome = servizi.nomeUtente ? servizi.nomeUtente() : std::nullopt;
    return "Nessuna minaccia" + (nome ? ", " + *nome : std::string()) + ".";
}

Suono RisultatoAntivirus::suonoFinale() const {
    return Suono::di(esito_ && !esito_->trovati.empty() ? Suono::Tipo::minaccia : Suono::Tipo::controlloFinito);
}

std::optional<PropostaAntivirus> RisultatoAntivirus::propostaResoconto() const {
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

}  // namespace velto
