#pragma once
// The sentences of the updates page that depend on what a check could read,
// kept here so that a wording change is made once.
#include <string>

#include "motore/Aggiornamenti/FontiLette.h"

namespace velto::Aggiornamenti {

// The fixed words of the updates page: where an update comes from, and the button that opens the software centre.
inline constexpr const char* fonteCentroSoftware = "dal centro software";
inline constexpr const char* fonteDebian = "da Debian";
inline constexpr const char* fonteFlatpak = "da Flatpak";
inline constexpr const char* fonteCanale = "dal suo canale";
inline constexpr const char* fontePropria = "da sola o dal suo sito";
inline constexpr const char* apriCentroSoftware = "Apri il centro software";

// What the check does here: the package managers' lists the computer already
// keeps, and the own sites of the apps that have a feed.
inline constexpr const char* spiegazioneAggiornamenti =
    "Velto guarda se c'è una versione nuova e ti porta dove si aggiorna. Non installa niente da sola. Per le app "
    "di Debian e di Flatpak legge gli elenchi che il computer tiene già; le app con un loro canale le chiede al loro "
    "sito. Le tue app non ci sono: le aggiorni tu.";
inline constexpr const char* tutteAggiornate = "Tutte le app che so controllare sono aggiornate.";

// The message in place of the rows when no app has a newer version: the usual
// one only when something was read and every feed asked answered.
std::string messaggioNienteDiNuovo(const FontiLette& fonti);
// Which lists were read and when they were last refreshed (they are not
// downloaded again), and what the network gave: nothing asked, every site
// reached, some, or none.
std::string testoFontiLette(const FontiLette& fonti);

}  // namespace velto::Aggiornamenti
