#pragma once
// What the AI tools leave on the disk, tool by tool: the removable items (the
// space analysis' own item type, so the cleaning steps take them unchanged)
// and what is measured and shown but never removed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "motore/Analisi/Momento.h"
#include "motore/Analisi/VoceSpazio.h"
#include "motore/SpazzaturaAI/StatoClaude.h"

namespace velto {

// Something of a tool that is shown and never removed.
struct Intoccabile {
    std::string nome;
    std::int64_t byte = 0;
    std::string perche;
    bool operator==(const Intoccabile&) const = default;
};

struct StrumentoAI {
    std::string id{};                       // unique within one analysis
    std::string nome{};
    bool installato = false;
    std::optional<std::string> bundle{};
    std::vector<VoceSpazio> voci{};
    std::vector<Intoccabile> intoccabili{};
    std::optional<StatoClaude> claude{};    // only Claude Code's tool carries it

    // Bytes freed by removing the items that are not excluded, clones once.
    std::int64_t byte() const;
};

struct AnalisiAI {
    Momento data;
    double durata = 0;                    // seconds
    std::vector<StrumentoAI> strumenti;

    std::vector<VoceSpazio> tutteLeVoci() const;
    // Clones shared by items of two tools count once here, in full in each tool.
    std::int64_t byteLiberabili() const;
};

// The home folder as the places of this process give it (read once at start).
std::string leggiCasa();
// The home every AI scanner reads.
std::string casaAI();

}  // namespace velto
