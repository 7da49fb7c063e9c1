#pragma once
// Every number that fixes the shell's windows and timings, in one place.
// Sizes are in points (one point is one device-independent pixel here).

namespace velto::misure {

// The main window.
inline constexpr double larghezzaFinestraPunti = 1200;
inline constexpr double altezzaFinestraPunti = 820;
inline constexpr double larghezzaMinimaPunti = 1080;
inline constexpr double altezzaMinimaPunti = 780;
inline constexpr double raggioFinestraPunti = 42;
inline constexpr double quotaSchermoMassima = 0.7;
inline constexpr double tolleranzaTroppoGrandePunti = 0.5;
inline constexpr double tolleranzaAlMassimoPunti = 1;
inline constexpr double altezzaFasciaPunti = 132;
inline constexpr double larghezzaColonnaFasciaPunti = 294;
inline constexpr double altezzaFasciaAltrovePunti = 42;
inline constexpr double margineSinistroPulsantiPunti = 22;
inline constexpr double passoPulsantiPunti = 20;
inline constexpr double margineAltoPulsantiPunti = 22;
inline constexpr double zonaPulsantiAltezzaPunti = 56;
inline constexpr double zonaPulsantiLarghezzaPunti = 120;
inline constexpr int comparsaPulsantiMs = 150;
inline constexpr int scomparsaPulsantiMs = 350;
inline constexpr int nascondiPulsantiDopoMs[] = {0, 300, 1000};
inline constexpr int primaVerificaVisibilitaMs = 1000;
inline constexpr int alleggerisciDopoNascostaMs = 180'000;
inline constexpr double controlloRegoleOgniSecondi = 86400;

// The content of the main window.
inline constexpr double larghezzaBarraPunti = 286;
inline constexpr double xPannelloPunti = 294;
inline constexpr double yPannelloPunti = 8;
inline constexpr double margineDestroPannelloPunti = 8;
inline constexpr double margineBassoPannelloPunti = 8;
inline constexpr double raggioPannelloPunti = 34;
inline constexpr double rientroPaginaSinistraPunti = 38;
inline constexpr double rientroPaginaDestraPunti = 40;
inline constexpr double rientroPaginaAltoPunti = 34;
inline constexpr double rientroPaginaBassoPunti = 24;
inline constexpr int dissolvenzaUscitaMs = 110;
inline constexpr int dissolvenzaEntrataMs = 240;
inline constexpr int dissolvenzaRitardoMs = 130;
inline constexpr int entrataContenutoMs = 1200;
inline constexpr int entrataContenutoRitardoMs = 200;
inline constexpr double sogliaRiavvioSecondi = 604800;

// The floating panel of the status item.
inline constexpr double larghezzaPannelloPunti = 502;
inline constexpr double raggioCornicePunti = 38;
inline constexpr double margineCornicePunti = 10;
inline constexpr double latoIconaPunti = 16;
inline constexpr double latoImmagineIconaPunti = 18;
inline constexpr double margineClicIconaPunti = 2;

// Waiting for the old copy of a relaunch.
inline constexpr int attesaVecchiaMassimaMs = 15'000;

}  // namespace velto::misure
