#include "motore/Antivirus/RegoleAntivirus.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "motore/Formato/FormatoData.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

namespace {
namespace fs = std::filesystem;

// Rules begin on a line of their own; one on the file's very first line is not counted.
std::int64_t contaRegoleElastic(const std::string& testo) {
    std::int64_t n = 0;
    for (auto a = testo.find("\nrule "); a != std::string::npos; a = testo.find("\nrule ", a + 1)) ++n;
    return n;
}
}  // namespace

void RegoleAntivirus::leggi() {
    leggiFile();
    const auto& servizi = nucleo_.servizi();
    if (!servizi.statoXProtect) return;
    nucleo_.inSfondo([this, leggi = servizi.statoXProtect, posta = nucleo_.postino()] {
        std::string uscita = leggi();
        posta([this, uscita = std::move(uscita)] {
            if (uscita.empty()) return nucleo_.poni(automatici_, std::optional<bool>(), versioneFatti_);
            std::string minuscolo = uscita;
            std::transform(minuscolo.begin(), minuscolo.end(), minuscolo.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            nucleo_.poni(automatici_, std::optional<bool>(minuscolo.find("disabled") == std::string::npos),
                         versioneFatti_);
        });
    });
}

void RegoleAntivirus::leggiFile() {
    const auto& servizi = nucleo_.servizi();
    if (servizi.testoRegoleElastic)
        if (const auto testo = servizi.testoRegoleElastic())
            nucleo_.poni(numeroElastic_, contaRegoleElastic(*testo), versioneFatti_);
    const auto pacchetto = servizi.pacchettoRegole ? servizi.pacchettoRegole() : std::nullopt;
    if (!pacchetto) return;
    const fs::path cartella(*pacchetto);
    const Impostazioni info(cartella / "Contents/Info.plist", true);
    nucleo_.poni(versione_, info.testo("CFBundleShortVersionString").value_or("–"), versioneFatti_);
    std::error_code ec;
    const auto quando = fs::last_write_time(cartella / "Contents/Resources/XProtect.yara", ec);
    if (ec) return;
    const auto istante = std::chrono::file_clock::to_sys(quando);
    nucleo_.poni(aggiornate_,
                 std::optional<std::string>(dataEstesa(std::chrono::time_point_cast<Orologio::Istante::duration>(istante))),
                 versioneFatti_);
}

}  // namespace velto
