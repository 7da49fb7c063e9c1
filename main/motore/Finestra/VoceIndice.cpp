/*
 * Ties the window's pages and the check's sections to their identifiers, titles, sidebar groups
 * and each other. The forward mappings are switches; voceDaNome and sezioneDellaVoce go the other
 * way by scanning a list and calling the forward mapping, so each pair is written down once and
 * the two directions cannot disagree. No state is kept between calls.
 */
#include "motore/Finestra/VoceIndice.h"

#include "motore/Finestra/TestiFinestra.h"

namespace velto {

std::string_view nomeVoce(VoceIndice v) {
    switch (v) {
        case VoceIndice::generale: return "generale";
        case VoceIndice::spazio: return "spazio";
        case VoceIndice::sicurezza: return "sicurezza";
        case VoceIndice::prestazioni: return "prestazioni";
        case VoceIndice::ai: return "ai";
        case VoceIndice::disinstalla: return "disinstalla";
        case VoceIndice::servizi: return "servizi";
        case VoceIndice::rimedi: return "rimedi";
        case VoceIndice::privacy: return "privacy";
        case VoceIndice::impostazioni: return "impostazioni";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast; without a
    // default, the compiler can warn about a new entry that has no case.
    return "generale";
}

std::optional<VoceIndice> voceDaNome(std::string_view nome) {
    // The match is exact: "ai" finds its entry, while "AI" or an empty name gives nullopt. An
    // entry left out of tutteLeVoci would have a name but not be found by it.
    for (VoceIndice v : tutteLeVoci)
        if (nomeVoce(v) == nome) return v;
    return std::nullopt;
}

std::string_view titoloVoce(VoceIndice v, bool rendiVelto) {
    switch (v) {
        // The flag changes this title alone; the other entries ignore it.
        case VoceIndice::generale: return rendiVelto ? indiceRendiVelto : indiceControlloGenerale;
        case VoceIndice::spazio: return indiceSpazio;
        case VoceIndice::sicurezza: return indiceSicurezza;
        case VoceIndice::prestazioni: return indicePrestazioni;
        case VoceIndice::ai: return indiceSpazzaturaAI;
        case VoceIndice::disinstalla: return indiceDisinstalla;
        case VoceIndice::servizi: return indiceServizi;
        case VoceIndice::rimedi: return indiceRimedi;
        case VoceIndice::privacy: return indicePrivacy;
        case VoceIndice::impostazioni: return indiceImpostazioni;
    }
    return "";
}

GruppoVoce gruppoVoce(VoceIndice v) {
    switch (v) {
        case VoceIndice::generale:
        case VoceIndice::spazio:
        case VoceIndice::sicurezza:
        case VoceIndice::prestazioni: return GruppoVoce::primo;
        case VoceIndice::impostazioni: return GruppoVoce::inFondo;
        // Takes ai, disinstalla, servizi, rimedi and privacy, and silently any entry added later
        // without its own case.
        default: return GruppoVoce::secondo;
    }
}

std::string_view nomeSezione(Sezione s) {
    switch (s) {
        case Sezione::spazio: return "spazio";
        case Sezione::sicurezza: return "sicurezza";
        case Sezione::prestazioni: return "prestazioni";
    }
    return "spazio";
}

std::string_view etichettaSezione(Sezione s) {
    switch (s) {
        case Sezione::spazio: return indiceSpazio;
        case Sezione::sicurezza: return indiceSicurezza;
        case Sezione::prestazioni: return indicePrestazioni;
    }
    return "";
}

VoceIndice paginaDellaSezione(Sezione s) {
    switch (s) {
        case Sezione::spazio: return VoceIndice::spazio;
        case Sezione::sicurezza: return VoceIndice::sicurezza;
        case Sezione::prestazioni: return VoceIndice::prestazioni;
    }
    return VoceIndice::generale;
}

std::optional<Sezione> sezioneDellaVoce(VoceIndice v) {
    for (Sezione s : tutteLeSezioni)
        if (paginaDellaSezione(s) == v) return s;
    return std::nullopt;
}

}  // namespace velto
