#include "piattaforma/ElementiAccesso.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "piattaforma/AppDesktop.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/ServiziAllAvvio.h"
#include "piattaforma/Testo.h"
#include "piattaforma/TestoErrore.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

// Autostart entries are a few kilobytes; anything larger is not one.
constexpr std::size_t limiteVoceByte = 256 * 1024;
constexpr std::string_view estensione = ".desktop";
// Our own mark beside Hidden=true: an entry that says only this is ours to remove.
constexpr std::string_view marca = "X-Velto-Spenta=true";
// GNOME's settings switch an entry off with this key rather than Hidden=true.
constexpr std::string_view chiaveAccesa = "X-GNOME-Autostart-enabled";

std::string senzaSpazi(std::string_view t) {
    const auto inizio = t.find_first_not_of(" \t\r");
    if (inizio == std::string_view::npos) return {};
    const auto fine = t.find_last_not_of(" \t\r");
    return std::string(t.substr(inizio, fine - inizio + 1));
}

// A plain file name of an entry: never a path, never hidden, never the folder itself.
bool idValido(const std::string& id) {
    return id.size() > estensione.size() && id.ends_with(estensione) && id.find('/') == std::string::npos &&
           id.front() != '.' && id.find('\0') == std::string::npos;
}

// The Exec line's words as the desktop splits them, the quoting that only
// holds a word together dropped: a word is quoted again only where it holds a
// space, so the line reads as what runs and still tells its words apart.
std::string comandoLeggibile(const std::string& exec) {
    const auto parole = paroleDiExec(exec);
    if (parole.empty()) return exec;   // a line it cannot split is shown as written, never lost
    std::string fuori;
    for (const std::string& parola : parole) {
        if (!fuori.empty()) fuori += ' ';
        if (parola.find_first_of(" \t\n\"\\") == std::string::npos && !parola.empty()) {
            fuori += parola;
            continue;
        }
        fuori += '"';
        for (const char c : parola) {
            if (c == '"' || c == '\\') fuori += '\\';
            fuori += c;
        }
        fuori += '"';
    }
    return fuori;
}

std::optional<VoceAccesso> voceDa(const std::string& testo, const std::string& id, const std::string& file) {
    const auto chiavi = chiaviDelGruppo(testo, "Desktop Entry");
    const std::string base = id.substr(0, id.size() - estensione.size());
    const auto app = leggiVoceDesktop(testo, base, file);
    if (!app) return std::nullopt;
    VoceAccesso v;
    v.id = id;
    v.nome = eUtf8Valido(app->nome) ? app->nome : base;
    if (const auto avvio = voceDaDesktop(testo, file, CerchiaAvvio::utente)) v.programma = avvio->programma;
    // The whole line as the desktop will run it, environment and arguments too:
    // the program alone could hide what it is made to do.
    if (const auto exec = chiavi.find("Exec"); exec != chiavi.end()) v.comando = comandoLeggibile(exec->second);
    return v;
}

fs::path cartellaUtente() { return luoghi().avvioAutomatico(); }
fs::path cartellaDiTutti() { return luoghi().diSistema("/etc/xdg/autostart"); }

std::string motivoScrittura(const fs::path& file) {
    return std::string("Velto non riesce a scrivere ") + file.string() + " (" + testoErroreSistema(errno) + ")";
}

// Desktop entries are read by the whole desktop: a new mark gets the usual mode.
constexpr fs::perms modoNuovaVoce = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                    fs::perms::others_read;

// The user's entry exists and the user may not change it (a read-only file, or
// one of another owner): it is theirs to keep as it is.
bool nonScrivibile(const fs::path& file) {
    std::error_code e;
    return fs::exists(fs::symlink_status(file, e)) && ::access(file.c_str(), W_OK) != 0;
}

bool valoreNelGruppo(const std::string& testo, std::string_view chiave, std::string_view atteso) {
    const auto chiavi = chiaviDelGruppo(testo, "Desktop Entry");
    const auto trovata = chiavi.find(std::string(chiave));
    return trovata != chiavi.end() && trovata->second == atteso;
}

bool nascostaNelTesto(const std::string& testo) { return valoreNelGruppo(testo, "Hidden", "true"); }
bool spentaDalDesktop(const std::string& testo) { return valoreNelGruppo(testo, chiaveAccesa, "false"); }

// The text with the [Desktop Entry] group's lines of `chiave` removed and, when
// a value is given, "chiave=valore" as the group's first key.
std::string conChiave(std::string_view testo, std::string_view chiave, std::optional<std::string_view> valore) {
    std::string uscita;
    bool dentro = false;
    std::size_t i = 0;
    while (i < testo.size()) {
        const std::size_t fine = std::min(testo.find('\n', i), testo.size());
        const std::string_view riga = testo.substr(i, fine - i);
        const bool aCapo = fine < testo.size();
        i = fine + 1;
        const std::string pulita = senzaSpazi(riga);
        if (pulita.starts_with("[")) dentro = pulita == "[Desktop Entry]";
        const auto uguale = pulita.find('=');
        if (dentro && uguale != std::string::npos && senzaSpazi(pulita.substr(0, uguale)) == chiave) continue;
        uscita.append(riga);
        if (aCapo) uscita += '\n';
        if (dentro && valore && pulita == "[Desktop Entry]") {
            uscita.append(chiave).append("=").append(*valore) += '\n';
        }
    }
    return uscita;
}

// An entry the desktop's settings switched off, said on again the same way.
std::string accesaDalDesktop(const std::string& testo) {
    return spentaDalDesktop(testo) ? conChiave(testo, chiaveAccesa, "true") : testo;
}

// What a user's Hidden=true entry switched off: our own bare mark stands for
// all users' entry of the same name, any other entry for itself without the mark.
std::optional<VoceAccesso> spentaDa(const std::string& testo, const std::string& id, const fs::path& file) {
    if (testo.find(marca) == std::string::npos) return voceDa(conNascosta(testo, false), id, file.string());
    const fs::path diTutti = cartellaDiTutti() / id;
    const auto originale = leggiFileRegolare(diTutti.string(), limiteVoceByte, Collegamenti::segui);
    if (!originale || nascostaNelTesto(*originale)) return std::nullopt;
    return voceDa(*originale, id, diTutti.string());
}

std::vector<std::string> nomiSeparati(std::string_view testo, char separatore) {
    std::vector<std::string> nomi;
    std::size_t i = 0;
    while (i <= testo.size()) {
        const std::size_t fine = std::min(testo.find(separatore, i), testo.size());
        if (std::string n = senzaSpazi(testo.substr(i, fine - i)); !n.empty()) nomi.push_back(std::move(n));
        i = fine + 1;
    }
    return nomi;
}

std::string desktopDellaSessione() {
    const char* d = std::getenv("XDG_CURRENT_DESKTOP");
    return d ? d : "";
}

}  // namespace

bool parteSulDesktop(const std::string& testo, std::string_view desktop) {
    const auto chiavi = chiaviDelGruppo(testo, "Desktop Entry");
    const auto qui = nomiSeparati(desktop, ':');
    const auto traQuesti = [&](const char* chiave) {
        const auto c = chiavi.find(chiave);
        if (c == chiavi.end()) return false;
        const auto elenco = nomiSeparati(c->second, ';');
        return std::any_of(qui.begin(), qui.end(),
                           [&](const std::string& d) { return std::find(elenco.begin(), elenco.end(), d) != elenco.end(); });
    };
    if (traQuesti("NotShowIn")) return false;
    return !chiavi.contains("OnlyShowIn") || traQuesti("OnlyShowIn");
}

std::string conNascosta(std::string_view testo, bool nascosta) {
    return conChiave(testo, "Hidden", nascosta ? std::optional<std::string_view>("true") : std::nullopt);
}

bool voceSpenta(const std::string& testo) { return nascostaNelTesto(testo) || spentaDalDesktop(testo); }

LetturaAccesso leggiVociAccesso() {
    LetturaAccesso l;
    std::map<std::string, VoceAccesso> perId, spente, altrove;
    const std::string desktop = desktopDellaSessione();
    std::map<std::string, bool> visti;
    for (const fs::path& cartella : {cartellaUtente(), cartellaDiTutti()}) {
        std::error_code e;
        fs::directory_iterator it(cartella, e);
        if (e) {
            if (cartella == cartellaUtente() && e != std::errc::no_such_file_or_directory)
                l.errore = "Velto non riesce a leggere " + cartella.string() + " (" + testoErroreSistema(e) + ")";
            continue;
        }
        for (; !e && it != fs::directory_iterator(); it.increment(e)) {
            const std::string id = it->path().filename().string();
            if (!idValido(id) || !visti.emplace(id, true).second) continue;   // the user's entry hides all users'
            const auto testo = leggiFileRegolare(it->path().string(), limiteVoceByte, Collegamenti::segui);
            if (!testo) continue;
            if (cartella == cartellaUtente() && nascostaNelTesto(*testo)) {
                if (auto v = spentaDa(*testo, id, it->path())) spente.emplace(id, std::move(*v));
                continue;
            }
            // Off by the desktop's own key, in either folder: listed with its way back.
            if (auto v = voceDa(*testo, id, it->path().string()))
                (spentaDalDesktop(*testo)            ? spente
                 : !parteSulDesktop(*testo, desktop) ? altrove
                                                     : perId)
                    .emplace(id, std::move(*v));
        }
    }
    for (auto& [id, v] : perId) l.voci.push_back(std::move(v));
    for (auto& [id, v] : spente) l.spente.push_back(std::move(v));
    for (auto& [id, v] : altrove) l.altroDesktop.push_back(std::move(v));
    return l;
}

std::optional<std::string> spegniVoceAccesso(const std::string& id) {
    if (!idValido(id)) return "nome di voce non valido";
    const fs::path file = cartellaUtente() / id;
    std::string testo = "[Desktop Entry]\nType=Application\n" + std::string(marca) + "\n";
    fs::perms modo = modoNuovaVoce;
    if (const auto propria = leggiFileRegolare(file.string(), limiteVoceByte, Collegamenti::rifiuta)) {
        if (nonScrivibile(file)) return motivoScrittura(file);
        testo = *propria;
        std::error_code e;
        if (const auto stato = fs::symlink_status(file, e); !e) modo = stato.permissions();
    } else if (std::error_code e; fs::is_symlink(file, e)) {
        return "la voce è un collegamento: Velto la lascia com'è";
    }
    std::error_code e;
    fs::create_directories(cartellaUtente(), e);
    if (!scriviFileAtomico(file, conNascosta(testo, true), modo)) return motivoScrittura(file);
    return std::nullopt;
}

namespace {

// All users' entry that its own key keeps off is switched on by a user's copy
// that says on, as the desktop's settings do it; all users' entry is never touched.
std::optional<std::string> accendiQuellaDiTutti(const std::string& id, const fs::path& file) {
    const auto originale = leggiFileRegolare((cartellaDiTutti() / id).string(), limiteVoceByte, Collegamenti::segui);
    if (!originale || nascostaNelTesto(*originale) || !spentaDalDesktop(*originale)) return std::nullopt;
    std::error_code e;
    if (fs::is_symlink(file, e)) return "la voce è un collegamento: Velto la lascia com'è";
    fs::create_directories(cartellaUtente(), e);
    if (!scriviFileAtomico(file, accesaDalDesktop(*originale), modoNuovaVoce)) return motivoScrittura(file);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> riaccendiVoceAccesso(const std::string& id) {
    if (!idValido(id)) return "nome di voce non valido";
    const fs::path file = cartellaUtente() / id;
    const auto testo = leggiFileRegolare(file.string(), limiteVoceByte, Collegamenti::rifiuta);
    if (!testo) return accendiQuellaDiTutti(id, file);
    if (nonScrivibile(file)) return motivoScrittura(file);
    if (testo->find(marca) != std::string::npos) {
        std::error_code e;
        if (!fs::remove(file, e)) return "Velto non riesce a togliere " + file.string() + " (" + testoErroreSistema(e) + ")";
        return accendiQuellaDiTutti(id, file);
    }
    std::error_code e;
    const auto stato = fs::symlink_status(file, e);
    const fs::perms modo = e ? modoNuovaVoce : stato.permissions();
    if (!scriviFileAtomico(file, accesaDalDesktop(conNascosta(*testo, false)), modo)) return motivoScrittura(file);
    return std::nullopt;
}

}  // namespace velto
