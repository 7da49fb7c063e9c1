#include "piattaforma/ElementiAccesso.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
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

std::optional<VoceAccesso> voceDa(const std::string& testo, const std::string& id, const std::string& file) {
    const auto chiavi = chiaviDelGruppo(testo, "Desktop Entry");
    const auto abilitata = chiavi.find("X-GNOME-Autostart-enabled");
    if (abilitata != chiavi.end() && abilitata->second == "false") return std::nullopt;
    const std::string base = id.substr(0, id.size() - estensione.size());
    const auto app = leggiVoceDesktop(testo, base, file);
    if (!app) return std::nullopt;
    VoceAccesso v;
    v.id = id;
    v.nome = eUtf8Valido(app->nome) ? app->nome : base;
    if (const auto avvio = voceDaDesktop(testo, file, CerchiaAvvio::utente)) v.programma = avvio->programma;
    return v;
}

fs::path cartellaUtente() { return luoghi().avvioAutomatico(); }
fs::path cartellaDiTutti() { return luoghi().diSistema("/etc/xdg/autostart"); }

std::string motivoScrittura(const fs::path& file) {
    return std::string("non riesco a scrivere ") + file.string() + " (" + testoErroreSistema(errno) + ")";
}

}  // namespace

std::string conNascosta(std::string_view testo, bool nascosta) {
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
        if (dentro && uguale != std::string::npos && senzaSpazi(pulita.substr(0, uguale)) == "Hidden") continue;
        uscita.append(riga);
        if (aCapo) uscita += '\n';
        if (dentro && nascosta && pulita == "[Desktop Entry]") uscita += "Hidden=true\n";
    }
    return uscita;
}

LetturaAccesso leggiVociAccesso() {
    LetturaAccesso l;
    std::map<std::string, VoceAccesso> perId;
    std::map<std::string, bool> visti;
    for (const fs::path& cartella : {cartellaUtente(), cartellaDiTutti()}) {
        std::error_code e;
        fs::directory_iterator it(cartella, e);
        if (e) {
            if (cartella == cartellaUtente() && e != std::errc::no_such_file_or_directory)
                l.errore = "non riesco a leggere " + cartella.string() + " (" + testoErroreSistema(e) + ")";
            continue;
        }
        for (; !e && it != fs::directory_iterator(); it.increment(e)) {
            const std::string id = it->path().filename().string();
            if (!idValido(id) || !visti.emplace(id, true).second) continue;   // the user's entry hides all users'
            const auto testo = leggiFileRegolare(it->path().string(), limiteVoceByte, Collegamenti::segui);
            if (!testo) continue;
            if (auto v = voceDa(*testo, id, it->path().string())) perId.emplace(id, std::move(*v));
        }
    }
    for (auto& [id, v] : perId) l.voci.push_back(std::move(v));
    return l;
}

std::optional<std::string> spegniVoceAccesso(const std::string& id) {
    if (!idValido(id)) return "nome di voce non valido";
    const fs::path file = cartellaUtente() / id;
    std::string testo = "[Desktop Entry]\nType=Application\n" + std::string(marca) + "\n";
    if (const auto propria = leggiFileRegolare(file.string(), limiteVoceByte, Collegamenti::rifiuta)) testo = *propria;
    else if (std::error_code e; fs::is_symlink(file, e)) return "la voce è un collegamento: la lascio com'è";
    std::error_code e;
    fs::create_directories(cartellaUtente(), e);
    if (!scriviFileAtomico(file, conNascosta(testo, true))) return motivoScrittura(file);
    return std::nullopt;
}

std::optional<std::string> riaccendiVoceAccesso(const std::string& id) {
    if (!idValido(id)) return "nome di voce non valido";
    const fs::path file = cartellaUtente() / id;
    const auto testo = leggiFileRegolare(file.string(), limiteVoceByte, Collegamenti::rifiuta);
    if (!testo) return std::nullopt;   // no mark of the user's: nothing to take away
    if (testo->find(marca) != std::string::npos) {
        std::error_code e;
        if (!fs::remove(file, e)) return "non riesco a togliere " + file.string() + " (" + testoErroreSistema(e) + ")";
        return std::nullopt;
    }
    if (!scriviFileAtomico(file, conNascosta(*testo, false))) return motivoScrittura(file);
    return std::nullopt;
}

}  // namespace velto
