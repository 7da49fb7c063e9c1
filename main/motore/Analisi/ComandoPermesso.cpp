/*
 * Compares a command text word by word with one fixed shape and, if it matches, runs the program
 * directly and returns its outcome and output. The text never chooses the program's path: that is
 * a constant here.
 */
#include "motore/Analisi/ComandoPermesso.h"

#include "motore/Analisi/LimitiAnalisi.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

const char* const rifiuto = comandoNonPrevisto;

std::vector<std::string> parole(const std::string& testo) {
    std::vector<std::string> fuori;
    std::string corrente;
    for (const char c : testo) {
        if (c == ' ') {
            if (!corrente.empty()) fuori.push_back(std::move(corrente));
            // A moved-from string has no guaranteed content, so it is cleared before the next
            // word.
            corrente.clear();
        } else {
            corrente += c;
        }
    }
    if (!corrente.empty()) fuori.push_back(std::move(corrente));
    return fuori;
}

bool uguali(const std::vector<std::string>& p, std::initializer_list<const char*> attese) {
    // Equal lengths are required first, which also keeps the index below within range.
    if (p.size() != attese.size()) return false;
    std::size_t i = 0;
    for (const char* a : attese) {
        if (p[i++] != a) return false;
    }
    return true;
}

}  // namespace

std::optional<ComandoAmmesso> comandoAmmesso(const std::string& testo) {
    if (testo.size() > limiti::caratteriMassimiComando) return std::nullopt;
    const std::vector<std::string> p = parole(testo);
    if (p.empty()) return std::nullopt;
    // Extra spaces do no harm, but order counts: "brew cleanup --prune=all -s" is refused. The
    // first word is dropped and the other three become the arguments.
    if (p[0] == "brew" && uguali(p, {"brew", "cleanup", "-s", "--prune=all"}))
        return ComandoAmmesso{"/opt/homebrew/bin/brew", {p.begin() + 1, p.end()}};
    return std::nullopt;
}

std::pair<bool, std::string> eseguiComandoPermesso(const std::string& testo) {
    // Handled apart because `comandoAmmesso` gives nothing for an empty text too, which would then
    // get the refusal message.
    if (parole(testo).empty()) return {false, ""};
    const auto comando = comandoAmmesso(testo);
    if (!comando) return {false, rifiuto};
    RichiestaProcesso r;
    r.eseguibile = luoghi().diSistema(comando->programma);
    r.nomeZero = comando->programma;
    r.argomenti = comando->argomenti;
    const EsitoProcesso p = eseguiProcesso(r);
    if (!p.avviato) return {false, nonSiAvvia + comando->programma};
    // Death by a signal is a failure whatever the status says.
    return {!p.segnale && p.stato == 0, riparaUtf8(p.uscita)};
}

}  // namespace velto
