/*
 * Times the performance section at one grade after another and reports the rows each gave. The
 * grades form a chain: the answer to one check appends its lines to a shared Misura and queues the
 * next index. When the index passes the last grade, the collected lines are written and the
 * process ends.
 */
#include "Prove/GradiVivi.h"

#include <QTimer>

#include <cstdio>
#include <memory>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/MonitorPerFoto.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto::Prove {
namespace {

const char* nomeLivello(LivelloRiga l) {
    switch (l) {
        case LivelloRiga::bene: return "bene";
        case LivelloRiga::attenzione: return "attenzione";
        case LivelloRiga::info: break;
    }
    return "info";
}

struct Misura {
    std::vector<GradoControllo> gradi;
    std::string rapporto;
    std::vector<std::string> righe;
};

// Relies on `scriviEsitoEdEsci` never returning: otherwise `gradi[i]` would be read past the end.
// An empty list of grades therefore writes an empty report straight away.
void misuraGrado(std::shared_ptr<Misura> m, std::size_t i) {
    if (i >= m->gradi.size()) scriviEsitoEdEsci(m->righe, m->rapporto);
    // The processor time is a running total for the whole process, so the grade's share is a
    // difference: 3.20 before and 5.70 after prints 2.50. Work done meanwhile by other threads of
    // the process is included.
    const double prima = secondiProcessoreDiQuestoProcesso();
    const GradoControllo g = m->gradi[i];
    Controlli::condiviso().motore().giro().controllaPrestazioni(g, [m, i, g, prima](std::vector<RigaRisultato> righe, double secondi) {
        const auto nuove = righeGrado(g, secondi, secondiProcessoreDiQuestoProcesso() - prima, righe);
        m->righe.insert(m->righe.end(), nuove.begin(), nuove.end());
        // The next grade once this answer has returned to the check.
        QTimer::singleShot(0, [m, i] { misuraGrado(m, i + 1); });
    });
}

}  // namespace

std::vector<GradoControllo> gradiDaMisurare(bool profondo) {
    std::vector<GradoControllo> g{GradoControllo::leggero, GradoControllo::intermedio};
    if (profondo) g.push_back(GradoControllo::profondo);
    return g;
}

const char* nomeGradoVivo(GradoControllo g) {
    switch (g) {
        case GradoControllo::leggero: return "Leggero";
        case GradoControllo::profondo: return "Profondissimo";
        case GradoControllo::intermedio: break;
    }
    return "Intermedio";
}

std::vector<std::string> righeGrado(GradoControllo g, double secondi, double processore,
                                    const std::vector<RigaRisultato>& righe) {
    char testa[160];
    // Leggero with 3.4 seconds, 1.25 of processor time and two rows gives "--- Leggero: 3.4 s
    // (processore di Velto 1.25 s), 2 righe". The row count equals the number of indented lines
    // that follow.
    std::snprintf(testa, sizeof testa, "--- %s: %.1f s (processore di Velto %.2f s), %zu righe", nomeGradoVivo(g),
                  secondi, processore, righe.size());
    std::vector<std::string> r{testa};
    for (const auto& riga : righe) r.push_back(std::string("  ") + nomeLivello(riga.livello) + "\t" + riga.testo + "\t" + riga.valore);
    return r;
}

void misuraGradi(std::vector<GradoControllo> gradi, std::string rapporto) {
    Monitor::condiviso().aggiungiCliente("prova");
    auto m = std::make_shared<Misura>(Misura{std::move(gradi), std::move(rapporto), {}});
    // Timed once the start's own readings are in, so they are not counted in the first grade.
    aspettaPrimaLettura("gradi-vivi");
    misuraGrado(m, 0);
}

bool avviaGradiVivi(const ArgomentiProve& a) {
    const auto rapporto = a.dopo("--gradi-vivi");
    if (!rapporto) return false;
    // The grades and the path are copied into the lambda, because the local variables are gone
    // when the event loop runs it.
    QTimer::singleShot(0, [g = gradiDaMisurare(a.haParola("profondo")), r = *rapporto] { misuraGradi(g, r); });
    return true;
}

}  // namespace velto::Prove
