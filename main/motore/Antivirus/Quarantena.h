#pragma once
// Moving a suspicious item into the user's quarantine and putting it back.
// Both block (a move across disks, the helper, the password dialog): callers
// run them off the interface thread, one at a time.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "motore/Antivirus/ElementoQuarantena.h"
#include "piattaforma/Amministratore.h"
#include "piattaforma/IdentitaFile.h"

namespace velto {

// The two elevated routes, replaceable in tests: whether this is the installed
// app (which has the helper), and the root program run once through the
// password dialog with a verb and its arguments, which tells how the run ended
// (a refused password is not the same as nobody there to ask for it) and what
// the program answered.
struct VieQuarantena {
    std::function<bool()> daInstallazione;
    std::function<EsitoAmministratore(const std::string& verbo, const std::vector<std::string>& argomenti,
                                      std::string* uscita)>
        amministratore;
    // The user Velto runs as, whose items it may move itself; the process's own when empty.
    std::function<std::uint32_t()> utente = {};
    // The gate before the helper (it may ask the person to approve it); on a
    // no, `nessunoChiede` tells whether nobody could ask. The real one when empty.
    std::function<bool(bool& nessunoChiede)> assicuraAiutante = {};
};
const VieQuarantena& vieDiSistema();

using EsitoQuarantena = std::variant<ElementoQuarantena, MotivoQuarantena>;

// One item of a run of moves. `regole`: (name, description) of each rule that
// matched; `byte`: the size the caller knows; `identita`: the file as it was
// when it was judged. Only that very file moves: one without it (it changed
// while it was judged), or whose place holds anything else by then, stays.
struct DaSpostare {
    std::string percorso;
    std::vector<std::pair<std::string, std::string>> regole;
    std::int64_t byte = 0;
    std::optional<IdentitaFile> identita = std::nullopt;
};

// Moves the items of one run, each the very file judged: opened once without
// following a link, its identity checked on that descriptor, moved by its
// folder's descriptor and its name, and checked again once moved (anything
// else that moved goes back). What Velto may move with the user's own rights
// goes at once; what needs more goes after: through the installed app's
// helper (whose approval is asked at most once a run), else all together in
// one request to the root program, so one run asks for the password once. `esito`
// hears of each item, by its index, as soon as its outcome is known, which
// the disk decides with root's answer. A move that fails leaves a line in
// the antivirus log with the reason.
using EsitoDiUnoSpostato = std::function<void(std::size_t indice, EsitoQuarantena esito)>;
void spostaTuttiInQuarantena(const std::vector<DaSpostare>& voci, const EsitoDiUnoSpostato& esito,
                             const VieQuarantena& vie = vieDiSistema());

// A run of one item.
EsitoQuarantena spostaInQuarantena(const DaSpostare& voce, const VieQuarantena& vie = vieDiSistema());

// Whether the item would keep its permission to run in the quarantine:
// another user's item with one, whose mode only that user or the
// administrator may change. Read from the disk before the move, so that the
// words before it promise only what Velto can do. False for a link, or when
// the disk does not tell.
bool tieneIlPermessoDiPartire(const std::string& percorso);

// Puts the item back at `originale`, never over anything that took its place,
// and removes the entry; nothing on success, when `detto` receives the words
// of the end (for root's put-back, what root read back at the place).
std::optional<MotivoQuarantena> rimettiElementoQuarantena(const ElementoQuarantena& elemento,
                                                          const VieQuarantena& vie = vieDiSistema(),
                                                          std::string* detto = nullptr);

// Whether the item in the quarantine still has a permission to run: another
// user's item moved by the right of its folder keeps the mode its owner gave
// it, which Velto cannot take away. False for a link, or when the disk does
// not tell.
bool puoAncoraPartire(const ElementoQuarantena& elemento);
// The ids of the entries for which `puoAncoraPartire` holds.
std::set<std::string> ancoraEseguibili(const std::vector<ElementoQuarantena>& elenco);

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
