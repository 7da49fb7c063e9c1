#include "Prove/AnnotaTempo.h"

#include <cstdio>

#include "Prove/AiutiProve.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto::Prove {

std::string rigaTempo(double secondi, std::uint64_t byteImpronta, const std::string& testo) {
    const double mb = byteImpronta == 0 ? -1.0 : static_cast<double>(byteImpronta) / 1048576.0;
    char prefisso[64];
    std::snprintf(prefisso, sizeof prefisso, "%6.1f s · %5.1f MB · ", secondi, mb);
    return prefisso + testo;
}

void annotaTempo(const std::string& testo, std::vector<std::string>& righe, IstanteProva inizio,
                 const std::string& percorso) {
    const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    righe.push_back(rigaTempo(secondi, improntaDiQuestoProcesso(), testo));
    scriviRighe(righe, percorso, ACapoFinale::si);
}

}  // namespace velto::Prove
