#pragma once
// "--gradi-vivi" file ["profondo" anywhere]: the general check's performance
// section alone at each grade in turn, timed on the wall clock and in the
// processor time of this process, with the rows each grade gave.
#include <string>
#include <vector>

#include "motore/Analisi/GradoControllo.h"
#include "motore/Finestra/ModelloControllo.h"

namespace velto::Prove {

class ArgomentiProve;

// Leggero, intermedio, then profondo when asked.
std::vector<GradoControllo> gradiDaMisurare(bool profondo);
// "Leggero", "Intermedio", "Profondissimo".
const char* nomeGradoVivo(GradoControllo g);
// "--- <grade>: %.1f s (processore di Velto %.2f s), <n> righe", then one
// "  <livello>\t<testo>\t<valore>" line per row.
std::vector<std::string> righeGrado(GradoControllo g, double secondi, double processore,
                                    const std::vector<RigaRisultato>& righe);

// Runs every grade, writes the report and ends the process with status 0.
void misuraGradi(std::vector<GradoControllo> gradi, std::string rapporto);
bool avviaGradiVivi(const ArgomentiProve& a);

}  // namespace velto::Prove
