#pragma once
// The rules every AI scanner follows when it makes an item: which paths may be
// offered, how bytes are counted, the 1 MiB floor, the id scheme and the
// first-cleaning rule of recommendations.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "motore/Analisi/Momento.h"
#include "motore/Analisi/VoceSpazio.h"

namespace velto {

// False for a path that cleaning must never touch and for the home's ".claude" folder.
bool percorsoAmmessoAI(const std::string& percorso);
std::vector<std::string> percorsiAmmessiAI(const std::vector<std::string>& percorsi);

// The bytes removing the path frees; 0 when it cannot be measured.
std::int64_t byteDi(const std::string& percorso);
std::int64_t byteDi(const std::vector<std::string>& percorsi);

// Recommended unless no deep space cleaning was logged yet and the group is not one of the safe ones.
bool consiglioPrimaPulizia(const std::string& gruppo);

// Everything of an item but its paths and bytes.
struct SchemaVoceAI {
    std::string strumento{};   // the tool's id
    std::string gruppo{};
    std::string titolo{};
    std::int64_t grado = 1;
    VoceSpazio::Azione azione{};
    bool consigliato = false;
    std::string spiegazione{};
    std::string cosaPerdi{};
    std::optional<Momento> data{};
    std::optional<std::string> app{};
    bool appChiusa = false;
    bool esclusa = false;
    std::vector<std::string> inUsoDa{};
};

// The item when a candidate path survives the path rule and `byte` reaches the floor.
std::optional<VoceSpazio> voceAI(const SchemaVoceAI& schema, const std::vector<std::string>& candidati,
                                 std::int64_t byte);

}  // namespace velto
