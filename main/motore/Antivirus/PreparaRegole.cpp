#include "motore/Antivirus/PreparaRegole.h"

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/RegoleCompilate.h"
#include "motore/Antivirus/RegoleLente.h"
#include "motore/Antivirus/RegolePreparate.h"
#include "motore/Antivirus/RegoleScaricate.h"
#include "motore/Antivirus/TestiRegole.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Sistema/Uscita.h"
#include "piattaforma/Descrittore.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/InsiemeInMemoria.h"
#include "piattaforma/LucchettoFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "piattaforma/QuestoProcesso.h"
#include "piattaforma/RegistroDiSistema.h"
#include "piattaforma/Sabbiera.h"
#include "piattaforma/Testo.h"

namespace velto::PreparaRegole {

namespace {
constexpr const char* argomento = "--prepara-regole";
// A rule file of hundreds of thousands of rules compiles in a couple of
// minutes; a child that outlasts this is stuck (the test program shortens it).
std::atomic<std::chrono::milliseconds::rep> attesaPreparazione{
    std::chrono::milliseconds(limitiAntivirus::attesaPreparazioneRegole).count()};
// Another Velto's compile of a huge download holds the lock for a minute or
// two; past this wait the child gives up and says so.
std::atomic<std::chrono::milliseconds::rep> attesaLucchetto{std::chrono::milliseconds(std::chrono::minutes(2)).count()};
// The figures' line is small; a longer output is not the child's.
constexpr std::size_t massimoByteUscita = 1 << 20;

std::optional<int> pidDa(const std::string& testo) {
    int pid = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), pid);
    if (errore != std::errc() || fine != testo.data() + testo.size() || pid <= 1) return std::nullopt;
    return pid;
}

// Compiles what the texts say, inside the sandbox once every text is read
// and the rule library loaded: the download is the user's file, and its
// text goes to the compiler only where nothing can be opened any more.
std::optional<CompilazioneRegole> compilaTutto(int insieme) {
    const auto pacchetto = pacchettoRegole();
    if (!pacchetto) return std::nullopt;
    const std::vector<RegoleCompilate::Fonte> fonti = fontiInstallate(*pacchetto);
    const RegoleCompilate::Testi testi = RegoleCompilate::leggiTesti(fonti);
    const std::optional<std::string> scaricato = testoScaricato();
    const bool abbandonate = !scaricato && scaricateLasciate();
    const bool registrato = scaricato || (!abbandonate && percorsoRegoleScaricate());
    // Held to the end: the library stays loaded and started for the compiles inside.
    const auto primo = nuovoCompilatoreYara();
    if (!primo) return std::nullopt;
    entraNellaSabbiera();
    RegoleCompilate::Compilate c = RegoleCompilate::compila(fonti, testi);
    if (!c.regole) return std::nullopt;
    CompilazioneRegole f;
    f.abbandonate = abbandonate;
    f.installate = c.resoconto.regole;
    f.rotte = std::move(c.resoconto.rotte);
    f.senzaRegole = std::move(c.resoconto.senzaRegole);
    std::set<std::string> installate;
    for (RegolaYara& r : c.regole->regolePubbliche()) installate.insert(std::move(r.nome));
    c.regole.reset();
    const auto scaricate = scaricato ? compilaScaricate(*scaricato) : nullptr;
    if (!scaricate) {
        if (registrato) f.rotte.push_back(RegoleAggiornate::fileElastic().string());
        return f;
    }
    const ContoScaricate conto = contaScaricate(*scaricate, installate);
    f.scaricate = conto.usate;
    f.lasciate = static_cast<std::int64_t>(conto.lasciate.size());
    f.conScaricate = true;
    // Run from a terminal there is no file to fill: the figures alone.
    if (insieme >= 0) {
        const auto scritto = scriviInsieme(insieme, *scaricate);
        if (!scritto) return std::nullopt;
        f.improntaInsieme = scritto->impronta;
        f.byteInsieme = scritto->byte;
    }
    return f;
}

std::string rigaLucchetto() {
    const auto secondi =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::milliseconds(attesaLucchetto.load())).count();
    return "velto: un altro programma tiene " + nomeSenzaEquivoci(fileLucchetto().string()) + " da " +
           std::to_string(secondi) + " s: le regole scaricate non si preparano adesso.\n";
}

// The figures a preparation gave, said once per change in the antivirus log.
void diLeNovita(const CompilazioneRegole& f) {
    static std::mutex lucchetto;
    static std::optional<CompilazioneRegole> dette;
    std::lock_guard g(lucchetto);
    if (dette && dette->rotte == f.rotte && dette->lasciate == f.lasciate) return;
    if (!f.rotte.empty() && (!dette || dette->rotte != f.rotte)) scriviNelRegistroAntivirus(rigaRegoleRotte(f.rotte));
    if (f.lasciate > 0 && (!dette || dette->lasciate != f.lasciate))
        scriviNelRegistroAntivirus(rigaScaricateLasciate(f.lasciate));
    dette = f;
}

// One child's run. `fuoriLimite`: it outlasted its time or ended on a signal
// (a crash, or its address space spent), for the same text every time.
bool preparaUnaVolta(RichiestaProcesso r, bool& fuoriLimite) {
    const std::string chiave = RegolePreparate::chiaveAttuale();
    Descrittore insieme = creaInsiemeDaRiempire();
    r.argomenti = {argomento, std::to_string(pidDiQuestoProcesso())};
    r.erroreNelNulla = true;
    r.erroreInUscita = false;
    r.limite = std::chrono::milliseconds(attesaPreparazione.load());
    r.nice = 10;
    r.massimoByte = massimoByteUscita;
    r.descrittoreTre = insieme.get();
    const EsitoProcesso e = eseguiProcesso(r);
    fuoriLimite = e.avviato && !e.fermato && (e.scaduto || e.segnale);
    if (!e.avviato || e.segnale || e.scaduto) return false;
    if (e.stato == statoLucchettoTenuto) notaDiVeltoNelRegistroDiSistema(rigaLucchettoTenuto(fileLucchetto().string()));
    if (e.stato != 0) return false;
    const auto fatti = compilazioneDaJson(e.uscita);
    if (!fatti || !RegolePreparate::condivise().ricevi(chiave, *fatti, std::move(insieme))) return false;
    diLeNovita(*fatti);
    return true;
}

}  // namespace

bool prepara(RichiestaProcesso r) {
    if (r.eseguibile.empty()) r.eseguibile = eseguibileCorrente();
    if (r.eseguibile.empty()) return false;
    // The download the child will find, as recorded before it starts.
    const auto testo = RegoleAggiornate::leggiStato().sha256Elastic;
    const std::string chiave = RegolePreparate::chiaveAttuale();
    bool fuoriLimite = false;
    if (preparaUnaVolta(r, fuoriLimite)) return true;
    // The installed texts compile in seconds: past the limit, or to a crash,
    // it is the download's text, and it would be the same at every batch.
    // Given up until a new download (the files as they were when it began),
    // and prepared once more without it.
    if (!fuoriLimite || !testo || RegoleLente::testoLasciato(*testo) || RegolePreparate::chiaveAttuale() != chiave ||
        !RegoleLente::lasciaTesto(*testo))
        return false;
    scriviNelRegistroAntivirus(rigaScaricateAbbandonate(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::milliseconds(attesaPreparazione.load()))));
    return preparaUnaVolta(std::move(r), fuoriLimite);
}

std::filesystem::path fileLucchetto() { return luoghi().cacheApp() / "prepara-regole.lock"; }

void impostaAttesaLucchetto(std::chrono::milliseconds attesa) { attesaLucchetto.store(attesa.count()); }

void impostaAttesaPreparazione(std::chrono::milliseconds attesa) { attesaPreparazione.store(attesa.count()); }

void principale(const std::vector<std::string>& argomenti) {
    if (argomenti.size() < 2 || argomenti.size() > 3 || argomenti[1] != argomento) return;
    if (argomenti.size() == 3) {
        const auto genitore = pidDa(argomenti[2]);
        if (!genitore) std::_Exit(2);
        // Killed with the parent from now on; a parent gone before this line
        // has already left the child to another one.
        if (!finisceColGenitore(*genitore)) std::_Exit(1);
    }
    // A text built to make the compiler swell ends this child, never the machine.
    limitaMemoriaDiQuestoProcesso(limitiAntivirus::memoriaMassimaPreparazioneByte);
    Impostazioni::soloLetturaNelProcesso();
    std::error_code ec;
    std::filesystem::create_directories(luoghi().cacheApp(), ec);
    bool scaduto = false;
    const Descrittore lucchetto =
        aspettaLucchettoEntro(fileLucchetto(), std::chrono::milliseconds(attesaLucchetto.load()), &scaduto);
    // A lock file that cannot be had (no cache folder of Velto's, a FIFO in
    // its place) holds nobody back: the lock only spares a second compile.
    if (scaduto) {
        scriviTutto(STDERR_FILENO, rigaLucchetto());
        std::_Exit(statoLucchettoTenuto);
    }
    RegoleCompilate::cancellaSalvate();
    const int insieme = insiemeDaRiempire(descrittoreInsiemeDelGenitore) ? descrittoreInsiemeDelGenitore : -1;
    const auto fatti = compilaTutto(insieme);
    if (!fatti) std::_Exit(1);
    scriviTutto(STDOUT_FILENO, compilazioneInJson(*fatti) + "\n");
    std::_Exit(0);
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

bool inFiglio() {
    return unoAllaVolta([] { return prepara({}); });
}

void seServe() {
    if (!RegolePreparate::condivise().fatti()) inFiglio();
}

}  // namespace velto::PreparaRegole
