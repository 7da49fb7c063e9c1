/*
 * Turns folder events into settled arrivals and hands them on in batches. `avvia` picks the roots,
 * notes the browser extensions already there and starts one thread. That thread runs `giro`: it
 * waits for events up to the nearest deadline, lets `evento` map each one to a candidate and
 * restart its wait in `attesa_`, then lets `scadenze` pass ripe candidates to `pronto`. What
 * `pronto` accepts collects in `lotto_` until `consegnaLotto` calls the owner back. The last event
 * id and its time are kept in the settings, so a later start resumes from there.
 */
#include "motore/Sentinella/Vedetta.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <limits>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/NomiDeiLuoghi.h"
#include "motore/Sentinella/LimitiSentinella.h"
#include "motore/Sentinella/TestiSentinella.h"
#include "motore/Sentinella/VerdettiServizi.h"
#include "piattaforma/CartelleXdg.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/ScrittureDiVelto.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace LimitiSentinella;

// Written together by `salvaUltimoId` and read together by `avvia`: the id says where to resume,
// the time tells which extensions were already there.
const char* const chiaveUltimoEvento = "sentinella.ultimoEvento";
const char* const chiaveUltimoEventoData = "sentinella.ultimoEventoData";

// Files still being downloaded or written.
const std::set<std::string> estensioniInCorso{"download", "crdownload", "part", "partial", "opdownload", "tmp"};
// Pictures, sound, video and design files: never checked.
const std::set<std::string> estensioniMedia{
    "png", "jpg", "jpeg", "heic", "heif", "gif", "webp", "tif", "tiff", "bmp", "raw", "cr2", "cr3", "nef", "arw", "dng",
    "mov", "mp4", "m4v", "avi", "mkv", "mp3", "m4a", "wav", "aif", "aiff", "flac", "caf", "psd", "ai", "sketch", "fig"};

// Only the tail of `testo` is lowered, so `fine` must be given in lower case or it can't match. A
// name that is nothing but the ending matches too.
bool finisceCon(const std::string& testo, std::string_view fine) {
    return testo.size() >= fine.size() && minuscolo(testo.substr(testo.size() - fine.size())) == fine;
}

// "Foto.JPG" gives "jpg" and "a.tar.gz" gives "gz". A name whose only dot comes first, such as
// ".profile", has no extension.
std::string estensione(const std::string& percorso) {
    const std::string nome = fs::path(percorso).filename().string();
    const auto punto = nome.rfind('.');
    if (punto == std::string::npos || punto == 0) return {};
    return minuscolo(nome.substr(punto + 1));
}

// Empty pieces are dropped, so "a//b/" gives "a" and "b". When no slash is left, `fine` is clamped
// to the size, which makes `inizio` pass the end and stops the loop.
std::vector<std::string> pezzi(std::string_view resto) {
    std::vector<std::string> fuori;
    std::size_t inizio = 0;
    while (inizio <= resto.size()) {
        const auto fine = std::min(resto.find('/', inizio), resto.size());
        if (fine > inizio) fuori.emplace_back(resto.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }
    return fuori;
}

// `fino` is the index of the last piece included and must be below `parti.size()`: root "/r",
// pieces a, b, c and `fino` 1 give "/r/a/b".
std::string unisci(const std::string& radice, const std::vector<std::string>& parti, std::size_t fino) {
    std::string fuori = radice;
    for (std::size_t i = 0; i <= fino; ++i) fuori += "/" + parti[i];
    return fuori;
}

// A launch or login entry: the desktop's autostart entries, the user's service
// manager's units, and the macOS property lists.
bool fileDiAvvio(const std::string& nome) {
    return finisceCon(nome, ".plist") || finisceCon(nome, ".desktop") || finisceCon(nome, ".service") ||
           finisceCon(nome, ".timer");
}

// An app that is one file: a desktop entry or an AppImage.
bool appInUnFile(const std::string& nome) { return finisceCon(nome, ".desktop") || finisceCon(nome, ".appimage"); }

std::string segno(const AspettoVoce& a) { return std::to_string(a.byte) + "-" + std::to_string(a.modificaSecondi); }

// What sets one version of an arrived item apart from the next: its size and
// time; for an app, also those of its Info.plist and of the first files of
// Contents/MacOS (where its executables live), so a replaced program is
// handed on again. The Info.plist is only looked at, never parsed: a property
// list from outside is read by the check child alone, under its memory cap.
std::optional<std::string> firma(const std::string& candidato) {
    const auto aspetto = guardaVoce(candidato);
    if (!aspetto) return std::nullopt;
    std::string f = segno(*aspetto);
    if (!finisceCon(candidato, ".app")) return f;
    const auto info = guardaVoce(candidato + "/Contents/Info.plist");
    // The "-" holds the place of an Info.plist that is not there yet, so its later arrival changes
    // the signature.
    f += " " + (info ? segno(*info) : std::string("-"));
    auto programmi = elencaCartella(candidato + "/Contents/MacOS");
    // Sorted before the cut, so the order in which the folder is listed changes neither the
    // signature nor which programs fall within the limit.
    std::sort(programmi.begin(), programmi.end());
    if (programmi.size() > massimiProgrammiInFirma) programmi.resize(massimiProgrammiInFirma);
    for (const auto& nome : programmi)
        if (const auto p = guardaVoce(candidato + "/Contents/MacOS/" + nome)) f += " " + nome + "=" + segno(*p);
    return f;
}

// How an item that settled can be looked at: as an item; as a plain folder
// that opens (nothing to hand on); or not at all, a folder on its way or the
// folder itself being shut. An app or an extension is an item.
enum class Vista { voce, cartellaAperta, chiusa };

Vista vista(const std::string& candidato) {
    // `lstat` looks at a link itself, so a link to a folder counts as an item. An error other than
    // a refused permission also gives `voce`, and `pronto` then looks at the path again.
    struct stat s {};
    if (::lstat(candidato.c_str(), &s) != 0) return errno == EACCES || errno == EPERM ? Vista::chiusa : Vista::voce;
    if (!S_ISDIR(s.st_mode) || finisceCon(candidato, ".app") || candidato.find("/Extensions/") != std::string::npos)
        return Vista::voce;
    // Opening the folder is the test itself, as permission bits alone don't settle whether access
    // is granted. O_NOFOLLOW makes the call fail if a link took the folder's place after the
    // `lstat`.
    const int cartella = ::open(candidato.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (cartella < 0) return errno == EACCES || errno == EPERM ? Vista::chiusa : Vista::voce;
    ::close(cartella);
    return Vista::cartellaAperta;
}

}  // namespace

// Starts nothing by itself. With `scrive` false the watcher stores no event id and queues nothing
// from the Trash.
Vedetta::Vedetta(bool scrive, Consegna consegna, AlCestino alCestino)
    : scrive_(scrive), consegna_(std::move(consegna)), alCestino_(std::move(alCestino)) {}

Vedetta::~Vedetta() {
    {
        // The lock is released before the join: `giro` takes it on each turn to read `fine_`, so
        // joining while holding it would deadlock. Unlike `ferma`, this hands on no pending batch.
        std::lock_guard blocco(blocco_);
        fine_ = true;
        if (eventi_) eventi_->sveglia();
    }
    if (filo_.joinable()) filo_.join();
}

std::string Vedetta::etichetta(Tipo tipo) {
    switch (tipo) {
        case Tipo::scaricati: return nomeCartellaScaricati();
        case Tipo::scrivania: return etichettaScrivania;
        case Tipo::applicazioni: return etichettaAppNuove;
        case Tipo::avvio: return etichettaServiziAllAvvio;
        case Tipo::estensioni: return etichettaEstensioniDeiBrowser;
        case Tipo::condivisa: return etichettaCartellaCondivisa;
        case Tipo::cestino: return etichettaAppNelCestino;
    }
    return {};
}

// Builds the list in a fixed order and keeps only folders that exist at this moment. One created
// later is not a root of this watcher.
std::vector<Vedetta::Radice> Vedetta::radiciDaGuardare(const Luoghi& l) {
    const std::string casa = l.casa.string();
    const auto sistema = [&](std::string_view p) { return l.diSistema(p).string(); };
    std::vector<Radice> candidate;
    for (const auto& p : cartelleUtente(l, CartellaUtente::scaricati)) candidate.push_back({p.string(), Tipo::scaricati});
    for (const auto& p : cartelleUtente(l, CartellaUtente::scrivania)) candidate.push_back({p.string(), Tipo::scrivania});
    for (const Radice& r : std::vector<Radice>{
             {sistema("/Applications"), Tipo::applicazioni},
             {casa + "/Applications", Tipo::applicazioni},
             {(l.cartellaDati() / "applications").string(), Tipo::applicazioni},
             {casa + "/Library/LaunchAgents", Tipo::avvio},
             {sistema("/Library/LaunchAgents"), Tipo::avvio},
             {sistema("/Library/LaunchDaemons"), Tipo::avvio},
             {l.avvioAutomatico().string(), Tipo::avvio},
             {(l.cartellaConfig() / "systemd/user").string(), Tipo::avvio},
             {sistema("/Users/Shared"), Tipo::condivisa},
             {(l.cestino() / "files").string(), Tipo::cestino},
         }) {
        candidate.push_back(r);
    }
    const std::string base = casa + "/Library/Application Support";
    for (const std::string& browser :
         {base + "/Google/Chrome", base + "/Arc/User Data", base + "/BraveSoftware/Brave-Browser",
          base + "/Microsoft Edge", casa + "/.config/google-chrome", casa + "/.config/chromium",
          casa + "/.config/BraveSoftware/Brave-Browser", casa + "/.config/microsoft-edge"}) {
        // Each child of a browser's folder may be a profile, and counts when it holds an
        // Extensions folder, as in "Default/Extensions".
        for (const auto& p : elencaCartella(browser)) {
            const std::string estensioni = browser + "/" + p + "/Extensions";
            if (haTipoFile(estensioni, TipoFile::cartella)) candidate.push_back({estensioni, Tipo::estensioni});
        }
    }
    std::vector<Radice> fuori;
    for (auto& r : candidate) {
        // The first entry with a given path wins. If downloads and desktop are the same folder, it
        // stays `scaricati` and follows that type's rules in `candidato`.
        const bool doppia = std::any_of(fuori.begin(), fuori.end(), [&](const Radice& f) { return f.percorso == r.percorso; });
        if (!doppia && haTipoFile(r.percorso, TipoFile::cartella)) fuori.push_back(std::move(r));
    }
    return fuori;
}

// Folds an event deep inside an item into the item's own path, by the rules of the root that holds
// it, so the many events of one app share one key in `attesa_`. Trash roots give no candidate and
// answer through `perCestino` alone.
std::optional<std::string> Vedetta::candidato(const std::vector<Radice>& radici, const std::string& percorso,
                                              std::uint32_t flag, const std::set<std::string>& estensioniNote,
                                              std::optional<std::string>* perCestino, std::optional<Tipo>* tipoRadice) {
    const Radice* radice = nullptr;
    for (const Radice& r : radici) {
        // The slash test keeps "/casa/Scaricati2/x" out of the root "/casa/Scaricati". The size
        // test asks for at least one character after that slash, so an event on the root itself
        // names nothing.
        const bool dentro = percorso.size() > r.percorso.size() + 1 && percorso.compare(0, r.percorso.size(), r.percorso) == 0 &&
                            percorso[r.percorso.size()] == '/';
        // With nested roots the longest path decides: a downloads folder inside the desktop
        // follows the downloads rules.
        if (dentro && (radice == nullptr || r.percorso.size() > radice->percorso.size())) radice = &r;
    }
    if (radice == nullptr) return std::nullopt;
    if (tipoRadice != nullptr) *tipoRadice = radice->tipo;
    const auto parti = pezzi(std::string_view(percorso).substr(radice->percorso.size() + 1));
    if (parti.empty()) return std::nullopt;
    // Only the first piece is tested, so a hidden file deeper down still passes here.
    if (parti[0].starts_with('.') && radice->tipo != Tipo::condivisa) return std::nullopt;
    const bool eFile = (flag & FlagEvento::eFile) != 0;
    const std::string& r = radice->percorso;
    switch (radice->tipo) {
        case Tipo::scrivania:
            // An event on "Gioco.app/Contents/x" becomes "Gioco.app". Anything else deeper than
            // the desktop itself is dropped below.
            if (finisceCon(parti[0], ".app")) return unisci(r, parti, 0);
            // A folder too: one that cannot be opened is handed on as arrived and unread.
            if (parti.size() == 1) return percorso;
            return std::nullopt;
        case Tipo::applicazioni:
            if (finisceCon(parti[0], ".app")) return unisci(r, parti, 0);
            // Allows one folder in between, as in "Utilities/Nome.app". An app nested deeper than
            // that gives no candidate.
            if (parti.size() >= 2 && finisceCon(parti[1], ".app")) return unisci(r, parti, 1);
            if (parti.size() == 1 && eFile && appInUnFile(parti[0])) return percorso;
            return std::nullopt;
        case Tipo::avvio:
            if (parti.size() == 1 && eFile && fileDiAvvio(parti[0])) return percorso;
            return std::nullopt;
        // An event on "Extensions/abc/1.0/x.js" becomes "Extensions/abc". A folder already in
        // `estensioniNote_` gives nothing, so an update to a known extension raises no arrival.
        case Tipo::estensioni: {
            const std::string cartella = unisci(r, parti, 0);
            if (parti[0] == "Temp" || estensioniNote.count(cartella) != 0) return std::nullopt;
            return cartella;
        }
        case Tipo::cestino:
            // Only an app lying directly in the Trash counts, so the events from inside it are
            // ignored.
            if (perCestino != nullptr && parti.size() == 1 && (finisceCon(parti[0], ".app") || finisceCon(parti[0], ".appimage"))) {
                *perCestino = percorso;
            }
            return std::nullopt;
        case Tipo::scaricati:
        case Tipo::condivisa: {
            // Goes from the outside in, so the outermost app wins: "A.app/Contents/B.app/x" gives
            // "A.app".
            for (std::size_t j = 0; j < parti.size(); ++j) {
                if (finisceCon(parti[j], ".app")) return unisci(r, parti, j);
            }
            // Each folder on the way is tested too, as a download in progress may itself be a
            // folder, such as "film.download/dati".
            const bool inCorso = std::any_of(parti.begin(), parti.end(), [](const std::string& p) {
                return finisceCon(p, ".download") || finisceCon(p, ".partial");
            });
            if (inCorso) return std::nullopt;
            return percorso;
        }
    }
    return std::nullopt;
}

// Works once: a later call changes nothing and only tells whether a watcher exists. A failed first
// start is therefore not tried again.
bool Vedetta::avvia(std::optional<std::uint64_t> daEvento) {
    std::lock_guard blocco(blocco_);
    if (avviata_) return eventi_ != nullptr;
    avviata_ = true;
    radici_ = radiciDaGuardare(luoghi());
    auto& impostazioni = Impostazioni::condivise();
    const auto data = impostazioni.reale(chiaveUltimoEventoData);
    // An extension born up to this limit counts as known. With a stored time of 1000 and a margin
    // of 10 the limit is 990: one born at 980 is known, one born at 995 can still be reported.
    // With no stored time the limit is infinite, so a first run takes those already present as
    // known.
    const double limite = data ? *data - std::chrono::duration<double>(margineEstensioniNote).count()
                               : std::numeric_limits<double>::infinity();
    for (const Radice& r : radici_) {
        if (r.tipo != Tipo::estensioni) continue;
        for (const auto& e : elencaCartella(r.percorso)) {
            const auto aspetto = guardaVoce(r.percorso + "/" + e);
            if (limite >= static_cast<double>(aspetto ? aspetto->nascitaSecondi : 0)) estensioniNote_.insert(r.percorso + "/" + e);
        }
    }
    const auto salvato = impostazioni.intero(chiaveUltimoEvento);
    std::optional<std::uint64_t> inizio;
    // Zero or a negative number is treated as nothing stored; a cast would turn a negative one
    // into a huge id.
    if (salvato && *salvato > 0) inizio = static_cast<std::uint64_t>(*salvato);
    // The earlier of the two starting points is taken, so neither range is skipped: 500 stored and
    // 300 asked for start at 300.
    if (daEvento) inizio = inizio ? std::min(*inizio, *daEvento) : *daEvento;
    // No lasting history: a replay walks the roots for what changed since the last store.
    std::optional<std::chrono::system_clock::time_point> dal;
    if (inizio && data) dal = istanteDaSecondi(*data - std::chrono::duration<double>(margineEstensioniNote).count());
    std::vector<std::string> percorsi;
    for (const Radice& r : radici_) percorsi.push_back(r.percorso);
    eventi_ = guardaCartelle(percorsi, inizio.value_or(0), dal);
    if (!eventi_) return false;
    // Set and stored before the thread exists, since from then on `giro` updates `ultimoId_`
    // without a lock.
    ultimoId_ = eventi_->ultimoId();
    salvaUltimoId(true);
    // With no thread to be had the watch does not start, and says so.
    try {
        // Comes last, when all that `giro` reads is in place. The new thread still waits at
        // `blocco_` until this call returns.
        filo_ = std::thread([this] { giro(); });
    } catch (const std::system_error&) {
        eventi_.reset();
        return false;
    }
    return true;
}

// Stops the thread first. After the join nothing else touches the queues, so they are used here
// without the lock, and the last batch is handed on from the caller's thread.
void Vedetta::ferma() {
    {
        std::lock_guard blocco(blocco_);
        fine_ = true;
        if (eventi_) eventi_->sveglia();
    }
    if (filo_.joinable()) filo_.join();
    // Items still changing are dropped here, as they never passed `pronto`.
    attesa_.clear();
    // Items that had settled are not lost with the watch.
    consegnaLotto();
    salvaUltimoId(true);
}

// Several roots of one type give a single name, in the fixed order of the list below. The name for
// open disk images is added whatever the roots are.
std::vector<std::string> Vedetta::nomiGuardati() const {
    std::vector<std::string> nomi;
    for (const Tipo t : {Tipo::scaricati, Tipo::scrivania, Tipo::applicazioni, Tipo::avvio, Tipo::estensioni,
                         Tipo::condivisa, Tipo::cestino}) {
        if (std::any_of(radici_.begin(), radici_.end(), [t](const Radice& r) { return r.tipo == t; })) {
            nomi.push_back(etichetta(t));
        }
    }
    nomi.emplace_back("immagini disco aperte");
    return nomi;
}

std::size_t Vedetta::cartelleNonGuardate() const {
    std::lock_guard blocco(blocco_);
    return eventi_ ? eventi_->nonGuardate() : 0;
}

// The lock covers only the reading of `fine_`. Held during the wait, it would keep `ferma` and the
// destructor from setting the flag and waking the thread.
void Vedetta::giro() {
    for (;;) {
        {
            std::lock_guard blocco(blocco_);
            if (fine_) return;
        }
        std::optional<std::chrono::milliseconds> massimo;
        if (const auto prossima = prossimaScadenza()) {
            // Rounded up: with 0.4 ms left, rounding down would give a wait of 0 and the loop
            // would spin until the deadline. A deadline already past gives 0, not a negative wait.
            const auto resta = std::chrono::ceil<std::chrono::milliseconds>(*prossima - std::chrono::steady_clock::now());
            massimo = std::max(resta, std::chrono::milliseconds(0));
        }
        for (const auto& e : eventi_->attendi(massimo)) evento(e);
        // Runs after the events, so an item that has just changed again gets its new deadline
        // before it can be taken as settled.
        scadenze(std::chrono::steady_clock::now());
    }
}

void Vedetta::evento(const EventoCartella& e) {
    // The id moves on for ignored events too and never goes back, even if a lower one comes in
    // later.
    ultimoId_ = std::max(ultimoId_, e.id);
    if (e.flag & (0x10u | FlagEvento::radiceCambiata | 0x40u | 0x80u)) return;
    if (e.flag & (FlagEvento::creato | FlagEvento::rinominato | FlagEvento::modificato)) {
        std::optional<std::string> perCestino;
        std::optional<Tipo> tipo;
        const auto c = candidato(radici_, e.percorso, e.flag, estensioniNote_, &perCestino, &tipo);
        // `scrive_` is tested before the insert, so a path is marked as seen only when it is
        // really queued. Each Trash path is queued once in the watcher's life.
        if (perCestino && scrive_ && cestinoVisti_.insert(*perCestino).second) {
            cestinoInAttesa_.emplace_back(std::chrono::steady_clock::now() + attesaCestino, *perCestino);
        }
        const std::string ext = c ? estensione(*c) : std::string();
        // ".DS_Store" needs a test by name because `estensione` gives an empty text for it.
        if (c && estensioniInCorso.count(ext) == 0 && estensioniMedia.count(ext) == 0 &&
            fs::path(*c).filename() != ".DS_Store") {
            // Reading `*tipo` is sound here: `candidato` fills it before it can return a path.
            const bool lunga = ext == "app" || *tipo == Tipo::estensioni;
            // Overwrites the earlier deadline, so each change restarts the wait. With a wait of 5
            // seconds, a file written at 0 and again at 3 falls due at 8.
            attesa_[*c] = {std::chrono::steady_clock::now() + (lunga ? attesaAssestamentoApp : attesaAssestamento), *tipo};
        }
    }
    salvaUltimoId(false);
}

// Decides whether a settled item joins the batch. Each early return leaves it out until another
// event brings it back through `attesa_`.
void Vedetta::pronto(const std::string& candidato, Tipo tipo) {
    switch (vista(candidato)) {
        case Vista::chiusa: {
            // Arrived and hidden from Velto: handed on once, so its check says it went unread.
            const std::string f = "chiusa";
            // The fixed text stands in for a signature that can't be taken. If the item can be
            // looked at later, its real signature differs from it and the item is handed on again.
            if (visti_[candidato] == f) return;
            visti_[candidato] = f;
            lotto_.push_back(candidato);
            // Each addition pushes the batch's deadline forward, so items that settle close
            // together leave as one batch.
            lottoPronto_ = std::chrono::steady_clock::now() + attesaLotto;
            return;
        }
        case Vista::cartellaAperta: return;   // its files arrive as items of their own
        case Vista::voce: break;
    }
    const auto aspetto = guardaVoce(candidato);
    // An empty file is often only the start of a write, and the write that fills it brings a new
    // event. A folder's size is not considered.
    if (!aspetto || (!aspetto->cartella && aspetto->byte == 0)) return;
    if (tipo == Tipo::avvio && voceCheSpegne(candidato)) return;
    // Velto's own write (its login entry, an item the person switched back on):
    // known by the bytes it wrote, so no alarm at Velto's own change.
    if (ScrittureDiVelto::scrittoDaVelto(candidato)) return;
    // From here on `candidato` drops the events of this extension, so it is reported once.
    if (tipo == Tipo::estensioni) estensioniNote_.insert(candidato);
    const auto f = firma(candidato);
    if (!f) return;
    const auto visto = visti_.find(candidato);
    if (visto != visti_.end() && visto->second == *f) return;
    visti_[candidato] = *f;
    // Bounds the memory by forgetting everything, the entry just added included. The price is that
    // an unchanged item may be handed on again at its next event.
    if (visti_.size() > massimoVisti) visti_.clear();
    lotto_.push_back(candidato);
    lottoPronto_ = std::chrono::steady_clock::now() + attesaLotto;
}

void Vedetta::controllaCestino(const std::string& percorso) {
    // The app may have been put back or deleted during the wait, and then there is nothing to
    // uninstall.
    if (!guardaVoce(percorso)) return;
    if (alCestino_) alCestino_(percorso);
}

void Vedetta::consegnaLotto() {
    // Cleared before anything else: a deadline left in the past would make `giro` wake again and
    // again with no wait.
    lottoPronto_.reset();
    if (lotto_.empty()) return;
    std::vector<std::string> presi;
    // The swap empties `lotto_` before the callback runs, so no item can be handed on twice.
    presi.swap(lotto_);
    if (consegna_) consegna_(std::move(presi));
}

// Ripe entries are first moved out of their queues and only then acted on, so no callback runs in
// the middle of a walk over them. The batch comes last: an item accepted in this same turn moves
// its deadline, and the batch waits for it.
void Vedetta::scadenze(Tempo adesso) {
    std::vector<std::pair<std::string, Tipo>> maturi;
    for (auto it = attesa_.begin(); it != attesa_.end();) {
        if (it->second.scade <= adesso) {
            maturi.emplace_back(it->first, it->second.tipo);
            it = attesa_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [c, tipo] : maturi) pronto(c, tipo);
    std::vector<std::string> cestino;
    std::erase_if(cestinoInAttesa_, [&](const auto& voce) {
        if (voce.first > adesso) return false;
        cestino.push_back(voce.second);
        return true;
    });
    for (const auto& p : cestino) controllaCestino(p);
    if (lottoPronto_ && *lottoPronto_ <= adesso) consegnaLotto();
}

// The nearest of three kinds of deadline: the batch, the settling items and the Trash. With the
// batch due in 4 seconds and an item in 2, it gives 2; with nothing pending it is empty.
std::optional<Vedetta::Tempo> Vedetta::prossimaScadenza() const {
    std::optional<Tempo> prima = lottoPronto_;
    const auto tieni = [&](Tempo t) { prima = prima ? std::min(*prima, t) : t; };
    for (const auto& [_, a] : attesa_) tieni(a.scade);
    for (const auto& [t, _] : cestinoInAttesa_) tieni(t);
    return prima;
}

void Vedetta::salvaUltimoId(bool forza) {
    if (!scrive_) return;
    const auto adesso = std::chrono::steady_clock::now();
    // Called after nearly every event, so the settings are written at most once per interval
    // unless forced.
    if (!forza && salvatoAlle_ && adesso - *salvatoAlle_ <= intervalloSalvataggioId) return;
    // Stands before `salvatoAlle_` is set, so a skipped save doesn't delay the first real id. The
    // stored time stays as it was too.
    if (ultimoId_ == 0) return;
    salvatoAlle_ = adesso;
    auto& impostazioni = Impostazioni::condivise();
    impostazioni.scrivi(chiaveUltimoEvento, {static_cast<std::int64_t>(ultimoId_)});
    impostazioni.scrivi(chiaveUltimoEventoData, {secondiDal1970(orologio().adesso())});
}

}  // namespace velto
