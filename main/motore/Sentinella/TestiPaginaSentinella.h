#pragma once
// The words of the antivirus page that show the arrival watchdog: its card's
// rows and caption, and the arrivals list, as plain functions of the state
// they show.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/Sentinella/EsitoArrivo.h"
#include "motore/Sentinella/Sentinella.h"

namespace velto {

struct FattiSentinella {
    bool accesa = false;
    bool rete = false;
    int inControllo = 0;
    Sentinella::Accesso accesso = Sentinella::Accesso::no;
};
// "In tempo reale", "Parte all'accensione", "Impronte in rete", in this order.
std::vector<RigaRisultato> righeSentinella(const FattiSentinella& f);
std::string didascaliaSentinella(bool accesa);
// What the arrivals list says the watchdog watches, the downloads by their folder's own name.
std::string introArrivi();

struct ArriviDellaPagina {
    std::vector<EsitoArrivo> daGuardare;   // the full rows
    std::vector<EsitoArrivo> altri;        // the short rows
};
// One full row per identifier that needs the user; the others are the
// arrivals that share no identifier with those, the first 4 when none needs
// the user, else the first 3.
ArriviDellaPagina arriviDellaPagina(const std::vector<EsitoArrivo>& arrivi, const std::vector<EsitoArrivo>& daGuardare);
// The list's headline, counted from the rows it shows: «Arrivati e da guardare»
// over full rows; else, one per identifier, the worst of the short rows whose
// file is still there and out of the quarantine: a dangerous file the person
// let be, arrivals not checked, arrivals to know about. «Tutti a posto» only
// when none of those is left: every row clean, let be while only suspicious,
// in the quarantine or gone; while a row read back from an earlier run waits
// for its file to be judged again, that it is being checked again.
std::string titoloArrivi(const ArriviDellaPagina& p);
// The Sicurezza page's way to the `n` arrivals to look at: "Arrivati e da guardare · 2 ›".
std::string tastoArriviDaGuardare(std::size_t n);
// The arrival's file is still at its path (a link counts as itself, and so
// does a file that a shut folder hides).
bool fileDellArrivoPresente(const EsitoArrivo& a);
// The identifiers among the full rows whose file is gone (the one asked about stays a row once gone).
std::set<std::string> arriviSpariti(const std::vector<EsitoArrivo>& daGuardare);
// A short row's title: it names its file, through the one escaping, when the verdict's title does not.
std::string titoloArrivoBreve(const EsitoArrivo& a);
// The card of an arrival asked about whose file went meanwhile.
inline constexpr const char* arrivoNonCePiu =
    "Non c'è più: qualcuno l'ha spostato o cancellato, non c'è niente da mettere in quarantena.";
// The move read back the very file it judged in the quarantine: the words say so.
inline constexpr const char* arrivoEInQuarantena =
    " è in quarantena, lo stesso file che Velto ha controllato: si rimette a posto da Sicurezza › Quarantena.";
// What a screen reader says of an arrival's row beside its title: the
// verdict's level in words, then the verdict's own words.
std::string descrizioneArrivo(const EsitoArrivo& a);
// The line under a full row: path, the site when known, the date as written by the caller.
std::string lineaArrivo(const EsitoArrivo& a, const std::string& dataTesto);
// A short row's state; `ancoraEseguibile`: its item in the quarantine kept a
// permission to run, which the row says as the quarantine's list does.
// `sparito`: its file is no longer where it arrived, nor in the quarantine.
std::string statoArrivoBreve(const EsitoArrivo& a, bool ancoraEseguibile = false, bool sparito = false);
// The outcome of the move of the arrival `spostato` (its identifier), read
// back from the history: once its record says it is in quarantine, its file's
// name, through the one escaping, and where it is put back, whether or not a
// short row still shows it. None before, or when the record says otherwise.
std::optional<std::string> arrivoMessoInQuarantena(const std::vector<EsitoArrivo>& arrivi,
                                                   const std::optional<std::string>& spostato);
// Marks the first arrival with the identifier as let be, among those this run
// judged; false when none has it.
bool lasciaArrivo(std::vector<EsitoArrivo>& arrivi, const std::string& id);

}  // namespace velto
