#pragma once
// What the report of the general check says before it draws: the space items
// grouped and weighed, each section's number and sentences, the title, the
// security section's closing note and the choices' texts. Pure functions of the
// check's state, so they are tested without a display.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Controlli/FonteAntivirus.h"
#include "motore/Finestra/ModelloControllo.h"
#include "motore/Controlli/RigheControllo.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Monitor/VoceApp.h"

namespace velto {

// The items by group, the groups in the order each first appears and the
// items of a group in their order: equal weights then keep the same order on
// every run.
using GruppiVoci = std::vector<std::pair<std::string, std::vector<VoceSpazio>>>;
GruppiVoci raggruppaPerGruppo(const std::vector<VoceSpazio>& voci);

struct GruppoPesato {
    std::string nome;
    std::vector<VoceSpazio> voci;
    std::int64_t byte = 0;   // clones counted once
};
// One entry per group, in the groups' order, weighed by `sommaByteVoci`.
std::vector<GruppoPesato> pesaGruppi(const GruppiVoci& gruppi);
// Heaviest first; equal weights keep their order. With `sommaSemplice` the
// weight is the plain sum of the items' bytes (the choices' order), else the
// clone-aware weight (the report's sentence).
std::vector<GruppoPesato> gruppiPerPeso(const std::vector<VoceSpazio>& voci, bool sommaSemplice);
// Under the choices' rows of space: which rows are deleted for ever and which
// go to the Trash, each by the name it shows ("«Spazzatura vera» e «Cache
// utili ma pesanti» si cancellano per sempre; «Scegli tu» va nel Cestino.").
std::string fraseDoveVannoLeRighe(const std::vector<GruppoPesato>& gruppi);

// The large number, its unit, the lines beside it and whether the number asks attention.
struct SommarioRiga {
    std::string numero, unita;
    std::vector<std::string> frasi;
    bool evidenzia = false;
    bool operator==(const SommarioRiga&) const = default;
};
SommarioRiga sommarioSpazio(const std::vector<VoceSpazio>& scelte);
// `app` are the monitor's busiest apps, for the processor share of those put to rest.
SommarioRiga sommarioPrestazioni(const std::vector<Proposta>& scelte, const std::vector<VoceApp>& app);
// `proposta`: the antivirus's own line when findings are chosen.
SommarioRiga sommarioSicurezza(const std::optional<PropostaAntivirus>& proposta,
                               const std::optional<EsitoScansioneControllo>& esito,
                               const std::vector<RigaRisultato>& righe);

// Whether the check found something and left it to the user: threats of the
// last scan, or a security row that holds a finding (an arrival waiting, a
// finding of the scan's checks). The computer is then not called velto.
bool restaDaGuardare(const std::optional<EsitoScansioneControllo>& esito, const std::vector<RigaRisultato>& righe);
// What the check's antivirus left undone, in the words the report, the
// security page and the end page share: its scan did not start (no result),
// was stopped before its end, or ran with fewer rules than Velto's own
// ("L'antivirus non è partito"). Nothing when it finished with all its rules,
// or when the check has no antivirus. The computer is then not called velto.
std::optional<std::string> scansioneIncompiuta(bool conAntivirus, const std::optional<EsitoScansioneControllo>& esito);
// The note under the end's count of threats when none was found: nothing
// dangerous to put aside only after a whole scan, else what it left undone.
std::string notaSenzaMinacce(bool conAntivirus, const std::optional<EsitoScansioneControllo>& esito);
// "Ecco cosa posso fare, Anna." when something is chosen; else "C'è qualcosa da
// guardare, Anna." when the check left something to the user; else "Il computer è già velto, Anna.".
std::string titoloResoconto(bool qualcosaScelto, bool daGuardare, const std::optional<std::string>& nome);
// The headline that stands for it when nothing is chosen and the check has an
// antivirus whose scan did not run (no result) or ran with fewer rules than
// Velto's own, or was stopped before its end: "L'antivirus non è partito,
// Anna."; nothing otherwise.
std::optional<std::string> titoloResocontoSenzaScansione(bool qualcosaScelto, bool conAntivirus,
                                                         const std::optional<EsitoScansioneControllo>& esito,
                                                         const std::optional<std::string>& nome);
// "Controllo generale · Intermedio · fatto".
std::string etichettaResoconto(GradoControllo grado);

// The note under the security section's choices.
enum class NotaSicurezza { nessuna, firewall, protezioniAPosto };
NotaSicurezza notaSicurezza(const std::vector<RigaRisultato>& righe);
// The note under a firewall left off: who can switch it on, by whether this person is an administrator.
const char* testoNotaFirewallPerQuestoUtente();

// "Chiudi Safari" / "A riposo: Safari".
std::string titoloProposta(const Proposta& p);
// The items left for the user to choose: neither recommended nor excluded.
int vociDaScegliere(const std::optional<AnalisiSpazio>& analisi);
// "Vedi tutto: altre 12 voci da scegliere".
std::string testoVediTutto(int voci);
// What the analysis could not see without full access (used − seen, at least 0).
std::int64_t byteNonVisti(const AnalisiSpazio& analisi);

}  // namespace velto
