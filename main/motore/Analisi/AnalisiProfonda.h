#pragma once
// The driver of one space analysis. It runs in the analysis child, in the app
// itself when the child fails, and directly for the AI-junk screen; it keeps
// the run's shared tables and hands them to the sources, called one after the
// other on its own thread through the table of sources.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Analisi/GradoControllo.h"
#include "motore/Analisi/Momento.h"
#include "motore/Analisi/SorgentiAnalisi.h"
#include "motore/Analisi/StatoCorsa.h"
#include "motore/Analisi/TabelleCorsa.h"

namespace velto {

class MisuratoriDellaCorsa;

class AnalisiProfonda {
public:
    explicit AnalisiProfonda(GradoControllo grado, const SorgentiAnalisi& sorgenti = sorgentiAnalisi());
    ~AnalisiProfonda();
    AnalisiProfonda(const AnalisiProfonda&) = delete;
    AnalisiProfonda& operator=(const AnalisiProfonda&) = delete;

    // The whole run; progress on this thread at each step. Never fails.
    AnalisiSpazio analizza(const Avanzamento& avanzamento);

private:
    struct Inizio;
    void primaFase(const Avanzamento& avanzamento, Inizio& inizio);
    void secondaFase(const Avanzamento& avanzamento, const Inizio& inizio);
    AnalisiSpazio faseFinale(const Avanzamento& avanzamento, const Inizio& inizio);
    void raccogliApp();
    void raccogliAppDesktop();
    void percorriLaCasa(const Avanzamento& avanzamento);
    void aggiungiVoceBrew();
    void attendiMisure(const Avanzamento& avanzamento);

    const SorgentiAnalisi& sorgenti_;
    // The run's shared tables (StatoCorsa.h says who writes and who reads each).
    TabelleCorsa tabelle_;
    std::unique_ptr<MisuratoriDellaCorsa> misuratori_;
    RisultatoFileUtente fileUtente_;
    bool eseguita_ = false;
};

// The paths made of `cartella`, "/" and each name, in order.
std::vector<std::string> percorsiIn(const std::vector<std::string>& nomi, const std::string& cartella);

// The sum of the freeable bytes of each path (0 for one that cannot be
// measured); each measure lands in the clone table for the item builder.
std::int64_t pesaPercorsi(const std::vector<std::string>& percorsi);

}  // namespace velto
