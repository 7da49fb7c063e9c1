/*
 * Finds a free name in a folder and ends the processes of an app. chiudiProcessi lists each
 * process with its launch time, asks it to leave, waits, and kills what remains; the list is made
 * once, so a process started later is not touched. The launch time goes with each signal because
 * the system can give a finished process's number to another.
 */
#include "motore/Disinstalla/AiutiEsecutore.h"

#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "motore/Disinstalla/Identita.h"
#include "piattaforma/Processi.h"
#include "piattaforma/SegnaleProcesso.h"

namespace velto::Disinstalla {
namespace {

namespace fs = std::filesystem;

constexpr int giriDiAttesa = 15;
constexpr auto pausaGiro = std::chrono::milliseconds(100);
constexpr int ultimoNumeroLibero = 999;

bool occupato(const fs::path& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still occupies its
    // name.
    return fs::exists(fs::symlink_status(p, ec));
}

std::string esadecimaleCasuale() {
    std::random_device caso;
    static constexpr char cifre[] = "0123456789abcdef";
    std::string r;
    for (int i = 0; i < 8; ++i) r += cifre[caso() % 16];
    return r;
}

// The processes still alive with the launch time they had when listed.
std::map<int, std::uint64_t> ancoraVivi(const std::map<int, std::uint64_t>& elenco) {
    const TabellaProcessi tabella;
    std::map<int, std::uint64_t> vivi;
    for (const auto& [pid, avvio] : elenco) {
        const auto stato = tabella.stato(pid);
        // A zombie has already ended and only waits for its parent to collect it; counted as
        // alive, it could use up the whole wait.
        if (stato && stato->avvio == avvio && !stato->zombie()) vivi.emplace(pid, avvio);
    }
    return vivi;
}

}  // namespace

std::string nomeLibero(const std::string& nome, const std::string& cartella) {
    const fs::path dove(cartella);
    if (!occupato(dove / nome)) return nome;
    // The extension as a file manager reads it: after the last dot, not for a hidden name that only begins with one.
    const auto punto = nome.rfind('.');
    // "Foto.app" splits and becomes "Foto 2.app"; ".config" and "nota." stay whole and become
    // ".config 2" and "nota. 2".
    const bool conEstensione = punto != std::string::npos && punto > 0 && punto + 1 < nome.size();
    const std::string base = conEstensione ? nome.substr(0, punto) : nome;
    const std::string estensione = conEstensione ? nome.substr(punto) : std::string();
    for (int n = 2; n <= ultimoNumeroLibero; ++n) {
        const std::string candidato = base + " " + std::to_string(n) + estensione;
        if (!occupato(dove / candidato)) return candidato;
    }
    return base + " " + esadecimaleCasuale();
}

void chiudiProcessi(const std::string& percorso, const ChiudiFinestre& chiudiFinestre) {
    const TabellaProcessi tabella;
    std::map<int, std::uint64_t> elenco;
    for (const int pid : processiDellApp(percorso))
        if (const auto stato = tabella.stato(pid)) elenco.emplace(pid, stato->avvio);
    if (elenco.empty()) return;
    // Each pid is asked alone, so the answer decides for that process only. With no callback,
    // SIGTERM goes to all of them.
    for (const auto& [pid, avvio] : elenco)
        if (!chiudiFinestre || chiudiFinestre({pid}) != EsitoChiusuraFinestre::chiesta)
            segnalaProcesso(pid, avvio, Segnale::termina);
    // The pauses add up to at most 15 × 100 ms and stop as soon as nothing listed is alive.
    for (int giro = 0; giro < giriDiAttesa && !ancoraVivi(elenco).empty(); ++giro) std::this_thread::sleep_for(pausaGiro);
    for (const auto& [pid, avvio] : ancoraVivi(elenco)) segnalaProcesso(pid, avvio, Segnale::uccidi);
}

}  // namespace velto::Disinstalla
