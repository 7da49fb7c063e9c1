/*
 * Runs the space analysis under a clock, derives the AI analysis from its result, and keeps both
 * in one value that the report function later turns into JSON. The order is fixed, because the
 * second analysis takes the first as its input. The report nests entries and untouchable items
 * inside their tool and puts the totals at the top level.
 */
#include "Prove/Motore/ProvaSpazzaturaAI.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/SpazzaturaAI/CostruisciAnalisiAI.h"
#include "motore/SpazzaturaAI/ProgettiAgente.h"

namespace velto {
namespace {

nlohmann::json voceDelRapporto(const VoceSpazio& v) {
    // "percorsi" is the number of paths and "primo" the first of them, or an empty string when the
    // entry has none.
    return {{"gruppo", v.gruppo},          {"titolo", v.titolo},   {"byte", v.byte},
            {"consigliato", v.consigliato}, {"esclusa", v.esclusa}, {"grado", v.grado},
            {"percorsi", v.percorsi.size()}, {"primo", v.percorsi.empty() ? std::string() : v.percorsi.front()}};
}

nlohmann::json strumentoDelRapporto(const StrumentoAI& s) {
    nlohmann::json voci = nlohmann::json::array(), intoccabili = nlohmann::json::array();
    for (const VoceSpazio& v : s.voci) voci.push_back(voceDelRapporto(v));
    for (const auto& i : s.intoccabili) intoccabili.push_back({{"nome", i.nome}, {"byte", i.byte}, {"perche", i.perche}});
    // Kept under its own key, apart from "liberabili"; a tool without Claude data reports 0.
    const std::int64_t daAlleggerire = s.claude ? s.claude->byteStorico + s.claude->byteDaImpacchettare : 0;
    return {{"nome", s.nome},         {"installato", s.installato},
            {"liberabili", s.byte()}, {"da_alleggerire", daAlleggerire},
            {"voci", voci},           {"intoccabili", intoccabili}};
}

}  // namespace

ProvaSpazzaturaAI eseguiProvaSpazzaturaAI() {
    ProvaSpazzaturaAI p;
    const auto inizio = std::chrono::steady_clock::now();
    p.spazio = AnalisiProfonda(GradoControllo::intermedio).analizza([](const std::string&, double) {});
    // The clock is read before the AI analysis is built, so this figure covers the space analysis
    // alone.
    p.spazioSecondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    p.ai = costruisciAnalisiAI(p.spazio);
    return p;
}

std::string rapportoProvaSpazzaturaAI(const ProvaSpazzaturaAI& p) {
    // Recommended entries are gathered across the tools, so "consigliato" is one total for the
    // whole report.
    std::vector<VoceSpazio> consigliate;
    for (const VoceSpazio& v : p.ai.tutteLeVoci())
        if (v.consigliato) consigliate.push_back(v);
    nlohmann::json strumenti = nlohmann::json::array();
    for (const StrumentoAI& s : p.ai.strumenti) strumenti.push_back(strumentoDelRapporto(s));
    // The project list is asked for now, while the report is built; it is not part of the stored
    // trial.
    const nlohmann::json j = {{"spazio_s", p.spazioSecondi},
                              {"ai_s", p.ai.durata},
                              {"liberabili", p.ai.byteLiberabili()},
                              {"consigliato", sommaByteVoci(consigliate)},
                              {"progetti", progettiConAgente()},
                              {"strumenti", strumenti}};
    return j.dump(2) + "\n";
}

}  // namespace velto
