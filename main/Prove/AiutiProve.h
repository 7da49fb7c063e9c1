#pragma once
// What many harness modes share: the end of a run with its result file, the
// one pause every wait goes through (with the run's time scale), waiting for
// the general check to finish, showing a page and letting it settle, the
// rehearsal window, and the rehearsal test.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "motore/Finestra/VoceIndice.h"

namespace velto::Prove {

class ArgomentiProve;

// The lines joined by line feeds (none after the last), written atomically as
// UTF-8; the process then ends with status 0, even when the write failed.
[[noreturn]] void scriviEsitoEdEsci(const std::vector<std::string>& righe, const std::string& percorso);
// The same text and the same atomic write, without ending (shared by the modes' own files).
enum class ACapoFinale { no, si };
bool scriviRighe(const std::vector<std::string>& righe, const std::string& percorso, ACapoFinale finale = ACapoFinale::no);
// A report of the tours and probes: the lines, each ended by a line feed (an
// empty list is one line feed), written atomically as `nome` inside the folder,
// which is never created here.
bool scriviRighe(const std::vector<std::string>& righe, const std::string& cartella, const std::string& nome);

// The value of one of the harness's "VELTO_" variables, as the launch found it.
std::optional<std::string> variabileDiProva(const std::string& nome);

// The factor every harness pause is multiplied by: "VELTO_PROVE_SCALA" among
// the harness's variables (a positive number), else 1. CI runs at a small scale.
double scalaDelTempo();
// Calls `poi` on the interface thread after `secondi` × the scale.
void pausa(double secondi, std::function<void()> poi);

inline constexpr double attesaMassimaControlloSecondi = 240;
// Waits until no check of any kind runs (or 240 s pass: then one line on the
// standard output says so), then until the app's shown windows hold still
// (FinestreProve.h). The first look comes after 0.5 s.
void aspettaFineControllo(std::function<void()> poi);
// Asks the big window for the page, then waits until the app's shown windows
// hold still, the page's fade included.
void mostraPaginaEAspetta(VoceIndice voce, std::function<void()> poi);
// A fresh big window, kept until the process ends; closing it quits the app.
void apriFinestraGrandeNuova();

// The identity this harness was built with (a build setting).
const char* identitaDellaProva();
inline constexpr const char* identitaDiRiprova = "com.zelk.velto.prova";
// A rehearsal run: the rehearsal identity without "--riavvio-prova", or "--prova-finale" anywhere.
bool inProva(const ArgomentiProve& argomenti);

}  // namespace velto::Prove
