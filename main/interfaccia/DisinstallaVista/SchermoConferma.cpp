// The confirmation and the done step: what the plan removes with every
// warning before it, and the outcome afterwards.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "interfaccia/Puntini/ContoInPagina.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/DisinstallaVista/IconaAppVista.h"
#include "interfaccia/DisinstallaVista/ModaleDisinstalla.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/ParoleConAnello.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/Disinstalla/AiutiEsecutore.h"
#include "motore/Disinstalla/LimitiDisinstalla.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Puntini/TestiKit.h"

namespace velto {
namespace {

using namespace Disinstalla;

constexpr int altezzaEsitoDaSolo = 260;
constexpr int larghezzaTastoGestione = 180;

QString q(const std::string& s) { return testoQt(s); }

// The apps the plan removes, counted by the total over them.
const QString listaDellaProva = QStringLiteral("app della prova");

// Nothing is said as a person says it, "Niente da togliere", never "Zero KB".
Cifra* cifra(std::int64_t byte, const std::string& dopo) {
    if (byte <= 0) return new Cifra(QStringLiteral("Niente"), q(dopo.substr(1)), 26);
    const auto [numero, unita] = separaNumeroEUnita(testoByte(byte));
    return new Cifra(q(numero), q(unita + dopo), 26);
}

// The desktop ids of the plan's apps that have one, as the favourites list writes them.
std::vector<std::string> idNelDesktop(const std::vector<AppDaTogliere>& app) {
    std::vector<std::string> id;
    for (const auto& a : app)
        if (a.desktop && !a.desktop->idDesktop.empty()) id.push_back(a.desktop->idDesktop + ".desktop");
    return id;
}

}  // namespace

QWidget* ModaleDisinstalla::schermoConferma() {
    const Tinte t = tintePer(schemaDi(this));
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(14, &l);
    domandaDellaConferma(w);
    const auto& prova = p_.passi().prova();
    if (!prova) return w;
    const std::int64_t totale = pesoProva(prova->elementi, prova->app);
    Cifra* titolo = cifra(totale, suffissoDaTogliere);
    if (totale > 0) segnaTitolo(titolo, ContoDelTitolo{listaDellaProva, totale, true, false, q(testoByte(totale))});
    l->addWidget(titolo);
    QVBoxLayout* lf = nullptr;
    QWidget* frasi = colonna(8, &lf);
    std::vector<const Disinstallazione*> nellaLista;
    std::vector<std::int64_t> parti;
    for (const auto& d : p_.scelta().trovate())
        if (nellaProva(d, *prova)) {
            nellaLista.push_back(&d);
            parti.push_back(byteRigaConferma(d, *prova));
        }
    // The apps' figures add up, as printed, to the total above them.
    const auto cifre = testiDelleParti(totale, parti);
    for (std::size_t i = 0; i < nellaLista.size(); ++i) {
        QWidget* r = rigaConferma(*nellaLista[i], cifre[i]);
        segnaRiga(r, listaDellaProva, parti[i]);
        segnaCifraRiga(r, q(cifre[i]));
        lf->addWidget(r);
    }
    const auto dock = nelDock(idNelDesktop(prova->app)).size();
    for (const auto& f : frasiConferma(p_.scelta().trovate(), p_.scelta().resti(), *prova, dock, p_.passi().mancaGestione())) {
        lf->addWidget(testoPagina(q(f.testo), f.forte ? QStringLiteral("Semi") : QStringLiteral("Medium"), 13.5,
                                  f.segnale ? t.segnale : t.inchiostro));
        if (f.testo == testoGestioneMancante) lf->addWidget(tastoGestioneApp());
    }
    l->addWidget(frasi);
    return w;
}

QWidget* ModaleDisinstalla::rigaConferma(const Disinstallazione& d, const std::string& cifra) {
    const Tinte t = tintePer(schemaDi(this));
    auto* w = new QWidget;
    auto* l = linea(w, 10);
    l->addWidget(new IconaAppVista(d.app, limitiDisinstalla::latoIconaRestiPunti), 0, Qt::AlignVCenter);
    auto* testo = testoPagina(q(testoRigaConferma(d, *p_.passi().prova())), QStringLiteral("Medium"), 13.5, t.inchiostro);
    testo->setMaximumHeight(testo->fontMetrics().lineSpacing() * 2 + 2);
    l->addWidget(testo, 1);
    l->addSpacing(8);
    l->addWidget(testoPagina(q(cifra), QStringLiteral("Semi"), 13, t.grigio, false), 0, Qt::AlignVCenter);
    return w;
}

QWidget* ModaleDisinstalla::tastoGestioneApp() {
    auto* riga = new QWidget;
    auto* l = linea(riga, 0);
    auto* b = tastoPuntiLargo(QStringLiteral("Apri Gestione app"), false, larghezzaTastoGestione);
    b->setObjectName(QStringLiteral("Apri Gestione app"));
    // The desktop has no App Management pane to open: like every link to a
    // settings pane Linux lacks, the button does nothing.
    l->addWidget(b);
    l->addStretch(1);
    return riga;
}

QWidget* ModaleDisinstalla::schermoFatto() {
    const Tinte t = tintePer(schemaDi(this));
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(14, &l);
    const auto& esito = p_.passi().esito();
    if (!esito) return w;
    const auto [numero, unita] = cifraLiberati(byteLiberati(*esito));
    // What it freed tells the end: the keyboard that waited on the work comes
    // here first, and hears with it the caption and every line under it.
    auto* fine = new ParoleConAnello(new Cifra(q(numero), q(unita), 26));
    l->addWidget(fine, 0, Qt::AlignLeft);
    QStringList poi{q(didascaliaFatto(*esito))};
    // Wrapped: with the Trash sentence the caption does not fit in one line.
    l->addWidget(testoPagina(poi.back(), QStringLiteral("Medium"), 12, t.grigio));
    // The figure is what the run removed: where it is not what was chosen to go for good, the end says so.
    if (const auto& prova = p_.passi().prova())
        if (const auto scarto = fraseScartoLiberati(pesoPerSempre(*prova), byteLiberati(*esito), !esito->saltate.empty())) {
            poi << q(*scarto);
            auto* frase = testoPagina(poi.back(), QStringLiteral("Medium"), 13, t.inchiostro);
            frase->setObjectName(QStringLiteral("scarto"));
            l->addWidget(frase);
        }
    QVBoxLayout* lr = nullptr;
    QWidget* righe = colonna(6, &lr);
    for (const auto& r : righeEsito(*esito)) {
        poi << q(r);
        lr->addWidget(rigaConPuntino(poi.back(), r.starts_with("SALTATA"), carattere(QStringLiteral("Medium"), 13)));
    }
    lr->addStretch(1);
    l->addWidget(scorrevole(righe, altezzaEsitoDaSolo, true), 1);
    if (esito->serveGestioneApp) {
        poi << QStringLiteral("Alcune app non si sono tolte: manca il permesso «Gestione app». Attivalo per Velto e riprova.");
        l->addWidget(testoPagina(poi.back(), QStringLiteral("Medium"), 13.5, t.segnale));
        l->addWidget(tastoGestioneApp());
    }
    fine->setAccessibleDescription(righeInUnaFrase(poi));
    return w;
}

}  // namespace velto
