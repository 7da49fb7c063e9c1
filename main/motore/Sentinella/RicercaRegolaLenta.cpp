/*
 * Finds the one rule of a downloaded set that is too slow on a file, using a child process so the
 * caller's own run never does the search. The parent side hands the set to the child, waits, reads
 * one line back, records the rule and then names it to the running rules and the log. The child
 * side opens everything it needs, enters the sandbox and only then searches. Background searches
 * share one locked record, which admits one at a time and limits them per set.
 */
#include "motore/Sentinella/RicercaRegolaLenta.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <set>

#include "motore/Analisi/Parallelo.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/RegoleLente.h"
#include "motore/Antivirus/RegoleScaricate.h"
#include "motore/Antivirus/TestiRegole.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Sentinella/ControlloArrivi.h"
#include "motore/Sentinella/LimitiSentinella.h"
#include "motore/Sistema/Uscita.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/QuestoProcesso.h"
#include "piattaforma/Sabbiera.h"

namespace velto::RicercaRegolaLenta {
namespace {

constexpr const char* argomento = "--cerca-regola-lenta";
constexpr std::string_view prefissoLenta = "L\t";
// The child's answer is one short line.
constexpr std::size_t massimoByteUscita = 4096;

// The searches of this run, shared by every batch thread.
struct Ricerche {
    // Guards every field below. It is held only to read or update them, never while a child runs.
    std::mutex lucchetto;
    bool inCorso = false;
    std::map<std::string, std::size_t> perInsieme;
    std::set<std::string> vane;   // sets a search found nothing in
    std::size_t avviate = 0;
};
Ricerche& ricerche() {
    static auto* r = new Ricerche();   // lives as long as the process, as its detached searches may
    return *r;
}

// Reads up to `massimo` bytes from offset 0, whatever the descriptor's own position. A shorter
// result means the file ended or a read failed: the bytes read until then are kept.
std::string inizioDel(int fd, std::size_t massimo) {
    std::string byte(massimo, '\0');
    std::size_t letti = 0;
    while (letti < massimo) {
        const ssize_t n = ::pread(fd, byte.data() + letti, massimo - letti, static_cast<off_t>(letti));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        letti += static_cast<std::size_t>(n);
    }
    byte.resize(letti);
    return byte;
}

// The child's one line, "L\t<rule>\n", and nothing else.
std::optional<std::string> regolaDallUscita(std::string_view uscita) {
    // The prefix ends in a tab and the line in a newline, so they can't overlap and the length
    // below can't wrap: "L\tabc\n" is 6 bytes, 6 - 2 - 1 = 3 for the name.
    if (!uscita.starts_with(prefissoLenta) || !uscita.ends_with('\n')) return std::nullopt;
    const std::string regola(uscita.substr(prefissoLenta.size(), uscita.size() - prefissoLenta.size() - 1));
    if (!RegoleLente::nomeDiRegola(regola)) return std::nullopt;
    return regola;
}

}  // namespace

void principale(const std::vector<std::string>& argomenti) {
    // Other arguments return to the caller; past this check every path ends the process.
    if (argomenti.size() != 3 || argomenti[1] != argomento) return;
    limitaMemoriaDiQuestoProcesso(LimitiSentinella::memoriaMassimaFiglioByte);
    Impostazioni::soloLetturaNelProcesso();
    // The set as every check child reads it: the rules already found slow are off.
    const auto insieme = scaricateDalGenitore();
    const int fd = insieme ? ControlloArrivi::apriDaRileggere(argomenti[2]) : -1;
    if (fd < 0) std::_Exit(0);
    const std::string byte = inizioDel(fd, LimitiSentinella::massimoByteRicercaLenta);
    ::close(fd);
    // The user's bytes reach the rules only where nothing can be opened any more.
    if (!entraNellaSabbiera()) std::_Exit(0);
    const std::string regola =
        insieme->regolaLenta(reinterpret_cast<const std::uint8_t*>(byte.data()), byte.size(),
                             LimitiSentinella::secondiScaricatePerFile, limitiAntivirus::partiRicercaLenta);
    // With no rule found nothing is written, and the status is 0 all the same: the parent tells
    // the two apart by the output alone.
    if (RegoleLente::nomeDiRegola(regola)) scriviTutto(STDOUT_FILENO, std::string(prefissoLenta) + regola + "\n");
    std::_Exit(0);
}

std::string cerca(const std::string& file, const ScaricatePerIFigli& scaricate, RichiestaProcesso base) {
    if (scaricate.stato != StatoScaricate::pronte || !scaricate.insieme || !scaricate.improntaSigillata) return {};
    if (base.eseguibile.empty()) base.eseguibile = eseguibileCorrente();
    if (base.eseguibile.empty()) return {};
    base.argomenti = {argomento, file};
    base.erroreInUscita = false;
    base.erroreNelNulla = true;
    base.limite = LimitiSentinella::attesaRicercaLenta;
    base.nice = 10;
    base.massimoByte = massimoByteUscita;
    consegnaAlFiglio(scaricate, base);
    const EsitoProcesso e = eseguiProcesso(base);
    // A line from a child that was killed, timed out or failed is not used, even if it looks
    // whole.
    if (!e.avviato || e.segnale || e.scaduto || e.stato != 0) return {};
    const auto regola = regolaDallUscita(e.uscita);
    // Named only once recorded: what the rules row says is what every later child does.
    if (!regola || !RegoleLente::ricorda(scaricate.impronta, *regola)) return {};
    RegolePreparate::condivise().segnaLenta(scaricate.impronta, *regola);
    scriviNelRegistroAntivirus(rigaRegolaLentaLasciata(*regola, LimitiSentinella::secondiScaricatePerFile));
    return *regola;
}

bool cercaInSfondo(const std::string& file, const ScaricatePerIFigli& scaricate, RichiestaProcesso base) {
    if (scaricate.stato != StatoScaricate::pronte || scaricate.impronta.empty()) return false;
    Ricerche& r = ricerche();
    {
        std::lock_guard g(r.lucchetto);
        // Checked and claimed under one lock, so two batch threads can't both start a search. A
        // set seen for the first time gets a count of 0 here.
        if (r.inCorso || r.vane.contains(scaricate.impronta) ||
            r.perInsieme[scaricate.impronta] >= LimitiSentinella::massimeRicerchePerInsieme)
            return false;
        r.inCorso = true;
        ++r.perInsieme[scaricate.impronta];
        ++r.avviate;
    }
    // The lock is already released: the body takes it again at its end, and would block itself if
    // run on this thread with it held.
    suUnFiloOQui([file, scaricate, base = std::move(base)] {
        std::string regola;
        // An exception counts as nothing found, so `inCorso` is still cleared; left true, it would
        // refuse every later search.
        try {
            regola = cerca(file, scaricate, base);
        } catch (const std::exception&) {
        }
        Ricerche& fatte = ricerche();
        std::lock_guard g(fatte.lucchetto);
        fatte.inCorso = false;
        // Empty also covers a child that didn't start or ran out of time: the set isn't searched
        // again in this run.
        if (regola.empty()) fatte.vane.insert(scaricate.impronta);
    });
    return true;
}

std::size_t ricercheAvviate() {
    Ricerche& r = ricerche();
    std::lock_guard g(r.lucchetto);
    return r.avviate;
}

}  // namespace velto::RicercaRegolaLenta
