/*
 * Runs a space analysis in a child process and turns what the child prints back into a result. A
 * run goes from avviaAnalisiSpazio, which finds it a thread, through analizzaSpazio, which feeds
 * the pace, to analisiSpazioInFiglio, which decides between another child, an empty result and
 * this process. While a child runs, one loop drains both of its pipes, relaying progress lines and
 * collecting the answer, which is decoded only after a clean exit. The running thread and a
 * stopping thread share the FiglioAnalisi, whose lock guards the pid and the stop flag.
 */
#include "motore/Analisi/CorsaAnalisi.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/Andatura.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Sistema/Uscita.h"
#include "piattaforma/AlberoProcessi.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "piattaforma/QuestoProcesso.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

constexpr std::size_t pezzoLettura = 65536;

// Reads what is there now; false at the end of the stream or on an error.
bool leggiDisponibile(int fd, std::string& dove) {
    char buffer[pezzoLettura];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // An interrupted or momentarily empty read is no end: the stream stays open and nothing is
    // appended.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (n <= 0) return false;
    dove.append(buffer, static_cast<std::size_t>(n));
    return true;
}

// Standard output to its end, standard error relayed as it comes.
std::string leggiFiglio(int uscita, int errore, RigheAnalisi& righe, const Avanzamento& inoltra) {
    std::string risposta;
    bool uscitaAperta = true;
    bool erroreAperto = true;
    while (uscitaAperta) {
        // poll ignores a negative descriptor. Without the -1, a closed standard error would report
        // a hang-up at once on every turn and the loop would spin.
        pollfd fds[2] = {{uscita, POLLIN, 0}, {erroreAperto ? errore : -1, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Any event counts, not just POLLIN: a hang-up must also lead to a read, whose 0 marks the
        // end. Standard error goes first, so progress that arrives together with the end of the
        // output is still relayed.
        if (fds[1].revents != 0) {
            std::string dati;
            erroreAperto = leggiDisponibile(errore, dati);
            if (!dati.empty()) righe.ricevi(dati, inoltra);
        }
        if (fds[0].revents != 0) uscitaAperta = leggiDisponibile(uscita, risposta);
    }
    return risposta;
}

std::string sostituisciACapo(std::string t) {
    for (char& c : t)
        if (c == '\n') c = ' ';
    return t;
}

// The one stored path, shared by the setter and the reader. It has no lock, so it must be set
// before other threads exist.
std::filesystem::path& programmaFigli() {
    static std::filesystem::path p;
    return p;
}

}  // namespace

void impostaProgrammaFigli(std::filesystem::path programma) { programmaFigli() = std::move(programma); }

ComandoFiglio comandoFiglioPredefinito() {
    const std::filesystem::path& p = programmaFigli();
    std::error_code e;
    // The execute permission alone would also accept a directory, hence the test for a regular
    // file. The error_code form makes a failed lookup fall back to this executable instead of
    // throwing.
    if (!p.empty() && ::access(p.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(p, e)) return {p, std::nullopt};
    return {eseguibileCorrente(), std::nullopt};
}

// The flag outlives the child and is not cleared again, so a handle serves one run. With no child
// running, pid_ is -1 and only the flag changes; lanciaAnalisiFiglia reads it under the same lock
// before starting.
void FiglioAnalisi::ferma() {
    std::lock_guard b(lucchetto_);
    fermato_ = true;
    if (pid_ > 0) fermaAlberoProcessi(pid_);
}

bool FiglioAnalisi::fermato() const {
    std::lock_guard b(lucchetto_);
    return fermato_;
}

// For example, "0.25", a tab and "Cache" give 0.25 and "Cache". Later tabs belong to the text, and
// a line with nothing after the tab is refused.
std::optional<std::pair<double, std::string>> leggiRigaAvanzamento(std::string_view grezza) {
    const std::string riga = riparaUtf8(grezza);
    // The first field runs to the first tab after at least one character; the text is all the rest.
    std::size_t inizio = 0;
    std::optional<std::string> primo;
    std::size_t resto = riga.size();
    for (std::size_t i = 0; i < riga.size(); ++i) {
        if (riga[i] != '\t') continue;
        if (i > inizio) {
            primo = riga.substr(inizio, i - inizio);
            resto = i + 1;
            break;
        }
        // A tab with nothing before it only moves the start, so leading tabs are skipped.
        inizio = i + 1;
    }
    if (!primo || resto >= riga.size()) return std::nullopt;
    double frazione = 0;
    const char* fine = primo->data() + primo->size();
    const auto [dove, errore] = std::from_chars(primo->data(), fine, frazione);
    // The whole field must be a number, so "0.5x" fails. from_chars also accepts "inf" and "nan",
    // which the last test refuses. The range is not checked: 7 passes.
    if (errore != std::errc() || dove != fine || !std::isfinite(frazione)) return std::nullopt;
    return std::make_pair(frazione, riga.substr(resto));
}

std::string rigaAvanzamento(const std::string& testo, double frazione) {
    char numero[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same value,
    // and like from_chars it ignores the locale, so both ends agree on the decimal point.
    const auto [fine, errore] = std::to_chars(numero, numero + sizeof numero, frazione);
    std::string riga = errore == std::errc() ? std::string(numero, fine) : std::string("0");
    return riga + '\t' + sostituisciACapo(testo) + '\n';
}

void scriviAvanzamentoAnalisi(const std::string& testo, double frazione) {
    scriviTutto(STDERR_FILENO, rigaAvanzamento(testo, frazione));
}

// Bytes may be cut anywhere. If "0.1", tab, "A", line feed and "0.2" arrive, A is reported and
// "0.2" is kept; a following "5", tab, "B" and line feed then complete 0.25 with B. Lines that do
// not parse are dropped. The callback must not call back into the same object, whose mutex is not
// recursive.
void RigheAnalisi::ricevi(std::string_view dati, const Avanzamento& inoltra) {
    std::lock_guard b(lucchetto_);
    resto_.append(dati);
    std::size_t inizio = 0;
    for (std::size_t fine; (fine = resto_.find('\n', inizio)) != std::string::npos; inizio = fine + 1) {
        if (auto r = leggiRigaAvanzamento(std::string_view(resto_).substr(inizio, fine - inizio)))
            inoltra(r->second, r->first);
    }
    resto_.erase(0, inizio);
}

std::optional<AnalisiSpazio> lanciaAnalisiFiglia(GradoControllo grado, const Avanzamento& inoltra,
                                                 FiglioAnalisi& figlio, const ComandoFiglio& comando, bool* avviato) {
    // Set before the first return, so every early exit reports that no child started.
    if (avviato) *avviato = false;
    if (comando.eseguibile.empty()) return std::nullopt;
    RichiestaProcesso richiesta;
    richiesta.eseguibile = comando.eseguibile;
    richiesta.argomenti = {"--analisi-figlio", "--grado", std::string(testoGrado(grado))};
    // Progress and answer are read from separate descriptors; mixed together, progress lines would
    // spoil the answer to decode.
    richiesta.erroreInUscita = false;
    richiesta.ambiente = comando.ambiente;
    ProcessoFiglio processo;
    {
        // Held across the start: a stop comes either before it (and prevents
        // it) or after the child is known (and ends it).
        std::lock_guard b(figlio.lucchetto_);
        if (figlio.fermato_ || !processo.avvia(richiesta)) return std::nullopt;
        figlio.pid_ = processo.pid();
    }
    if (avviato) *avviato = true;
    RigheAnalisi righe;
    const std::string risposta = leggiFiglio(processo.descrittoreUscita(), processo.descrittoreErrore(), righe, inoltra);
    // Wait for the exit without reaping, so a stop never signals a number
    // that the system may already have given to another process.
    processo.aspettaFineSenzaRaccogliere();
    {
        // From here a stop only sets the flag. This must come before attendi collects the child
        // and frees its number.
        std::lock_guard b(figlio.lucchetto_);
        figlio.pid_ = -1;
    }
    bool perSegnale = false;
    const int stato = processo.attendi(&perSegnale);
    // A child killed by a stop ends here too, so a partial answer is never decoded.
    if (perSegnale || stato != 0) return std::nullopt;
    return decodificaAnalisi(risposta);
}

AnalisiSpazio analisiSpazioInFiglio(GradoControllo grado, const Avanzamento& inoltra, FiglioAnalisi& figlio,
                                    const ComandoFiglio& comando) {
    bool avviato = false;
    for (int tentativo = 0; tentativo < tentativiFiglioAnalisi; ++tentativo) {
        if (auto r = lanciaAnalisiFiglia(grado, inoltra, figlio, comando, &avviato)) return std::move(*r);
        // Another attempt makes sense only after a child that started and then failed.
        if (!avviato || figlio.fermato()) break;
    }
    // Tested before avviato: a stop that came before the start also leaves avviato false, and the
    // run would otherwise go on to the analysis in this process.
    if (figlio.fermato()) {
        AnalisiSpazio vuota = AnalisiSpazio::vuota();
        vuota.grado = "intermedio";
        return vuota;
    }
    if (avviato) {
        AnalisiSpazio vuota = AnalisiSpazio::vuota();
        vuota.grado = std::string(testoGrado(grado));
        vuota.avvisi.push_back(avvisoAnalisiNonRiuscita);
        return vuota;
    }
    // The run moves into this process with the child's bounds: one allocator
    // arena per core (the crew's threads are the same either way).
    unaArenaPerNucleo();
    AnalisiProfonda analisi(grado);
    return analisi.analizza(inoltra);
}

AnalisiSpazio analizzaSpazio(GradoControllo grado, const Avanzamento& avanzamento, FiglioAnalisi& figlio,
                             const ComandoFiglio& comando, AndaturaAnalisi* propria) {
    auto& andatura = propria ? *propria : AndaturaAnalisi::condivisa();
    andatura.inizia(grado);
    // The pace is fed even when the caller passed no callback. Capturing by reference is fine
    // because the run blocks until the callback is no longer used.
    const Avanzamento inoltra = [&](const std::string& testo, double frazione) {
        andatura.segna(frazione);
        if (avanzamento) avanzamento(testo, frazione);
    };
    AnalisiSpazio risultato = analisiSpazioInFiglio(grado, inoltra, figlio, comando);
    andatura.concludi(!figlio.fermato());
    return risultato;
}

std::future<AnalisiSpazio> avviaAnalisiSpazio(GradoControllo grado, Avanzamento avanzamento,
                                              std::shared_ptr<FiglioAnalisi> figlio, ComandoFiglio comando,
                                              AndaturaAnalisi* andatura) {
    auto corsa = [grado, avanzamento = std::move(avanzamento), figlio = std::move(figlio),
                  comando = std::move(comando), andatura] {
        return analizzaSpazio(grado, avanzamento, *figlio, comando, andatura);
    };
    try {
        // async receives a copy, so corsa is still whole if no thread can be created. The deferred
        // run then starts only when someone waits on the future or asks for its result. The lambda
        // shares ownership of figlio, but andatura is a plain pointer that must outlive the run.
        return std::async(std::launch::async, corsa);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, std::move(corsa));
    }
}

}  // namespace velto
