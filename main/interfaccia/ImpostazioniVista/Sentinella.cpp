/*
 * Reads and writes the watchdog switches in the settings, and the login start as a desktop entry
 * on disk. The object caches nothing, so its answers come from the store or the file system at the
 * moment of the call. The two setters emit cambiato only when the effective value changes.
 */
#include "interfaccia/ImpostazioniVista/Sentinella.h"

#include <filesystem>
#include <system_error>

#include "motore/Sistema/Utilita.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"

namespace fs = std::filesystem;

namespace velto {

namespace {

fs::path voceAvvio() { return luoghi().avvioAutomatico() / "velto.desktop"; }

// The old value is read before the write. A missing key that reads as on and is set to on gets
// stored, yet counts as no change.
bool scriviSeCambia(const std::string& chiave, bool valore) {
    Impostazioni& imp = Impostazioni::condivise();
    const bool prima = impostazioneAttiva(chiave);
    imp.scrivi(chiave, ValoreImpostazione{valore});
    return prima != valore;
}

}  // namespace

Sentinella& Sentinella::condivisa() {
    // Deliberately not deleted, so no destructor runs at exit.
    static auto* s = new Sentinella;
    return *s;
}

bool Sentinella::accesa() const { return impostazioneAttiva("sentinella.accesa"); }
bool Sentinella::rete() const { return impostazioneAttiva("sentinella.rete"); }

Sentinella::Accesso Sentinella::accesso() const {
    if (!eseguitoDaInstallazione()) return Accesso::nonInstallata;
    std::error_code ec;
    // The file decides, not "avvio.accesso"; an error while looking counts as off.
    return fs::exists(voceAvvio(), ec) ? Accesso::si : Accesso::no;
}

void Sentinella::impostaAccesa(bool accesa) {
    if (scriviSeCambia("sentinella.accesa", accesa)) emit cambiato();
}

void Sentinella::impostaRete(bool rete) {
    if (scriviSeCambia("sentinella.rete", rete)) emit cambiato();
}

void Sentinella::cambiaAvvioAllAccesso() {
    const Accesso a = accesso();
    if (a == Accesso::nonInstallata) return;
    const bool accendi = a != Accesso::si;
    Impostazioni::condivise().scrivi("avvio.accesso", ValoreImpostazione{accendi});
    std::error_code ec;
    if (accendi) {
        // The autostart folder may not exist yet, and the write needs it.
        fs::create_directories(voceAvvio().parent_path(), ec);
        // A failed write is not reported: the row keeps showing "spento".
        scriviFileAtomico(voceAvvio(), "[Desktop Entry]\nType=Application\nName=Velto\nExec=\"" +
                                           luoghi().eseguibileInstallato().string() + "\"\nX-GNOME-Autostart-enabled=true\n");
    } else {
        fs::remove(voceAvvio(), ec);
    }
    emit cambiato();
}

}  // namespace velto
