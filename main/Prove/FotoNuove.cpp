/*
 * Stages the content of shared panels, builds a sheet over them and renders it off screen in both
 * appearances. The remedies come first, on a panel of their own. The installed apps are then read
 * on a separate thread, which hands them back to the interface thread for the login items and the
 * updates, and the process ends there. A panel's tab and content must be set before its sheet is
 * made, and the tabs are put back afterwards.
 */
#include "Prove/FotoNuove.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "Prove/ArgomentiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/GiraFinche.h"
#include "Prove/VistaFerma.h"
#include "interfaccia/Aggiornamenti/PannelloAggiornamenti.h"
#include "interfaccia/DisinstallaVista/DisinstallaOsservato.h"
#include "interfaccia/DisinstallaVista/ModaleDisinstalla.h"
#include "interfaccia/PrivacyVista/ModaleRimedi.h"
#include "interfaccia/PrivacyVista/PannelloRimedi.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/IconaPercorso.h"
#include "interfaccia/Suoni/PreferenzeDesktop.h"
#include "interfaccia/ServiziVista/ModaleServizi.h"
#include "interfaccia/ServiziVista/PannelloAccesso.h"
#include "interfaccia/ServiziVista/PannelloServizi.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "motore/Rimedi/TestiRimedi.h"

namespace velto::Prove {
namespace {

inline constexpr int latoFoglioPunti = 760;
inline constexpr int margineFoglioPunti = 36;
inline constexpr int margineCartaPunti = 30;
inline constexpr double raggioCartaPunti = 42;
inline constexpr double grigioVeloBianco = 0.5;   // the platform's standard grey
inline constexpr double opacitaVelo = 0.2;
inline constexpr double latoIconaPunti = 30;
inline constexpr double scalaFoto = 1;
inline constexpr std::size_t massimoElementiLogin = 3;
// One constant serves both the list of names and the test that marks an item as hidden, so the two
// cannot drift apart.
inline constexpr const char* appNascosta = "Rectangle";
inline constexpr const char* novitaDiProva = "https://example.com/novita";

// Only membership counts: the order of the names has no effect on the order of the pictures' rows.
const std::vector<std::string>& nomiLogin() {
    static const std::vector<std::string> n{"Spotify", "Arc", appNascosta, "Telegram"};
    return n;
}

const std::vector<std::string>& nomiAggiornamenti() {
    static const std::vector<std::string> n{"Spotify", "Arc", "Telegram", "Figma", "Shottr", "Discord", "Microsoft Teams"};
    return n;
}

// The card owns the sheet as its Qt parent, provided the factory passes on the parent it is given.
// The factory must return a widget, since the result is placed at once.
class CartaFoglio final : public QWidget {
public:
    CartaFoglio(const FabbricaFoglio& fabbrica, bool scuro) {
        // 30 + 36 = 66 points on each side, so the card measures 760 + 132 = 892 and the sheet
        // starts at (66, 66).
        const int bordo = margineCartaPunti + margineFoglioPunti;
        setFixedSize(latoFoglioPunti + 2 * bordo, latoFoglioPunti + 2 * bordo);
        // Set before the factory runs, because a sheet may read its colours from its parent while
        // it is being built.
        impostaSchema(this, scuro ? Schema::scuro : Schema::chiaro);
        fabbrica(this)->setGeometry(bordo, bordo, latoFoglioPunti, latoFoglioPunti);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor velo = QColor::fromRgbF(grigioVeloBianco, grigioVeloBianco, grigioVeloBianco);
        velo.setAlphaF(opacitaVelo);
        // The veil covers the whole widget. The rounded card is then painted over it, 30 points in
        // from each edge, which makes it 832 × 832.
        p.fillRect(rect(), velo);
        QPainterPath carta;
        carta.addRoundedRect(QRectF(rect()).adjusted(margineCartaPunti, margineCartaPunti, -margineCartaPunti,
                                                     -margineCartaPunti),
                             raggioCartaPunti, raggioCartaPunti);
        p.fillPath(carta, qColore(inchiostriDi(this).fondo));
    }
};

// Each sheet is made anew for each appearance, as a view value would be. A
// sheet that opens its panel when it shows is rebuilt when the panel's reading
// comes back, and shows its new content by a queued call: the picture waits
// until `manca` answers nothing (the panels it follows no longer reading) and
// the sheet holds still.
void fotografaFoglio(const FabbricaFoglio& fabbrica, const std::string& nome, const std::string& cartella,
                     const std::function<std::string()>& manca = {}) {
    for (const bool scuro : {false, true}) {
        std::unique_ptr<QWidget> vista(foglioSuCarta(fabbrica, scuro));
        // Must come before show(): the widget then gets its layout and show events, which the
        // sheets need to open their panels, without a window appearing on the screen.
        vista->setAttribute(Qt::WA_DontShowOnScreen);
        vista->show();
        const std::string base = nome + (scuro ? "-scuro" : "-chiaro");
        aspettaFermaOEsci(*vista, base, manca);
        renderizzaPNG(vista.get(), scalaFoto, (std::filesystem::path(cartella) / (base + ".png")).string());
    }
}

// The results are dropped on purpose: the calls are there so that the icons have been asked for
// before a sheet is built.
void scaldaIcone(const std::vector<std::string>& percorsi) {
    for (const auto& p : percorsi) (void)iconaDelPercorso(p, latoIconaPunti);
}

void fotografaRimedi(const std::string& cartella) {
    using R = PannelloRimedi;
    using Caso = R::Stato::Caso;
    // A panel of its own whose remedy does nothing but answer with the outcome
    // the picture shows. It is walked as the user walks it: the DNS asked and
    // run to its end, then asked again.
    R p({[](R::Rimedio) { return R::Stato{Caso::fatto, dnsRifattoDalSistema}; }, 0, {}});
    // The remedy's sounds stay off: the pictures make no noise.
    const bool menoMoto = menoMotoDesktop(), suoni = suoniDiSistemaAccesi();
    fissaPreferenzeDesktop(menoMoto, false);
    p.apri();
    p.chiedi(R::Rimedio::dns);
    p.conferma(R::Rimedio::dns);
    // Turns the event loop until the outcome has arrived. Asking again before that would not start
    // from a finished remedy.
    giraFinche([&p] { return p.stato(R::Rimedio::dns).caso == Caso::fatto; });
    codaSmaltita(attesaVistaFermaMs);   // the done sound, queued behind the outcome, plays before the sounds go back on
    // Puts back the sound preference read at the start. The reduced-motion value is passed
    // unchanged both times.
    fissaPreferenzeDesktop(menoMoto, suoni);
    p.chiedi(R::Rimedio::dns);
    // The factory holds p by reference, which is sound because fotografaFoglio returns only after
    // both pictures are made.
    fotografaFoglio([&p](QWidget* g) { return new ModaleRimedi(p, true, {}, g); }, "rimedi", cartella);
}

// The sheet reads the shared panels, so whatever was staged in them is what the picture shows.
QWidget* modaleServizi(QWidget* genitore) {
    return new ModaleServizi(PannelloServizi::condiviso(), PannelloAccesso::condiviso(), true, genitore);
}

// The services sheet opens its panel as it shows: both its readings are in.
std::string serviziDaLeggere() {
    if (PannelloServizi::condiviso().leggendo()) return "the services are being read";
    return PannelloAccesso::condiviso().leggendo() ? "the login items are being read" : "";
}

// Two pictures from the same sheet: first the sample items, all of them selected, then an empty
// list with the permission error. If none of the named apps is installed, the first picture shows
// an empty list too.
void fotografaAccesso(const std::vector<AppDaTogliere>& installate, const std::string& cartella) {
    std::vector<ElementoLogin> elementi;
    std::set<std::string> scelte;
    std::vector<std::string> percorsi;
    for (const auto& a : appDiNome(installate, nomiLogin())) {
        // Four names are looked for but three rows are kept: with all four installed, the last in
        // the installed order is left out.
        if (elementi.size() == massimoElementiLogin) break;
        ElementoLogin e;
        e.nome = a.nome;
        e.percorso = a.percorso;
        e.nascosto = a.nome == appNascosta;
        // The id and the path are read before the item is moved into the list, since a moved-from
        // item no longer has to hold them.
        scelte.insert(e.id());
        percorsi.push_back(e.percorso);
        elementi.push_back(std::move(e));
    }
    scaldaIcone(percorsi);
    auto& servizi = PannelloServizi::condiviso();
    servizi.impostaScheda(PannelloServizi::Scheda::accesso);
    auto& accesso = PannelloAccesso::condiviso();
    accesso.imposta(std::move(elementi), std::move(scelte), PannelloAccesso::Passo::scelta, std::nullopt);
    fotografaFoglio(modaleServizi, "accesso", cartella, serviziDaLeggere);
    accesso.imposta({}, {}, PannelloAccesso::Passo::scelta, ElementiLogin::Errore{ElementiLogin::Errore::Tipo::permesso, ""});
    fotografaFoglio(modaleServizi, "accesso-permesso", cartella, serviziDaLeggere);
    // The panel is shared, so its tab goes back to the background services once the pictures are
    // made.
    servizi.impostaScheda(PannelloServizi::Scheda::background);
}

void fotografaAggiornamenti(const std::vector<AppDaTogliere>& installate, const std::string& cartella) {
    const auto app = appDiNome(installate, nomiAggiornamenti());
    std::vector<Aggiornamenti::Aggiornamento> elenco;
    std::vector<std::string> percorsi;
    // i counts the apps found, not the names asked for, so the sample versions depend on which
    // apps are installed. If Spotify is missing, the next app found takes position 0.
    for (std::size_t i = 0; i < app.size(); ++i) {
        percorsi.push_back(app[i].percorso);
        elenco.push_back(aggiornamentoDiProva(i, app[i]));
    }
    scaldaIcone(percorsi);
    PannelloAggiornamenti::condiviso().impostaRisultato(std::move(elenco), QDateTime::currentDateTime(), false);
    auto& disinstalla = DisinstallaOsservato::condiviso();
    // The apps just read are in the list at once; the panel opening as the sheet shows reads the same apps again.
    disinstalla.motore().elenco().accogli(installate);
    // Chosen before the sheet is built, and set back to the removal tab at the end.
    disinstalla.motore().impostaScheda(PannelloDisinstalla::Scheda::aggiornamenti);
    fotografaFoglio([&disinstalla](QWidget* g) { return new ModaleDisinstalla(disinstalla, true, g); }, "aggiornamenti",
                    cartella, [&disinstalla] {
                        // An empty text means nothing is missing; any other text names what the
                        // picture is still waiting for.
                        return std::string(disinstalla.motore().leggendo() ? "the installed apps are being read" : "");
                    });
    disinstalla.motore().impostaScheda(PannelloDisinstalla::Scheda::togli);
}

void fotografaNuove(const std::string& cartella) {
    std::error_code ec;
    std::filesystem::create_directories(cartella, ec);
    fotografaRimedi(cartella);
    // The installed apps are read off the interface thread; the series goes on once they are in.
    std::thread([cartella] {
        // Held by a shared pointer so that the queued call carries the pointer and not a second
        // copy of the list.
        auto installate = std::make_shared<std::vector<AppDaTogliere>>(leggiAppInstallate());
        // Widgets may be used only on the interface thread. With qApp as context and a queued
        // connection, the rest of the series runs there, when its event loop takes the call.
        QMetaObject::invokeMethod(qApp, [cartella, installate] {
            fotografaAccesso(*installate, cartella);
            fotografaAggiornamenti(*installate, cartella);
            // _Exit skips destructors and exit handlers and need not flush the streams, so this is
            // the last chance for pending output.
            std::fflush(nullptr);
            std::_Exit(0);
        }, Qt::QueuedConnection);
    }).detach();
}

}  // namespace

// Covers the different kinds of row by position. 0 goes from 1.0.0 to 1.1.0, and 1 from 1.1.0 to
// 1.2.0. 2 and 3 have a new version equal to the installed one, as 1.2.0 and 1.2.0. From 4 on,
// nuova is left as the type makes it.
Aggiornamenti::Aggiornamento aggiornamentoDiProva(std::size_t i, const AppDaTogliere& app) {
    Aggiornamenti::Aggiornamento a;
    a.percorso = app.percorso;
    a.nome = app.nome;
    a.installata = "1." + std::to_string(i) + ".0";
    if (i <= 1) a.nuova = "1." + std::to_string(i + 1) + ".0";
    else if (i <= 3) a.nuova = a.installata;
    // Position 1 comes from the App Store, 4 and above from the app's own updater, and what
    // remains (0, 2 and 3) from Sparkle.
    a.fonte = i == 1 ? Aggiornamenti::Aggiornamento::Fonte::appStore : i >= 4 ? Aggiornamenti::Aggiornamento::Fonte::propria : Aggiornamenti::Aggiornamento::Fonte::sparkle;
    a.novita = novitaDiProva;
    return a;
}

// Names must match in full. A name that is not installed adds nothing, and two installed apps with
// the same name are both kept.
std::vector<AppDaTogliere> appDiNome(const std::vector<AppDaTogliere>& installate, const std::vector<std::string>& nomi) {
    std::vector<AppDaTogliere> scelte;
    std::copy_if(installate.begin(), installate.end(), std::back_inserter(scelte), [&nomi](const AppDaTogliere& a) {
        return std::find(nomi.begin(), nomi.end(), a.nome) != nomi.end();
    });
    return scelte;
}

// The card has no parent, so the caller owns it and must delete it.
QWidget* foglioSuCarta(const FabbricaFoglio& fabbrica, bool scuro) { return new CartaFoglio(fabbrica, scuro); }

bool avviaNuoveFoto(const ArgomentiProve& a) {
    const auto cartella = a.dopo("--nuove-foto");
    if (!cartella) return false;
    // The zero timer lets the dispatcher return first and starts the work from the event loop. The
    // folder is copied, so the arguments need not live that long.
    QTimer::singleShot(0, [c = *cartella] { fotografaNuove(c); });
    return true;
}

}  // namespace velto::Prove
