/*
 * Reads the installed apps on a worker thread, then, back on the interface thread, writes their
 * listing, hands them to the shared uninstaller panel and photographs it state by state. Each
 * picture builds a new window over that same panel, so it shows the order, folding and choice set
 * just before it, and those settings stay for the next picture. The end callback runs after the
 * last picture, and in the tour it ends the process.
 */
#include "Prove/DisinstallaFoto.h"

#include <QPainter>
#include <QWidget>

#include <chrono>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/ElencoCase.h"
#include "Prove/Giro.h"
#include "interfaccia/DisinstallaVista/DisinstallaOsservato.h"
#include "interfaccia/DisinstallaVista/ModaleDisinstalla.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "motore/Disinstalla/Identita.h"
#include "motore/Disinstalla/AppInstallate.h"

namespace velto::Prove {
namespace {

namespace fs = std::filesystem;
using Disinstalla::Ordine;

constexpr int marginePunti = 36;
constexpr int bordoPunti = 30;
constexpr double angoloPunti = 42;
constexpr double opacitaGrigio = 0.2;

// The window on its rounded background inside a faint grey rim, as the pictures show it.
class CorniceModale final : public QWidget {
public:
    // Margin and rim make 66 points on each side, so a window of 760 by 700 sits in a picture of
    // 892 by 832.
    CorniceModale(Schema schema, int altezzaPunti) {
        const int giro = marginePunti + bordoPunti;
        setFixedSize(larghezzaModaleFotoPunti + 2 * giro, altezzaPunti + 2 * giro);
        impostaSchemaDelGiro(*this, schema);
        // Made after the scheme, so that it takes its colours from it at once.
        auto* modale = new ModaleDisinstalla(DisinstallaOsservato::condiviso(), true, this);
        modale->setGeometry(giro, giro, larghezzaModaleFotoPunti, altezzaPunti);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor::fromRgbF(0.5, 0.5, 0.5, opacitaGrigio));
        p.setPen(Qt::NoPen);
        p.setBrush(qColore(inchiostriDi(this).fondo));
        p.drawRoundedRect(QRectF(rect()).adjusted(bordoPunti, bordoPunti, -bordoPunti, -bordoPunti), angoloPunti,
                          angoloPunti);
    }
};

// The radice begins the file names: "peso" gives peso-chiaro.png and peso-scuro.png.
struct Ordinamento {
    Ordine ordine;
    const char* radice;
};
constexpr Ordinamento ordiniDellaFoto[] = {
    {Ordine::alfabetico, "alfabetico"}, {Ordine::peso, "peso"}, {Ordine::uso, "uso"}, {Ordine::sviluppatore, "sviluppatore"}};

// Takes paths in list order until the set holds two, so a repeated path counts once and a vendor
// with fewer apps gives a smaller set. The vendor must match exactly, capitals included, unlike in
// the listing's groups.
std::set<std::string> primeDueDi(const std::vector<AppDaTogliere>& app, const std::string& casa) {
    std::set<std::string> scelte;
    for (const auto& a : app) {
        if (scelte.size() == 2) break;
        if (a.casa == casa) scelte.insert(a.percorso);
    }
    return scelte;
}

void fotografaLeOrdinate(const fs::path& cartella) {
    auto& p = DisinstallaOsservato::condiviso().motore();
    for (const auto& o : ordiniDellaFoto) {
        p.elenco().impostaOrdine(o.ordine);
        p.elenco().impostaTueAperte(false);
        fotografaModaleDisinstalla(std::string(o.radice) + "-chiaro", false, cartella);
        fotografaModaleDisinstalla(std::string(o.radice) + "-scuro", true, cartella);
    }
    p.elenco().impostaOrdine(Ordine::alfabetico);
    p.elenco().impostaTueAperte(true);
    fotografaModaleDisinstalla("tue-aperte-chiaro", false, cartella);
    fotografaModaleDisinstalla("tue-aperte-scuro", true, cartella);
    p.elenco().impostaOrdine(Ordine::sviluppatore);
    p.elenco().impostaTueAperte(false);
    p.elenco().impostaSceltaApp(primeDueDi(p.elenco().app(), casaDueScelte));
    fotografaModaleDisinstalla("sviluppatore-due-scelte-chiaro", false, cartella);
}

}  // namespace

void fotografaModale(const std::string& nome, bool scuro, const fs::path& cartella, int altezzaPunti) {
    // The frame lives on the stack and is the modal's parent, so the window goes with it once the
    // picture is saved.
    CorniceModale cornice(scuro ? Schema::scuro : Schema::chiaro, altezzaPunti);
    salvaFotoFinestra(cornice, cartella / (nome + ".png"), 1.0);
}

void fotografaModaleDisinstalla(const std::string& nome, bool scuro, const fs::path& cartella) {
    fotografaModale(nome, scuro, cartella, altezzaModaleFotoPunti);
}

void leggiAppInFondo(std::function<void(std::vector<AppDaTogliere>)> poi) {
    inFondo<std::vector<AppDaTogliere>>([] { return ServiziPannelloDisinstalla::predefiniti().leggiApp(); },
                                        std::move(poi));
}

void fotografaDisinstalla(const fs::path& cartella, std::function<void()> fine) {
    std::error_code e;
    fs::create_directories(cartella, e);
    const auto inizio = std::chrono::steady_clock::now();
    leggiAppInFondo([cartella, inizio, fine = std::move(fine)](std::vector<AppDaTogliere> app) {
        // The time includes starting the thread and the wait for the interface thread to take the
        // result, not just the reading.
        const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
        // Written before accogli, which is handed the list by move.
        scriviRighe(righeCase(app, secondi, proprietarioDiQuestoMac().teamDelPortachiavi),
                    (cartella / "case.txt").string());
        auto& p = DisinstallaOsservato::condiviso().motore();
        p.elenco().accogli(std::move(app));
        // An empty choice, so that the pictures by order show nothing selected.
        p.elenco().impostaSceltaApp({});
        fotografaLeOrdinate(cartella);
        fine();
    });
}

bool avviaDisinstallaFoto(const ArgomentiProve& a) {
    const auto cartella = cartellaDelGiro(a, "--disinstalla-foto");
    if (!cartella) return false;
    // The folder is captured by value because the tour starts after this method has returned and
    // its local is gone.
    pausa(0, [c = *cartella] { fotografaDisinstalla(c, [] { esciDalGiro(); }); });
    return true;
}

}  // namespace velto::Prove
