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
#include "Prove/GiraFinche.h"
#include "Prove/ImmagineFinestra.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "interfaccia/DisinstallaVista/DisinstallaOsservato.h"
#include "interfaccia/PrivacyVista/PannelloPrivacy.h"
#include "interfaccia/PrivacyVista/PannelloRimedi.h"
#include "interfaccia/ServiziVista/PannelloAccesso.h"
#include "interfaccia/ServiziVista/PannelloServizi.h"

namespace velto::Prove {
namespace {

inline constexpr double attesaChiusuraSecondi = 0.4;

bool rimediLetti() { return !PannelloRimedi::condiviso().alLavoro(); }
bool serviziLetti() { return !PannelloServizi::condiviso().leggendo(); }
bool accessoLetto() { return !PannelloAccesso::condiviso().leggendo(); }
bool disinstallaLetto() { return !DisinstallaOsservato::condiviso().motore().leggendo(); }
bool privacyLetta() { return !PannelloPrivacy::condiviso().leggendo(); }

// One step of a pass: what it changes, then the picture (when named) once the
// window holds still and the reading the page starts as it shows has come
// back (the page is rebuilt then).
struct Passo {
    std::optional<VoceIndice> voce;
    std::optional<PannelloServizi::Scheda> scheda;
    const char* nome;
    bool (*letto)();
};

const std::vector<Passo>& passi() {
    using S = PannelloServizi::Scheda;
    static const std::vector<Passo> p{
        {VoceIndice::rimedi, std::nullopt, "1-rimedi", rimediLetti},
        {VoceIndice::servizi, std::nullopt, "2-servizi", serviziLetti},
        {std::nullopt, S::accesso, "3-servizi-accesso", accessoLetto},
        // The tab goes back before the page changes, so the next visit starts on it.
        {VoceIndice::disinstalla, S::background, "4-disinstalla", disinstallaLetto},
        {VoceIndice::privacy, std::nullopt, "5-privacy", privacyLetta},
        {VoceIndice::generale, std::nullopt, nullptr, nullptr},
    };
    return p;
}

struct Giro {
    std::string cartella;
    bool scuro = false;
    QPointer<FinestraSagomata> finestra;
};

void passo(std::shared_ptr<Giro> g, std::size_t i);

// What keeps the window from its picture: a fade, or the page's reading (`letto`, when given).
std::function<std::string()> fermaELetta(const std::shared_ptr<Giro>& g, bool (*letto)()) {
    return [g, letto] {
        if (!g->finestra) return std::string("the window was closed");
        if (std::string m = motivoFinestraNonFerma(*g->finestra); !m.empty()) return m;
        return std::string(letto && !letto() ? "the page's panel is reading" : "");
    };
}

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
    // Posted, so the change's own queued work is under way before the wait looks.
    QTimer::singleShot(0, [g, i] {
        if (const char* nome = passi()[i].nome) {
            const std::string vista = std::string(nome) + (g->scuro ? "-scuro" : "-chiaro");
            if (g->finestra) aspettaFermaOEsci(*g->finestra, vista, fermaELetta(g, passi()[i].letto));
            fotografa(*g, nome);
        }
        eseguiPassi(g, i + 1);
    });
}

// A pass begins with a fresh probe window in the pass's appearance.
void passo(std::shared_ptr<Giro> g, std::size_t i) {
    g->finestra = apriFinestraProve(g->scuro);
    rendiVisibile(g->finestra, [g, i] {
        if (g->finestra)
            aspettaFermaOEsci(*g->finestra, g->scuro ? "finestra-scuro" : "finestra-chiaro", fermaELetta(g, nullptr));
        eseguiPassi(g, i);
    });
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
