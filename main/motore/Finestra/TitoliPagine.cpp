/*
 * Composes the title sentences of the section pages from plain data, with byte counts written by
 * the function the caller passes in. The space title hands over to a stage sentence as soon as the
 * user leaves the choice, and that sentence draws on the prepared steps, the running count or the
 * outcome. The security and performance titles count rows by level, and for security the position
 * of a row matters as well, since the protections come first.
 */
#include "motore/Finestra/TitoliPagine.h"

#include <algorithm>

#include "motore/Finestra/TestiFinestra.h"
#include "motore/Formato/Conteggio.h"
#include "motore/Puntini/TestiKit.h"

namespace velto {
namespace {

// Skipped steps are left out and a negative size counts as 0, so it can't lower the total: 500, -1
// and 200 give 700.
template <typename Scegli>
std::int64_t somma(const std::vector<PassoDaSommare>& passi, Scegli scegli) {
    std::int64_t totale = 0;
    for (const auto& p : passi)
        if (!p.saltato && scegli(p.azione)) totale += std::max<std::int64_t>(0, p.byte);
    return totale;
}

std::string primaMaiuscola(std::string s) {
    // Only plain a to z is raised, by arithmetic on one byte, so a first letter encoded in several
    // bytes is left whole.
    if (!s.empty() && s.front() >= 'a' && s.front() <= 'z') s.front() = static_cast<char>(s.front() - 'a' + 'A');
    return s;
}

std::string fraseConferma(const DatiSpazio& d, const ScriviByte& scrivi) {
    // No prepared removal gives an empty sentence; a prepared one with nothing to remove says so
    // in words.
    if (!d.prova) return "";
    std::vector<std::string> parti;
    if (const auto b = byteDaCancellare(*d.prova); b > 0) parti.push_back(confermaElimino + scrivi(b) + confermaPerSempre);
    if (const auto b = byteNelCestino(*d.prova); b > 0) parti.push_back(confermaMetto + scrivi(b) + confermaNelCestino);
    if (parti.empty()) return nienteDaTogliere;
    std::string frase = parti.front();
    // The last part is joined with " e ", earlier ones with a comma. With both parts present, i is
    // 1 and i + 1 equals the size, so " e " is used.
    for (std::size_t i = 1; i < parti.size(); ++i) frase += (i + 1 == parti.size() ? " e " : ", ") + parti[i];
    return primaMaiuscola(frase) + confermaVaBene;
}

std::string fraseLavoro(const DatiSpazio& d, const ScriviByte& scrivi) {
    constexpr std::int64_t unGibibyte = std::int64_t{1} << 30;
    const std::int64_t daTogliere = d.prova ? byteDaCancellare(*d.prova) : 0;
    // What the removal has deleted so far, never the disk's change, which others move too.
    const std::int64_t tolti = d.rimossiFinora;
    // The running count appears only once something is deleted and the planned deletion reaches 1
    // GiB (1,073,741,824 bytes). Bytes bound for the Trash don't count towards that threshold.
    if (tolti < 1 || daTogliere < unGibibyte) return tolgoQuelloScelto;
    // The progress is capped at the plan, so a removal that deletes more than was estimated never
    // reads as more than the whole.
    return tolgoQuelloSceltoTra + fraseLiberati(std::min(daTogliere, tolti), scrivi) + " di " + scrivi(daTogliere);
}

// What went for good and what went to the Trash, each on its own: the Trash
// frees its bytes only when it is emptied. A run that moved or deleted
// nothing says so, and is never "Fatto".
std::string fraseFatta(const DatiSpazio& d, const ScriviByte& scrivi) {
    const std::int64_t liberati = std::max<std::int64_t>(0, d.esitoLiberati.value_or(0));
    const std::int64_t cestino = std::max<std::int64_t>(0, d.esitoNelCestino);
    std::string cosa;
    const bool qualcosaFatto = d.esitoVerdetto == Verdetto::fatto || d.esitoVerdetto == Verdetto::inParte;
    // Zero freed bytes are worth telling only if the run did something and the Trash got nothing.
    // With 0 freed and 1 GB in the Trash, only the Trash is named.
    if (liberati > 0 || (cestino == 0 && qualcosaFatto))
        cosa = fraseLiberati(liberati, scrivi);
    if (cestino > 0) cosa += (cosa.empty() ? "" : ", ") + scrivi(cestino) + fattaNelCestino;
    if (cosa.empty()) cosa = fattaNienteVia;
    return std::string(parolaVerdetto(d.esitoVerdetto)) + ": " + cosa + ".";
}

int quanteDiLivello(const std::vector<LivelloRiga>& righe, LivelloRiga livello, std::size_t primi) {
    // The cap keeps the end iterator inside the list when it has fewer rows than asked for.
    const auto fine = righe.begin() + static_cast<std::ptrdiff_t>(std::min(primi, righe.size()));
    return static_cast<int>(std::count(righe.begin(), fine, livello));
}

}  // namespace

std::int64_t byteDaCancellare(const std::vector<PassoDaSommare>& passi) {
    return somma(passi, [](AzioneVoce a) {
        // A command's bytes count as deleted for good. `alleggerisci` enters neither this sum nor
        // the Trash one.
        return a == AzioneVoce::elimina || a == AzioneVoce::svuota || a == AzioneVoce::comando;
    });
}
std::int64_t byteNelCestino(const std::vector<PassoDaSommare>& passi) {
    return somma(passi, [](AzioneVoce a) { return a == AzioneVoce::cestino; });
}

std::string saluto(const std::optional<std::string>& nome) {
    // The comma travels with the name, so callers can append the result straight before the full
    // stop and get a whole sentence either way.
    return nome && !nome->empty() ? ", " + *nome : std::string();
}

std::string fraseSpazio(const DatiSpazio& d, const ScriviByte& scrivi) {
    switch (d.rifSpazio) {
        case Rifinitura::conferma: return fraseConferma(d, scrivi);
        case Rifinitura::lavoro: return fraseLavoro(d, scrivi);
        case Rifinitura::fatta: return fraseFatta(d, scrivi);
        case Rifinitura::scelta: break;
    }
    return "";
}

std::string titoloSpazio(const DatiSpazio& d, const std::optional<std::string>& nome, const ScriviByte& scrivi) {
    if (d.rifSpazio != Rifinitura::scelta) return fraseSpazio(d, scrivi);
    // A failed analysis is reported only when there are no items to show. It must be tested before
    // the next line, which would otherwise call the disk already tidy.
    if (d.analisiNonRiuscita && !d.analisiConVoci) return titoloAnalisiNonRiuscita;
    if (!d.analisiConVoci) return titoloDiscoGiaVelto + saluto(nome) + ".";
    if (d.byteConsigliati > 0) return scrivi(d.byteConsigliati) + daTogliereSenzaRischi;
    return scegliCosaTogliere + saluto(nome) + ".";
}

ContoProtezioni contaProtezioni(const std::vector<LivelloRiga>& righe) {
    const int attive = quanteDiLivello(righe, LivelloRiga::bene, quanteProtezioni);
    // A row at `info` keeps its place among the first four but adds to neither number: bene,
    // attenzione, info, bene gives 2 on out of 3.
    return {attive, attive + quanteDiLivello(righe, LivelloRiga::attenzione, quanteProtezioni)};
}

std::string testoProtezioni(const ContoProtezioni& c) {
    return std::to_string(c.attive) + "/" + std::to_string(c.contate);
}

int righeDaGuardareSotto(const std::vector<LivelloRiga>& righe) {
    // With four rows or fewer there is nothing below the protections, and the return also keeps
    // the iterator offset below within the list.
    if (righe.size() <= quanteProtezioni) return 0;
    return static_cast<int>(
        std::count(righe.begin() + static_cast<std::ptrdiff_t>(quanteProtezioni), righe.end(), LivelloRiga::attenzione));
}

std::string titoloSicurezza(const std::vector<LivelloRiga>& righe, int trovati, ScansioneSicurezza scansione) {
    const ContoProtezioni c = contaProtezioni(righe);
    std::string t = conteggio(c.attive, "protezione", "protezioni") + " su " + std::to_string(c.contate) + ", ";
    // A scan that did not run is told before `trovati` is read, so a count passed along with it is
    // ignored.
    if (scansione == ScansioneSicurezza::nonPartita) return t + antivirusNonPartito;
    // Files found outrank an incomplete scan: stopped early with 2 found, the title names the 2
    // files and not the stop.
    if (trovati <= 0) {
        if (scansione == ScansioneSicurezza::fermata) return t + antivirusFermato;
        if (scansione == ScansioneSicurezza::senzaTutteLeRegole) return t + antivirusSenzaTutteLeRegole;
        if (scansione == ScansioneSicurezza::nonTuttiLetti) return t + antivirusNonTuttiLetti;
        // A row to look at under the protections (a proxy, an added authority,
        // a watchdog's arrival) is not "no threat": the headline counts them.
        const int daGuardare = righeDaGuardareSotto(righe);
        if (daGuardare > 0) return t + conteggio(daGuardare, "cosa da guardare", "cose da guardare") + ".";
        return t + nessunaMinaccia;
    }
    if (trovati == 1) return t + unFileDaGuardare;
    return t + std::to_string(trovati) + fileDaGuardare;
}

std::string titoloPrestazioni(const std::vector<LivelloRiga>& righe, const std::optional<std::string>& nome) {
    // Every row counts here, with no split after the first four. Rows at `info` don't, so a list
    // made only of `bene` and `info`, or an empty one, reads as all in order.
    const int n = quanteDiLivello(righe, LivelloRiga::attenzione, righe.size());
    if (n == 0) return tuttoInOrdine + saluto(nome) + ".";
    if (n == 1) return unaCosaDaGuardare;
    return std::to_string(n) + coseDaGuardare;
}

}  // namespace velto
