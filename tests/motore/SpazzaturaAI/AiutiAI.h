#pragma once
// Fixtures of the AI-junk tests: whole trees aged against the test clock, and
// looking up a tool or an item by its name.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../Analisi/Sorgenti/AiutiSorgenti.h"
#include "motore/SpazzaturaAI/AnalisiAI.h"

namespace velto::prova {

// Every entry of the tree, and the tree itself, last changed at `t` (links not followed).
inline void invecchiaAlbero(const std::filesystem::path& radice, Orologio::Istante t) {
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(radice, ec), fine; !ec && it != fine; it.increment(ec))
        impostaModifica(it->path(), t);
    impostaModifica(radice, t);
}

inline const StrumentoAI* strumentoConId(const std::vector<StrumentoAI>& strumenti, const std::string& id) {
    for (const auto& s : strumenti)
        if (s.id == id) return &s;
    return nullptr;
}

inline std::vector<std::string> titoli(const std::vector<VoceSpazio>& voci) {
    std::vector<std::string> t;
    for (const auto& v : voci) t.push_back(v.titolo);
    return t;
}

}  // namespace velto::prova
