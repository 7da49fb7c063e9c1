/*
 * Measures what the app costs in memory and processor time, through four separate probes started
 * by command-line switches. The two window probes drive one shared window controller through
 * opening, hiding, emptying and refilling, and note the footprint at each stage. They are chains
 * of timed pauses, so they need a running event loop, and rows collect in a shared object that the
 * callbacks keep alive. The other two take the difference of two processor-time readings, one
 * around a long rest and one around repeated calls of each monitor reading.
 */
#include "Prove/SondeMemoria.h"

#include <QTimer>
#include <QWindow>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/ImmagineFinestra.h"
#include "interfaccia/App/Avvisi.h"
#include "interfaccia/FinestraGrande/FinestraGrande.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"
#include "interfaccia/FinestraGrande/RicordiFinestra.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Monitor/Dispositivi.h"
#include "motore/Monitor/Processi.h"
#include "motore/Pulizia/ProgrammiAperti.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/MemoriaSistema.h"
#include "piattaforma/Processore.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto::Prove {
namespace {

constexpr double byteInMB = 1048576.0;
constexpr double pausaAttesaSvuotataSecondi = 0.25;
constexpr unsigned attesaSvuotataMisura = 239;   // extra polls: 240 in all, 60 s
// If the content outlasts these polls the probe goes on all the same, and its row says "vuota
// false".
constexpr unsigned attesaSvuotataSonda = 59;     // 60 polls, 15 s
constexpr double assestamentoRiposoSecondi = 35;
constexpr double pausaMappaMemoriaSecondi = 25;

std::string parola(bool v) { return v ? "true" : "false"; }
std::string nomePagina() { return std::string(nomeVoce(RicordiFinestra::condivisi().voceRicordata)); }

// The probe's own controller; it lives until the process ends. The delay
// before a hidden window drops its content comes from VELTO_ATTESA_LEGGERA
// (seconds) when given, so a run need not sit three minutes in the Dock.
FinestraGrande& finestraDellaSonda() {
    // Created on first use and never deleted, which is why the delayed callbacks can hold it by
    // reference.
    static auto* controllore = new FinestraGrande();
    if (const auto testo = variabileDiProva("VELTO_ATTESA_LEGGERA")) {
        const auto s = numeroDiProva(*testo);
        // Accepts 0 to one day: 0.5 becomes 500 ms, and 86400 becomes 86,400,000, which still fits
        // an int. Any other value leaves the controller's own delay.
        if (s && *s >= 0 && *s <= 86400) controllore->impostaAttesaAlleggerisci(static_cast<int>(*s * 1000));
    }
    return *controllore;
}

// True also when there is no window at all, so "vuota true" alone does not prove that a window is
// still there.
bool svuotata(FinestraGrande& c) { return !c.finestra() || !c.finestra()->ospite(); }

bool visibileSulloSchermo(const QWidget* w) {
    // isVisible() stays true for a window the user cannot see, so the native window must be
    // exposed as well.
    return w && w->isVisible() && !w->isMinimized() && w->windowHandle() && w->windowHandle()->isExposed();
}

void sondaSvuotata(FinestraGrande& c, unsigned conto, unsigned extra, std::function<void()> poi) {
    // The lambda is mutable so that `poi` can be moved on to the next poll; in a const one it
    // would be copied each time.
    pausa(pausaAttesaSvuotataSecondi, [&c, conto, extra, poi = std::move(poi)]() mutable {
        if (!svuotata(c) && conto < extra) return sondaSvuotata(c, conto + 1, extra, std::move(poi));
        poi();
    });
}

// Polls every 0.25 s while the content is still there, at most `extra` + 1 times.
void aspettaSvuotata(FinestraGrande& c, unsigned extra, std::function<void()> poi) {
    // With nothing to wait for, `poi` runs at once, inside this call.
    if (svuotata(c)) return poi();
    sondaSvuotata(c, 0, extra, std::move(poi));
}

[[noreturn]] void esciSenzaFinestra() {
    // _Exit skips the normal shutdown, so buffered output has to be flushed by hand.
    std::fflush(nullptr);
    std::_Exit(1);
}

struct PaginaDelGiro {
    VoceIndice voce;
    double secondi;
};
// The pages and the seconds each stays up, 15 s in all. The walk fills the window before its open
// footprint is noted.
constexpr PaginaDelGiro giroPagine[] = {{VoceIndice::prestazioni, 2.5},
                                        {VoceIndice::disinstalla, 5},
                                        {VoceIndice::servizi, 2.5},
                                        {VoceIndice::rimedi, 2.5},
                                        {VoceIndice::generale, 2.5}};

// Shows page `i`, waits its time, then calls itself for the next; past the last entry it runs
// `poi`.
void giraPagine(std::size_t i, std::function<void()> poi) {
    if (i >= std::size(giroPagine)) return poi();
    PaginaRichiesta::condivisa().impostaVoce(giroPagine[i].voce);
    pausa(giroPagine[i].secondi, [i, poi = std::move(poi)]() mutable { giraPagine(i + 1, std::move(poi)); });
}

// The state of one "--misura-leggera" run, shared by its callbacks from the first row to the final
// write.
struct Misura {
    std::string rapporto;
    std::vector<std::string> righe;
    std::int64_t restituiti = 0;
};

// Adds the last two of the eight rows: the footprint 3 s after closing, then 1 s after the free
// pages went back. The gap between them is memory the allocator was still holding.
void chiudiMisura(std::shared_ptr<Misura> m) {
    auto& c = finestraDellaSonda();
    if (c.finestra()) c.finestra()->close();
    pausa(3, [m] {
        m->righe.push_back("finestra chiusa: " + scriviMemoriaProcesso());
        restituisciPagineLibere();
        pausa(1, [m] {
            m->righe.push_back("finestra chiusa + pagine libere restituite: " + scriviMemoriaProcesso());
            // Being set is enough; the variable's value is not looked at. The process then stays
            // alive 25 s more, with "mem.txt.parziale" written beside a report named "mem.txt".
            if (!variabileDiProva("VELTO_ASPETTA_VMMAP")) return scriviEsitoEdEsci(m->righe, m->rapporto);
            // A pause for an outside memory-map tool, with the report already on disk beside.
            scriviRighe(m->righe, m->rapporto + ".parziale");
            pausa(pausaMappaMemoriaSecondi, [m] { scriviEsitoEdEsci(m->righe, m->rapporto); });
        });
    });
}

// Expects the window already minimised. Notes the footprint before emptying, after it, after
// freeing pages and after the content is back, then passes on to the closing step.
void misuraNelDock(std::shared_ptr<Misura> m) {
    auto& c = finestraDellaSonda();
    m->righe.push_back("nel Dock, prima dell'attesa: " + scriviMemoriaProcesso());
    aspettaSvuotata(c, attesaSvuotataMisura, [m, &c] {
        pausa(3, [m, &c] {
            // The word in brackets is read now, not assumed: it says false if the wait ran out
            // with the content still there.
            m->righe.push_back("nel Dock, svuotata (" + parola(svuotata(c)) + "): " + scriviMemoriaProcesso());
            m->restituiti = restituisciEConta();
            pausa(1, [m, &c] {
                // Whole division drops the fraction: 5,767,168 bytes, which are 5.5 MB, show as 5.
                m->righe.push_back("svuotata + pagine libere restituite (" +
                                   std::to_string(static_cast<std::int64_t>(m->restituiti / 1048576)) +
                                   " MB): " + scriviMemoriaProcesso());
                // The content comes back only after the freed figure is noted, so rebuilding it
                // counts in the next row alone.
                c.rimettiContenuto();
                pausa(3, [m, &c] {
                    m->righe.push_back("tornata (vuota " + parola(svuotata(c)) + ", pagina " + nomePagina() +
                                       "): " + scriviMemoriaProcesso());
                    chiudiMisura(m);
                });
            });
        });
    });
}

}  // namespace

std::int64_t restituisciEConta() {
    const auto prima = improntaDiQuestoProcesso();
    restituisciPagineLibere();
    const auto dopo = improntaDiQuestoProcesso();
    // A footprint that grew meanwhile gives 0 rather than a negative or wrapped figure: 300 MB
    // before and 310 after return 0.
    return prima > dopo ? static_cast<std::int64_t>(prima - dopo) : 0;
}

std::string scriviMemoriaProcesso() {
    const auto byte = improntaDiQuestoProcesso();
    // Zero stands for a failed reading. A real one of 157,286,400 bytes gives "150.0 MB".
    if (byte == 0) return "?";
    char testo[64];
    std::snprintf(testo, sizeof testo, "%.1f MB", static_cast<double>(byte) / byteInMB);
    return testo;
}

void misuraLeggera(const std::string& rapporto) {
    auto m = std::make_shared<Misura>();
    m->rapporto = rapporto;
    // Taken before the first call to `finestraDellaSonda`, which builds the controller, so the
    // baseline leaves out the controller and its window.
    m->righe.push_back("prima della finestra: " + scriviMemoriaProcesso());
    auto& c = finestraDellaSonda();
    c.apri();
    pausa(2, [m, &c] {
        giraPagine(0, [m, &c] {
            if (!c.finestra()) esciSenzaFinestra();
            m->righe.push_back("aperta, dopo il giro delle pagine: " + scriviMemoriaProcesso());
            c.finestra()->showMinimized();
            // The controller is asked to look at the visibility again once the window is
            // minimised, before the wait for it to empty.
            c.aggiornaVisibilita();
            pausa(2, [m] { misuraNelDock(m); });
        });
    });
}

void sondaLeggera(const std::string& cartella) {
    std::error_code e;
    // With the error code passed in, a failure does not throw, and a folder that already exists is
    // no error.
    std::filesystem::create_directories(cartella, e);
    auto& c = finestraDellaSonda();
    c.apri();
    pausa(0.5, [cartella, &c] {
        PaginaRichiesta::condivisa().impostaVoce(VoceIndice::sicurezza);
        pausa(1.5, [cartella, &c] {
            FinestraSagomata* f = c.finestra();
            if (!f) esciSenzaFinestra();
            auto righe = std::make_shared<std::vector<std::string>>();
            righe->push_back("aperta, pagina " + nomePagina() + ": " + scriviMemoriaProcesso() + " · vuota " +
                             parola(svuotata(c)) + " · visibile " + parola(visibileSulloSchermo(f)));
            f->lower();
            // Lowering hides the window only where others cover it; if it still counts as visible
            // it is minimised, as the emptying needs a hidden window.
            if (visibileSulloSchermo(f)) f->showMinimized();
            c.aggiornaVisibilita();
            aspettaSvuotata(c, attesaSvuotataSonda, [cartella, righe, &c] {
                pausa(2, [cartella, righe, &c] {
                    righe->push_back("nascosta, dopo l'attesa: " + scriviMemoriaProcesso() + " · vuota " +
                                     parola(svuotata(c)));
                    // The refill gets 2.5 s before the row and the picture, so that both show the
                    // page after its return.
                    c.rimettiContenuto();
                    pausa(2.5, [cartella, righe, &c] {
                        righe->push_back("tornata: " + scriviMemoriaProcesso() + " · vuota " + parola(svuotata(c)) +
                                         " · pagina " + nomePagina());
                        // Without a picture the run goes on, and "leggera.txt" is written all the
                        // same.
                        if (const auto foto = immagineFinestra(c.finestra(), true))
                            salvaPNG(*foto, cartella, "tornata.png");
                        scriviRighe(*righe, cartella, "leggera.txt");
                        if (c.finestra()) c.finestra()->close();
                        pausa(0.5, [] {
                            std::fflush(nullptr);
                            std::_Exit(0);
                        });
                    });
                });
            });
        });
    });
}

// The upper bound matters because `misuraRiposoAvvisi` casts the seconds to a signed 64-bit number
// for its text. "90" and "0" pass; "-1" and "inf" give nothing.
std::optional<double> secondiDiRiposo(const std::string& testo) {
    const auto n = numeroDiProva(testo);
    // 2^63 itself is out of range; every double below it fits.
    if (!n || !std::isfinite(*n) || *n < 0 || *n >= 9223372036854775808.0) return std::nullopt;
    return n;
}

void misuraRiposoAvvisi(bool spenti, const std::string& rapporto, double secondi) {
    // The watchers start before the settling pause, so their start-up cost falls outside the
    // measured stretch. The callback is empty: the alerts are watched but nothing is done with
    // them.
    if (!spenti) Avvisi::condiviso().avvia([](std::optional<TipoAvviso>) {});
    pausa(assestamentoRiposoSecondi, [spenti, rapporto, secondi] {
        const double prima = secondiProcessoreDiQuestoProcesso();
        pausa(secondi, [spenti, rapporto, secondi, prima] {
            // Processor seconds used by the whole process between the two readings, not elapsed
            // time; a process that slept throughout stays near 0.
            const double usati = secondiProcessoreDiQuestoProcesso() - prima;
            const auto impronta = improntaDiQuestoProcesso();
            char processore[64];
            std::snprintf(processore, sizeof processore, "%.4f s", usati);
            // The footprint is unsigned and the formatter is given a signed number, so anything
            // above INT64_MAX is held at that value.
            const std::int64_t byte =
                impronta > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(impronta);
            // The pause lasts the exact seconds given, but the text drops the fraction: 90.7 is
            // written as "90 s".
            scriviEsitoEdEsci({std::string("sensori: ") + (spenti ? "spenti" : "accesi"),
                               "processore in " + std::to_string(static_cast<std::int64_t>(secondi)) +
                                   " s: " + processore,
                               "memoria (phys_footprint): " + testoByte(byte, StileByte::memoria)},
                              rapporto);
        });
    });
}

namespace {

struct LetturaDaMisurare {
    const char* etichetta;
    std::function<void()> leggi;
    // Must be above zero, as the average divides by it.
    int volte;
};

// Averages processor time, so time a reading spends blocked does not count, while work on the
// process's other threads does. 0.05 s over 20 calls is 0.05 * 1000 / 20 = 2.50 ms.
std::string costoDi(const LetturaDaMisurare& l) {
    l.leggi();   // first-use costs stay out of the average
    const double prima = secondiProcessoreDiQuestoProcesso();
    for (int i = 0; i < l.volte; ++i) l.leggi();
    const double ms = (secondiProcessoreDiQuestoProcesso() - prima) * 1000 / l.volte;
    char testo[160];
    std::snprintf(testo, sizeof testo, "%s\t%.2f ms", l.etichetta, ms);
    return testo;
}

}  // namespace

void misuraCostoLetture(const std::string& rapporto) {
    // One object serves all 21 calls of its reading, the unmeasured one included. The lambda holds
    // it by reference, so it must outlive the loop below.
    Processi processi;
    const std::vector<LetturaDaMisurare> letture = {
        {"processore (ticchi)", [] { (void)leggiTicchi(); }, 20},
        {"processi (tutti)", [&processi] { (void)processi.campiona(); }, 20},
        {"memoria", [] { (void)memoriaDiSistema(); }, 20},
        {"disco", [] { (void)spazioDiscoAvvio(); }, 20},
        {"dischi esterni", [] { (void)Dispositivi::dischi(); }, 20},
        {"usb", [] { (void)Dispositivi::usb(); }, 20},
        {"bluetooth", [] { (void)Dispositivi::bluetooth(); }, 5},
        {"app aperte (NSWorkspace)", [] { (void)nomiAppAperte().size(); }, 20},
    };
    std::vector<std::string> righe;
    // The readings run one after the other without returning to the event loop, so timers and
    // window events do not mix into the figures.
    for (const auto& l : letture) righe.push_back(costoDi(l));
    scriviEsitoEdEsci(righe, rapporto);
}

bool avviaSondaLeggera(const ArgomentiProve& a) {
    const auto cartella = a.dopo("--sonda-leggera");
    if (!cartella) return false;
    // Started from the event loop, so this entry returns true before the probe has done anything;
    // the path is copied because the arguments may be gone by then.
    QTimer::singleShot(0, [c = *cartella] { sondaLeggera(c); });
    return true;
}

bool avviaMisuraLeggera(const ArgomentiProve& a) {
    const auto file = a.dopo("--misura-leggera");
    if (!file) return false;
    QTimer::singleShot(0, [f = *file] { misuraLeggera(f); });
    return true;
}

bool avviaRiposoAvvisi(const ArgomentiProve& a) {
    const auto file = a.dopo("--riposo-avvisi", 1);
    const auto testo = a.dopo("--riposo-avvisi", 2);
    // Both the file and the seconds are needed. A missing word or an unusable number returns false
    // and starts nothing.
    if (!file || !testo) return false;
    const auto secondi = secondiDiRiposo(*testo);
    if (!secondi) return false;
    QTimer::singleShot(0, [spenti = a.haParola("spenti"), f = *file, s = *secondi] { misuraRiposoAvvisi(spenti, f, s); });
    return true;
}

bool avviaCostoLetture(const ArgomentiProve& a) {
    const auto file = a.dopo("--costo-letture");
    if (!file) return false;
    // Once begun, this probe runs to its exit in a single event-loop turn, unlike the others,
    // which wait on timers.
    QTimer::singleShot(0, [f = *file] { misuraCostoLetture(f); });
    return true;
}

}  // namespace velto::Prove
