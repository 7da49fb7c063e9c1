// Writes one AI-junk analysis of this home as JSON to the path given: a whole
// space analysis at the middle depth first, then the AI analysis built from
// it. Built with the tests, never installed; VELTO_PROVA_RADICE names a
// fixture system root.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/SpazzaturaAI/CostruisciAnalisiAI.h"
#include "motore/SpazzaturaAI/ProgettiAgente.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"

namespace {

using velto::AnalisiAI;
using velto::StrumentoAI;
using velto::VoceSpazio;

nlohmann::json voceDelDump(const VoceSpazio& v) {
    return {{"gruppo", v.gruppo},          {"titolo", v.titolo},   {"byte", v.byte},
            {"consigliato", v.consigliato}, {"esclusa", v.esclusa}, {"grado", v.grado},
            {"percorsi", v.percorsi.size()}, {"primo", v.percorsi.empty() ? std::string() : v.percorsi.front()}};
}

nlohmann::json strumentoDelDump(const StrumentoAI& s) {
    nlohmann::json voci = nlohmann::json::array(), intoccabili = nlohmann::json::array();
    for (const VoceSpazio& v : s.voci) voci.push_back(voceDelDump(v));
    for (const auto& i : s.intoccabili) intoccabili.push_back({{"nome", i.nome}, {"byte", i.byte}, {"perche", i.perche}});
    const std::int64_t daAlleggerire = s.claude ? s.claude->byteStorico + s.claude->byteDaImpacchettare : 0;
    return {{"nome", s.nome},         {"installato", s.installato},
            {"liberabili", s.byte()}, {"da_alleggerire", daAlleggerire},
            {"voci", voci},           {"intoccabili", intoccabili}};
}

nlohmann::json analisiDelDump(double spazioSecondi, const AnalisiAI& a) {
    std::vector<VoceSpazio> consigliate;
    for (const VoceSpazio& v : a.tutteLeVoci())
        if (v.consigliato) consigliate.push_back(v);
    nlohmann::json strumenti = nlohmann::json::array();
    for (const StrumentoAI& s : a.strumenti) strumenti.push_back(strumentoDelDump(s));
    return {{"spazio_s", spazioSecondi},
            {"ai_s", a.durata},
            {"liberabili", a.byteLiberabili()},
            {"consigliato", velto::sommaByteVoci(consigliate)},
            {"progetti", velto::progettiConAgente()},
            {"strumenti", strumenti}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "uso: SpazzaturaAIDiProva <file.json>\n";
        return 2;
    }
    velto::Luoghi l = velto::Luoghi::diQuestoProcesso();
    if (const char* r = std::getenv("VELTO_PROVA_RADICE"); r && *r == '/') l.radice = r;
    velto::impostaLuoghi(std::move(l));
    velto::Impostazioni::soloLetturaNelProcesso();

    const auto inizio = std::chrono::steady_clock::now();
    velto::AnalisiSpazio spazio =
        velto::AnalisiProfonda(velto::GradoControllo::intermedio).analizza([](const std::string&, double) {});
    const double spazioSecondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    const AnalisiAI ai = velto::costruisciAnalisiAI(spazio);

    std::ofstream(argv[1], std::ios::binary | std::ios::trunc) << analisiDelDump(spazioSecondi, ai).dump(2) << '\n';
    // The space analysis' measurers may still run after a timed-out wait: end without unwinding them.
    std::fflush(nullptr);
    std::_Exit(0);
}
