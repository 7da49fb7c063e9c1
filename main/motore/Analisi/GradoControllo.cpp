/*
 * Turns a depth into its stored text, its shown names and its scan mode, and finds it again from
 * text or mode. The reverse lookups try the depths through the forward functions, so a word is
 * changed in one place. In the switches intermedio breaks out to the last return, which also
 * answers for a value outside the enum.
 */
#include "motore/Analisi/GradoControllo.h"

namespace velto {

std::string_view testoGrado(GradoControllo grado) {
    switch (grado) {
        case GradoControllo::leggero: return "leggero";
        case GradoControllo::profondo: return "profondo";
        case GradoControllo::intermedio: break;
    }
    return "intermedio";
}

std::optional<GradoControllo> gradoDaTesto(std::string_view testo) {
    for (GradoControllo g : tuttiIGradi)
        if (testoGrado(g) == testo) return g;
    return std::nullopt;
}

std::string nomeGradoMinuscolo(GradoControllo g) {
    switch (g) {
        case GradoControllo::leggero: return "leggero";
        case GradoControllo::profondo: return "profondissimo";
        case GradoControllo::intermedio: break;
    }
    return "intermedio";
}

std::string nomeGradoFemminile(GradoControllo g) {
    switch (g) {
        case GradoControllo::leggero: return "leggera";
        case GradoControllo::profondo: return "profondissima";
        case GradoControllo::intermedio: break;
    }
    return "intermedia";
}

std::string_view modoScansioneDelGrado(GradoControllo grado) {
    switch (grado) {
        case GradoControllo::leggero: return "arrivi";
        case GradoControllo::profondo: return "totale";
        case GradoControllo::intermedio: break;
    }
    // The words cross over here: "profonda" is the mode of intermedio, while profondo runs
    // "totale".
    return "profonda";
}

std::optional<GradoControllo> gradoDelModoScansione(std::string_view modo) {
    for (const GradoControllo g : {GradoControllo::leggero, GradoControllo::intermedio, GradoControllo::profondo})
        if (modoScansioneDelGrado(g) == modo) return g;
    return std::nullopt;
}

}  // namespace velto
