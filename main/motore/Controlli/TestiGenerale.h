#pragma once
// What the general check's page works out before it draws: which screen it
// shows, the run's header and sentence, and each grade's card at rest (the
// title, the estimated duration as dots, one dot for ten seconds of expected
// work, and in words, and what the grade looks at; constants, not measured).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Analisi/GradoControllo.h"
#include "motore/Finestra/ModelloControllo.h"

namespace velto {

inline constexpr std::string_view legendaPuntiniGrado = "Un puntino, dieci secondi.";

struct SchedaGrado {
    std::string_view titolo;
    int puntini;
    std::string_view durata;
    std::string_view descrizione;
};

SchedaGrado schedaGrado(GradoControllo g);

// The grade the cards show: the one just tapped when there is one, else the
// stored text's grade, `intermedio` for a missing or unknown text.
GradoControllo gradoMostrato(std::optional<GradoControllo> toccato, const std::optional<std::string>& salvato);

// "riposo", "giro|<section>", "resoconto|scelta" (also while confirming),
// "resoconto|lavoro", "resoconto|fatta".
std::string identitaSchermata(const Fase& fase, Rifinitura rifinitura);
// "Controllo generale · Intermedio · 1 di 3".
std::string etichettaGiro(GradoControllo grado, Sezione s);
// How far the row of dots over the three sections has come (0…1): the running
// section counts its progress, a section with no state or done counts as whole.
double quotaGiro(Sezione s, const StatoControllo& stato);
std::string_view fraseGiro(Sezione s);
// The start page's words after «Ferma» stopped a whole check, from the
// sections it finished (in their order): "Controllo fermato prima della fine.
// Fatto: spazio. Non fatto: sicurezza e prestazioni."
std::string fraseControlloFermato(const std::vector<Sezione>& finite);
inline constexpr const char* controlloFermato = "Controllo fermato prima della fine";
// After a stopped check's words in the log, its scan when that had ended:
// "Già finita la scansione leggera: 12 file in 3 s, …".
std::string rigaScansioneGiaFinita(const std::string& rigaScansione);
inline constexpr const char* nessunaParteFinita = ": nessuna parte finita.";

}  // namespace velto
