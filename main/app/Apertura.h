#pragma once
// How this process was opened (by hand, at login, by its own quiet relaunch,
// or as a copy with extra options), decided once at the interactive start and
// written to the system log. The launch decides on it whether to open the big
// window and whether to ask a running copy for its window.
#include <optional>
#include <string>
#include <vector>

namespace velto {

enum class ModoApertura { aMano, accensione, riavvioSilenzioso, copiaDiProva };

// The label written to the log: "a mano", "accensione", ...
const char* etichettaApertura(ModoApertura modo);

// What the decision looks at, gathered from the process and the session.
struct IndiziApertura {
    std::vector<std::string> argomenti;            // after the program path
    std::optional<std::string> avvioAutomatico;    // the autostart's marker, when it started us
    std::string mittente;                          // name of the process that started us
    std::optional<double> secondiDallAccesso;      // since the latest local login
};

struct Apertura {
    ModoApertura modo = ModoApertura::aMano;
    std::string dettaglio;
};

// Pure: the case and the detail for the log.
Apertura decidiApertura(const IndiziApertura& indizi);

// Within this many seconds of the local login an opening counts as at login.
inline constexpr double finestraAccessoSecondi = 60;

// This process's opening; aMano until registraApertura has run.
ModoApertura modoApertura();

// Seconds since the user's latest local login; absent when unknown.
std::optional<double> secondiDallAccesso();

// Decides modoApertura and writes "Velto: apertura <label> (<detail>)" to the
// system log. Only the first call in a process acts; the launch calls it first.
void registraApertura();

}  // namespace velto
