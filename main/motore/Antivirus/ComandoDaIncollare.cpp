#include "motore/Antivirus/ComandoDaIncollare.h"

#include <array>
#include <functional>

#include "motore/AiutanteVelto/TestiAiutante.h"
#include "motore/Antivirus/TestiQuarantena.h"
#include "motore/Rimedi/TestiRimedi.h"
#include "piattaforma/Amministratore.h"

namespace velto {
namespace {

int cifra(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// $'…' with \', \\ and \xNN, closed at the word's last character.
std::optional<std::string> leggiConEscape(std::string_view p) {
    std::string r;
    for (std::size_t i = 2; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '\'') {
            if (i + 1 != p.size()) return std::nullopt;
            return r;
        }
        if (c != '\\') {
            r += c;
            continue;
        }
        if (i + 1 >= p.size()) return std::nullopt;
        const char dopo = p[++i];
        if (dopo == '\'' || dopo == '\\') {
            r += dopo;
        } else if (dopo == 'x' && i + 2 < p.size() && cifra(p[i + 1]) >= 0 && cifra(p[i + 2]) >= 0) {
            r += static_cast<char>(cifra(p[i + 1]) * 16 + cifra(p[i + 2]));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// '…' where each quote of the path is '\'' .
std::optional<std::string> leggiTraApici(std::string_view p) {
    std::string r;
    std::size_t i = 1;
    for (;;) {
        const std::size_t chiude = p.find('\'', i);
        if (chiude == std::string_view::npos) return std::nullopt;
        r += p.substr(i, chiude - i);
        if (chiude + 1 == p.size()) return r;
        if (p.substr(chiude + 1, 3) != "\\''") return std::nullopt;
        r += '\'';
        i = chiude + 4;
    }
}

// A command made of a path: the words before and after the path's word are
// read off the command Velto writes for a plain path, so the two never part.
bool comandoConPercorso(std::string_view s, const std::function<std::string(std::string_view)>& scrivi) {
    static constexpr std::string_view campione = "/campione";
    const std::string modello = scrivi(campione), parolaCampione = percorsoPerIlTerminale(campione);
    const std::size_t dove = modello.find(parolaCampione);
    if (dove == std::string::npos) return false;
    const std::string_view prima = std::string_view(modello).substr(0, dove);
    const std::string_view dopo = std::string_view(modello).substr(dove + parolaCampione.size());
    if (s.size() < prima.size() + dopo.size() || !s.starts_with(prima) || !s.ends_with(dopo)) return false;
    const std::optional<std::string> percorso =
        percorsoDalTerminale(s.substr(prima.size(), s.size() - prima.size() - dopo.size()));
    return percorso && scrivi(*percorso) == s;
}

// The put-back of one of root's entries by the password's way: root's
// identifier (seconds, "-", 8 hex digits) and the place, as Velto writes them.
bool comandoRimetti(std::string_view s) {
    const std::string prima = comandoRimettiConPassword("", "/campione");
    const std::string_view inizio = std::string_view(prima).substr(0, prima.find("  "));
    if (!s.starts_with(inizio) || s.size() <= inizio.size() + 1 || s[inizio.size()] != ' ') return false;
    const std::string_view resto = s.substr(inizio.size() + 1);
    const auto spazio = resto.find(' ');
    if (spazio == std::string_view::npos) return false;
    const std::string_view id = resto.substr(0, spazio);
    const auto trattino = id.find('-');
    if (trattino == std::string_view::npos || trattino == 0 || id.size() - trattino - 1 != 8) return false;
    for (std::size_t i = 0; i < id.size(); ++i)
        if (i != trattino && !((id[i] >= '0' && id[i] <= '9') || (i > trattino && id[i] >= 'A' && id[i] <= 'F')))
            return false;
    const auto luogo = percorsoDalTerminale(resto.substr(spazio + 1));
    return luogo && comandoRimettiConPassword(id, percorsoDallaRadice(*luogo)) == s;
}

bool eComandoDiVelto(std::string_view s) {
    if (s == comandoSvuotaDNS) return true;
    if (comandoRimetti(s)) return true;
    const std::array<std::function<std::string(std::string_view)>, 2> conPercorso{
        [](std::string_view p) { return comandoMettiDaParte(p, "/root"); },
        [](std::string_view p) { return comandoTogliPermesso(p); },
    };
    for (const auto& scrivi : conPercorso)
        if (comandoConPercorso(s, scrivi)) return true;
    return false;
}

}  // namespace

std::optional<std::string> percorsoDalTerminale(std::string_view parola) {
    std::optional<std::string> p;
    if (parola.starts_with("$'")) p = leggiConEscape(parola);
    else if (parola.starts_with("'")) p = leggiTraApici(parola);
    // Only the word Velto itself would write: any other spelling of a path is not one of its commands.
    if (!p || percorsoPerIlTerminale(*p) != parola) return std::nullopt;
    return p;
}

std::optional<std::string> comandoDaIncollare(std::string_view testo) {
    const std::string_view segno = primaDelComando;
    for (std::size_t da = testo.find(segno); da != std::string_view::npos; da = testo.find(segno, da + 1)) {
        std::string_view resto = testo.substr(da + segno.size());
        if (eComandoDiVelto(resto)) return std::string(resto);
        // The sentence's full stop closes the text, not the command.
        if (resto.ends_with('.') && eComandoDiVelto(resto.substr(0, resto.size() - 1)))
            return std::string(resto.substr(0, resto.size() - 1));
    }
    return std::nullopt;
}

}  // namespace velto
