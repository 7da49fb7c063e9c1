// The arrival and quarantine rows in the antivirus page's right column at the
// window's smallest size, with a file name far longer than the column: every
// button keeps its whole label inside the column, and every one-line text
// that had to shorten reads whole in its tooltip.
#include "interfaccia/Antivirus/ArriviAntivirus.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "../AccessibiliDiProva.h"
#include "../AppDiProva.h"
#include "interfaccia/Antivirus/SchermateQuarantena.h"

namespace velto::prova {
namespace {

// The right column of the antivirus page in a 1080-point window.
constexpr int larghezzaColonna = 360;

const std::string nomeLungo =
    "fattura-di-marzo-da-pagare-subito-con-tutti-i-dettagli-del-fornitore-e-del-conto-corrente-2026.pdf.desktop";

EsitoArrivo arrivo(EsitoArrivo::Tipo tipo) {
    EsitoArrivo a;
    a.percorso = "/home/utente/Scaricati/" + nomeLungo;
    a.livello = EsitoArrivo::Livello::pericoloso;
    a.tipo = tipo;
    a.data = Orologio::Istante{} + std::chrono::seconds(1'765'000'000);
    a.titolo = "Arrivato: " + nomeLungo;
    a.spiegazione = "Un lanciatore che scarica ed esegue un programma.";
    return a;
}

// What `radice` cuts: a button reaching past the column or drawn narrower than its
// label, a shortened text without its whole value in the tooltip.
std::vector<std::string> tagli(QWidget& radice) {
    radice.grab();   // the texts decide what they show while painting
    std::vector<std::string> t;
    for (QAbstractButton* b : radice.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&radice)) continue;
        const QRect r(b->mapTo(&radice, QPoint(0, 0)), b->size());
        if (!radice.rect().contains(r) || b->width() < b->minimumSizeHint().width())
            t.push_back("button " + b->text().toStdString());
    }
    for (QWidget* w : radice.findChildren<QWidget*>()) {
        const QString intero = w->accessibleName();
        if (intero.isEmpty() || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)) continue;
        if (!w->isVisibleTo(&radice) || QFontMetrics(w->font()).horizontalAdvance(intero) <= w->width()) continue;
        if (w->toolTip() != intero) t.push_back("text " + intero.toStdString());
    }
    return t;
}

std::vector<std::string> taglioDi(QWidget* sezione) {
    QWidget radice;
    radice.setFixedWidth(larghezzaColonna);
    auto* l = new QVBoxLayout(&radice);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(sezione);
    radice.resize(larghezzaColonna, l->heightForWidth(larghezzaColonna) > 0 ? l->heightForWidth(larghezzaColonna)
                                                                          : radice.sizeHint().height());
    radice.show();
    // The layout settles on the event loop, later on a busy machine: a cut that stays is a cut.
    aspettaFinche([&] { return tagli(radice).empty(); });
    return tagli(radice);

}

TEST(RigheStrette, ArriviEQuarantenaNonTaglianoTastiNeNomi) {
    appDiProva();
    const EsitoArrivo servizio = arrivo(EsitoArrivo::Tipo::servizio);
    DomandaConferma nessuna, chiesta;
    chiesta.chiedi(servizio.id());
    ElementoQuarantena q;
    q.id = "20260317-101500-" + nomeLungo;
    q.originale = "/home/utente/Scaricati/una/cartella/molto/profonda/" + nomeLungo;
    q.data = servizio.data;
    DomandaConferma rimetti;
    rimetti.chiedi(q.id);
    EsitoArrivo inQuarantena = arrivo(EsitoArrivo::Tipo::file);
    inQuarantena.inQuarantena = q.id;
    struct Caso {
        const char* cosa;
        QWidget* sezione;
    };
    for (const Caso& c : {
             Caso{"arrival with its three buttons", sezioneArrivi({servizio}, {servizio}, nessuna, {})},
             Caso{"arrival asking to move", sezioneArrivi({servizio}, {servizio}, chiesta, {})},
             Caso{"arrival gone while asked about", sezioneArrivi({servizio}, {servizio}, chiesta, {}, {}, {servizio.id()})},
             Caso{"arrival in the quarantine, still able to run",
                  sezioneArrivi({inQuarantena}, {}, nessuna, {}, {q.id})},
             Caso{"quarantine row", elencoQuarantena({q}, DomandaConferma{}, {})},
             Caso{"quarantine row asking to put back", elencoQuarantena({q}, rimetti, {})},
         }) {
        SCOPED_TRACE(c.cosa);
        for (const std::string& t : taglioDi(c.sezione)) ADD_FAILURE() << t;
    }
}

// Every short row says its verdict's words under its title, and gives them to
// a screen reader with the level in words: a 250 MB arrival checked only by
// its kind reads unlike a clean one, on the screen and on the bus.
TEST(RigheBrevi, OgniArrivoDiceLeSueParole) {
    appDiProva();
    EsitoArrivo grande = arrivo(EsitoArrivo::Tipo::file);
    grande.percorso = "/home/utente/Scaricati/film.mkv";
    grande.titolo = "film.mkv";
    grande.livello = EsitoArrivo::Livello::info;
    grande.byte = 250'000'000;
    grande.spiegazione = "È troppo grande per le regole (oltre 200 MB): Velto ne ha controllato solo il tipo, non il contenuto.";
    EsitoArrivo pulito = arrivo(EsitoArrivo::Tipo::file);
    pulito.percorso = "/home/utente/Scaricati/lettera.txt";
    pulito.titolo = "lettera.txt";
    pulito.livello = EsitoArrivo::Livello::pulito;
    pulito.spiegazione = "Nessuna regola scatta.";
    QWidget radice;
    auto* l = new QVBoxLayout(&radice);
    l->addWidget(sezioneArrivi({grande, pulito}, {}, DomandaConferma{}, {}));
    radice.resize(larghezzaColonna, 600);
    radice.show();
    struct Caso {
        const EsitoArrivo& arrivo;
        QString descrizione;
    };
    for (const Caso& c : {Caso{grande, "Da sapere. " + QString::fromStdString(grande.spiegazione)},
                          Caso{pulito, "A posto. Nessuna regola scatta."}}) {
        SCOPED_TRACE(c.arrivo.titolo);
        auto* riga = radice.findChild<QWidget*>(QString::fromStdString(c.arrivo.id()));
        ASSERT_NE(riga, nullptr);
        auto* parole = riga->findChild<QLabel*>("parole");
        ASSERT_NE(parole, nullptr);
        EXPECT_TRUE(parole->isVisibleTo(&radice));
        EXPECT_EQ(parole->text().toStdString(), c.arrivo.spiegazione);
        QAccessibleInterface* titolo = trovaAccessibile(QAccessible::queryAccessibleInterface(riga), [&](QAccessibleInterface* i) {
            return i->text(QAccessible::Name).toStdString() == c.arrivo.titolo;
        });
        ASSERT_NE(titolo, nullptr) << nomiAccessibili(riga);
        EXPECT_EQ(titolo->text(QAccessible::Description), c.descrizione);
        EXPECT_NE(accessibile(riga, QString::fromStdString(c.arrivo.spiegazione), QAccessible::StaticText), nullptr)
            << nomiAccessibili(riga);
    }
}

}  // namespace
}  // namespace velto::prova
