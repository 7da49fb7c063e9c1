#pragma once
// Asking a public registry of malware fingerprints whether the riskiest
// programs of a scan are known malware: only the SHA-256 of a file leaves the
// machine, as a DNS question, never the file.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/ScansioneAntivirus.h"

namespace velto {

// The zone of Team Cymru's Malware Hash Registry, the suffix of every question.
inline constexpr const char* zonaRegistroImpronte = "hash.cymru.com";
inline constexpr std::chrono::milliseconds attesaRegistroMillisecondi{3000};
inline constexpr std::int64_t massimoByteImpronta = 2'000'000'000;
inline constexpr std::size_t massimiChiamantiRegistro = 12;
inline constexpr int sogliaMalwareConosciutoPercento = 10;
inline constexpr std::size_t massimoCandidatiImpronte = 150;
inline constexpr std::size_t massimoCandidatiImpronteTotale = 400;

// The lower-case hexadecimal SHA-256 of the file; nothing when it cannot be
// opened as a regular file or is longer than 2,000,000,000 bytes.
std::optional<std::string> sha256DelFile(const std::string& percorso);

// What the registry says of one fingerprint (64 characters): nothing when it
// does not answer in time or the answer is unreadable, -1 when it does not
// know the fingerprint, else the percentage of antivirus engines that detect it.
std::optional<int> reputazioneHash(const std::string& impronta);

struct EsitoImpronte {
    std::optional<ControlloMac> riga;
    std::vector<TrovatoAntivirus> trovati;
};

// The check of a scan: the candidates (the start-up entries' programs, the
// programs the whole-disk walk found, the scan's programs in downloads and
// temporary folders, the installers in Downloads), newest first up to
// `massimo`, none that the rules already reported, asked in parallel.
EsitoImpronte controlloImpronteInRete(const std::vector<std::string>& fileDellaScansione,
                                      const std::set<std::string>& giaTrovati, const AvanzamentoScansione& avanzamento,
                                      const std::vector<std::string>& programmiTrovati, std::size_t massimo,
                                      ScansioneAntivirus& scansione);

}  // namespace velto
