/*
 * Stamps log lines with elapsed seconds and memory: `annotaTempo` measures both, `rigaTempo` lays
 * them out, and the caller's vector keeps the log between calls.
 */
#include "Prove/AnnotaTempo.h"

#include <cstdio>

#include "Prove/AiutiProve.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto::Prove {
namespace {

constexpr double byteInMB = 1048576.0;

double improntaInMB() {
    const auto byte = improntaDiQuestoProcesso();
    return byte == 0 ? -1.0 : static_cast<double>(byte) / byteInMB;
}

}  // namespace

std::string rigaTempo(double secondi, double megabyte, const std::string& testo) {
    char testa[64];
    // Fixed widths keep the columns aligned: 12.34 and 56.78 give "  12.3 s ·  56.8 MB · ". The
    // text is added outside the buffer, so its length is not limited.
    std::snprintf(testa, sizeof testa, "%6.1f s · %5.1f MB · ", secondi, megabyte);
    return testa + testo;
}

void annotaTempo(const std::string& testo, std::vector<std::string>& registro,
                 std::chrono::steady_clock::time_point inizio, const std::string& percorso) {
    const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    registro.push_back(rigaTempo(secondi, improntaInMB(), testo));
    scriviRighe(registro, percorso, true);
}

}  // namespace velto::Prove
