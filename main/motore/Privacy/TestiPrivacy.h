#pragma once
// The fixed words of the privacy page, kept together so that a wording change
// is made here once.

namespace velto {

// The group of the desktop's own traces (its recent files), beside the browsers.
inline constexpr const char* gruppoRecentiDelDesktop = "Recenti del desktop";
inline constexpr const char* notaRecenti = "Gli elenchi «Recenti» del desktop e di ogni app. I file restano dove sono.";
inline constexpr const char* introPrivacy =
    "Quello che i browser e il computer ricordano di te. Niente è già scelto: scegli tu. Le password, i segnalibri "
    "e le schede aperte restano sempre.";

}  // namespace velto
