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

}  // namespace velto
