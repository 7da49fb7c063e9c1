/*
 * Keeps the last scan's outcome, the paths ticked in it, and a summary that outlives the process
 * through the settings. An accepted result replaces the old one, ticks its findings afresh and, if
 * the scan ran to its end, renews the summary; findings moved away later are taken out of both
 * result and ticks. Ticks are paths, not positions, and are matched against the findings when
 * read. The status phrase, closing sound and proposal are worked out from this state on each call
 * and change none of it.
 */
#include "motore/Antivirus/RisultatoAntivirus.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "motore/Antivirus/NomiDeiLuoghi.h"
#include "motore/Antivirus/NomiRegole.h"
#include "motore/Antivirus/TestiScansione.h"
#include "motore/Formato/FormatoNumero.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

namespace {
// Only the number of findings goes into the summary, never their paths.
UltimoAntivirus riassunto(const EsitoAntivirus& e) {
    return {e.data, std::string(testoModo(e.modo)), e.file, e.durata, static_cast<std::int64_t>(e.trovati.size()),
            completezzaDi(e)};
}

std::string conGruppi(std::int64_t n) { return testoNumero(static_cast<double>(n), 0, false); }
}  // namespace

RisultatoAntivirus::RisultatoAntivirus(NucleoAntivirus& nucleo) : nucleo_(nucleo) {
    const auto& servizi = nucleo_.servizi();
    if (!servizi.impostazioni) return;
    const auto valore = servizi.impostazioni().leggi(chiaveUltimoAntivirus);
    // A stored value of another type gives a null pointer here, and the summary simply stays
    // empty.
    const auto* dati = valore ? std::get_if<DatiImpostazione>(&valore->valore) : nullptr;
    if (dati) ultimo_ = decodificaUltimo(std::string(dati->begin(), dati->end()));
    // The settings are the user's file, which any program of theirs can
    // rewrite: a summary read back may say what its scan lacked, never that
    // it was whole. The green row and "nessuna minaccia" come only from a
    // scan of this run.
    if (ultimo_ && ultimo_->completezza && ultimo_->completezza->piena()) ultimo_->completezza.reset();
}

std::vector<TrovatoAntivirus> RisultatoAntivirus::trovati() const {
    return esito_ ? esito_->trovati : std::vector<TrovatoAntivirus>{};
}

// Follows the order of the findings, not of the ticks; a ticked path that no finding bears is left
// out.
std::vector<TrovatoAntivirus> RisultatoAntivirus::trovatiScelti() const {
    std::vector<TrovatoAntivirus> r;
    if (!esito_) return r;
    for (const auto& t : esito_->trovati)
        if (scelti_.contains(t.percorso)) r.push_back(t);
    return r;
}

void RisultatoAntivirus::impostaScelti(std::set<std::string> scelti) { nucleo_.poni(scelti_, std::move(scelti), versioneScelti_); }

// `erase` returns 0 when the path was not ticked, and only then is it added. The change is made on
// a copy, so the current set stays untouched until `impostaScelti` replaces it.
void RisultatoAntivirus::cambiaScelta(const std::string& percorso) {
    auto nuovi = scelti_;
    if (!nuovi.erase(percorso)) nuovi.insert(percorso);
    impostaScelti(std::move(nuovi));
}

// The saved summary and the loaded rule counts are left as they were.
void RisultatoAntivirus::dimentica() {
    esito_.reset();
    versione_.avanza();
    nucleo_.avvisa();
    impostaScelti({});
}

void RisultatoAntivirus::annota(const std::string& riga) const {
    if (const auto& registro = nucleo_.servizi().registro; registro && !riga.empty()) registro(riga);
}

// With no result, the old one and its ticks go but the summary stays. A stopped scan is shown and
// ticked like any other, yet returns before the summary, so it never replaces that of a finished
// one.
void RisultatoAntivirus::accogli(std::optional<EsitoAntivirus> esito, bool nelRegistro) {
    const auto& servizi = nucleo_.servizi();
    esito_ = std::move(esito);
    // A scan that answered had an engine, even one stopped half-way.
    if (esito_ && esito_->numeroRegole > 0)
        regoleCaricate_ = RegoleCaricate{esito_->numeroRegole - esito_->regoleScaricate, esito_->regoleScaricate};
    versione_.avanza();
    nucleo_.avvisa();
    std::set<std::string> scelti;
    if (esito_)
        for (const auto& t : esito_->trovati)
            if (trovatoDaVelto(t) && (!servizi.strumentoDelProprietario || !servizi.strumentoDelProprietario(t.percorso)))
                scelti.insert(t.percorso);
    impostaScelti(std::move(scelti));
    if (!esito_ || esito_->fermata) return;
    ultimo_ = riassunto(*esito_);
    // The version moves a second time because the summary changed after the first notice went out.
    versione_.avanza();
    nucleo_.avvisa();
    // If encoding fails nothing is saved, but the summary in memory is already the new one and the
    // log line is still written.
    const auto json = codificaUltimo(*ultimo_);
    if (json && servizi.impostazioni)
        servizi.impostazioni().scrivi(chiaveUltimoAntivirus, {DatiImpostazione(json->begin(), json->end())});
    if (nelRegistro) annota(rigaRegistroScansione(*esito_));
}

// The summary keeps the number of findings the scan had, even after some are moved away.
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

// The order of the tests matters: a stop outranks findings, and these outrank missing rules and
// unread files. One check at `attenzione` with no findings already gives the result phrase with a
// count of 1. The user's name is asked for only when nothing at all stands out.
std::string RisultatoAntivirus::frase() const {
    if (!esito_) return fraseNessunRisultato;
    if (esito_->fermata) return fraseFermato(conGruppi(esito_->file));
    const auto t = esito_->trovati.size();
    std::size_t c = 0;
    for (const auto& k : esito_->controlli)
        if (k.livello == ControlloMac::Livello::attenzione || k.livello == ControlloMac::Livello::problema) ++c;
    if (t > 0 || c > 0) return fraseRisultato(t, c, std::nullopt, completezzaDi(*esito_));
    // Nothing found with fewer rules than Velto's own is not "no threat".
    if (!esito_->senzaRegole.empty()) return fraseSenzaTutteLeRegole;
    // Nor is nothing found in files some of which were not read whole.
    if (const auto intera = completezzaDi(*esito_); !intera.piena()) return fraseNonTuttiLetti(intera.nonLetti);
    const auto& servizi = nucleo_.servizi();
    const auto nome = servizi.nomeUtente ? servizi.nomeUtente() : std::nullopt;
    return fraseRisultato(t, c, nome);
}

// Checks at `attenzione` or `problema` do not count here: without findings the ordinary closing
// sound plays.
Suono RisultatoAntivirus::suonoFinale() const {
    return Suono::di(esito_ && !esito_->trovati.empty() ? Suono::Tipo::minaccia : Suono::Tipo::controlloFinito);
}

std::optional<PropostaAntivirus> RisultatoAntivirus::propostaResoconto() const {
    const auto scelti = trovatiScelti();
    const auto n = scelti.size();
    if (n == 0) return std::nullopt;
    std::set<std::string> frasi;
    // Both start true and one exception turns them off, so each means "all the ticked findings";
    // the return above rules out an empty list.
    bool prova = true, servizi = true;
    for (const auto& t : scelti) {
        frasi.insert(fraseDelLuogo(t.percorso));
        prova = prova && soloFileDiProva(t.regole);
        // Only the first rule of a finding is compared, so this name further down its list does
        // not count.
        servizi = servizi && !t.regole.empty() && t.regole.front().nome == "Servizio sospetto";
    }
    const std::string luogo = frasi.size() == 1 ? *frasi.begin() : inPiuPosti(frasi.size());
    // The last argument is what stays unticked: 5 findings with 3 ticked pass 2. A ticked finding
    // exists here, so `esito_` holds a value.
    std::string testo = testoPropostaQuarantena(prova, servizi, n, luogo, esito_->trovati.size() - n);
    return PropostaAntivirus{std::to_string(n), "file", std::move(testo)};
}

}  // namespace velto
