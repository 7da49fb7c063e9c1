#pragma once
// What the settings page works out before it draws: the note under the daily
// rules switch, the volume as dots and as a percentage, and the appearance
// options. No drawing here, so each can be checked on its own.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Antivirus/CartellaRegole.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

// Fixed words of the settings page, kept here so that a wording change is made once.
inline constexpr const char* titoloAvvisoCaldo = "Computer che rallenta per il caldo";
// Velto runs from the build or a copy, not from its installed place.
inline constexpr const char* soloSeInstallata = "solo se installata";
// An autostart entry starts Velto when the person logs in, not when the computer is switched on.
inline constexpr const char* rigaAvvioAllAccesso = "Velto parte all'accesso";
// The tray's icon goes with the window: nothing of Velto stays running.
inline constexpr const char* suggerimentoEsci = "Chiude Velto, anche la sua icona nell'area di notifica";

inline constexpr int puntiVolume = 20;
inline constexpr double passoVolumeAccessibile = 0.05;
inline constexpr std::string_view indirizzoRegoleElastic = "github.com/elastic/protections-artifacts";

// The note: the fixed sentence, then what the saved state knows (a date with
// no count writes 0), then the lines of the last update started by hand.
std::string testoRegole(const RegoleAggiornate::Stato& stato, const std::vector<std::string>& ultime);

// The warning on the settings page when a change could not be saved: the
// folder it should have gone to, and that the change lasts only this session.
std::string testoImpostazioniNonSalvate(std::string_view cartella);
// The note when the settings file could not be read and was set aside under
// a new name: where it went, and that Velto started again from its defaults.
std::string testoImpostazioniMesseDaParte(std::string_view file);

// The notice at the start that set such a file aside, told once: where the
// file went and which choices are back to their first value.
inline constexpr const char* titoloImpostazioniMesseDaParte = "Impostazioni tornate come all'inizio";
inline constexpr const char* tastoApriImpostazioni = "Apri Impostazioni";
// The choices of the settings page whose value the store no longer holds, as
// each one is now ("le impronte si controllano con Team Cymru"), in the page's order.
std::vector<std::string> scelteTornateAllInizio(const Impostazioni& impostazioni);
std::string avvisoImpostazioniMesseDaParte(std::string_view file, const std::vector<std::string>& tornate);

// Dots lit and the percentage of a volume as the sound player reads it
// (volumeDaImpostazione), rounded with halves away from zero; a volume that
// is not a number counts as 0, as the player hears it.
int puntiVolumeAccesi(double volume);
int percentoVolume(double volume);
// The volume a drag sets: the pointer's share of the width, clamped to 0…1.
double volumeDaTrascinamento(double x, double larghezza);
// The diameter of each dot on a control of that width: a cell less 3, at most 9.
double diametroPuntoVolume(double larghezza);

struct OpzioneAspetto {
    std::string_view valore, titolo;
};
inline constexpr OpzioneAspetto opzioniAspetto[] = {{"chiaro", "Chiaro"}, {"scuro", "Scuro"}, {"mac", "Come il sistema"}};

}  // namespace velto
