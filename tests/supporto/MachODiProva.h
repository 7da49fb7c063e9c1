#pragma once
// Small Mach-O files made byte by byte for the tests of the signature reader
// and of the scans that look inside apps: no compiler or signing tool needed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velto::prova {

inline constexpr std::uint32_t cpuX86_64 = 0x01000007;
inline constexpr std::uint32_t cpuArm64 = 0x0100000c;

struct FirmaDiProva {
    std::string identificatore = "com.esempio.prova";
    std::optional<std::string> team;
    std::uint32_t flag = 0;
    std::optional<std::string> cms;   // DER of the CMS blob; an empty wrapper when absent
    bool conPagine = false;           // SHA-256 hashes of the 4096-byte pages before the signature
};

// A thin 64-bit Mach-O executable of at least `byteMinimi` bytes, signed when `firma` is given.
std::string machOSottile(std::uint32_t tipoCpu, const std::optional<FirmaDiProva>& firma,
                         std::size_t byteMinimi = 4096);
// A universal binary of the given slices (each aligned to 4096 bytes).
std::string machOUniversale(const std::vector<std::pair<std::uint32_t, std::string>>& pezzi, bool a64 = false);

// A CMS signature in DER form whose signing certificate has the subject
// (CN, OU, O), issued by a small certificate authority that the blob carries
// first; with `senzaCertificati` the blob holds no certificate at all.
std::string cmsDiProva(const std::string& nomeComune, const std::string& unita, const std::string& organizzazione,
                       bool senzaCertificati = false);

// An app bundle at `pacchetto` with an Info.plist (XML) of the given keys and its main executable.
void scriviPacchettoApp(const std::string& pacchetto, const std::vector<std::pair<std::string, std::string>>& chiavi,
                        const std::string& eseguibile);

}  // namespace velto::prova
