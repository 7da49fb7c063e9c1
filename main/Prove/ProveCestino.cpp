/*
 * Checks on invented bundles when a trashed app earns the offer to remove its leftovers. The
 * bundles live in a private scratch folder, but their caches go in Library/Caches of the home
 * folder, where the leftovers are looked for, so they are made and removed one by one. Each
 * verdict rests on esitoPillola, whose empty text means no offer. The switch runs it all on a
 * detached thread that ends by writing the lines and leaving.
 */
#include "Prove/ProveCestino.h"

#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "motore/Disinstalla/Identita.h"
#include "motore/Formato/FormatoByte.h"
#include "piattaforma/CartellaPrivata.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/Luoghi.h"

namespace velto::Prove {
namespace {
namespace fs = std::filesystem;

// The scratch folders are private ones (0700, a fresh mkdtemp name each run,
// removed without following links), never a fixed name in the shared /tmp.
inline constexpr const char* prefissoCestino = "velto-prova-cestino";
// The two sizes are meant to fall on either side of the threshold for an offer: 2,000,000 bytes
// must earn it, 10,000 must not.
inline constexpr std::size_t byteCacheGrande = 2000000;
inline constexpr std::size_t byteCachePiccola = 10000;

std::optional<CartellaPrivata> cartellaDiProva(const char* prefisso) {
    spazzaCartellePrivate(prefisso);   // what an interrupted run left
    return CartellaPrivata::crea(prefisso);
}

fs::path cacheDiProva(const std::string& nome) { return luoghi().casa / "Library/Caches" / nome; }

void creaCache(const std::string& nome, std::size_t byte) {
    // Errors are swallowed here: a cache that could not be made shows up only as a wrong verdict
    // for its app.
    const fs::path cartella = cacheDiProva(nome);
    std::error_code ec;
    fs::remove_all(cartella, ec);   // a link left there goes, never what it points to
    fs::create_directories(cartella, ec);
    (void)scriviFileAtomico(cartella / "dati.bin", std::string(byte, '\x07'));
}

// Serves both as a yes or no and as the wording of the verdict: one leftover gives "1 resti, " and
// its size.
std::string esitoPillola(const std::string& bundle) {
    const auto d = Disinstalla::leggiAppCestinata(bundle);
    if (!d) return "";
    std::int64_t byte = 0;
    for (const auto& r : d->resti) byte += r.byte;
    return std::to_string(d->resti.size()) + " resti, " + testoByte(byte);
}

}  // namespace

// The name and the identifier go into the XML as they are, so they must not contain characters
// such as "&" or "<".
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

std::vector<std::string> righeProvaCestino() {
    // Held until the function returns, because the bundles inside it are read by every check on
    // them.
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
    // These lie outside the scratch folder, so its removal would not take them away.
    fs::remove_all(cacheDiProva("it.velto.prova-cestino"), ec);
    fs::remove_all(cacheDiProva("it.velto.prova-piccola"), ec);
    return r;
}

bool avviaProveCestino(const ArgomentiProve& a) {
    const auto file = a.dopo("--prova-cestino");
    if (!file) return false;
    // The file name is copied into the thread, since this function returns, and its local goes
    // away, while the trial is still running.
    std::thread([file = *file] { scriviEsitoEdEsci(righeProvaCestino(), file); }).detach();
    return true;
}

}  // namespace velto::Prove
