/*
 * Answers from one snapshot which page is on screen, which modal covers it and whether the user
 * may move away. The page forced by the current phase is the base: both the switch lock and the
 * content's identity start from it, not from the user's choice.
 */
#include "motore/Finestra/StatoLavori.h"

namespace velto {

VoceIndice voceMostrata(const StatoLavori& s, VoceIndice scelta) {
    switch (s.fase) {
        case FaseControllo::sezioni:
        case FaseControllo::resoconto: return scelta;
        case FaseControllo::antivirus: return VoceIndice::sicurezza;
        case FaseControllo::spazio: return VoceIndice::spazio;
        case FaseControllo::giro: return VoceIndice::generale;
    }
    return scelta;
}

bool lavoroInCorso(const StatoLavori& s) {
    // Choosing and confirming don't lock the window; only stages that are acting do, and any job
    // in the monitor's slot.
    return s.tutto || s.rifinitura == Rifinitura::lavoro || s.rifSpazio == Rifinitura::lavoro ||
           s.antivirus == FaseAntivirus::scansione || s.antivirus == FaseAntivirus::sposto ||
           s.lavoroMonitor.has_value() || s.passoClaude == PassoStrumento::lavoro;
}

std::optional<std::string_view> modaleAperto(const StatoLavori& s) {
    if (s.faseAiutante) return "aiutante";
    if (s.daChiudere) return "chiudi";
    if (s.azioneMonitor == AzioneMonitor::libera) return "libera";
    if (s.claudeAperto) return "claude";
    return std::nullopt;
}

bool cambioPermesso(const StatoLavori& s, VoceIndice scelta, VoceIndice meta) {
    if (!lavoroInCorso(s)) return true;
    // The page that may still be chosen is the one the work is shown on.
    return meta == voceMostrata(s, scelta);
}

std::string_view identitaContenuto(const StatoLavori& s, VoceIndice scelta) {
    // A modal hides the page, so its name comes first and the identity changes when it opens or
    // closes.
    if (const auto m = modaleAperto(s)) return *m;
    return nomeVoce(voceMostrata(s, scelta));
}

}  // namespace velto
