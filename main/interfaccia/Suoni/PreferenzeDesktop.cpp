/*
 * Answers whether the desktop wants less motion and whether its sounds are on, from cached values
 * filled through gsettings. Each question first calls aggiorna, which reads on the spot the first
 * time and later at most starts a reread in the background, so an answer may still be the previous
 * one. The values are atomic because that reread can write them while they are being read; the
 * mutex guards the time of the last reading.
 */
#include "interfaccia/Suoni/PreferenzeDesktop.h"
#include "motore/Analisi/Parallelo.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "motore/Sistema/Comandi.h"

namespace velto {

namespace {

constexpr auto rilettura = std::chrono::seconds(5);
// Applies to each command, and a reading runs two of them, so the first question may wait for up
// to about 3 seconds.
constexpr auto attesaGsettings = std::chrono::milliseconds(1500);

std::optional<bool> leggiChiave(const char* schema, const char* chiave) {
    // The runner takes the tool under the system root itself.
    const auto esito = eseguiComandoEntro("/usr/bin/gsettings", {"get", schema, chiave}, attesaGsettings);
    // A failed command counts as no answer, which leggi turns into the default, on.
    if (esito.stato != 0) return std::nullopt;
    return booleanoDaGsettings(esito.uscita);
}

struct Preferenze {
    std::atomic<bool> animazioni{true}, suoni{true};
    std::atomic<bool> letta{false}, inLettura{false};
    std::atomic<bool> fisse{false};
    std::mutex blocco;
    std::chrono::steady_clock::time_point ultima{};

    void leggi() {
        animazioni = leggiChiave("org.gnome.desktop.interface", "enable-animations").value_or(true);
        suoni = leggiChiave("org.gnome.desktop.sound", "event-sounds").value_or(true);
    }
    // The first answer is read where it is asked; later ones are refreshed on a thread of their own.
    void aggiorna() {
        if (fisse) return;
        const auto adesso = std::chrono::steady_clock::now();
        // exchange lets one caller alone make the first reading; another arriving meanwhile goes
        // on without waiting for it.
        if (!letta.exchange(true)) {
            leggi();
            std::lock_guard g(blocco);
            ultima = adesso;
            return;
        }
        {
            std::lock_guard g(blocco);
            // After a reading stamped at second 10, a question at 14 returns here and one at 15
            // starts a refresh. The stamp moves before the refresh runs, so a slow one is not
            // started twice.
            if (adesso - ultima < rilettura || inLettura) return;
            ultima = adesso;
        }
        inLettura = true;
        suUnFiloOQui([this] {
            leggi();
            inLettura = false;
        });
    }
};

Preferenze& preferenze() {
    static auto* p = new Preferenze;   // never destroyed: a refresh may still be running at exit
    return *p;
}

}  // namespace

std::optional<bool> booleanoDaGsettings(const std::string& uscita) {
    const auto inizio = uscita.find_first_not_of(" \t\r\n");
    if (inizio == std::string::npos) return std::nullopt;
    const auto fine = uscita.find_last_not_of(" \t\r\n");
    // For " true\n" the first kept index is 1 and the last is 4, so 4 characters are taken:
    // "true".
    const std::string parola = uscita.substr(inizio, fine - inizio + 1);
    if (parola == "true") return true;
    if (parola == "false") return false;
    return std::nullopt;
}

bool menoMotoDesktop() {
    preferenze().aggiorna();
    return !preferenze().animazioni;
}

bool suoniDiSistemaAccesi() {
    preferenze().aggiorna();
    return preferenze().suoni;
}

void fissaPreferenzeDesktop(std::optional<bool> menoMoto, std::optional<bool> suoniAccesi) {
    Preferenze& p = preferenze();
    // Tests whether the optionals hold a value, not what it is: a given false still fixes the
    // answers.
    const bool fisse = menoMoto || suoniAccesi;
    p.fisse = fisse;
    if (fisse) {
        // When only one answer is given, the other takes its default and not the desktop's
        // setting.
        p.animazioni = !menoMoto.value_or(false);
        p.suoni = suoniAccesi.value_or(true);
    } else {
        // The next question then reads gsettings on the spot again, as at the start.
        p.letta = false;
    }
}

}  // namespace velto
