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

// The kinds of traces a browser keeps, what each one is, and what the log keeps of
// their removal.
inline constexpr const char* titoloCronologia = "Cronologia";
inline constexpr const char* notaCronologia =
    "I siti visitati, le ricerche suggerite e l'elenco dei download. I segnalibri e le password restano.";
inline constexpr const char* titoloCookie = "Cookie";
inline constexpr const char* notaCookie =
    "Ti fanno restare dentro ai siti e ti seguono da un sito all'altro. Togliendoli esci da tutti i siti: dovrai "
    "rientrare.";
inline constexpr const char* titoloDatiSiti = "Dati dei siti";
inline constexpr const char* notaDatiSiti =
    "Quello che i siti si salvano nel browser (memoria locale, database, lavoro offline). Alcuni siti ripartono da "
    "zero.";
inline constexpr const char* titoloRecenti = "Documenti e app recenti";
// After a browser's name, on its group while it runs.
inline constexpr const char* apertoChiudiloPerSceglierlo = " è aperto: chiudilo per sceglierlo (i suoi file sono in uso).";
inline constexpr const char* apertoSceltaMessaDaParte =
    " è aperto: Velto ha messo da parte la tua scelta, torna quando lo chiudi (i suoi file sono in uso).";
inline constexpr const char* eApertoNonToccato = " è aperto, non l'ho toccato";
inline constexpr const char* toltoPerSempre = " · tolto per sempre";
inline constexpr const char* toltoInParte = " · tolto in parte: ";
inline constexpr const char* fileNonTolto = " file non tolto";
inline constexpr const char* fileNonTolti = " file non tolti";

}  // namespace velto
