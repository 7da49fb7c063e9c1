#pragma once
// The verdict on one file, folder or app that arrived: what it is, how
// worrying, why, and what the user did with it. The arrival check child
// writes a JSON array of them; the watchdog keeps them in its history.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "piattaforma/IdentitaFile.h"
#include "piattaforma/Orologio.h"

namespace velto {

// Which file a verdict is about, as the kernel tells it apart: a file changed
// or put in its place since has another, and is judged again.
using IdentitaArrivo = IdentitaFile;

struct EsitoArrivo {
    enum class Tipo { file, app, programma, copione, dmg, pkg, servizio, estensione };
    enum class Livello { pulito, info, sospetto, pericoloso };

    std::string percorso;   // as given to the child
    Orologio::Istante data{};
    Tipo tipo = Tipo::file;
    Livello livello = Livello::pulito;
    std::string titolo;
    std::string spiegazione;
    std::vector<std::string> regole;
    std::int64_t byte = 0;
    std::optional<std::string> sito;
    std::optional<int> rete;                  // registry percentage, -1 unknown to it
    std::optional<std::string> inQuarantena;  // the quarantine card's id
    std::optional<bool> lasciato;
    std::optional<IdentitaArrivo> identita;   // the file as it was when judged
    // False for a record read back from the history: a file the user's
    // programs can write proves only a path and a date, so it is no verdict
    // of this run's until the rules judge its file again. Never written.
    bool giudicato = true;

    // percorso + "|" + whole seconds since 1970, truncated toward zero.
    std::string id() const;
    bool operator==(const EsitoArrivo&) const = default;
};

// The order of the levels: pulito 0, info 1, sospetto 2, pericoloso 3.
int gradoDelLivello(EsitoArrivo::Livello livello);
// The level raised to at least `minimo`.
EsitoArrivo::Livello almeno(EsitoArrivo::Livello livello, EsitoArrivo::Livello minimo);

std::string testoDelTipo(EsitoArrivo::Tipo tipo);
std::string testoDelLivello(EsitoArrivo::Livello livello);

// Compact JSON: absent optional fields left out, dates as ISO-8601 UTC.
std::string esitiInJson(const std::vector<EsitoArrivo>& esiti);
// Nothing when any element lacks a required key, has a wrong type or an
// unknown kind or level: the whole document is then unreadable.
std::optional<std::vector<EsitoArrivo>> esitiDaJson(std::string_view testo);

}  // namespace velto
