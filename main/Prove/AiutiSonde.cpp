/*
 * Starts the probes named on the command line and keeps their results table. `avviaSonda` checks
 * the words after a switch and queues the probe on the event loop, so it runs after the caller has
 * returned. A probe can then add its row with `aggiungiRigaTabella` and end the process with
 * `esciDallaSonda`.
 */
#include "Prove/AiutiSonde.h"

#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Prove/ArgomentiProve.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Testo.h"

namespace velto::Prove {
namespace {

constexpr double secondiMassimiSonda = 86400;
constexpr std::size_t limiteTabellaByte = 16 * 1024 * 1024;

}  // namespace

void creaCartellaSonda(const std::string& cartella) {
    std::error_code e;
    std::filesystem::create_directories(cartella, e);
}

void esciDallaSonda(int stato) {
    std::fflush(nullptr);
    std::_Exit(stato);
}

std::optional<double> secondiDiSonda(const std::string& testo) {
    const auto n = numeroDiProva(testo);
    // Both ends are accepted: "0" and "86400" pass, "-1" and "86401" do not.
    if (!n || !std::isfinite(*n) || *n < 0 || *n > secondiMassimiSonda) return std::nullopt;
    return n;
}

bool avviaSonda(const ArgomentiProve& a, std::string_view interruttore, void (*sonda)(const std::string&)) {
    const auto percorso = a.dopo(interruttore);
    if (!percorso) return false;
    // The path is copied into the lambda, which runs after this function's locals are gone.
    QTimer::singleShot(0, [sonda, p = *percorso] { sonda(p); });
    return true;
}

bool avviaSonda(const ArgomentiProve& a, std::string_view interruttore, void (*sonda)(const std::string&, double)) {
    const auto percorso = a.dopo(interruttore, 1);
    const auto testo = a.dopo(interruttore, 2);
    const auto secondi = testo ? secondiDiSonda(*testo) : std::nullopt;
    // Both words are needed, so a missing or refused number queues nothing.
    if (!percorso || !secondi) return false;
    QTimer::singleShot(0, [sonda, p = *percorso, s = *secondi] { sonda(p, s); });
    return true;
}

void aggiungiRigaTabella(const std::string& file, const std::string& intestazione, const std::string& riga) {
    auto testo = leggiFileRegolare(file, limiteTabellaByte);
    // Nothing is put between the header and the row, so `intestazione` must bring its own final
    // line feed.
    if (!testo || !eUtf8Valido(*testo)) testo = intestazione;
    scriviFileAtomico(file, *testo + riga + "\n");
}

}  // namespace velto::Prove
