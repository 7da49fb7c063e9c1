#include "motore/Antivirus/PreparaRegole.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <future>
#include <mutex>
#include <optional>
#include <system_error>

#include "motore/Antivirus/MotoreAntivirus.h"
#include "piattaforma/Descrittore.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/LucchettoFile.h"
#include "piattaforma/Processo.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto::PreparaRegole {

namespace {
constexpr const char* argomento = "--prepara-regole";
// A rule file of hundreds of thousands of rules compiles in well under this;
// a child that outlasts it is stuck.
constexpr auto limite = std::chrono::minutes(10);
// Any program of the user can take the lock too: past this wait the child
// compiles without it (the set is written whole or not at all either way).
constexpr auto attesaLucchetto = std::chrono::minutes(3);

std::optional<int> pidDa(const std::string& testo) {
    int pid = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), pid);
    if (errore != std::errc() || fine != testo.data() + testo.size() || pid <= 1) return std::nullopt;
    return pid;
}

// The lock, held until the process ends; an invalid descriptor when the file
// cannot be had as a regular file of ours (never waited on when a FIFO), or
// when another holder kept it past the wait (`scaduto`).
Descrittore prendiLucchetto(bool& scaduto) {
    std::error_code ec;
    std::filesystem::create_directories(luoghi().cacheApp(), ec);
    return aspettaLucchettoEntro(fileLucchetto(), attesaLucchetto, &scaduto);
}

bool lanciaFiglio() {
    const auto eseguibile = eseguibileCorrente();
    if (eseguibile.empty()) return false;
    RichiestaProcesso r;
    r.eseguibile = eseguibile;
    r.argomenti = {argomento, std::to_string(pidDiQuestoProcesso())};
    r.erroreNelNulla = true;
    r.erroreInUscita = false;
    r.limite = limite;
    r.nice = 10;
    const EsitoProcesso e = eseguiProcesso(r);
    return e.avviato && !e.segnale && !e.scaduto && e.stato == 0;
}
}  // namespace

std::filesystem::path fileLucchetto() { return luoghi().cacheApp() / "prepara-regole.lock"; }

void principale(const std::vector<std::string>& argomenti) {
    if (argomenti.size() < 2 || argomenti.size() > 3 || argomenti[1] != argomento) return;
    if (argomenti.size() == 3) {
        const auto genitore = pidDa(argomenti[2]);
        if (!genitore) return;
        // Killed with the parent from now on; a parent gone before this line
        // has already left the child to another one.
        if (!finisceColGenitore(*genitore)) std::_Exit(1);
    }
    Impostazioni::soloLetturaNelProcesso();
    bool scaduto = false;
    const Descrittore lucchetto = prendiLucchetto(scaduto);
    if (!lucchetto.valido() && !scaduto) std::_Exit(1);
    const auto motore = MotoreAntivirus::crea(true);
    std::_Exit(motore ? 0 : 1);
}

bool unoAllaVolta(const std::function<bool()>& lancia) {
    static std::mutex lucchetto;
    static std::shared_future<bool> inCorso;
    std::promise<bool> mia;
    std::shared_future<bool> attesa;
    {
        std::lock_guard g(lucchetto);
        const bool libero =
            !inCorso.valid() || inCorso.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!libero) attesa = inCorso;
        else inCorso = mia.get_future().share();
    }
    if (attesa.valid()) return attesa.get();
    bool esito = false;
    try {
        esito = lancia();
    } catch (const std::exception&) {
        esito = false;
    }
    mia.set_value(esito);
    return esito;
}

bool inFiglio() { return unoAllaVolta(lanciaFiglio); }

void seServe() {
    if (const auto r = regoleInstallate(); r && !r->provate) inFiglio();
}

}  // namespace velto::PreparaRegole
