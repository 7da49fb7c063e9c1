#pragma once
// The titles and texts of the alerts that the shell raises itself (memory,
// heat, disk) and of the settings page's test alerts.
#include <cstdint>
#include <optional>
#include <string>

#include "motore/Avvisi/TipoAvviso.h"

namespace velto {

struct TestoAvviso {
    std::string titolo;
    std::string testo;
    std::string chiavePropria;   // empty: one alert of the kind
};

inline constexpr const char* titoloMemoria = "Memoria quasi finita";
inline constexpr const char* titoloCaldo = "Il computer rallenta per il caldo";
inline constexpr const char* testoMemoriaGenerico = "Il computer è in affanno. Apri Velto per vedere cosa chiudere.";
inline constexpr const char* testoCaldoGenerico =
    "Il sistema lo sta rallentando per raffreddarlo. Lascialo respirare: niente coperte sotto, prese d'aria libere.";
inline constexpr const char* inizioCaldoConApp = "Il sistema lo sta rallentando per raffreddarlo. Lavora di più ";
inline constexpr const char* spiegazioneMemoria = "Quando il sistema è in affanno con la memoria (la pressione diventa rossa).";
inline constexpr const char* spiegazioneCaldo = "Quando il sistema rallenta il computer per raffreddarlo.";
inline constexpr const char* spiegazioneCestino =
    "Quando un'app finisce nel Cestino e sul computer restano suoi file per più di 1 MB.";

// "Restano <free> liberi su <total>. Apri Velto per fare spazio." (file style).
std::string testoSpazioRimasto(std::int64_t libero, std::int64_t totale);

// The disk alert for the volume's figures: nothing when the total is not
// above 0 or the free share is 10 % or more; the grave one (own key "grave")
// under 5 %.
std::optional<TestoAvviso> avvisoDisco(std::int64_t libero, std::int64_t totale);

// The title of a kind's test alert, and its text for the kinds whose text is
// fixed (heat, threat, Trash); memory and disk are measured by the caller.
std::string titoloProva(TipoAvviso t);
std::string testoProvaFisso(TipoAvviso t);

// The memory and heat alerts that name an app, the disk and threat alerts' explanations and
// the alerts' buttons.
inline constexpr const char* claudeUsa = "Claude e le sue chat usano ";
inline constexpr const char* daVeltoPuoiAlleggerirlo = ". Da Velto puoi alleggerirlo.";
inline constexpr const char* appUsa = " usa ";
inline constexpr const char* apriVeltoCosaChiudere = ". Apri Velto per vedere cosa chiudere.";
inline constexpr const char* percentoDelProcessore = "% del processore).";
// "Sotto il 10% di spazio libero, e di nuovo sotto il 5%."
inline constexpr const char* spiegazioneDiscoSotto = "Sotto il ";
inline constexpr const char* spiegazioneDiscoDiNuovo = "% di spazio libero, e di nuovo sotto il ";
inline constexpr const char* spiegazioneMinaccia =
    "Quando l'antivirus trova un file pericoloso, per esempio appena scaricato.";
inline constexpr const char* tastoLiberaMemoria = "Libera memoria";
inline constexpr const char* tastoVediChiLavora = "Vedi chi lavora";
inline constexpr const char* tastoApriLoSpazio = "Apri lo Spazio";
inline constexpr const char* tastoApriAntivirus = "Apri l'Antivirus";
inline constexpr const char* tastoTogliIResti = "Togli i resti";

}  // namespace velto
