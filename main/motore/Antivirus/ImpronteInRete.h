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
// Short: a verdict never waits long on the network.
inline constexpr std::chrono::milliseconds attesaRegistroMillisecondi{1000};
// A name server that let a question go unanswered is not asked again for this long.
inline constexpr std::chrono::seconds ricordoServerMutoSecondi{600};
inline constexpr std::int64_t massimoByteImpronta = 2'000'000'000;
inline constexpr std::size_t massimiChiamantiRegistro = 12;
inline constexpr int sogliaMalwareConosciutoPercento = 10;
inline constexpr std::size_t massimoCandidatiImpronte = 150;
inline constexpr std::size_t massimoCandidatiImpronteTotale = 400;

// The lower-case hexadecimal SHA-256 of the file; nothing when it cannot be
// opened as a regular file or is longer than 2,000,000,000 bytes.
std::optional<std::string> sha256DelFile(const std::string& percorso);

// What the registry can say of one fingerprint.
struct RispostaRegistro {
    enum class Esito {
        nota,              // `percento` of the antivirus engines detect it
        sconosciuta,       // the registry does not know it
        senzaRisposta,     // no answer in time (or one that cannot be read); a silent server is remembered
        nonVerificabile,   // the name server denies names that exist: its "unknown" proves nothing
    };
    Esito esito = Esito::senzaRisposta;
    int percento = 0;
};
RispostaRegistro chiediAlRegistro(const std::string& impronta);

// The same as a number: nothing when there is no trustworthy answer, -1 when
// the registry does not know the fingerprint, else the percentage of antivirus
// engines that detect it.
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
