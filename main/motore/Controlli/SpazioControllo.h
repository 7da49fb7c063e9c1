#pragma once
// The space road of the check: the analysis and the items chosen in it, the
// dry run, the cleaning run followed line by line, its result, the startup
// disk read while it works, and the recheck of the disk after it. A part of
// MotoreControlli, on the main thread.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Finestra/ModelloControllo.h"
#include "motore/Pulizia/EsecuzioneSpazio.h"
#include "motore/Pulizia/EsitoSpazio.h"
#include "motore/Pulizia/PassoPulizia.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Orologio.h"

namespace velto {

class MotoreControlli;

class SpazioControllo {
public:
    explicit SpazioControllo(MotoreControlli& m) : m_(m) {}
    SpazioControllo(const SpazioControllo&) = delete;
    SpazioControllo& operator=(const SpazioControllo&) = delete;

    const std::optional<AnalisiSpazio>& analisi() const { return analisi_; }
    const std::set<std::string>& scelteSpazio() const { return scelteSpazio_; }
    Rifinitura rifSpazio() const { return rifSpazio_; }
    const std::optional<std::vector<PassoPulizia>>& provaSpazio() const { return provaSpazio_; }
    const std::optional<EsitoSpazio>& esitoSpazio() const { return esitoSpazio_; }
    const Fase& ritornoSpazio() const { return ritornoSpazio_; }
    const std::optional<std::pair<std::string, double>>& ricontrollo() const { return ricontrollo_; }
    const std::optional<Orologio::Istante>& ricontrollatoAlle() const { return ricontrollatoAlle_; }
    Orologio::Istante inizioSpazio() const { return inizioSpazio_; }
    std::int64_t liberoPrimaSpazio() const { return liberoPrimaSpazio_; }
    const std::optional<SpazioDisco>& disco() const { return disco_; }

    std::vector<VoceSpazio> vociScelteSpazio() const;
    std::int64_t byteConsigliati() const;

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
    void impostaAnalisi(AnalisiSpazio analisi);
    void impostaScelteSpazio(std::set<std::string> scelte);
    void impostaRifinitura(Rifinitura r);
    // Items that left the disk taken out of the analysis (observers told when
    // there is an analysis and something to take out).
    void togliDallAnalisi(const std::set<std::string>& ids);

    // The harness's staging (main/Prove/Motore): the step over a real
    // analysis, a fresh analysis from the sections view when no check runs,
    // and an analysis made in the process when none exists yet.
    void mostraSpazioDiEsempio(bool conferma);
    void rifaiAnalisiSpazio();
    void assicuraAnalisi();

private:
    void ricontrollaSpazio();
    void leggiDiscoDurante(int giro);
    void fineLavoroSpazio(EsitoSpazio esito);
    void leggiDisco();

    MotoreControlli& m_;
    std::optional<AnalisiSpazio> analisi_;
    std::set<std::string> scelteSpazio_;
    Rifinitura rifSpazio_ = Rifinitura::scelta;
    std::optional<std::vector<PassoPulizia>> provaSpazio_;
    std::optional<EsitoSpazio> esitoSpazio_;
    Fase ritornoSpazio_;
    std::optional<std::pair<std::string, double>> ricontrollo_;
    std::optional<Orologio::Istante> ricontrollatoAlle_;
    Orologio::Istante inizioSpazio_{};
    std::int64_t liberoPrimaSpazio_ = 0;
    std::optional<SpazioDisco> disco_;
    int giroDisco_ = 0;
    bool provaInCorso_ = false;
};

}  // namespace velto
