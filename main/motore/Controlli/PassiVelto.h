#pragma once
// The running list of step lines that the work views follow: one line per
// app closed or put to rest and per cleaning step, in order, each waiting,
// running, done or skipped. One shared list exists; the tidy-up of the check
// and the space removal replace it at the start of each run, and the
// cleaning's progress events move its lines forward.
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "motore/Analisi/VoceSpazio.h"
#include "motore/Finestra/Sezione.h"
#include "motore/Pulizia/EsecuzioneSpazio.h"
#include "motore/Pulizia/PassoPulizia.h"
#include "motore/Sistema/Osservatori.h"
#include "piattaforma/Orologio.h"

namespace velto {

struct Proposta;

struct PassoVelto {
    // In this order: a line is unfinished while it is `attesa` or `inCorso`;
    // `inParte` is a step that ended with part of it left behind.
    enum class Stato { attesa, inCorso, fatto, inParte, saltato };
    std::string id;
    Sezione sezione = Sezione::spazio;
    std::string titolo;
    std::string valore;
    Stato stato = Stato::attesa;
    std::string nota;
    bool operator==(const PassoVelto&) const = default;
};

// One line per step, in order; a skipped step starts skipped, its reason as the note.
std::vector<PassoVelto> passiVeltoDaPulizia(const std::vector<PassoPulizia>& passi);
// One waiting line per proposal: "Chiudo <nome>" or "A riposo: <nome>", its detail as value.
std::vector<PassoVelto> passiVeltoDaProposte(const std::vector<Proposta>& proposte);
// The lines of one section, in order.
std::vector<PassoVelto> passiDellaSezione(const std::vector<PassoVelto>& passi, Sezione s);
// The lines done (whole or in part) or skipped.
std::size_t passiFiniti(const std::vector<PassoVelto>& passi);

// The least time each step to do takes, in seconds, so every line is seen running.
double ritmoPuliziaSecondi(std::size_t passiDaFare);

// The lines a list of at most `massimo` rows shows: the line being worked on
// with up to two finished ones above it, the window stopping at the end of
// the list; `attivo` while some line waits or runs.
struct FinestraPassi {
    std::size_t inizio = 0;   // first line shown; also the count of lines before it
    std::size_t fine = 0;     // one past the last line shown
    bool attivo = false;
    bool operator==(const FinestraPassi&) const = default;
};
FinestraPassi finestraPassi(const std::vector<PassoVelto>& passi, std::size_t massimo);
// The lines above and below the window: "1 passo già fatto", "3 passi già
// fatti"; "e un altro dopo", "e altri 3 dopo".
std::string passiGiaFatti(std::size_t prima);
std::string altriPassiDopo(std::size_t dopo);
// How green a running line's dot is at `t` seconds of the run: 0.4 to 1, one cycle every 2π/6 s.
double pulsazionePasso(double t);

// The shared list. Lives on the main thread; observers hear of every change
// (never of a value stored again unchanged).
class PassiVelto {
public:
    // The one the app uses, made on first use and never replaced.
    static PassiVelto& condivisi();
    PassiVelto();

    const std::vector<PassoVelto>& passi() const { return passi_; }
    Orologio::Istante inizio() const { return inizio_; }
    void impostaPassi(std::vector<PassoVelto> passi);
    void impostaInizio(Orologio::Istante inizio);
    // A new run: the lines, then the start now.
    void nuovaCorsa(std::vector<PassoVelto> passi);

    // Moves the first line with `id` to `stato` (and sets its note when one
    // is given); an unknown id changes nothing and tells no one.
    void aggiorna(const std::string& id, PassoVelto::Stato stato, const std::string* nota = nullptr);
    // One progress event of the cleaning executor, on its line.
    void applicaEvento(const EsecuzioneSpazio::Evento& evento);
    // A plausible half-done run for the screenshot tours: the proposals
    // done, the first half of the cleaning lines done, the next one running.
    void simulaAMeta(const std::vector<VoceSpazio>& voci, const std::vector<Proposta>& proposte);

    int osserva(std::function<void()> osservatore);
    void smettiDiOsservare(int gettone);
    // After each `aggiorna` that changed a line: the share of lines finished
    // (for the sound player's step progress).
    void impostaSuAvanzamento(std::function<void(double frazione)> f) { suAvanzamento_ = std::move(f); }

private:
    void avvisa();
    std::function<void(double frazione)> suAvanzamento_;
    std::vector<PassoVelto> passi_;
    Orologio::Istante inizio_;
    Osservatori osservatori_;
};

}  // namespace velto
