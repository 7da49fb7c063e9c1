#pragma once
// The result rows of the space and security sections, built from what the
// analysis, the protection readings and the antivirus scan returned. Pure
// functions: the sections call them, the sample states reuse them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Antivirus/ContoRegole.h"
#include "motore/Antivirus/GruppoControllo.h"
#include "motore/Finestra/ModelloControllo.h"

namespace velto {

// "Da togliere subito", "Da scegliere tu", one of the four third rows, and
// "Dentro le app, da non toccare" when the apps carry enough of it.
std::vector<RigaRisultato> righeRisultatoSpazio(const AnalisiSpazio& analisi);

// One reading of a protection of this system: whether it is on, the name of
// what answered ("AppArmor", "ufw", …; empty when nothing did), and whether
// anything could be read: a protection not read is neither on nor off.
struct LetturaProtezione {
    bool attiva = false;
    std::string nome;
    bool letta = true;
    bool operator==(const LetturaProtezione&) const = default;
};

// The protection rows, in the order the section reads them. Gatekeeper has
// no counterpart here and no row. One that was not read says so in grey
// (`info`, counted neither for nor against), never "spento".
RigaRisultato rigaProtezioneSistema(const LetturaProtezione& l);
RigaRisultato rigaCifraturaDisco(const LetturaProtezione& l);
RigaRisultato rigaFirewall(const LetturaProtezione& l);
// The malware rules as `regoleMalware` counts them: good only for what an
// engine loaded; rules only installed are neither good nor bad, and no rules
// bundle is a warning.
RigaRisultato rigaRegoleMalware(const ContoRegole& regole);

// What the check reads of one antivirus scan.
struct ControlloMacEsito {
    enum class Livello { ok, info, attenzione, problema };
    GruppoControllo gruppo = GruppoControllo::nonControllato;
    std::string titolo;
    Livello livello = Livello::ok;
    std::string valore;
};
struct EsitoScansioneControllo {
    int file = 0;
    int trovati = 0;
    bool fermata = false;
    std::vector<ControlloMacEsito> controlli;
    bool senzaTutteLeRegole = false;   // fewer rules than Velto's own: nothing found proves nothing
    std::int64_t nonLetti = 0;         // files not read whole: nothing found in them proves nothing either
    std::optional<int> regole = std::nullopt;   // the rules the scan's engine loaded, when it told them
    int regoleScaricate = 0;                    // of which the download's
    // The scan's line in the log, which the check writes once it knows how it
    // ended (a stopped scan's line says it stopped).
    std::string rigaRegistro = {};
    bool piena() const { return !senzaTutteLeRegole && nonLetti < 1; }
};

// The rules row once the antivirus has answered: a count read from the
// files is no protection unless an engine loaded them. No scan result (the
// antivirus did not start) makes it "non caricate", a warning; a result
// gives the engine's own count, a warning when it had fewer than Velto's
// own. Any other row comes back as it is.
RigaRisultato rigaRegoleDopoLaScansione(RigaRisultato riga, const std::optional<EsitoScansioneControllo>& esito);

// The antivirus rows of the security result; `spostati` counts the files moved
// into quarantine, `daGuardare` the arrivals that still need the user.
std::vector<RigaRisultato> righeAntivirus(const std::optional<EsitoScansioneControllo>& esito, int spostati,
                                          int daGuardare);
// "999 file", "1.999 file", "12 mila file" (12,345), "13 mila file" (12,500).
std::string testoFile(int file);

}  // namespace velto
