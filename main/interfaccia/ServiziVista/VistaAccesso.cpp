#include "interfaccia/ServiziVista/VistaAccesso.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/CaselleConservate.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/IconaPercorso.h"
#include "interfaccia/Puntini/ParoleConAnello.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Servizi/ServizioBG.h"
#include "motore/Servizi/TestiServizi.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"
#include "motore/Puntini/Verdetto.h"

namespace velto {
namespace {

using Passo = PannelloAccesso::Passo;

QString q(const std::string& s) { return testoQt(s); }

constexpr int latoIcona = 30;

// The app's icon, or a rounded square in the palette's colour when it has none.
class IconaApp final : public QWidget {
public:
    IconaApp(const std::string& percorso, QColor tinta) : immagine_(iconaDelPercorso(percorso, latoIcona)), tinta_(tinta) {
        setFixedSize(latoIcona, latoIcona);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!immagine_.isNull()) {
            p.drawImage(rect(), immagine_);
            return;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(tinta_);
        p.drawRoundedRect(rect(), 7, 7);
    }

private:
    QImage immagine_;
    QColor tinta_;
};

// A sentence that tells how an action ended: the keyboard that waited on the
// action goes there first, so a screen reader reads the outcome before the
// next control, which is one Tab away.
QWidget* paroleDellaFine(const QString& testo, TestoTinto::Tinta tinta) {
    auto* t = new TestoTinto(testo, carattere(QStringLiteral("Medium"), 13.5), std::move(tinta), true);
    t->rendiParoleDellaFine();
    return t;
}

QLabel* testoUnaRiga(const QString& t, const QString& peso, double punti, const QColor& c) {
    auto* l = testoPagina(t, peso, punti, c, false);
    l->setMinimumWidth(1);
    return l;
}

}  // namespace

std::string VistaAccesso::conTilde(const std::string& percorso, const std::string& casa) {
    return percorsoConCasa(percorso, casa);
}

VistaAccesso::VistaAccesso(PannelloAccesso& pannello, bool inPagina, QWidget* genitore)
    : QWidget(genitore), p_(pannello), inPagina_(inPagina) {
    setObjectName(QStringLiteral("accesso"));
    radice_ = new QVBoxLayout(this);
    radice_->setContentsMargins(0, 0, 0, 0);
    connect(&p_, &PannelloAccesso::cambiato, this, &VistaAccesso::ricostruisci);
    ricostruisci();
}

void VistaAccesso::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    p_.alComparire();
}

void VistaAccesso::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::PaletteChange) ricostruisci();
}

void VistaAccesso::ricostruisci() {
    QWidget* vecchio = scartaContenuto(contenuto_);
    const Tinte t = tintePer(schemaDi(this));
    QVBoxLayout* l = nullptr;
    contenuto_ = colonna(14, &l);
    if (p_.letti()) {
        const auto n = p_.accesi();
        const QString unita = n == 1 ? QStringLiteral("app si apre da sola all'accesso")
                                     : QStringLiteral("app si aprono da sole all'accesso");
        auto* cifra = new Cifra(QString::number(n), unita, 26);
        cifra->setObjectName(unita);
        // The count tells how «Leggi» ended: the keyboard that waited on the
        // reading comes here first. Another outcome's words (a put-back's, an
        // error's) say more then, and the count is no stop.
        auto* conto = new ParoleConAnello(cifra);
        conto->impostaFine(p_.passo() == Passo::scelta && !p_.fattoRimetti() && !p_.erroreRimetti() && !p_.errore());
        l->addWidget(conto);
        // The rows taken off are listed too: the count says them apart, so it adds up to the rows.
        const auto altrove = static_cast<std::size_t>(std::count_if(
            p_.elementi().begin(), p_.elementi().end(), [](const ElementoLogin& e) { return e.altroDesktop; }));
        if (const std::string tolte = testoTolteDallAccesso(p_.elementi().size() - n - altrove, altrove); !tolte.empty())
            l->addWidget(testoPagina(q(tolte), QStringLiteral("Medium"), 13, t.grigio));
    }
    std::vector<std::string> nomi;
    switch (p_.passo()) {
        case Passo::scelta: l->addWidget(scelta(), inPagina_ ? 1 : 0); break;
        case Passo::conferma: {
            for (const auto& e : p_.scelti()) nomi.push_back(e.nome);
            QLabel* domanda = testoPagina(q(confermaTogliDallAccesso(nomi)), QStringLiteral("Medium"), 13.5, t.inchiostro);
            domandaDellaConferma(domanda);
            l->addWidget(domanda);
            break;
        }
        case Passo::lavoro: {
            // The choice is emptied as the work ends: the count stays the one the work began with.
            const std::size_t n = p_.scelti().empty() ? p_.tolti().size() + p_.saltati().size() : p_.scelti().size();
            l->addWidget(intestazioneAlLavoro(q(titoloLeTolgo(n))));
            break;
        }
        case Passo::fatta:
            if (!p_.tolti().empty()) l->addWidget(paroleDellaFine(q(fattoTolteDallAccesso(p_.tolti())), tintaInchiostro));
            for (const auto& s : p_.saltati()) l->addWidget(paroleDellaFine(q("Saltata: " + s), tintaSegnale));
            break;
    }
    if (p_.passo() == Passo::scelta && p_.fattoRimetti())
        l->addWidget(paroleDellaFine(q("Fatto: " + *p_.fattoRimetti()), tintaInchiostro));
    if (p_.passo() == Passo::scelta && p_.erroreRimetti())
        l->addWidget(paroleDellaFine(q("Non si riaccende: " + *p_.erroreRimetti()), tintaSegnale));
    l->addSpacing(4);
    l->addWidget(tasti());
    if (!(p_.passo() == Passo::scelta && inPagina_)) l->addStretch(1);
    radice_->addWidget(contenuto_);
    conservaCaselle(vecchio, contenuto_);
}

QWidget* VistaAccesso::scelta() {
    const Tinte t = tintePer(schemaDi(this));
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(10, &l);
    l->addWidget(testoPagina(QString::fromUtf8(introAccesso), QStringLiteral("Medium"), 13, t.grigio));
    const auto& errore = p_.errore();
    // A reading that failed ends on the words that say why.
    if (errore && errore->tipo == ElementiLogin::Errore::Tipo::permesso) {
        l->addWidget(paroleDellaFine(QString::fromUtf8(accessoSenzaPermesso), tintaInchiostro));
    } else if (errore) {
        l->addWidget(paroleDellaFine(q("Non riesco a leggerle: " + errore->testo), tintaInchiostro));
    } else if (!p_.letti()) {
        l->addWidget(testoPagina(QStringLiteral("Per leggerle Velto guarda le voci di avvio automatico del desktop: le "
                                                "legge soltanto, non cambia niente finché non lo chiedi."),
                                 QStringLiteral("Medium"), 13.5, t.inchiostro));
    } else if (p_.elementi().empty()) {
        l->addWidget(testoPagina(QStringLiteral("Nessuna app si apre da sola all'accesso."), QStringLiteral("Medium"),
                                 13.5, t.inchiostro));
    } else {
        QVBoxLayout* lr = nullptr;
        QWidget* righe = colonna(2, &lr);
        for (const auto& e : p_.elementi()) lr->addWidget(riga(e));
        lr->addStretch(1);
        l->addWidget(elencoScorrevole(righe, inPagina_), 1);
    }
    l->addWidget(new Didascalia(QString::fromUtf8(didascaliaAccesso), 2));
    return w;
}

QWidget* VistaAccesso::riga(const ElementoLogin& e) {
    const Tinte t = tintePer(schemaDi(this));
    // An item taken off, or one this desktop never starts, is no choice: its
    // row is only words, not a button a press does nothing on.
    const bool soloParole = e.spento || e.altroDesktop;
    QWidget* w = soloParole ? new QWidget : new Cliccabile([this, id = e.id()] { p_.invertiScelta(id); });
    w->setObjectName(q("elemento:" + e.id()));
    auto* l = linea(w, 10);
    l->setContentsMargins(8, 5, 8, 5);
    // An item taken off cannot be chosen again: its way back is its own
    // button. Its dot is only drawn, faint: no check box a screen reader would
    // read as «non scelto» and the arrows could never reach; the row's line
    // says it is taken off, and «Riaccendi» is a stop of its own.
    if (soloParole) {
        l->addWidget(new Bollino(latoPallino, [](const Inchiostri& k) { return k.vuoto; }, opacitaPallinoSpento,
                                 latoAreaPallino));
    } else {
        auto* punto = pallino(p_.scelte().count(e.id()) ? Pallino::Stato::pieno : Pallino::Stato::vuoto);
        punto->sceglie(nomeDistintoQt(e.nome), [c = static_cast<Cliccabile*>(w)] { c->premi(); });
        l->addWidget(punto);
    }
    l->addWidget(new IconaApp(e.percorso, conOpacita(t.grigio, 0.35)));
    QVBoxLayout* lt = nullptr;
    QWidget* testi = colonna(1, &lt);
    lt->addWidget(testoUnaRiga(nomeDistintoQt(e.nome), QStringLiteral("Semi"), 14.5, t.inchiostro));
    const std::string casa = luoghi().casa.string();
    // The whole command, arguments too, since the program alone can hide what it is made to do: cut in the
    // middle to the room there is, whole under the pointer and for the screen reader.
    const std::string comando = conTilde(e.comando.empty() ? e.percorso : e.comando, casa);
    auto* percorso = testoUnaRiga(q(nomeSenzaEquivoci(comando) + (e.nascosto ? " · si apre nascosta" : "") +
                                    (e.spento ? " · tolta dall'accesso" : "") +
                                    (e.altroDesktop ? std::string(" · ") + nonParteSuQuestoDesktop : "")),
                                  "Medium", 11.5, tintaGrigio, Qt::ElideMiddle);
    percorso->setObjectName(QStringLiteral("comando"));
    lt->addWidget(percorso);
    l->addWidget(testi, 1);
    if (e.spento) {
        const bool questa = p_.rimettendo() == e.voce;
        auto* riaccendi = aggiungiTasto(l, questa ? QStringLiteral("Riaccendo…") : QStringLiteral("Riaccendi"), false,
                                        [this, e] { p_.rimetti(e); });
        riaccendi->setObjectName(q("riaccendi:" + e.voce));
        // Two items taken off show two such buttons: each says which item it turns back on.
        riaccendi->setAccessibleName(nomeDiAzioneSu(riaccendi->text(), nomeDistintoQt(e.nome)));
        // The button at work keeps the keyboard that pressed it until the list is read again (a
        // press meanwhile does nothing), then hands it to the outcome's words, never to another row.
        if (questa) riaccendi->setProperty("velto.avanzamento", true);
        riaccendi->setEnabled(questa || (!p_.rimettendo() && !p_.leggendo() && p_.passo() == Passo::scelta));
    }
    return w;
}

QWidget* VistaAccesso::tasti() {
    auto* w = new QWidget;
    // Named, so a button that goes with its step hands the keyboard to the next step's first button here.
    w->setObjectName(QStringLiteral("tasti"));
    auto* l = linea(w, 8);
    const auto tasto = [&](const QString& titolo, bool pieno, std::function<void()> azione) {
        return aggiungiTasto(l, titolo, pieno, std::move(azione));
    };
    switch (p_.passo()) {
        case Passo::scelta:
            if (!p_.letti()) {
                auto* leggi = tasto(p_.leggendo() ? QStringLiteral("Leggo…") : QStringLiteral("Leggi"), true, [this] { p_.leggi(); });
                // One button through the reading: at work it keeps the keyboard
                // that pressed it (a press meanwhile does nothing), then hands it
                // to the words that tell what was read.
                leggi->setObjectName(QStringLiteral("Leggi"));
                leggi->setProperty("velto.avanzamento", p_.leggendo());
            } else {
                const auto n = p_.scelti().size();
                const QString titolo = n <= 1 ? QStringLiteral("Togli dall'accesso")
                                              : QStringLiteral("Togli %1 dall'accesso").arg(n);
                tasto(titolo, true, [this] { p_.chiedi(); })->setEnabled(n > 0 && !p_.leggendo());
            }
            break;
        case Passo::conferma:
            tasto(QStringLiteral("Indietro"), false, [this] { p_.indietro(); });
            tasto(QStringLiteral("Sì, togli"), true, [this] { p_.togli(); });
            break;
        case Passo::lavoro: break;
        case Passo::fatta: {
            const Verdetto v = verdetto(p_.tolti().size(), 0, p_.saltati().size());
            tasto(QString::fromUtf8(titoloChiudiFine(v)), true, [this] { p_.finisci(); });
            break;
        }
    }
    l->addStretch(1);
    return w;
}

}  // namespace velto
