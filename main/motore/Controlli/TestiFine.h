#pragma once
// What the tidy-up's work and end screens work out before they draw: how much
// of the work is done, the bytes freed as measured before and after, the free
// space in words, the before-and-after rows, and the dots that count the
// freed gigabytes. Pure functions, tested without a display.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/Controlli/PassiVelto.h"
#include "motore/Controlli/Riordino.h"
#include "motore/Formato/FormatoDisco.h"

namespace velto {

// Lines done or skipped over all lines; half when there are none yet.
double frazioneFatta(const std::vector<PassoVelto>& passi);

// The bytes freed: what the run's cleaning took away, never the change of the
// free space (other programs write meanwhile). A run measured before and after
// without a cleaning freed nothing; unknown while a measure is still missing.
std::optional<std::int64_t> byteLiberati(const std::optional<MisuraMac>& prima, const std::optional<MisuraMac>& dopo,
                                         const std::optional<std::int64_t>& liberatoAdesso);
// The end's "Da 74,8 GB a 75,0 GB liberi." (testoLiberiPrimaEDopo): when the
// run cleaned, from the cleaning's own measurement, the one its log line
// gives; else from the measurements around the run; nothing while one is missing.
std::optional<std::string> testoLiberiDellaFine(const std::optional<std::pair<std::int64_t, std::int64_t>>& pulizia,
                                                const std::optional<MisuraMac>& prima,
                                                const std::optional<MisuraMac>& dopo);
// "GB liberati", or just "liberati" without a count or a unit.
std::string etichettaLiberati(const std::optional<std::int64_t>& byte);

// One dot per gigabyte counted, 1 to 12 of them.
int puntiniLiberati(double conta);
// How far dot `i` is filled while the count stands at `v` dots (0…1).
double riempimentoPuntino(double v, int i);

// A before-and-after row: "35% → 40%", "35% → …", "–"; green when the after is not above the before.
std::string testoPrimaDopo(const std::optional<double>& prima, const std::optional<double>& dopo);
bool primaDopoInVerde(const std::optional<double>& prima, const std::optional<double>& dopo);

// The end's headline: "velto" only when nothing of the outcome failed, the
// check left nothing to the user (`daGuardare`, as `restaDaGuardare` tells)
// and its antivirus finished with all its rules (`scansioneIncompiuta`, as
// the function of that name tells, says what it left undone).
std::string titoloFine(const EsitoRiordino& esito, bool daGuardare,
                       const std::optional<std::string>& scansioneIncompiuta = std::nullopt);

// What the security line of the work says when it has no steps.
std::string testoSicurezzaAlLavoro(bool sposto, bool sceltiOEsito);

// The end's lines of what the tidy-up did, and the notes of what it could not do.
// "Liberati 2 GB di disco. Scritto nel Registro di Velto.", "Niente liberato. Scritto …"
inline constexpr const char* fineDiDisco = " di disco";
inline constexpr const char* fineScrittoNelRegistro = ". Scritto nel Registro di Velto.";
inline constexpr const char* fineUnaVoceInParte = "Una voce tolta in parte: ";
inline constexpr const char* fineVociInParte = " voci tolte in parte: le trovi nel Registro.";
inline constexpr const char* fineUnaVoceSaltata = "Una voce saltata: ";
inline constexpr const char* fineVociSaltate = " voci saltate: le trovi nel Registro.";
inline constexpr const char* fineChiuse = "Chiuse ";
inline constexpr const char* fineCirca = ": circa ";
inline constexpr const char* fineDiMemoria = " di memoria.";
inline constexpr const char* fineTiChiedeQualcosa = " ti chiede qualcosa prima di chiudersi.";
inline constexpr const char* fineARiposo = "A riposo: ";
inline constexpr const char* fineSiRisvegliano = ". Si risvegliano quando le riapri.";
// The note of an app that did not quit when asked.
inline constexpr const char* notaNonChiusa = "ti chiede qualcosa prima di chiudersi";
// A rest proposal whose app is gone or cannot be lowered here.
inline constexpr const char* notaSenzaRiposo = "non può andare a riposo";

}  // namespace velto
