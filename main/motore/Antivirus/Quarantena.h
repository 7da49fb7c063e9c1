#pragma once
// Moving a suspicious item into the user's quarantine and putting it back.
// Both block (a move across disks, the helper, the password dialog): callers
// run them off the interface thread, one at a time.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "motore/Antivirus/ElementoQuarantena.h"
#include "piattaforma/Amministratore.h"

namespace velto {

// The two elevated routes, replaceable in tests: whether this is the installed
// app (which has the helper), and the administrator's fixed script with its
// arguments, which tells how the run ended (a refused password is not the same
// as nobody there to ask for it).
struct VieQuarantena {
    std::function<bool()> daInstallazione;
    std::function<EsitoAmministratore(const std::string& copione, const std::vector<std::string>& argomenti)>
        amministratore;
    // The user Velto runs as, whose items it may move itself; the process's own when empty.
    std::function<std::uint32_t()> utente = {};
};
const VieQuarantena& vieDiSistema();

using EsitoQuarantena = std::variant<ElementoQuarantena, MotivoQuarantena>;

// `regole`: (name, description) of each rule that matched; `byte`: the size
// the caller knows.
EsitoQuarantena spostaInQuarantena(const std::string& percorso,
                                   const std::vector<std::pair<std::string, std::string>>& regole, std::int64_t byte,
                                   const VieQuarantena& vie = vieDiSistema());

// Puts the item back at `originale`, never over anything that took its place,
// and removes the entry; nothing on success.
std::optional<MotivoQuarantena> rimettiElementoQuarantena(const ElementoQuarantena& elemento,
                                                          const VieQuarantena& vie = vieDiSistema());

// Our own question before a put-back that will ask for the administrator's
// password (the system's dialog cannot say where the file goes): the whole
// place it goes back to, on a line of its own. Nothing when no password is
// needed (the helper's items, the user's own files) or the card is not sound.
std::optional<std::string> confermaPrimaDellaPassword(const ElementoQuarantena& elemento);

// Once at start, before the quarantine is listed: a move that a sudden end
// cut short is finished (the item reached its entry) or undone (the item is
// still in its place, and a copy made across disks goes); a put-back cut short
// after the item went home loses its card; entry folders left empty go.
void riprendiQuarantena();

// Called with the name of each step of a move ("cartella", "scheda",
// "spostato", "completata"): the tests end the process there to see what a
// sudden end leaves behind. Nothing is called by default.
void osservaPassiQuarantena(std::function<void(std::string_view)> osservatore);

}  // namespace velto
