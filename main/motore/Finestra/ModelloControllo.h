#pragma once
// The plain values of the general check and of the checks of one section: the
// state of a section, the rows of its result, the tidy-up's proposals, the
// phase of the check's screens, the record of a section's last check and a
// measurement of the computer. They live in memory only, for the life of the process.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Analisi/GradoControllo.h"
#include "motore/Finestra/Sezione.h"
#include "motore/Finestra/StatoLavori.h"
#include "motore/Finestra/TitoliPagine.h"
#include "piattaforma/Orologio.h"

namespace velto {

// "spazio", "sicurezza", "prestazioni" (exactly, case-sensitive), else nothing.
std::optional<Sezione> sezioneDaTesto(std::string_view testo);
// 0, 1, 2: the order of the whole check, its progress and its sounds.
int indiceSezione(Sezione s);

// A section being checked (its step text and progress, nominally 0…1 but
// readers clamp), one not checked or stopped before any result, or one checked.
struct StatoControllo {
    enum class Caso { inCorso, pronto, fatto };
    Caso caso = Caso::pronto;
    std::string passo;
    double avanzamento = 0;

    static StatoControllo inCorso(std::string passo, double avanzamento) {
        return {Caso::inCorso, std::move(passo), avanzamento};
    }
    static StatoControllo pronto() { return {}; }
    static StatoControllo fatto() { return {Caso::fatto, {}, 0}; }
    bool operator==(const StatoControllo&) const = default;
};

// One row of a section's result; every row built gets a fresh identity, so two
// runs never share one even when their texts are equal.
struct RigaRisultato {
    using Livello = LivelloRiga;
    // What the row is, for a row that another part looks for: never its text,
    // which may name the tool that answered. `daGuardare`: something the check
    // found and leaves to the user (an arrival waiting, a finding of the scan's checks).
    enum class Tipo { altra, firewall, daGuardare };
    std::string id;
    std::string testo;
    std::string valore;
    Livello livello = Livello::info;
    Tipo tipo = Tipo::altra;

    static RigaRisultato nuova(std::string testo, std::string valore, Livello livello);
    bool operator==(const RigaRisultato&) const = default;
};

// A random version-4 UUID in its usual text form.
std::string nuovoIdentificativo();

// A proposal of the tidy-up: put an app to rest or close it.
struct Proposta {
    enum class Tipo { riposo, chiudi };
    std::string id;
    Tipo tipo = Tipo::riposo;
    std::string nome;
    std::string dettaglio;
    std::optional<std::string> percorso;
    std::vector<std::int32_t> pids;
    std::uint64_t memoria = 0;
    // The launch time of each pid when the proposal was made: the tidy-up acts
    // on a pid only while it still matches (a pid may be reused meanwhile).
    std::vector<std::uint64_t> avvii;
    bool operator==(const Proposta&) const = default;
};

// The phase of the check's screens; `sezione` counts only for `giro`.
struct Fase {
    FaseControllo caso = FaseControllo::sezioni;
    Sezione sezione = Sezione::spazio;

    static Fase giro(Sezione s) { return {FaseControllo::giro, s}; }
    static Fase di(FaseControllo c) { return {c, Sezione::spazio}; }
    bool operator==(const Fase& altra) const {
        return caso == altra.caso && (caso != FaseControllo::giro || sezione == altra.sezione);
    }
};

// When and how a section last stored its rows.
struct UltimoControllo {
    Orologio::Istante quando{};
    GradoControllo grado = GradoControllo::intermedio;
    bool generale = false;
    bool operator==(const UltimoControllo&) const = default;
};

// The computer measured before and after the tidy-up.
struct MisuraMac {
    std::int64_t libero = 0;          // free bytes of the home's volume, 0 when unreadable
    double memoria = 0;               // used share of physical memory
    std::uint64_t memoriaUsata = 0;
    double cpuRiposo = 0;             // processor share of the apps put to rest
    bool operator==(const MisuraMac&) const = default;
};

// What runs once the close-apps step ends.
enum class DopoChiusura { prova, rendiVelto, altro };

// The grade of a whole check from the stored "controllo.grado" text: only the
// exact raw values "leggero" and "profondo" count; anything else is `intermedio`.
GradoControllo gradoDaImpostazione(const std::optional<std::string>& testo);

}  // namespace velto
