/*
 * Turns what a timed check run reads (phases, sounds, result rows, the scan's outcome, quarantine
 * entries) into strings and path lists. The functions keep no state between calls, so their order
 * does not matter. percorsiTrovati reduces findings to the plain path list that
 * trovatiNellaCartella filters by folder, and originaliSpostati does the same for quarantine
 * entries, so either list can be joined with unisciTesti.
 */
#include "Prove/TestiTempo.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "Prove/ArgomentiProve.h"
#include "motore/Antivirus/ModoAntivirus.h"
#include "motore/Finestra/NomiStatoLavori.h"
#include "motore/Finestra/VoceIndice.h"

namespace velto::Prove {

std::string testoSiNo(bool v) { return v ? "true" : "false"; }

// to_chars ignores the locale, so the separator is a point everywhere. 1 comes out as "1" and
// becomes "1.0"; 1e+30 already has its "e", and inf and nan are not finite, so these stay as they
// are.
std::string testoFrazione(double v) {
    char testo[64];
    const auto [fine, errore] = std::to_chars(testo, testo + sizeof testo, v);
    if (errore != std::errc{}) return "?";
    std::string r(testo, fine);
    if (std::isfinite(v) && r.find_first_of(".e") == std::string::npos) r += ".0";
    return r;
}

std::string testoFase(const Fase& f) {
    std::string nome(nomeFaseControllo(f.caso));
    if (f.caso == FaseControllo::giro) nome += "(" + std::string(nomeSezione(f.sezione)) + ")";
    return nome;
}

std::string nomeSuono(const Suono& s) {
    using T = Suono::Tipo;
    switch (s.tipo) {
        case T::sezioneFatta: return "sezioneFatta(" + std::to_string(s.sezione) + ")";
        case T::strumentoLavora: return "strumentoLavora";
        case T::benvenuto: return "benvenuto";
        case T::inizioControllo: return "inizioControllo";
        case T::controlloFinito: return "controlloFinito";
        case T::inizioPulizia: return "inizioPulizia";
        case T::puliziaFinita: return "puliziaFinita";
        case T::minaccia: return "minaccia";
        case T::avviso: return "avviso";
        case T::clic: return "clic";
        case T::saluto: return "saluto";
        case T::strumentoFatto: return "strumentoFatto";
        case T::strumentoPulisce: return "strumentoPulisce";
        case T::strumentoPulito: return "strumentoPulito";
    }
    // Reached only by a value outside the named cases; with no default above, a compiler can warn
    // when a new sound lacks its case.
    return "clic";
}

std::string unisciTesti(const std::vector<std::string>& testi, const std::string& tra) {
    std::string r;
    for (std::size_t i = 0; i < testi.size(); ++i) r += (i ? tra : "") + testi[i];
    return r;
}

std::string chiavePasso(const std::string& testo) {
    std::istringstream parole(testo);
    std::string prima, seconda;
    parole >> prima >> seconda;
    // A one-word text gives that word without a trailing blank.
    return seconda.empty() ? prima : prima + " " + seconda;
}

std::optional<double> secondiFerma(const std::optional<std::string>& testo) {
    if (!testo) return std::nullopt;
    const auto n = numeroDiProva(*testo);
    if (!n || !std::isfinite(*n)) return std::nullopt;
    // "-3" gives 0.0, which is still an answer, unlike the empty result above.
    return *n < 0 ? 0.0 : *n;
}

std::vector<std::string> trovatiNellaCartella(const std::vector<std::string>& percorsi, const ArgomentiProve& argomenti,
                                              std::size_t indice) {
    const auto& a = argomenti.tutti();
    if (indice + 1 >= a.size()) return {};
    // The slash closes the folder's name: "/a/b" takes "/a/b/x" but neither "/a/bc" nor "/a/b"
    // itself.
    const std::string prefisso = a[indice + 1] + "/";
    std::vector<std::string> dentro;
    for (const auto& p : percorsi)
        if (p.starts_with(prefisso)) dentro.push_back(p);
    return dentro;
}

std::vector<std::string> percorsiTrovati(const std::vector<TrovatoAntivirus>& trovati) {
    std::vector<std::string> percorsi;
    for (const auto& t : trovati) percorsi.push_back(t.percorso);
    return percorsi;
}

std::vector<std::string> originaliSpostati(const std::vector<ElementoQuarantena>& elementi) {
    std::vector<std::string> originali;
    for (const auto& e : elementi) originali.push_back(e.originale);
    return originali;
}

std::vector<std::string> righeRisultati(const std::map<Sezione, std::vector<RigaRisultato>>& risultati) {
    std::vector<std::string> righe;
    // Walks the fixed list of sections, not the map, so the rows do not follow the map's key
    // order; a section without results adds none.
    for (const Sezione s : tutteLeSezioni) {
        const auto it = risultati.find(s);
        if (it == risultati.end()) continue;
        for (const auto& r : it->second)
            righe.push_back("  " + std::string(etichettaSezione(s)) + ": " + r.testo + " = " + r.valore);
    }
    return righe;
}

std::string rigaAntivirus(const EsitoAntivirus& esito) {
    // The cast drops the fraction, so 3.9 seconds are written as 3; with no findings the line ends
    // after "0 trovati: ".
    std::string riga = "  antivirus: " + std::string(testoModo(esito.modo)) + ", " + std::to_string(esito.file) +
                       " file in " + std::to_string(static_cast<long long>(esito.durata)) + " s, " +
                       std::to_string(esito.trovati.size()) + " trovati: ";
    for (std::size_t i = 0; i < esito.trovati.size(); ++i) riga += (i ? ", " : "") + esito.trovati[i].percorso;
    return riga;
}

}  // namespace velto::Prove
