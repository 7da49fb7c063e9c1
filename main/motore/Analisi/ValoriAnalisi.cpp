#include "motore/Analisi/ValoriAnalisi.h"

#include <algorithm>
#include <atomic>
#include <string_view>

#include "motore/Analisi/LimitiAnalisi.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/TitoloPulizia.h"
#include "piattaforma/Argomenti.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"

namespace velto {

bool nessunaPuliziaProfonda() {
    // A FIFO or a link planted in place of the log neither blocks nor misleads the run.
    const auto testo = leggiFileRegolare(luoghi().registroPulizie().string(), limiti::limiteFileProprioByte);
    if (!testo) return true;
    // A cleaning from an analysis of any depth counts; logs written before the
    // titles named the depth call every such cleaning "profonda".
    const auto scritto = [&](std::string_view titolo) {
        return testo->find("· " + std::string(titolo)) != std::string::npos;
    };
    return !scritto(titoloPuliziaDiPrima) && std::none_of(tuttiIGradi.begin(), tuttiIGradi.end(), [&](GradoControllo g) {
        return scritto(titoloPuliziaDelGrado(g));
    });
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
        gruppoCacheStrumenti, gruppoLogERapporti, gruppoFileTemporanei, gruppoCacheDelleApp,
        gruppoCacheDiSistema, gruppoRestiApp, gruppoAvanziAggiornamenti};
    return gruppi;
}

bool processoFiglio() {
    static const bool valore = [] {
        const auto& a = argomentiProcesso();
        return std::find(a.begin(), a.end(), "--analisi-figlio") != a.end();
    }();
    return valore;
}

std::vector<std::pair<std::string, std::string>> luoghiProtetti(const Luoghi& l) {
    const auto inCasa = [&](std::string_view relativo) { return l.inCasa(relativo).string(); };
    return {
        {"Mail", inCasa("Library/Mail")},
        {"Messaggi", inCasa("Library/Messages")},
        {"Safari", inCasa("Library/Safari")},
        {"Backup dell'iPhone", inCasa("Library/Application Support/MobileSync")},
        {"Cestino", l.cestino().string()},
        {"Contenitori delle app (Telegram, WhatsApp…)", inCasa("Library/Group Containers")},
        {"Dati delle altre app", inCasa("Library/Containers")},
        {"Libreria Foto", inCasa("Pictures/Photos Library.photoslibrary")},
    };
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

std::set<std::string> cartelleProtetteDi(const Luoghi& l) {
    std::set<std::string> cartelle;
    for (auto& [etichetta, percorso] : luoghiProtetti(l)) cartelle.insert(std::move(percorso));
    const std::string libreria = l.inCasa("Library").string();
    for (const auto& c : altreCartelleProtette()) cartelle.insert(libreria + c);
    return cartelle;
}

}  // namespace velto
