#pragma once
// One run of the harness executable in a child, on a fixture home and system
// root, at the small time scale and with a time limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "supporto/Fixture.h"

namespace velto::prova {

struct GiroProve {
    LuoghiDiProva luoghi;   // only for its folders: the harness runs in a child
    CartellaTemporanea uscite;
    std::optional<std::filesystem::path> cartellaDiLavoro;   // the child's working folder, when a test needs one

    EsitoEseguibile esegui(std::vector<std::string> argomenti, std::vector<std::string> ambiente = {}) {
        ambiente.push_back("QT_QPA_PLATFORM=offscreen");
        ambiente.push_back("VELTO_PROVE_SCALA=0.05");
        auto r = richiestaVeltoDiProva(argomenti, luoghi.casa(), luoghi.radice(), ambiente);
        // The harness is built beside the test executable of the product's entry.
        r.eseguibile = std::filesystem::path(VELTO_ESEGUIBILE_PROVA).parent_path() / "VeltoProve";
        r.limite = std::chrono::seconds(90);
        r.cartella = cartellaDiLavoro;
        const EsitoProcesso p = eseguiProcesso(r);
        EXPECT_FALSE(p.scaduto) << "the harness must end by itself";
        return {p.stato, p.uscita, p.errore};
    }
};

// What a trial left in Velto's cache folder of the home it was given. The
// compiled rules are not the trial's: the program's start prepares them in the
// background for the home it runs in, and they may land while a trial runs
// (or still be half written, under the atomic writer's hidden name, when the
// trial's program ends before its preparing child), nor is the lock that
// keeps those preparing children to one at a time.
inline std::vector<std::filesystem::path> avanziInCache(const std::filesystem::path& cache) {
    std::vector<std::filesystem::path> avanzi;
    if (!std::filesystem::exists(cache)) return avanzi;
    for (const auto& e : std::filesystem::directory_iterator(cache)) {
        const std::string nome = e.path().filename().string();
        if (!nome.starts_with("regole-") && !nome.starts_with(".regole-") && nome != "prepara-regole.lock") avanzi.push_back(e.path());
    }
    return avanzi;
}

}  // namespace velto::prova
