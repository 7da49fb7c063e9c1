#include "Prove/ProveCestinoMail.h"

#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "motore/Disinstalla/Identita.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Rimedi/RiparaMail.h"
#include "motore/Sistema/Comandi.h"
#include "piattaforma/CartellaPrivata.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/Luoghi.h"

namespace velto::Prove {
namespace {
namespace fs = std::filesystem;

// The scratch folders are private ones (0700, a fresh mkdtemp name each run,
// removed without following links), never a fixed name in the shared /tmp.
inline constexpr const char* prefissoMail = "velto-prova-mail";
inline constexpr const char* prefissoCestino = "velto-prova-cestino";
inline constexpr const char* sqlite = "/usr/bin/sqlite3";
inline constexpr std::size_t byteDatabaseRotto = 8192;
inline constexpr std::size_t byteCacheGrande = 2000000;
inline constexpr std::size_t byteCachePiccola = 10000;

// WAL, a table of 20,000 rows of 200 random bytes each, then every even row deleted.
inline constexpr const char* sqlDatabaseDiProva =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE m(id INTEGER PRIMARY KEY, testo TEXT);"
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
    "INSERT INTO m(id, testo) SELECT x, hex(randomblob(200)) FROM c;"
    "DELETE FROM m WHERE id % 2 = 0;";

std::string senzaSpazi(const std::string& testo) {
    const auto inizio = testo.find_first_not_of(" \t\r\n");
    if (inizio == std::string::npos) return "";
    return testo.substr(inizio, testo.find_last_not_of(" \t\r\n") - inizio + 1);
}

std::string righe(const std::string& database) {
    return senzaSpazi(eseguiComandoConEsito(sqlite, {database, "SELECT count(*) FROM m;"}).uscita);
}

std::optional<CartellaPrivata> cartellaDiProva(const char* prefisso) {
    spazzaCartellePrivate(prefisso);   // what an interrupted run left
    return CartellaPrivata::crea(prefisso);
}

fs::path cacheDiProva(const std::string& nome) { return luoghi().casa / "Library/Caches" / nome; }

void creaCache(const std::string& nome, std::size_t byte) {
    const fs::path cartella = cacheDiProva(nome);
    std::error_code ec;
    fs::remove_all(cartella, ec);   // a link left there goes, never what it points to
    fs::create_directories(cartella, ec);
    (void)scriviFileAtomico(cartella / "dati.bin", std::string(byte, '\x07'));
}

std::string esitoPillola(const std::string& bundle) {
    const auto d = Disinstalla::leggiAppCestinata(bundle);
    if (!d) return "";
    std::int64_t byte = 0;
    for (const auto& r : d->resti) byte += r.byte;
    return std::to_string(d->resti.size()) + " resti, " + testoByte(byte);
}

}  // namespace

std::string creaAppDiProva(const std::string& nome, const std::string& bid, const std::string& cartella) {
    const fs::path bundle = fs::path(cartella) / (nome + ".app");
    std::error_code ec;
    fs::create_directories(bundle / "Contents/MacOS", ec);
    (void)scriviFileAtomico(bundle / "Contents/Info.plist",
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                            "<key>CFBundleIdentifier</key><string>" + bid + "</string>"
                            "<key>CFBundleName</key><string>" + nome + "</string></dict></plist>\n");
    return bundle.string();
}

std::vector<std::string> righeProvaMail() {
    const auto scratch = cartellaDiProva(prefissoMail);
    if (!scratch) return {"ERRORE: cartella di prova non creata"};
    const std::string cartella = scratch->percorso().string();
    const std::string database = cartella + "/Envelope Index";
    (void)eseguiComandoConEsito(sqlite, {database, sqlDatabaseDiProva});
    const std::string prima = righe(database);
    const EsitoMail esito = ricompattaDatabaseMail(database, cartella + "/Copia");
    const std::string dopo = righe(database);

    std::vector<std::string> r{"prima " + testoByte(esito.prima) + ", dopo " + testoByte(esito.dopo) + " · righe " +
                               prima + " → " + dopo};
    r.push_back(esito.errore ? "ERRORE: " + *esito.errore : "OK: nessun errore");
    r.push_back(fs::exists(cartella + "/Copia/Envelope Index") ? "OK: copia di sicurezza fatta"
                                                               : "ERRORE: niente copia");
    r.push_back(prima == dopo ? "OK: le righe sono tutte lì" : "ERRORE: righe diverse");

    const std::string rotto = cartella + "/rotto.db";
    (void)scriviFileAtomico(rotto, std::string(byteDatabaseRotto, 'A'));
    const EsitoMail suRotto = ricompattaDatabaseMail(rotto, cartella + "/Copia2");
    r.push_back(suRotto.errore ? "OK: il database rotto non si tocca (" + *suRotto.errore + ")"
                               : "ERRORE: ha toccato un database rotto");
    return r;
}

std::vector<std::string> righeProvaCestino() {
    const auto scratch = cartellaDiProva(prefissoCestino);
    if (!scratch) return {"ERRORE: cartella di prova non creata"};
    const std::string cartella = scratch->percorso().string();
    const std::string grande = creaAppDiProva("ProvaCestino", "it.velto.prova-cestino", cartella);
    const std::string piccola = creaAppDiProva("ProvaPiccola", "it.velto.prova-piccola", cartella);
    const std::string apple = creaAppDiProva("ProvaApple", "com.apple.prova-cestino", cartella);
    creaCache("it.velto.prova-cestino", byteCacheGrande);
    creaCache("it.velto.prova-piccola", byteCachePiccola);

    std::vector<std::string> r;
    const std::string pillola = esitoPillola(grande);
    r.push_back(pillola.empty() ? "ERRORE: ProvaCestino senza pillola"
                                : "OK: ProvaCestino ha " + pillola + ": compare la pillola");
    r.push_back(esitoPillola(piccola).empty() ? "OK: ProvaPiccola (10 KB) non disturba" : "ERRORE: pillola per 10 KB");
    r.push_back(esitoPillola(apple).empty() ? "OK: le app di Apple non si toccano" : "ERRORE: app di Apple");
    // Proves something only where that app is installed: without it the bundle
    // has no identifier to read, and the answer is no for that reason alone.
    r.push_back(esitoPillola(luoghi().diSistema("/Applications/Spotify.app").string()).empty()
                    ? "OK: un'app ancora installata non fa pillola"
                    : "ERRORE: app ancora installata");

    std::error_code ec;
    fs::remove_all(cacheDiProva("it.velto.prova-cestino"), ec);
    fs::remove_all(cacheDiProva("it.velto.prova-piccola"), ec);
    return r;
}

bool avviaProveCestinoMail(const ArgomentiProve& a) {
    using Prova = std::vector<std::string> (*)();
    const std::pair<const char*, Prova> prove[] = {{"--prova-mail", &righeProvaMail},
                                                   {"--prova-cestino", &righeProvaCestino}};
    for (const auto& prova : prove) {
        if (const auto file = a.dopo(prova.first)) {
            std::thread([file = *file, corpo = prova.second] { scriviEsitoEdEsci(corpo(), file); }).detach();
            return true;
        }
    }
    return false;
}

}  // namespace velto::Prove
