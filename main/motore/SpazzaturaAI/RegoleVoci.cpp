/*
 * Decides whether what a scanner found becomes an item. Scanners measure their candidates with
 * byteDi and pass them to voceAI with a filled schema; voceAI drops the paths that may not be
 * offered, applies the size floor and copies the schema into the item. An empty result is a normal
 * answer, meaning there is nothing worth showing.
 */
#include "motore/SpazzaturaAI/RegoleVoci.h"

#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/ValoriAnalisi.h"
#include "motore/SpazzaturaAI/AnalisiAI.h"
#include "motore/SpazzaturaAI/LimitiSpazzaturaAI.h"
#include "piattaforma/Testo.h"

namespace velto {

bool percorsoAmmessoAI(const std::string& percorso) {
    // A name that is not UTF-8 cannot be shown or written in the records.
    if (!eUtf8Valido(percorso)) return false;
    const std::string claude = casaAI() + "/.claude";
    // The added slash limits the rule to the folder and its contents; a sibling such as
    // ".claude-old" does not match here.
    if (percorso == claude || percorso.starts_with(claude + "/")) return false;
    return !percorsoIntoccabile(percorso);
}

std::vector<std::string> percorsiAmmessiAI(const std::vector<std::string>& percorsi) {
    std::vector<std::string> ammessi;
    for (const std::string& p : percorsi)
        if (percorsoAmmessoAI(p)) ammessi.push_back(p);
    return ammessi;
}

std::int64_t byteDi(const std::string& percorso) {
    const auto peso = pesaPercorso(percorso);
    return peso ? peso->liberabile : 0;
}

std::int64_t byteDi(const std::vector<std::string>& percorsi) {
    std::int64_t somma = 0;
    // Each path is measured alone, so the list should not hold a folder together with something
    // inside it. One that cannot be measured adds 0.
    for (const std::string& p : percorsi) somma += byteDi(p);
    return somma;
}

bool consiglioPrimaPulizia(const std::string& gruppo) {
    return !primaPuliziaProfonda() || gruppiSicuri().contains(gruppo);
}

std::optional<VoceSpazio> voceAI(const SchemaVoceAI& s, const std::vector<std::string>& candidati,
                                 std::int64_t byte) {
    std::vector<std::string> percorsi = percorsiAmmessiAI(candidati);
    if (percorsi.empty() || byte < limitiAI::sogliaVoceByte || !eUtf8Valido(s.titolo)) return std::nullopt;
    VoceSpazio v;
    // Ticks are kept by this id, so a different title or another first path makes a new item for
    // them. It has to be built before `percorsi` is moved away below.
    v.id = "ai|" + s.strumento + "|" + s.gruppo + "|" + s.titolo + "|" + percorsi.front();
    v.grado = s.grado;
    v.gruppo = s.gruppo;
    v.titolo = s.titolo;
    v.percorsi = std::move(percorsi);
    v.byte = byte;
    v.spiegazione = s.spiegazione;
    v.cosaPerdi = s.cosaPerdi;
    v.azione = s.azione;
    v.consigliato = s.consigliato;
    v.data = s.data;
    v.app = s.app;
    v.appChiusa = s.appChiusa;
    v.esclusa = s.esclusa;
    v.contato = byte;
    v.inUsoDa = s.inUsoDa;
    return v;
}

}  // namespace velto
