#include "motore/Antivirus/LancioScansione.h"

#include <unistd.h>

#include <cerrno>
#include <thread>
#include <variant>

#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/Analisi/Parallelo.h"
#include "motore/AiutanteVelto/ServizioAiutante.h"
#include "motore/Antivirus/PreparaRegole.h"
#include "motore/Antivirus/RegolePreparate.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/Testo.h"

namespace velto::ScansioneFiglia {

namespace {
// A background scan yields the processor to everything else.
constexpr int niceSfondo = 10;
}  // namespace

void Figlio::ferma(std::chrono::milliseconds grazia) {
    std::shared_ptr<ProcessoFiglio> processo;
    {
        std::lock_guard g(lucchetto_);
        processo = processo_;
    }
    if (!processo || !processo->chiediFermata()) return;
    // The watch holds the process's handle, never its number; it ends with the child or the grace.
    // Without a thread for the watch, the child is ended at once.
    if (!avviaFiloStaccato([processo, grazia] {
            if (!processo->finisceEntro(grazia)) processo->forzaFermata();
        }))
        processo->forzaFermata();
}

void Figlio::tieni(std::shared_ptr<ProcessoFiglio> processo) {
    std::lock_guard g(lucchetto_);
    processo_ = std::move(processo);
}

void Figlio::lascia() { tieni(nullptr); }

void LettoreFiglio::ricevi(std::string_view byte) {
    resto_.append(byte);
    std::size_t inizio = 0;
    for (auto a = resto_.find('\n'); a != std::string::npos; a = resto_.find('\n', inizio)) {
        const std::string riga = riparaUtf8(std::string_view(resto_).substr(inizio, a - inizio));
        inizio = a + 1;
        const RigaLetta letta = leggiRiga(riga);
        if (const auto* p = std::get_if<Avanzamento>(&letta)) {
            if (p->totale > 0) fatti_ = p->fatti;
            if (avanzamento_) avanzamento_(*p);
        } else if (const auto* r = std::get_if<RegoleDelFiglio>(&letta)) {
            regole_ = *r;
        } else if (const auto* e = std::get_if<EsitoAntivirus>(&letta)) {
            esito_ = *e;
        } else if (std::holds_alternative<EsitoIllegibile>(letta)) {
            esito_.reset();
        }
    }
    resto_.erase(0, inizio);
}

EsitoAntivirus esitoInterrotto(ModoAntivirus modo, const RegoleDelFiglio& regole, std::int64_t fatti, double durata) {
    EsitoAntivirus e;
    e.modo = modo;
    e.data = orologio().adesso();
    e.durata = durata;
    e.file = fatti;
    e.numeroRegole = regole.installate + regole.scaricate;
    e.regoleScaricate = regole.scaricate;
    e.fermata = true;
    return e;
}

std::optional<EsitoAntivirus> esegui(ModoAntivirus modo, bool svelta, Figlio& figlio,
                                     std::function<void(const Avanzamento&)> avanzamento, RichiestaProcesso base) {
    if (base.eseguibile.empty()) base.eseguibile = eseguibileCorrente();
    if (base.eseguibile.empty()) return std::nullopt;
    // The deep checks read what only root can read through the helper: give
    // the person the chance to approve it first, in the installed app only.
    if (modo == ModoAntivirus::totale && eseguitoDaInstallazione() && !aiutanteDisponibile())
        (void)ChiamaAiutante::assicuraAiutante();
    base.argomenti = {"--scansione-antivirus", std::string(testoModo(modo))};
    if (svelta) base.argomenti.emplace_back("--svelta");
    base.erroreNelNulla = true;
    base.limite.reset();
    base.nice = svelta ? 0 : niceSfondo;
    // The download's set, prepared first when this run has none for the
    // files as they are: the child reads it instead of compiling the text.
    // (A test's own program prepares nothing: its child compiles the text.)
    ScaricatePerIFigli scaricate = RegolePreparate::condivise().scaricate();
    if (scaricate.stato == StatoScaricate::daPreparare && base.eseguibile == eseguibileCorrente() &&
        PreparaRegole::inFiglio())
        scaricate = RegolePreparate::condivise().scaricate();
    consegnaAlFiglio(scaricate, base);
    auto processo = std::make_shared<ProcessoFiglio>();
    const auto inizio = std::chrono::steady_clock::now();
    if (!processo->avvia(base)) return std::nullopt;
    figlio.tieni(processo);
    LettoreFiglio lettore(std::move(avanzamento));
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(processo->descrittoreUscita(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        lettore.ricevi(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    processo->attendi();
    figlio.lascia();
    if (!lettore.esito() && lettore.regole())
        return esitoInterrotto(modo, *lettore.regole(), lettore.fatti(),
                               std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count());
    return lettore.esito();
}

std::optional<EsitoAntivirus> eseguiSenzaAvanzamento(ModoAntivirus modo, bool svelta, Figlio& figlio,
                                                     RichiestaProcesso base) {
    return esegui(modo, svelta, figlio, {}, std::move(base));
}

}  // namespace velto::ScansioneFiglia
