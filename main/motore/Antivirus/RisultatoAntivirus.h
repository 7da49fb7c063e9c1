#pragma once
// The result of the last scan as the antivirus model keeps it: the findings,
// the ones the user ticked for quarantine, and the summary of the last
// finished scan kept in the user's settings.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Antivirus/ContoRegole.h"
#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/NucleoAntivirus.h"
#include "motore/Antivirus/UltimoAntivirus.h"
#include "motore/Antivirus/PropostaAntivirus.h"
#include "motore/Suoni/Suono.h"

namespace velto {

class RisultatoAntivirus {
public:
    // Reads "antivirus.ultimo", trusting it only where it says less.
    explicit RisultatoAntivirus(NucleoAntivirus& nucleo);

    const std::optional<EsitoAntivirus>& esito() const { return esito_; }
    const std::set<std::string>& scelti() const { return scelti_; }
    const std::optional<UltimoAntivirus>& ultimo() const { return ultimo_; }
    // The rules the engine of this run's last scan loaded, kept when the
    // result is forgotten; nothing before a scan of this run has answered.
    const std::optional<RegoleCaricate>& regoleCaricate() const { return regoleCaricate_; }
    std::vector<TrovatoAntivirus> trovati() const;
    std::vector<TrovatoAntivirus> trovatiScelti() const;
    // Moves on with every change of the result or the summary; the ticks
    // have a version of their own, so what shows only the findings does not
    // follow the user's choices.
    const VersioneModello& versione() const { return versione_; }
    const VersioneModello& versioneScelti() const { return versioneScelti_; }

    // The user's ticks.
    void impostaScelti(std::set<std::string> scelti);
    void cambiaScelta(const std::string& percorso);

    // A new scan forgets the last result and its ticks.
    void dimentica();
    // A scan's answer: every finding is ticked except the owner's own tools;
    // a scan that was not stopped becomes the summary and, unless the check
    // that ran it writes its own (`nelRegistro` false), a line of the log.
    void accogli(std::optional<EsitoAntivirus> esito, bool nelRegistro = true);
    // A line of the log written by whoever ran the scan.
    void annota(const std::string& riga) const;
    // The findings moved into quarantine leave the result and the ticks.
    void togli(const std::set<std::string>& percorsi);

    // The one-line status of a shown result, the closing sound, and the row
    // of the general check's report.
    std::string frase() const;
    Suono suonoFinale() const;
    std::optional<PropostaAntivirus> propostaResoconto() const;

private:
    NucleoAntivirus& nucleo_;
    std::optional<EsitoAntivirus> esito_;
    std::set<std::string> scelti_;
    std::optional<UltimoAntivirus> ultimo_;
    std::optional<RegoleCaricate> regoleCaricate_;
    VersioneModello versione_;
    VersioneModello versioneScelti_;
};

}  // namespace velto
