#pragma once
// What a program's code signature says, read from the Mach-O file itself:
// thin and universal binaries, the embedded signature with its code directory
// (identifier, team, flags) and the certificates of its CMS blob. Nothing here
// judges the signature: whether Apple trusts or notarised it can only be
// answered by macOS, so those answers stay unknown.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

// One certificate of the signature, the signing one first.
struct CertificatoFirma {
    std::string riassunto;            // the subject's one-line summary (its common name, as a rule)
    std::string nomeComune;           // subject CN, empty when absent
    std::string unitaOrganizzativa;   // subject OU (the team identifier in a developer's certificate)
    std::string organizzazione;       // subject O
    bool operator==(const CertificatoFirma&) const = default;
};

struct FirmaCodice {
    bool firmato = false;                    // an embedded signature with a code directory was found
    std::string identificatore;              // the code directory's identifier
    std::optional<std::string> team;         // the code directory's team identifier
    std::uint32_t flag = 0;                  // the code directory's flags
    bool adHoc = false;                      // signed without any certificate
    std::vector<CertificatoFirma> certificati;
    bool firmaIllegibile = false;            // a signature is declared but its blobs do not parse
    // Whether the code pages still match the code directory's hashes; only
    // when asked for, and nothing for a hash kind this reader does not know.
    std::optional<bool> codiceIntegro;
    // Only the platform that made the rules can answer these; here they stay unknown.
    std::optional<bool> notarizzata;
    std::optional<bool> fidata;
    bool operator==(const FirmaCodice&) const = default;
};

// Flag bit of an ad-hoc signature in the code directory.
inline constexpr std::uint32_t flagFirmaAdHoc = 0x2;

// The signature of the code at `percorso`: an app bundle (its main executable,
// named by the bundle's Info.plist) or a Mach-O file. Nothing when there is no
// readable Mach-O code there; an unsigned Mach-O gives `firmato` false.
// With `verificaCodice` the code pages are hashed and compared as well (the
// whole executable is read; the bundle's other files are not).
std::optional<FirmaCodice> leggiFirmaCodice(const std::filesystem::path& percorso, bool verificaCodice = false);

// The same from the bytes of a whole Mach-O file (thin or universal).
std::optional<FirmaCodice> leggiFirmaDaByte(std::string_view byte, bool verificaCodice = false);

// The certificates of a CMS (PKCS #7) signature in DER form, the signer's own
// first; empty when the blob does not decode or carries none.
std::vector<CertificatoFirma> certificatiDaCms(std::string_view der);

// One slice of a universal binary.
struct ArchitetturaMachO {
    std::uint32_t tipoCpu = 0;
    std::uint64_t inizio = 0;
    std::uint64_t byte = 0;
};
// Architecture counts above this are not universal binaries (Java class files
// share the magic number and carry their version there).
inline constexpr std::uint32_t massimoArchitettureUniversali = 19;
inline constexpr std::uint32_t cpuIntel = 0x01000007;   // x86_64; i386 without the 64-bit bit
inline constexpr std::uint32_t cpuBit64 = 0x01000000;

// The slices of a universal header whose entries lie wholly inside `testa`;
// nothing when `testa` does not begin with a universal header of 1 to 19 slices.
std::optional<std::vector<ArchitetturaMachO>> architettureUniversali(std::string_view testa);

}  // namespace velto
