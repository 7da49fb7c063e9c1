#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/CaselleConservate.h"
#include "interfaccia/Controlli/SchermataResoconto.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Controlli/RigaResoconto.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/ScorreConSfumatura.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "motore/Controlli/Resoconto.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Monitor/MotoreMonitor.h"

namespace velto {

namespace {

QString q(const std::string& s) { return testoQt(s); }

DatiConferma datiConferma(const MotoreControlli& m) {
    DatiConferma d;
    d.spazio = sommePerAzione(m.spazio().vociScelteSpazio());
    d.quarantena = m.servizi().antivirus ? m.servizi().antivirus->trovatiScelti() : 0;
    for (const Proposta& p : m.riordino().proposteScelte()) ++(p.tipo == Proposta::Tipo::chiudi ? d.chiudi : d.riposo);
    return d;
}

// What the security section found and left to the user, as the report shows it.
bool daGuardare(const MotoreControlli& m) {
    const auto& a = m.servizi().antivirus;
    const auto it = m.giro().risultati().find(Sezione::sicurezza);
    return restaDaGuardare(a ? a->esito() : std::nullopt,
                           it == m.giro().risultati().end() ? std::vector<RigaRisultato>{} : it->second);
}

}  // namespace

SchermataResoconto::SchermataResoconto(Controlli& c, std::optional<Sezione> aperta,
                                       std::function<void(Sezione)> apri, QWidget* genitore)
    : QWidget(genitore), c_(c) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    etichetta_ = new Etichetta(q(etichettaResoconto(c_.motore().giro().gradoInCorso())), std::nullopt, this);
    etichettaConferma_ = new Etichetta("Rendi velto · ti chiedo conferma", qColore(inchiostriDi(genitore).segnale), this);
    l->addWidget(etichetta_);
    l->addWidget(etichettaConferma_);
    l->addSpacing(12);
    titolo_ = new TestoTinto("", carattere("Bold", 36), tintaInchiostro, true, this);
    titolo_->setObjectName("titolo");
    // What the general check found, in one sentence: the keyboard that waited on the check comes here first.
    titolo_->rendiParoleDellaFine();
    // At the confirmation it asks the question, which «Annulla» is read with.
    domandaDellaConferma(titolo_);
    l->addWidget(titolo_);
    l->addSpacing(18);
    auto* contenuto = new QWidget;
    auto* lc = new QVBoxLayout(contenuto);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(0);
    for (Sezione s : tutteLeSezioni) {
        auto* r = new RigaResoconto(s, c_, aperta == s, [apri, s] { apri(s); }, contenuto);
        righe_[static_cast<std::size_t>(indiceSezione(s))] = r;
        lc->addWidget(r);
        if (s != Sezione::prestazioni) lc->addWidget(new Filo(contenuto));
    }
    lc->addStretch(1);
    l->addWidget(new ScorreConSfumatura(contenuto, this), 1);
    l->addSpacing(14);
    zonaTasti_ = new QHBoxLayout;
    zonaTasti_->setContentsMargins(0, 0, 0, 0);
    l->addLayout(zonaTasti_);
    connect(&c_, &Controlli::cambiato, this, [this] { segui(); });
    // A threat chosen or left out in the antivirus changes what the report proposes.
    connect(&StatoAntivirusOsservato::condiviso(), &StatoAntivirusOsservato::cambiato, this, [this] { segui(); });
    conferma_ = c_.motore().riordino().rifinitura() == Rifinitura::conferma;
    qualcosaScelto_ = !c_.motore().riordino().nienteScelto();
    costruisciTasti();
    segui();
}

QString SchermataResoconto::titolo() const { return titolo_->text(); }

void SchermataResoconto::impostaAperta(std::optional<Sezione> aperta) {
    for (Sezione s : tutteLeSezioni) riga(s)->impostaAperta(aperta == s);
}

void SchermataResoconto::segui() {
    const MotoreControlli& m = c_.motore();
    const bool conferma = m.riordino().rifinitura() == Rifinitura::conferma;
    const bool scelto = !m.riordino().nienteScelto();
    const bool altriTasti = conferma != conferma_ || scelto != qualcosaScelto_;
    conferma_ = conferma;
    qualcosaScelto_ = scelto;
    etichetta_->setVisible(!conferma_);
    etichettaConferma_->setVisible(conferma_);
    titolo_->setFont(carattere("Bold", conferma_ ? 26 : 36));
    const auto& antivirus = m.servizi().antivirus;
    const auto senzaScansione = titoloResocontoSenzaScansione(scelto, antivirus != nullptr,
                                                              antivirus ? antivirus->esito() : std::nullopt,
                                                              nomeDaSalutare());
    titolo_->setText(q(conferma_         ? componiConferma(datiConferma(m))
                       : senzaScansione ? *senzaScansione
                                        : titoloResoconto(scelto, daGuardare(m), nomeDaSalutare())));
    // After the title: the way back that takes the keyboard is read with the question the title asks now.
    if (altriTasti) costruisciTasti();
}

void SchermataResoconto::costruisciTasti() {
    // Out at once, deleted later: the button whose press changed the stage may be in it.
    QWidget* vecchi = scartaContenuto(tasti_);
    tasti_ = new QWidget;
    auto* t = new QHBoxLayout(tasti_);
    t->setContentsMargins(0, 0, 0, 0);
    t->setSpacing(16);
    MotoreControlli& m = c_.motore();
    if (conferma_) {
        auto* si = new TastoGrande("Sì, rendi velto", std::nullopt, 220, tasti_);
        si->setObjectName("Sì, rendi velto");
        si->setMinimumWidth(si->sizeHint().width());
        connect(si, &QAbstractButton::clicked, this, [&m] { m.riordino().confermaScelte(); });
        t->addWidget(si, 0, Qt::AlignVCenter);
        auto* annulla = tastoPuntiLargo("Annulla", false, 120, tasti_);
        viaDiRitorno(annulla);
        connect(annulla, &QAbstractButton::clicked, this, [&m] { m.riordino().tornaAllaScelta(); });
        t->addWidget(annulla, 0, Qt::AlignVCenter);
    } else if (qualcosaScelto_) {
        auto* rendi = new TastoGrande("Rendi velto", std::nullopt, 220, tasti_);
        rendi->setObjectName("Rendi velto");
        connect(rendi, &QAbstractButton::clicked, this, [&m] { m.riordino().chiediConferma(); });
        t->addWidget(rendi, 0, Qt::AlignVCenter);
        rendi->setMinimumWidth(rendi->sizeHint().width());
        // At its own size beside the button; in a narrow window it goes on to a second line, never smaller or cut.
        auto* prima = testo("Prima ti dico esattamente cosa faccio.", "Medium", 14, tintaGrigio, true, tasti_);
        t->addWidget(prima, 1, Qt::AlignVCenter);
    }
    t->addStretch(1);
    t->addSpacing(8);
    if (!conferma_) {
        auto* torna = new TastoDiscreto("Torna all'inizio", tasti_);
        torna->setObjectName("Torna all'inizio");
        connect(torna, &QAbstractButton::clicked, this, [&m] { m.giro().tornaAlleSezioni(); });
        t->addWidget(torna, 0, Qt::AlignVCenter);
    }
    zonaTasti_->addWidget(tasti_);
    // In the Tab chain where the screen shows them; the keyboard on the next step's first button.
    conservaCaselle(vecchi, tasti_);
}

}  // namespace velto
