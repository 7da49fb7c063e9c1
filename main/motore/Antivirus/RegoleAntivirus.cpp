#include "motore/Antivirus/RegoleAntivirus.h"

#include <algorithm>
#include <filesystem>

#include "piattaforma/Impostazioni.h"

namespace velto {

namespace {

// What this run's compile made of a downloaded file that is there: used, or
// left out because it does not compile, or because it is not the file the
// updater recorded (that compile never read it).
StatoDelloScaricato statoDelloScaricato(const std::optional<CompilazioneRegole>& compilate, bool esiste) {
    using S = StatoDelloScaricato;
    if (compilate && compilate->conScaricate) return S::inUso;
    if (!esiste) return S::nessuno;
    if (!compilate) return S::daCaricare;
    if (compilate->abbandonate) return S::abbandonate;
    const auto& rotte = compilate->rotte;
    return std::find(rotte.begin(), rotte.end(), RegoleAggiornate::fileElastic().string()) != rotte.end()
               ? S::nonSiCompila
               : S::nonERegistrato;
}

}  // namespace

void RegoleAntivirus::leggi() {
    leggiFile();
    const auto& servizi = nucleo_.servizi();
    // Rule files no compile of this run has seen as they are: a child
    // compiles them once (and keeps the download's set for the arrival
    // check), then the figures are read again.
    if (!compilate_ && !preparando_ && servizi.preparaRegole && servizi.compilazioneRegole) {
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
    if (servizi.compilazioneRegole) {
        nucleo_.poni(compilate_, servizi.compilazioneRegole(), versioneFatti_);
        nucleo_.poni(rotte_, compilate_ ? compilate_->rotte : std::vector<std::string>{}, versioneFatti_);
    }
    // The download's date is the updater's record of the rules it brought,
    // never a file's time, and it dates the download alone: the bundle that
    // came with the app was not an update, and a failed run changes no date.
    RegoleAggiornate::Stato stato;
    if (servizi.statoAggiornamento) {
        stato = servizi.statoAggiornamento();
        nucleo_.poni(dataScaricate_, stato.dataElastic, versioneFatti_);
        nucleo_.poni(erroreAggiornamento_, stato.erroreUltimoControllo, versioneFatti_);
    }
    const bool esiste = servizi.scaricateEsistono && servizi.scaricateEsistono();
    const StatoDelloScaricato scaricato = statoDelloScaricato(compilate_, esiste);
    nucleo_.poni(scaricate_,
                 rigaScaricate(scaricato, compilate_ ? compilate_->scaricate : 0, dataScaricate_,
                               compilate_ ? compilate_->regoleLente : std::vector<std::string>{}),
                 versioneFatti_);
    const auto pacchetto = servizi.pacchettoRegole ? servizi.pacchettoRegole() : std::nullopt;
    if (!pacchetto) return;
    const Impostazioni info(std::filesystem::path(*pacchetto) / "Contents/Info.plist", true);
    nucleo_.poni(versione_, info.testo("CFBundleShortVersionString").value_or("–"), versioneFatti_);
}

}  // namespace velto
