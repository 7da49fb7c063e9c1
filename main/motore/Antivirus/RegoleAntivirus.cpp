#include "motore/Antivirus/RegoleAntivirus.h"

#include <algorithm>
#include <filesystem>

#include "motore/Formato/FormatoData.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

void RegoleAntivirus::leggi() {
    leggiFile();
    const auto& servizi = nucleo_.servizi();
    // Rule files no compile has looked at yet: a child compiles them once (and
    // saves the set for the arrival check), then the figures are read again.
    if (!provate_ && !preparando_ && servizi.preparaRegole) {
        preparando_ = true;
        nucleo_.inSfondo([this, prepara = servizi.preparaRegole, posta = nucleo_.postino()] {
            prepara();
            posta([this] {
                preparando_ = false;
                leggiFile();
            });
        });
    }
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
    if (servizi.numeroRegole) nucleo_.poni(numeroRegole_, servizi.numeroRegole(), versioneFatti_);
    if (servizi.regoleRotte) {
        auto rotte = servizi.regoleRotte();
        provate_ = rotte.has_value();
        nucleo_.poni(rotte_, rotte.value_or(std::vector<std::string>{}), versioneFatti_);
    }
    // An update's date is the updater's record of rules it installed, never a
    // file's time: the bundle that came with the app was not an update, and a
    // failed run changes no date.
    if (servizi.statoAggiornamento) {
        const RegoleAggiornate::Stato stato = servizi.statoAggiornamento();
        nucleo_.poni(aggiornate_,
                     stato.dataElastic ? std::optional<std::string>(dataEstesa(*stato.dataElastic)) : std::nullopt,
                     versioneFatti_);
        nucleo_.poni(erroreAggiornamento_, stato.erroreUltimoControllo, versioneFatti_);
    }
    const auto pacchetto = servizi.pacchettoRegole ? servizi.pacchettoRegole() : std::nullopt;
    if (!pacchetto) return;
    const Impostazioni info(std::filesystem::path(*pacchetto) / "Contents/Info.plist", true);
    nucleo_.poni(versione_, info.testo("CFBundleShortVersionString").value_or("–"), versioneFatti_);
}

}  // namespace velto
