#pragma once
// A snapshot of the shared state that decides which page the main window shows
// and whether the user may leave it. The window's controllers fill it from the
// observable objects; the rules below read only the snapshot, so they are
// tested without a display.
#include <optional>
#include <string_view>

#include "motore/AiutanteVelto/AiutanteDiSistema.h"
#include "motore/Finestra/VoceIndice.h"
#include "motore/Monitor/Lavoro.h"

namespace velto {

enum class FaseControllo { giro, sezioni, resoconto, spazio, antivirus };
enum class Rifinitura { scelta, conferma, lavoro, fatta };
enum class FaseAntivirus { scelta, scansione, risultati, conferma, sposto, fatta, quarantena };
enum class AzioneMonitor { alleggerisci, libera, pulisci };
enum class PassoStrumento { scelta, conferma, lavoro, fatta };

struct StatoLavori {
    FaseControllo fase = FaseControllo::sezioni;
    bool tutto = false;                          // the whole check runs
    Rifinitura rifinitura = Rifinitura::scelta;
    Rifinitura rifSpazio = Rifinitura::scelta;
    std::optional<Sezione> attiva;               // the section being checked
    bool ricontrollo = false;
    FaseAntivirus antivirus = FaseAntivirus::scelta;
    std::optional<Lavoro> lavoroMonitor;         // the monitor's job slot
    std::optional<AzioneMonitor> azioneMonitor;
    PassoStrumento passoClaude = PassoStrumento::scelta;
    bool claudeAperto = false;
    std::optional<AiutanteDiSistema::Fase> faseAiutante;  // the helper approval card is asked for
    bool daChiudere = false;                     // apps wait to be closed before a cleaning
    bool chiudendo = false;                      // and they are being closed now

    bool operator==(const StatoLavori&) const = default;
};

// The page actually on screen: the chosen one, unless a check or a step forces another.
VoceIndice voceMostrata(const StatoLavori& s, VoceIndice scelta);
// Work that must not be left is running.
bool lavoroInCorso(const StatoLavori& s);
// The modal that replaces the page ("aiutante", "chiudi", "libera", "claude"), highest first.
std::optional<std::string_view> modaleAperto(const StatoLavori& s);
// The lock of the page switch: false when work runs and `meta` is not the one page that may still be chosen.
bool cambioPermesso(const StatoLavori& s, VoceIndice scelta, VoceIndice meta);
// The identity of the panel's content: the modal's name, else the page's case name.
std::string_view identitaContenuto(const StatoLavori& s, VoceIndice scelta);

}  // namespace velto
