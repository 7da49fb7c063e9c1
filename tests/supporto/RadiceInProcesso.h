#pragma once
// The root program's request carried out in this process on the fixture
// system root, as the test's own user: the runner of the password's way
// with a dialog that said yes.
#include <unistd.h>

#include <string>
#include <vector>

#include "aiutante/UnaVolta.h"
#include "piattaforma/Amministratore.h"
#include "piattaforma/Luoghi.h"

namespace velto::prova {

// Where the root program finds the test user's home, relative to the fixture root.
inline constexpr std::string_view casaSottoLaRadice = "/home/prova";

inline EsitoAmministratore radiceInProcesso(const std::string& verbo, const std::vector<std::string>& argomenti,
                                            std::string* uscita) {
    ContestoAiutante c;
    c.file = FileSicuri(luoghi().radice.string());
    c.utente = ::getuid();
    c.sistemaVero = false;
    // The user's home as root finds it in the password database, under the fixture root.
    c.cercaUtente = [](uid_t) { return std::optional<UtenteChiamante>(UtenteChiamante{std::string(casaSottoLaRadice), ::getgid()}); };
    std::vector<std::string> richiesta{verbo};
    richiesta.insert(richiesta.end(), argomenti.begin(), argomenti.end());
    std::string righe;
    const int stato = eseguiUnaVolta(richiesta, c, righe);
    if (uscita) *uscita = righe;
    return stato == 0 ? EsitoAmministratore::fatto : EsitoAmministratore::fallito;
}

}  // namespace velto::prova
