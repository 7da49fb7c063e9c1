#include "Prove/FotoPagineNuove.h"

#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/FinestreProve.h"
#include "Prove/ImmagineFinestra.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "interfaccia/ServiziVista/PannelloServizi.h"

namespace velto::Prove {
namespace {

inline constexpr double attesaFinestraSecondi = 9;
inline constexpr double attesaPrimaPaginaSecondi = 2;
inline constexpr double attesaPaginaSecondi = 3;
inline constexpr double attesaGeneraleSecondi = 0.6;
inline constexpr double attesaChiusuraSecondi = 0.4;

// One step of a pass: what it changes, the wait, then the picture (when named).
struct Passo {
    std::optional<VoceIndice> voce;
    std::optional<PannelloServizi::Scheda> scheda;
    double attesa;
    const char* nome;
};

const std::vector<Passo>& passi() {
    using S = PannelloServizi::Scheda;
    static const std::vector<Passo> p{
        {VoceIndice::rimedi, std::nullopt, attesaPrimaPaginaSecondi, "1-rimedi"},
        {VoceIndice::servizi, std::nullopt, attesaPaginaSecondi, "2-servizi"},
        {std::nullopt, S::accesso, attesaPaginaSecondi, "3-servizi-accesso"},
        // The tab goes back before the page changes, so the next visit starts on it.
        {VoceIndice::disinstalla, S::background, attesaPaginaSecondi, "4-disinstalla"},
        {VoceIndice::privacy, std::nullopt, attesaPaginaSecondi, "5-privacy"},
        {VoceIndice::generale, std::nullopt, attesaGeneraleSecondi, nullptr},
    };
    return p;
}

struct Giro {
    std::string cartella;
    bool scuro = false;
    QPointer<FinestraSagomata> finestra;
};

void passo(std::shared_ptr<Giro> g, std::size_t i);

void chiudiEPassa(std::shared_ptr<Giro> g) {
    if (g->finestra) g->finestra->close();
    pausa(attesaChiusuraSecondi, [g] {
        if (g->scuro) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
        g->scuro = true;
        passo(g, 0);
    });
}

void fotografa(const Giro& g, const char* nome) {
    const auto immagine = g.finestra ? immagineFinestra(g.finestra, true) : std::nullopt;
    if (immagine) salvaPNG(*immagine, g.cartella, std::string(nome) + (g.scuro ? "-scuro" : "-chiaro") + ".png");
}

void eseguiPassi(std::shared_ptr<Giro> g, std::size_t i) {
    if (i == passi().size()) return chiudiEPassa(std::move(g));
    const Passo& p = passi()[i];
    // Both setters tell their observers only on a real change.
    if (p.scheda) PannelloServizi::condiviso().impostaScheda(*p.scheda);
    if (p.voce) PaginaRichiesta::condivisa().impostaVoce(*p.voce);
    pausa(p.attesa, [g, i] {
        if (const char* nome = passi()[i].nome) fotografa(*g, nome);
        eseguiPassi(g, i + 1);
    });
}

// A pass begins with a fresh probe window in the pass's appearance.
void passo(std::shared_ptr<Giro> g, std::size_t i) {
    g->finestra = apriFinestraProve(g->scuro);
    rendiVisibile(g->finestra, [g, i] { pausa(attesaFinestraSecondi, [g, i] { eseguiPassi(g, i); }); });
}

}  // namespace

void fotografaPagineNuove(const std::string& cartella) {
    std::error_code ec;
    std::filesystem::create_directories(cartella, ec);
    auto g = std::make_shared<Giro>();
    g->cartella = cartella;
    passo(g, 0);
}

bool avviaFotoPagineNuove(const ArgomentiProve& a) {
    const auto cartella = a.dopo("--foto-pagine-nuove");
    if (!cartella) return false;
    QTimer::singleShot(0, [c = *cartella] { fotografaPagineNuove(c); });
    return true;
}

}  // namespace velto::Prove
