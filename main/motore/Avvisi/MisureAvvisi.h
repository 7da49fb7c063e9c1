#pragma once
// Every number that fixes when the alerts fire, repeat and go away.

namespace velto::misure {

// Least time between two deliveries of one throttle key, by kind.
inline constexpr double intervalloMemoriaSecondi = 1800;
inline constexpr double intervalloCaldoSecondi = 1800;
inline constexpr double intervalloDiscoSecondi = 21600;
inline constexpr double intervalloMinacciaSecondi = 3600;
inline constexpr double intervalloCestinoSecondi = 3600;
// Entries of "avvisi.ultimi" this old or older are dropped at each write.
inline constexpr double ricordoAvvisiSecondi = 172800;

// The memory alert: the kernel's critical pressure counts while what it calls
// available is under this share of the memory.
inline constexpr int sogliaMemoriaDisponibilePercento = 10;

// The disk alert: free space under 10 % of the disk, the grave one under 5 %.
inline constexpr int sogliaDiscoPercento = 10;
inline constexpr int sogliaDiscoGravePercento = 5;
inline constexpr double primoControlloDiscoSecondi = 30;

// The heat text names an app from this share of the processor.
inline constexpr double caldoNominaDaPercento = 5;
// Between the two samples that measure who works hardest when it is hot.
inline constexpr double attesaCampioneCaldoSecondi = 1.0;

// How often the kernel's pressure and heat figures are read (no kernel event
// tells us of a change).
inline constexpr int letturaPressioneCaldoMs = 5000;

// The pill.
inline constexpr int pillolaScadenzaMs = 20'000;
inline constexpr double larghezzaPillolaPunti = 340;
inline constexpr int pillolaCorsaPunti = 420;
inline constexpr int pillolaCadutaPunti = 12;
inline constexpr int pillolaMenoMotoMs = 150;
inline constexpr double pillolaSuonoMenoMotoSecondi = 0.24;
inline constexpr int pillolaMargineDestroFinestraPunti = 14;
inline constexpr int pillolaMargineAltoFinestraPunti = 26;
inline constexpr double latoPuntinoPunti = 7;
inline constexpr double marginePuntinoPunti = 2;

}  // namespace velto::misure
