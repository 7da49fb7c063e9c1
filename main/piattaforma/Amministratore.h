#pragma once
// Work done as root on the user's word: the desktop's password dialog asks,
// under Velto's own polkit action for the kind of request, and Velto's root
// program (the helper's executable, ProgrammaRadice.h) carries out that one
// request with the helper's checked operations.
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

// How a run as administrator ended. Only `fatto` means the program ran to a
// good end; the others say why it did not, so that a reason shown to the
// person names what really happened (a password refused is not the same as
// no program that could ask for one).
enum class EsitoAmministratore {
    fatto,            // the program ran and exited 0 (each item says its own end)
    fallito,          // the program ran (the password was given) and failed
    passwordNonData,  // the person dismissed the password dialog, or cancelled the request
    // The prompt ended without a password polkit accepted: a wrong one, or
    // a prompt closed without one by an agent that tells polkit nothing more
    // (the text agent): pkexec's end is the same for both.
    passwordNonAccettata,
    nonPermesso,      // polkit does not let this user act as administrator, asking no password
    nessunoChiede,    // no program of this desktop can ask for the password (no agent, no pkexec)
};

// Runs `pkexec <root program> <verbo> <argomenti…>`: paths and names are argv
// entries of the one request, never text of a script. `uscita` receives the
// program's standard output (its result lines). `fermati`, when set by another
// thread while the dialog is up, ends pkexec's whole process group: the
// request is then cancelled (`passwordNonData`) and nothing of it runs later.
// Set once the password was given (root runs), it ends nothing: the call
// waits for root's answer and returns it. One request runs at a time; a
// second waits for the first to end (or for its own cancel).
EsitoAmministratore eseguiComeAmministratoreConEsito(const std::string& verbo, const std::vector<std::string>& argomenti,
                                                     std::string* uscita = nullptr,
                                                     const std::atomic<bool>* fermati = nullptr);
// The same, true only for `fatto`.
bool eseguiComeAmministratore(const std::string& verbo, const std::vector<std::string>& argomenti,
                              std::string* uscita = nullptr);

// Velto is quitting: every request still waiting for its password is ended
// (nothing of it runs later), and the calls whose root program already runs
// are waited for, at most `attesa`, so that their answers are read and kept.
// True when none is left running.
bool fermaRichiesteAmministratore(std::chrono::milliseconds attesa);
inline constexpr std::chrono::milliseconds attesaRichiesteAllUscita{10000};

// The start of a command a person pastes in a terminal to run the root
// program with an administrator's password: the words before its verb.
std::string comandoDelProgrammaRadice();

// A path under the system root as the root program names it: the root
// program walks from its own root, so the fixture prefix of tests goes.
std::string percorsoPerLaRadice(const std::string& percorso);
// The other way: a place the root program names, as this process reaches it.
std::string percorsoDallaRadice(const std::string& percorso);

// pkexec's own end read from its exit status and its standard error: 126 is a
// dismissed dialog; 127 with pkexec's message about the authentication agent
// (none registered, or its text agent could not start without a terminal)
// means nobody could ask; 127 with "Not authorized" is a refusal (`nonPermesso`
// until polkit says whether it had asked: `dopoIlNo`); any other status is
// the program's own.
EsitoAmministratore esitoDiPkexec(bool avviato, bool segnale, int stato, std::string_view errore);
// After pkexec's refusal of `verbo`: polkit's word on this process for the
// verb's action, asked with nobody to answer (pkcheck). A question it would
// ask means the one pkexec asked ended without a password it accepted; a
// plain no means this user may not. `pkcheck` is pkcheck's exit status, or
// nothing when it did not run.
EsitoAmministratore dopoIlNo(std::optional<int> pkcheck);
// Velto's polkit action for a verb of the root program (com.zelk.velto.policy).
std::string azioneDelVerbo(std::string_view verbo);

}  // namespace velto
