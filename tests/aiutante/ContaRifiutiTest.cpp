// Root's record of the refusals and of the services' switches, as an
// administrator auditing it reads it: every refused method of every caller
// named, counts that end in the record at the end of each minute and of the
// listener, and a history of the actions that no switching rolls a move out of.
#include <gtest/gtest.h>

#include <sstream>

#include "aiutante/ContaRifiuti.h"
#include "aiutante/Registro.h"
#include "aiutante/StoriaAzioni.h"
#include "SupportoAiutante.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Ora = ContaRifiuti::Orologio::time_point;

ChiamanteRifiutato velto(pid_t pid, uid_t utente = 1000) { return {pid, 7000u + static_cast<unsigned>(pid), utente, "Velto"}; }

// One refusal of a case: who, what, why, and how long after the first.
struct Rifiuto {
    ChiamanteRifiutato chi;
    std::string che;
    std::string motivo;
    std::chrono::seconds dopo{0};
};

TEST(RegistroAiutante, OgniRifiutoSiLeggeNelRegistroColSuoNome) {
    const std::string p42 = "per l'utente 1000 (Velto, processo 42)";
    struct Caso {
        const char* nome;
        std::vector<Rifiuto> rifiuti;
        std::vector<std::string> subito;   // written as they came
        std::vector<std::string> allaFine; // written when the listener ends
    } casi[] = {
        {"clean end: the others of the process are counted, with the last one",
         {{velto(42), "mettiInQuarantena", "fuori dalla lista: /home/a"},
          {velto(42), "mettiInQuarantena", "fuori dalla lista: /home/b"},
          {velto(42), "mettiInQuarantena", "fuori dalla lista: /home/c"}},
         {"NON fatto mettiInQuarantena " + p42 + ": fuori dalla lista: /home/a"},
         {"2 rifiuti in più di mettiInQuarantena " + p42 + ", 3 in tutto; l'ultimo: fuori dalla lista: /home/c"}},
        {"one more is one refusal",
         {{velto(42), "togliResto", "fuori dalla lista"}, {velto(42), "togliResto", "fuori dalla lista"}},
         {"NON fatto togliResto " + p42 + ": fuori dalla lista"},
         {"1 rifiuto in più di togliResto " + p42 + ", 2 in tutto; l'ultimo: fuori dalla lista"}},
        {"one Velto's refusals of many methods: each named whole",
         {{velto(42), "togliResto", "fuori dalla lista"},
          {velto(42), "cestinaResto", "fuori dalla lista"},
          {velto(42), "dimenticaPacchetto", "nessuna ricevuta"},
          {velto(42), "togliResto", "fuori dalla lista"}},
         {"NON fatto togliResto " + p42 + ": fuori dalla lista", "NON fatto cestinaResto " + p42 + ": fuori dalla lista",
          "NON fatto dimenticaPacchetto " + p42 + ": nessuna ricevuta"},
         {"1 rifiuto in più di togliResto " + p42 + ", 2 in tutto; l'ultimo: fuori dalla lista"}},
        {"a minute over: its counts are written before the next refusal, which is named again",
         {{velto(42), "versione", "non è la Velto installata"},
          {velto(42), "versione", "non è la Velto installata", 30s},
          {velto(42), "versione", "non è la Velto installata", 61s}},
         {"NON fatto versione " + p42 + ": non è la Velto installata",
          "1 rifiuto in più di versione " + p42 + ", 2 in tutto; l'ultimo: non è la Velto installata",
          "NON fatto versione " + p42 + ": non è la Velto installata"},
         {}},
    };
    for (const auto& c : casi) {
        ContaRifiuti conta;
        const Ora zero{};
        std::vector<std::string> scritte;
        for (const auto& r : c.rifiuti)
            for (auto& riga : conta.conta(r.chi, r.che, r.motivo, zero + r.dopo)) scritte.push_back(std::move(riga));
        EXPECT_EQ(scritte, c.subito) << c.nome;
        EXPECT_EQ(conta.restanti(), c.allaFine) << c.nome;
        EXPECT_TRUE(conta.restanti().empty()) << c.nome;
    }
}

TEST(RegistroAiutante, IRifiutiContatiSiScrivonoOgniMinutoMentreArrivano) {
    ContaRifiuti conta;
    const Ora zero{};
    ASSERT_EQ(conta.conta(velto(42), "leggiSistema", "polkit non l'ha permesso", zero).size(), 1u);
    EXPECT_TRUE(conta.conta(velto(42), "leggiSistema", "polkit non l'ha permesso", zero + 20s).empty());
    EXPECT_TRUE(conta.dovuti(zero + 59s).empty());
    EXPECT_EQ(conta.dovuti(zero + 60s),
              std::vector<std::string>{"1 rifiuto in più di leggiSistema per l'utente 1000 (Velto, processo 42), 2 in "
                                       "tutto; l'ultimo: polkit non l'ha permesso"});
    EXPECT_TRUE(conta.dovuti(zero + 200s).empty());
    EXPECT_TRUE(conta.restanti().empty());
}

// Past the processes kept apart, each method and caller is still named once a
// minute, never folded into another's count.
TEST(RegistroAiutante, OltreIProcessiContatiOgniChiamanteHaIlSuoNome) {
    ContaRifiuti conta;
    const Ora zero{};
    for (pid_t pid = 1; pid <= static_cast<pid_t>(ContaRifiuti::massimoProcessi); ++pid)
        ASSERT_EQ(conta.conta(velto(pid, 2000), "versione", "flood", zero).size(), 1u);
    std::vector<std::string> scritte;
    for (const auto& [chi, che] : std::vector<std::pair<ChiamanteRifiutato, std::string>>{
             {velto(5001), "mettiInQuarantena"}, {velto(5002), "mettiInQuarantena"}, {velto(5003), "togliResto"},
             {velto(5004, 2000), "versione"}, {{5005, 1, 1000, "curl"}, "mettiInQuarantena"}})
        for (auto& riga : conta.conta(chi, che, "polkit non l'ha permesso", zero + 1s)) scritte.push_back(std::move(riga));
    EXPECT_EQ(scritte, (std::vector<std::string>{
                           "rifiutato mettiInQuarantena a uid 1000 (Velto, pid 5001): polkit non l'ha permesso",
                           "rifiutato togliResto a uid 1000 (Velto, pid 5003): polkit non l'ha permesso",
                           "rifiutato versione a uid 2000 (Velto, pid 5004): polkit non l'ha permesso",
                           "rifiutato mettiInQuarantena a uid 1000 (curl, pid 5005): polkit non l'ha permesso"}));
    EXPECT_EQ(conta.restanti(), std::vector<std::string>{
                                    "1 rifiuto in più di mettiInQuarantena a uid 1000 (Velto) da processi oltre i 1024 "
                                    "contati a parte, 2 in tutto; l'ultimo (pid 5002): polkit non l'ha permesso"});
    // The next minute starts apart again.
    EXPECT_EQ(conta.conta(velto(5002), "mettiInQuarantena", "no", zero + 2min),
              std::vector<std::string>{"NON fatto mettiInQuarantena per l'utente 1000 (Velto, processo 5002): no"});
}

// A service switched on and off over and over: its first switch as it came,
// the rest of its minute in one line; another service and a later minute apart.
TEST(StoriaAzioni, GliAccendiESpegniDiUnServizioInUnMinutoSonoUnaRiga) {
    std::vector<std::string> scritte;
    StoriaAzioni storia([&](const std::string& m) { scritte.push_back(m); });
    const StoriaAzioni::Orologio::time_point zero{};
    for (int i = 0; i < 40; ++i) {
        const std::string verso = i % 2 ? "acceso system/" : "spento system/";
        storia.servizio("cups.service", verso + "cups.service", zero + std::chrono::seconds(i));
    }
    storia.servizio("ssh.service", "spento system/ssh.service: unità non trovata", zero + 41s);
    EXPECT_EQ(scritte, (std::vector<std::string>{"spento system/cups.service",
                                                 "spento system/ssh.service: unità non trovata"}));
    storia.dovuti(zero + 59s);
    EXPECT_EQ(scritte.size(), 2u);
    storia.dovuti(zero + 60s);
    ASSERT_EQ(scritte.size(), 3u);
    EXPECT_EQ(scritte[2], "cambi di system/cups.service nello stesso minuto: 39 altri (20 acceso, 19 spento o "
                          "fermato); l'ultimo: acceso system/cups.service");
    storia.servizio("cups.service", "spento system/cups.service", zero + 61s);
    storia.restanti();
    EXPECT_EQ(scritte.back(), "spento system/cups.service");
    EXPECT_EQ(scritte.size(), 4u) << "ssh's one switch has nothing more to say";
}

// However many switches come after it, a move stays in the history of the
// actions; what rolls out is the switches.
TEST(StoriaAzioni, NessunCambioDiServizioFaUscireUnoSpostamento) {
    prova::CartellaTemporanea t;
    const fs::path storia = t / "azioni.log";
    constexpr std::size_t limite = 4096;
    const auto tieni = [](std::string_view m) { return !rigaDiServizio(m); };
    const auto annota = [&](const std::string& m) {
        annotaRigaIn(storia.string(), rigaRegistro(std::chrono::system_clock::now(), m), limite, tieni);
    };
    annota("in quarantena: /opt/primo → 1700000000-0000ABCD");
    for (int i = 0; i < 2000; ++i) annota((i % 2 ? "acceso system/" : "spento system/") + std::string("u") + std::to_string(i % 300) + ".service");
    annota("rimesso a posto: /opt/primo");
    for (int i = 0; i < 2000; ++i) annota("cambi di system/u" + std::to_string(i) + ".service nello stesso minuto: 3 altri");
    const std::string tutto = prova::leggiFile(fs::path(storia.string() + ".1")) + prova::leggiFile(storia);
    EXPECT_NE(tutto.find(" in quarantena: /opt/primo → 1700000000-0000ABCD\n"), std::string::npos);
    EXPECT_NE(tutto.find(" rimesso a posto: /opt/primo\n"), std::string::npos);
    // Bounded all the same, whole lines each.
    EXPECT_LE(tutto.size(), 4 * limite);
    std::istringstream righe(tutto);
    for (std::string riga; std::getline(righe, riga);) EXPECT_EQ(riga[10], 'T') << riga;
    EXPECT_FALSE(fs::exists(storia.string() + ".1.nuovo"));
    // Moves alone roll out only past twice the bound of moves.
    for (int i = 0; i < 400; ++i) annota("in quarantena: /opt/x" + std::to_string(i) + " → 1700000000-0000ABCD");
    const std::string dopo = prova::leggiFile(fs::path(storia.string() + ".1")) + prova::leggiFile(storia);
    EXPECT_EQ(dopo.find("/opt/primo →"), std::string::npos);
    EXPECT_NE(dopo.find("/opt/x399 →"), std::string::npos);
}

}  // namespace
}  // namespace velto
