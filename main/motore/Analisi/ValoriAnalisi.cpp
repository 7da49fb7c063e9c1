#include "motore/Analisi/ValoriAnalisi.h"

#include <algorithm>
#include <atomic>

#include "motore/Analisi/LimitiAnalisi.h"
#include "piattaforma/Argomenti.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"

namespace velto {

bool nessunaPuliziaProfonda() {
    // A FIFO or a link planted in place of the log neither blocks nor misleads the run.
    const auto testo = leggiFileRegolare(luoghi().registroPulizie().string(), limiti::limiteFileProprioByte);
    return !testo || testo->find("· analisi profonda dello spazio") == std::string::npos;
}

namespace {
std::atomic<int> primaPuliziaFissata{-1};
}

bool primaPuliziaProfonda() {
    if (const int fissata = primaPuliziaFissata.load(); fissata >= 0) return fissata == 1;
    static const bool valore = nessunaPuliziaProfonda();
    return valore;
}

void impostaPrimaPuliziaProfonda(std::optional<bool> valore) {
    primaPuliziaFissata.store(valore ? (*valore ? 1 : 0) : -1);
}

const std::set<std::string>& gruppiSicuri() {
    static const std::set<std::string> gruppi{
        "Cache degli strumenti per programmare", "Log e rapporti di errore", "File temporanei", "Cache delle app",
        "Cache di macOS", "Resti di app disinstallate", "Avanzi di aggiornamenti"};
    return gruppi;
}

bool processoFiglio() {
    static const bool valore = [] {
        const auto& a = argomentiProcesso();
        return std::find(a.begin(), a.end(), "--analisi-figlio") != a.end();
    }();
    return valore;
}

const std::vector<std::pair<std::string, std::string>>& luoghiProtetti() {
    static const std::vector<std::pair<std::string, std::string>> luoghi{
        {"Mail", "Library/Mail"},
        {"Messaggi", "Library/Messages"},
        {"Safari", "Library/Safari"},
        {"Backup dell'iPhone", "Library/Application Support/MobileSync"},
        {"Cestino", ".Trash"},
        {"Contenitori delle app (Telegram, WhatsApp…)", "Library/Group Containers"},
        {"Dati delle altre app", "Library/Containers"},
        {"Libreria Foto", "Pictures/Photos Library.photoslibrary"},
    };
    return luoghi;
}

const std::vector<std::string>& altreCartelleProtette() {
    static const std::vector<std::string> cartelle{
        "/Daemon Containers", "/Accounts", "/Cookies", "/HomeKit", "/Suggestions",
        "/Application Support/com.apple.TCC", "/Application Support/AddressBook",
        "/Application Support/CallHistoryDB", "/Application Support/Knowledge", "/Application Support/FileProvider",
        "/Biome", "/IdentityServices", "/Metadata/CoreSpotlight", "/PersonalizationPortrait", "/Sharing",
        "/Calendars", "/Reminders", "/Safari", "/Autosave Information", "/Mobile Documents"};
    return cartelle;
}

std::set<std::string> cartelleProtetteDi(const std::string& casa) {
    std::set<std::string> cartelle;
    for (const auto& [etichetta, percorso] : luoghiProtetti()) cartelle.insert(casa + "/" + percorso);
    for (const auto& c : altreCartelleProtette()) cartelle.insert(casa + "/Library" + c);
    return cartelle;
}

}  // namespace velto
