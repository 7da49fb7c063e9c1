#pragma once
// Clone information of one file: how many bytes belong to it alone and which
// clone group it shares blocks with. Linux file systems give no such figures,
// so the answer comes from a provider that the program can be given; without
// one every file counts as having no clone, and measures fall back to whole
// allocated sizes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velto {

struct InfoCloni {
    std::int64_t privato = 0;         // bytes of this file alone
    std::uint32_t riferimenti = 0;    // copies sharing the clone's blocks; 0 or 1 when no clone
    std::uint64_t idClone = 0;        // the clone group; 0 when the file is no clone
    bool operator==(const InfoCloni&) const = default;
};

using FornitoreCloni = std::function<std::optional<InfoCloni>(const std::string& percorso)>;

// Installs (or, with nullptr, removes) the provider; safe while measures run.
void impostaFornitoreCloni(std::shared_ptr<const FornitoreCloni> fornitore);
std::shared_ptr<const FornitoreCloni> fornitoreCloni();

// The clone information of one file, or nothing when no private size is known.
// A reference count is reduced to 0 or 1 when the file is no clone.
std::optional<InfoCloni> infoCloni(const std::string& percorso);

}  // namespace velto
