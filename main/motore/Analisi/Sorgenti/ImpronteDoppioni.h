#pragma once
// The fingerprints of duplicate candidates remembered from one analysis to
// the next (the SHA-256 of the first and last blocks, and of the whole file),
// keyed by what tells an unchanged file: device, inode, size and the times of
// change and of status change to the nanosecond. A candidate whose key is
// remembered is not read again. The file is Velto's own: one that is a link,
// has several names, belongs to someone else, is cut short or is not in this
// format is ignored whole.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace velto {

struct ChiaveDoppione {
    std::uint64_t dispositivo = 0;
    std::uint64_t inode = 0;
    std::int64_t dimensione = 0;
    std::int64_t modificaNs = 0;
    std::int64_t statoNs = 0;
    bool operator==(const ChiaveDoppione&) const = default;
};

// The key of the regular file at `percorso` (a link is not followed); nothing otherwise.
std::optional<ChiaveDoppione> chiaveDoppione(const std::string& percorso);

class ImpronteDoppioni {
public:
    // Both fingerprints in hexadecimal; an empty one is not known.
    struct Impronte {
        std::string estremi;
        std::string intera;
        bool operator==(const Impronte&) const = default;
    };

    // An empty path remembers nothing.
    explicit ImpronteDoppioni(std::filesystem::path file);

    void carica();
    // What is remembered of an unchanged file; kept for the next run.
    Impronte cerca(const ChiaveDoppione& chiave);
    // Adds what was read now to what the file keeps (an empty one changes nothing).
    void ricorda(const ChiaveDoppione& chiave, const std::string& estremi, const std::string& intera);
    // Writes the files of this run only (looked up or read), whole; the file
    // stays untouched when that is exactly what it holds.
    bool salva() const;

    std::size_t caricate() const { return vecchie_.size(); }

private:
    struct Hash {
        std::size_t operator()(const ChiaveDoppione& k) const;
    };
    std::filesystem::path file_;
    std::unordered_map<ChiaveDoppione, Impronte, Hash> vecchie_;
    std::unordered_map<ChiaveDoppione, Impronte, Hash> usate_;
};

}  // namespace velto
