#pragma once
// What one scan produces: the files in which rules matched, the rows of the
// Mac checks and the counts of the file phase.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "motore/Antivirus/GruppoControllo.h"
#include "motore/Antivirus/ModoAntivirus.h"
#include "piattaforma/IdentitaFile.h"
#include "piattaforma/Orologio.h"

namespace velto {

// Where a rule was loaded from, which alone says who wrote it: Velto's own
// texts, the Elastic copy Velto installed, or the download (the user's file,
// whatever its rules are named).
enum class FonteRegola { velto, elastic, scaricate };

// The sets a scan reads with: both, the installed rules alone, or the download's alone.
enum class QualiRegole { tutte, installate, scaricate };

// One matching rule: its identifier without namespace, its description
// (empty when the rule has none) and where it was loaded from.
struct RegolaTrovata {
    std::string nome;
    std::string descrizione;
    FonteRegola fonte = FonteRegola::velto;
    bool operator==(const RegolaTrovata&) const = default;
};

// A file in which rules matched; its path names it in the views. `identita`
// is the file as it was while it was judged (none when it changed meanwhile):
// a move into the quarantine takes that file alone.
struct TrovatoAntivirus {
    std::string percorso;
    std::vector<RegolaTrovata> regole;
    std::int64_t byte = 0;
    std::optional<IdentitaFile> identita = std::nullopt;
    bool operator==(const TrovatoAntivirus&) const = default;
};
// A rule Velto installed matched it: a finding of the download's rules alone
// (the user's file) is told, never put forward for a move by default.
bool trovatoDaVelto(const TrovatoAntivirus& t);

// One row of a Mac check; its identity is the group's text + "|" + titolo.
struct ControlloMac {
    enum class Livello { ok = 0, info = 1, attenzione = 2, problema = 3 };
    GruppoControllo gruppo = GruppoControllo::nonControllato;
    std::string titolo;
    Livello livello = Livello::ok;
    std::string valore;
    std::string spiegazione;
    std::vector<std::string> dettagli;
    std::string identita() const;
    bool operator==(const ControlloMac&) const = default;
};
// Nothing outside 0…3.
std::optional<ControlloMac::Livello> livelloDaIntero(std::int64_t valore);

struct FileLento {
    std::string percorso;
    double secondi = 0;
    bool operator==(const FileLento&) const = default;
};

struct EsitoAntivirus {
    ModoAntivirus modo = ModoAntivirus::veloce;
    Orologio::Istante data{};
    double durata = 0;
    std::int64_t file = 0;
    std::int64_t byte = 0;
    std::int64_t saltati = 0;
    std::vector<TrovatoAntivirus> trovati;
    std::string versioneRegole = "?";
    std::int64_t numeroRegole = 0;      // every rule the scan weighed
    std::int64_t regoleScaricate = 0;   // of which the download's
    // The rule sources ("apple", "copioni", "elastic") that gave no rule, their
    // file missing or broken: the scan had fewer rules than Velto's own, and
    // finding nothing is then no proof of nothing there.
    std::vector<std::string> senzaRegole;
    bool fermata = false;
    std::vector<FileLento> lenti;
    std::vector<ControlloMac> controlli;
    bool operator==(const EsitoAntivirus&) const = default;
};

}  // namespace velto
