#pragma once
// The disk map ("Dove va il disco"): its levels, from the measures of the
// last analysis down one opened folder at a time, and the one measurement
// that may run. Lives on the main thread; the measuring itself runs in a child
// process off it, and its answer comes back through the main-thread executor.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Analisi/CorsaAnalisi.h"
#include "motore/Analisi/NodoMappa.h"
#include "motore/Sistema/Osservatori.h"
#include "motore/Sistema/VersioneModello.h"

namespace velto {

struct LivelloMappa {
    std::string nome;
    std::vector<NodoMappa> nodi;
    bool operator==(const LivelloMappa&) const = default;
};

namespace limiti_mappa {
using namespace std::chrono_literals;
inline constexpr std::chrono::milliseconds attesaSuono = 500ms;
// A stuck measurement ends after this long, and its level shows empty.
inline constexpr std::chrono::milliseconds limiteFiglio = 600s;
}  // namespace limiti_mappa

// The first level: the analysis's measures of 100 MiB or more, largest first,
// each a folder that opens when its name is a known place, and "Altro sul
// disco" for the rest of the used space (when some is left).
std::vector<NodoMappa> costruisciRadiceMappa(const AnalisiSpazio& analisi);

// Measures one folder in a child process (the fallback: in this process);
// an answer that cannot be read is an empty level. Blocking.
std::vector<NodoMappa> mappaInFiglio(const std::string& percorso, const ComandoFiglio& comando = comandoFiglioPredefinito());

class StatoMappa {
public:
    struct Servizi {
        // Starts the measurement off the main thread; `fine` may be called from any thread.
        std::function<void(std::string percorso, std::function<void(std::vector<NodoMappa>)> fine)> misura;
        std::function<void()> suonaLavora, suonaFatto;
    };
    static StatoMappa& condiviso();
    explicit StatoMappa(Servizi servizi = predefiniti());
    static Servizi predefiniti();
    void impostaServizi(Servizi servizi) { servizi_ = std::move(servizi); }

    const std::vector<LivelloMappa>& livelli() const { return livelli_; }
    const std::optional<std::string>& misura() const { return misura_; }
    bool aperta() const { return aperta_; }
    void impostaAperta(bool aperta);
    // Move on with the levels and the measurement, and with the opening of the map.
    const VersioneModello& versioneLivelli() const { return versioneLivelli_; }
    const VersioneModello& versioneAperta() const { return versioneAperta_; }

    void ricominciaDa(const std::optional<AnalisiSpazio>& analisi);
    // Opening or going back while a folder is measured leaves that measurement.
    void apri(const NodoMappa& nodo);
    void torna(std::size_t livello);

    int osserva(std::function<void()> osservatore);
    void smettiDiOsservare(int gettone);

private:
    // Moves on with `versione` before anyone is told.
    void avvisa(VersioneModello& versione);

    Servizi servizi_;
    std::vector<LivelloMappa> livelli_;
    std::optional<std::string> misura_;
    bool aperta_ = false;
    std::map<std::string, std::vector<NodoMappa>> memoria_;
    bool lavoraSuonato_ = false;
    int giro_ = 0;
    VersioneModello versioneLivelli_;
    VersioneModello versioneAperta_;
    Osservatori osservatori_;
};

}  // namespace velto
