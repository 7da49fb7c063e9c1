#pragma once
// The space road of the check: the analysis and the items chosen in it, the
// dry run, the cleaning run followed line by line, its result, the startup
// disk read while it works, and the recheck of the disk after it. A part of
// MotoreControlli on its core, on the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Finestra/ModelloControllo.h"
#include "motore/Controlli/NucleoControllo.h"
#include "motore/Pulizia/EsecuzioneSpazio.h"
#include "motore/Pulizia/EsitoSpazio.h"
#include "motore/Pulizia/PassoPulizia.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Orologio.h"

namespace velto {

class SpazioControllo {
public:
    // What follows in the other parts, wired by the owner: chosen items of
    // running apps open the close-apps step before the dry run.
    struct Seguiti {
        std::function<void(std::vector<std::string> app)> chiudiPrima;
    };

    explicit SpazioControllo(NucleoControllo& n) : n_(n) {}
    SpazioControllo(const SpazioControllo&) = delete;
    SpazioControllo& operator=(const SpazioControllo&) = delete;

    const std::optional<AnalisiSpazio>& analisi() const { return n_.analisi(); }
    const std::set<std::string>& scelteSpazio() const { return n_.scelteSpazio(); }
    Rifinitura rifSpazio() const { return n_.rifSpazio(); }
    const std::optional<std::vector<PassoPulizia>>& provaSpazio() const { return provaSpazio_; }
    const std::optional<EsitoSpazio>& esitoSpazio() const { return esitoSpazio_; }
    const Fase& ritornoSpazio() const { return ritornoSpazio_; }
    const std::optional<std::pair<std::string, double>>& ricontrollo() const { return n_.ricontrollo(); }
    const std::optional<Orologio::Istante>& ricontrollatoAlle() const { return ricontrollatoAlle_; }
    Orologio::Istante inizioSpazio() const { return inizioSpazio_; }
    std::int64_t liberoPrimaSpazio() const { return liberoPrimaSpazio_; }
    // What the running removal has deleted so far, as its steps report it.
    std::int64_t rimossiDurante() const { return rimossiDurante_; }
    const std::optional<SpazioDisco>& disco() const { return disco_; }

    std::vector<VoceSpazio> vociScelteSpazio() const { return n_.vociScelteSpazio(); }
    std::int64_t byteConsigliati() const;
    // The recommended items that figure counts: those of the groups the page lists.
    std::vector<VoceSpazio> vociConsigliate() const;

    void impostaSeguiti(Seguiti s) { seguiti_ = std::move(s); }

    // Opening and leaving the step; the space page back to its start.
    void apriSceltaSpazio();
    void chiudiSpazio();
    void tornaAllInizio();
    // Choosing, the dry run, confirming, the result.
    void sceltaSpazio(const std::string& id, bool scelta);
    void scegliVoci(const std::vector<std::string>& ids, bool scelte);
    void avviaPuliziaSpazio();
    // The dry run over the chosen items (after the close-apps step too).
    void provaPulizia();
    void tornaAllaSceltaSpazio();
    void confermaPuliziaSpazio();
    void chiudiEsitoSpazio();

    // An analysis put in place (observers always told), the choice replaced
    // whole, the step's stage set as it is.
    void impostaAnalisi(AnalisiSpazio analisi) { n_.impostaAnalisi(std::move(analisi)); }
    void impostaScelteSpazio(std::set<std::string> scelte) { n_.impostaScelteSpazio(std::move(scelte)); }
    void impostaRifinitura(Rifinitura r) { n_.impostaRifSpazio(r); }
    // Items that left the disk taken out of the analysis (observers told when
    // there is an analysis and something to take out).
    void togliDallAnalisi(const std::set<std::string>& ids) { n_.togliDallAnalisi(ids); }

private:
    void ricontrollaSpazio();
    void leggiDiscoDurante(int giro);
    void fineLavoroSpazio(EsitoSpazio esito);
    void leggiDisco();

    NucleoControllo& n_;
    Seguiti seguiti_;
    std::optional<std::vector<PassoPulizia>> provaSpazio_;
    std::optional<EsitoSpazio> esitoSpazio_;
    Fase ritornoSpazio_;
    std::optional<Orologio::Istante> ricontrollatoAlle_;
    Orologio::Istante inizioSpazio_{};
    std::int64_t liberoPrimaSpazio_ = 0;
    std::int64_t rimossiDurante_ = 0;
    std::optional<SpazioDisco> disco_;
    int giroDisco_ = 0;
    bool provaInCorso_ = false;
};

}  // namespace velto
