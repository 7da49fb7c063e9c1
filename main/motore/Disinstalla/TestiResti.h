#pragma once
// The names of the kinds of leftovers an app leaves behind, kept here so that
// a wording change is made once.
#include <string_view>

namespace velto {

// The category texts, exactly as the engine writes them.
namespace categorieResto {
inline constexpr std::string_view datiApp = "Dati dell'app";
inline constexpr std::string_view cache = "Cache";
inline constexpr std::string_view preferenze = "Preferenze";
inline constexpr std::string_view contenitoreApp = "Contenitore dell'app";
inline constexpr std::string_view finestreSalvate = "Finestre salvate";
inline constexpr std::string_view datiSiti = "Dati dei siti";
inline constexpr std::string_view registri = "Registri";
inline constexpr std::string_view copioni = "Copioni dell'app";
inline constexpr std::string_view plugin = "Plug-in";
inline constexpr std::string_view pannelliImpostazioni = "Pannelli delle impostazioni";
inline constexpr std::string_view serviziMenu = "Servizi del menu";
inline constexpr std::string_view salvaschermo = "Salvaschermo";
inline constexpr std::string_view contenitoreCondiviso = "Contenitore condiviso";
inline constexpr std::string_view rapportiCrash = "Rapporti di crash";
inline constexpr std::string_view servizioAvvio = "Servizio all'avvio";
// An autostart entry: the desktop starts its program at login; it is a file, no running service.
inline constexpr std::string_view avvioAllAccesso = "Avvio all'accesso";
inline constexpr std::string_view ricevuta = "Ricevuta d'installazione";
inline constexpr std::string_view pluginAudio = "Plug-in audio";
inline constexpr std::string_view selettoriColore = "Selettori di colore";
inline constexpr std::string_view serviziPdf = "Servizi PDF";
inline constexpr std::string_view fileTemporanei = "File temporanei";
inline constexpr std::string_view installatoInsieme = "Installato insieme all'app";
}  // namespace categorieResto

}  // namespace velto
