#include "motore/Antivirus/PreparaRegole.h"

#include <chrono>
#include <cstdlib>

#include "motore/Antivirus/MotoreAntivirus.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Processo.h"
#include "piattaforma/Luoghi.h"

namespace velto::PreparaRegole {

namespace {
constexpr const char* argomento = "--prepara-regole";
// A rule file of hundreds of thousands of rules compiles in well under this;
// a child that outlasts it is stuck.
constexpr auto limite = std::chrono::minutes(10);
}  // namespace

void principale(const std::vector<std::string>& argomenti) {
    if (argomenti.size() != 2 || argomenti[1] != argomento) return;
    Impostazioni::soloLetturaNelProcesso();
    const auto motore = MotoreAntivirus::crea(true);
    std::_Exit(motore ? 0 : 1);
}

bool inFiglio() {
    const auto eseguibile = eseguibileCorrente();
    if (eseguibile.empty()) return false;
    RichiestaProcesso r;
    r.eseguibile = eseguibile;
    r.argomenti = {argomento};
    r.erroreNelNulla = true;
    r.erroreInUscita = false;
    r.limite = limite;
    r.nice = 10;
    const EsitoProcesso e = eseguiProcesso(r);
    return e.avviato && !e.segnale && !e.scaduto && e.stato == 0;
}

void seServe() {
    if (const auto r = regoleInstallate(); r && !r->provate) inFiglio();
}

}  // namespace velto::PreparaRegole
