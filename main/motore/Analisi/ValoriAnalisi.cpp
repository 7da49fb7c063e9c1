#include "motore/Analisi/ValoriAnalisi.h"

#include <algorithm>
#include <atomic>
#include <string_view>

#include "motore/Analisi/LimitiAnalisi.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/TitoloPulizia.h"
#include "piattaforma/Argomenti.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"

namespace velto {

bool nessunaPuliziaProfonda() {
    // A FIFO or a link planted in place of the log neither blocks nor misleads the run.
    const auto testo = leggiFileRegolare(luoghi().registroPulizie().string(), limiti::limiteFileProprioByte);
    if (!testo) return true;
    // A cleaning from an analysis of any depth counts; logs written before the
    // titles named the depth call every such cleaning "profonda".
    const auto scritto = [&](std::string_view titolo) {
        return testo->find("· " + std::string(titolo)) != std::string::npos;
    };
    return !scritto(titoloPuliziaDiPrima) && std::none_of(tuttiIGradi.begin(), tuttiIGradi.end(), [&](GradoControllo g) {
        return scritto(titoloPuliziaDelGrado(g));
    });
}

namespace {
std::atomic<int> primaPuliziaFissata{-1};
}

bool primaPuliziaProfonda() {
    if (const int fissata = primaPuliziaFissata.load(); fissata >= 0) return fissata == 1;
    static const bool valore = nessunaPuliziaProfonda();
    return valore;
}

void impostaPrimaPuliziaProfonda(std::optional<bool> valore) {
    primaPuliziaFissata.store(valore ? (*valore ? 1 : 0) : -1);
}

const std::set<std::string>& gruppiSicuri() {
    static const std::set<std::string> gruppi{
        gruppoCacheStrumenti, gruppoLogERapporti, gruppoFileTemporanei, gruppoCacheDelleApp,
        gruppoCacheDiSistema, gruppoRestiApp, gruppoAvanziAggiornamenti};
    return gruppi;
}

bool processoFiglio() {
    static const bool valore = [] {
        const auto& a = argomentiProcesso();
        return std::find(a.begin(), a.end(), "--analisi-figlio") != a.end();
    }();
    return valore;
}

}  // namespace velto
