#pragma once
// The state of one space analysis and its driver. The driver runs in the
// analysis child, in the app itself when the child fails, and directly for
// the AI-junk screen; the sources are operations of this state, called one
// after the other on the driver's thread through the table of sources.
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
#include "motore/Analisi/PesiSistema.h"
#include "motore/Analisi/SorgentiAnalisi.h"
#include "motore/Analisi/StatoCorsa.h"

namespace velto {

class MisuratoriDellaCorsa;

struct TabelleGiro;

class AnalisiProfonda {
public:
    explicit AnalisiProfonda(GradoControllo grado, const SorgentiAnalisi& sorgenti = sorgentiAnalisi());
    ~AnalisiProfonda();
    AnalisiProfonda(const AnalisiProfonda&) = delete;
    AnalisiProfonda& operator=(const AnalisiProfonda&) = delete;

    // The whole run; progress on this thread at each step. Never fails.
    AnalisiSpazio analizza(const Avanzamento& avanzamento);

    // The run's shared tables (StatoCorsa.h says who writes and who reads each).
    ContestoCorsa contesto;
    AppDellaCorsa app;
    CacheViste cacheViste;
    MediaDelleChat mediaChat;
    VociDellaCorsa voci;
    // The tables of the run's one walk of the home, until the tour takes them.
    std::shared_ptr<TabelleGiro> giro;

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
    std::vector<DatoApp> datiDelleApp() const;

    const SorgentiAnalisi& sorgenti_;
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
