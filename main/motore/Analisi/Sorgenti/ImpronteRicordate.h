#pragma once
// The looks of photos remembered from one analysis to the next, keyed by what
// tells an unchanged file: device, inode, size and time of change to the
// nanosecond. A photo whose key is remembered is not decoded again. The file
// is Velto's own: one that is a link, has several names, belongs to someone
// else, is cut short or is not in this format is ignored whole.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "piattaforma/ImprontaFoto.h"

namespace velto {

struct ChiaveFoto {
    std::uint64_t dispositivo = 0;
    std::uint64_t inode = 0;
    std::int64_t dimensione = 0;
    std::int64_t modificaNs = 0;
    bool operator==(const ChiaveFoto&) const = default;
};

// The key of the regular file at `percorso` (a link is not followed); nothing otherwise.
std::optional<ChiaveFoto> chiaveFoto(const std::string& percorso);

class ImpronteRicordate {
public:
    // An empty path remembers nothing.
    explicit ImpronteRicordate(std::filesystem::path file);

    void carica();
    // The remembered answer for an unchanged photo: its look, or that it had none.
    std::optional<std::optional<ImprontaFoto>> cerca(const ChiaveFoto& chiave);
    void ricorda(const ChiaveFoto& chiave, const std::optional<ImprontaFoto>& impronta);
    // Writes the photos of this run only (looked up or decoded), whole; the
    // file stays untouched when that is exactly what it holds.
    bool salva() const;

    std::size_t caricate() const { return vecchie_.size(); }

private:
    struct Hash {
        std::size_t operator()(const ChiaveFoto& k) const;
    };
    std::filesystem::path file_;
    std::unordered_map<ChiaveFoto, std::optional<ImprontaFoto>, Hash> vecchie_;
    std::unordered_map<ChiaveFoto, std::optional<ImprontaFoto>, Hash> usate_;
};

}  // namespace velto
