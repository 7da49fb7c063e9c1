#pragma once
// The rules of the quiet relaunch that frees the memory a long-lived app has
// gathered: when a check may go on, the reasons to wait (in their fixed
// order) and what each check decides. The app reads the world into these
// records; the rules themselves touch nothing.
#include <cstdint>
#include <optional>
#include <string>

#include "motore/Finestra/StatoLavori.h"

namespace velto {

namespace misure {
inline constexpr double primoControlloRiavvioSecondi = 600;
inline constexpr std::uint64_t sogliaImprontaByte = 26'214'400;   // 25 MiB: a relaunch needs more
inline constexpr double spaziaturaRiavvioSecondi = 600;
inline constexpr double riprovaRiavvioSecondi = 120;
inline constexpr std::int64_t rinviiRiavvioMassimi = 14;
inline constexpr double pausaPreparazioneSecondi = 3.0;
inline constexpr int giroAttesaNuovaMs = 50;
inline constexpr int giriAttesaNuovaMassimi = 200;
inline constexpr double bandaBarraMenuPunti = 2;
}  // namespace misure

inline constexpr const char* chiaveRiavvioSpento = "riavvio.spento";
inline constexpr const char* chiaveRiavvioUltimo = "riavvio.ultimo";

// Everything that can make the relaunch wait, read at one moment. Work whose
// model this build does not have stays at its idle value.
struct CondizioniRiavvio {
    bool controlloOccupato = false;
    bool controlloChiude = false;
    Rifinitura rifinitura = Rifinitura::scelta;
    Rifinitura rifSpazio = Rifinitura::scelta;
    std::optional<Lavoro> lavoroMonitor;
    bool testVelocita = false;
    bool monitorPulisce = false;
    bool appARiposo = false;
    FaseAntivirus antivirus = FaseAntivirus::scelta;
    bool serviziAlLavoro = false;
    bool disinstallaAlLavoro = false;
    bool claudeAlLavoro = false;
    bool accessoAlLavoro = false;
    bool privacyAlLavoro = false;
    bool rimedioAlLavoro = false;
    bool spazzaturaAIAlLavoro = false;
    bool mappaMisura = false;
    bool aggiornamenti = false;
    bool schedaAiutante = false;
    int arriviInControllo = 0;
    int processiFigli = 0;
    bool finestrellaModale = false;
    bool finestraVisibile = false;
    bool mouseSullaBarra = false;
};

// The first reason to wait, in the user's words; nothing when there is none.
std::optional<std::string> motivoPerAspettare(const CondizioniRiavvio& c);

// A scheduled check, read at the moment it runs.
struct StatoControlloRiavvio {
    bool qualcosaAperto = false;
    bool permesso = false;
    bool inCorso = false;
    std::uint64_t improntaByte = 0;       // 0 when unreadable
    double ultimoRiavvio = 0;             // seconds since 1970; 0 when never
    double adesso = 0;                    // seconds since 1970
    std::int64_t tentativi = 0;
    std::optional<std::string> motivo;
    // The figures in force (the test executable shortens them).
    std::uint64_t sogliaImprontaByte = misure::sogliaImprontaByte;
    double spaziaturaSecondi = misure::spaziaturaRiavvioSecondi;
    double riprovaSecondi = misure::riprovaRiavvioSecondi;
};

struct DecisioneRiavvio {
    enum class Esito { fermati, riprova, prepara };
    Esito esito = Esito::fermati;
    double traSecondi = 0;        // with `riprova`
    std::int64_t tentativi = 0;   // the count after this check
    std::string traccia;          // the trace line; empty when there is none
};

DecisioneRiavvio valutaRiavvio(const StatoControlloRiavvio& s);

}  // namespace velto
