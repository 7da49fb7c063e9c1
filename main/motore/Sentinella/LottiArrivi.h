#pragma once
// The watchdog's queue and its batch checks: which paths wait, how a batch is
// taken, how one batch child is run and read back, how verdicts merge into
// the history, and which entries of a newly mounted volume are worth a check.
// The controller holds the state and calls these on its own thread.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "motore/Antivirus/RegolePreparate.h"
#include "motore/Sentinella/EsitoArrivo.h"

namespace velto::LottiArrivi {

// Why a path's check did not end: the child ran out of its time, it ended on
// a signal before its deadline, or what it wrote could not be read whole.
enum class MotivoNonControllato { tempo, interrotto, illeggibile };

// The verdict of a path whose check did not end: a warning whose words say
// why, never a reason of time or a permission that is not true.
EsitoArrivo nonControllato(const std::string& percorso, MotivoNonControllato motivo = MotivoNonControllato::tempo);
// The paths left unchecked because their verdict could not be read: checked again.
std::vector<std::string> daLeggereDiNuovo(const std::vector<EsitoArrivo>& esiti);

// Appends the paths that are not waiting yet, in order.
void accogli(std::vector<std::string>& inFila, const std::vector<std::string>& percorsi);
// Takes the first batch (at most 40 paths) off the queue.
std::vector<std::string> prendiLotto(std::vector<std::string>& inFila);

// Runs one check child (`eseguibile --controlla-arrivi <lotto…>`) and reads its
// verdicts (FlussoArrivi), each with the identity its file had from before
// the child started to when the verdict came (none when it changed
// meanwhile); `scaricate`, when ready, is the sealed set of the downloaded
// rules, handed to the child as its descriptor 3. `suEsiti`, when given, gets
// each verdict as the child writes it, before the child ends. Every path the
// child named no last word for is "not checked": the verdicts it wrote stand;
// an archive still being looked into, a verdict past the bound, every path
// after a line that is not the child's or of a child that ended without its
// end line, is unchecked because it could not be read; the others of a child
// killed at its limit or by a crash for that. Each such batch leaves one line
// in the cleaning log. A child that cannot start gives none.
std::vector<EsitoArrivo> controllaLotto(const std::string& eseguibile, const std::vector<std::string>& lotto,
                                        const ScaricatePerIFigli& scaricate = {},
                                        const std::function<void(const EsitoArrivo&)>& suEsiti = {});
// The file at `percorso` as the kernel tells it apart, never through a link; nothing when it cannot be looked at.
std::optional<IdentitaArrivo> identitaDi(const std::string& percorso);
// A verdict of this run on the EICAR test file, alone or as all an archive
// holds: harmless, it leaves a full history before real malware.
bool fileDiProva(const EsitoArrivo& a);

// The paths whose verdict some of the rules did not weigh because they were
// not ready in time (the download's above all): judged again once the rules'
// set is prepared.
std::vector<std::string> senzaRegoleInTempo(const std::vector<EsitoArrivo>& esiti);
// Marks the verdicts of a batch checked while the download's set was still
// to be prepared: the installed rules judged them, the download's have not
// (a path left unchecked keeps its own words).
void senzaLeScaricate(std::vector<EsitoArrivo>& esiti);

// The records read back from the history, as they are shown until their
// files are judged again: path and arrival date, the quarantine card and the
// identity of the file let be; no level, title, words or rules of theirs.
void daGiudicareDiNuovo(std::vector<EsitoArrivo>& arrivi);

// Merges `esiti` into the history `arrivi` (newest first, one per path) and
// returns the newly stored verdicts that must be notified (suspicious or
// dangerous). A verdict on the file of a record read back from the history
// keeps that record's arrival date, and its being let be when the file is
// the very one let be. `salvare` tells whether the history changed hands and
// must be written. The newest 60 records always stay, whatever they say;
// older ones stay while they still need the person, up to the safety bound
// of 1000, past which the oldest test files go first, then the suspicious
// ones, a real malware last, and `toltiDaGuardare` counts the ones that went.
struct Unione {
    std::vector<EsitoArrivo> daNotificare;
    bool salvare = false;
    std::size_t toltiDaGuardare = 0;
};
Unione riceviEsiti(std::vector<EsitoArrivo>& arrivi, const std::vector<EsitoArrivo>& esiti);
// A verdict that still needs the person: suspicious or dangerous (the unread
// ones among them), neither moved into the quarantine nor let be.
bool daGuardareAncora(const EsitoArrivo& a);

// The entries of a freshly mounted volume to queue: programs, installers and
// scripts among its first 60 top-level entries, at most 30; nothing for a
// volume outside the removable-media folders, a system one or a backup disk.
std::vector<std::string> alMontaggio(const std::string& punto, const std::vector<std::string>& cartelleVolumi);

}  // namespace velto::LottiArrivi
