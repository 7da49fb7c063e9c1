#include "interfaccia/Controlli/BarreRisultato.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "interfaccia/Antivirus/BlocchiControllo.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Puntini/ScaleFigure.h"
#include "motore/Puntini/Verdetto.h"

namespace velto {

BarraResoconto::BarraResoconto(QWidget* genitore) : QWidget(genitore) {
    setMinimumHeight(36 + 12);
    auto* riga = new QHBoxLayout(this);
    riga->setContentsMargins(22, 6, 6, 6);
    riga->setSpacing(14);
    auto* voce = new QVBoxLayout;
    voce->setSpacing(2);
    etichetta_ = new Etichetta("", std::nullopt, this);
    valore_ = new TestoTinto("", carattere("Bold", 17), tintaInchiostro, false, this);
    voce->addWidget(etichetta_);
    voce->addWidget(valore_);
    riga->addLayout(voce, 1);
    riga->addSpacing(12);
    destra_ = new QWidget(this);
    destra_->setObjectName(QStringLiteral("tasti"));   // the step's way on, where a finished work hands the keyboard
    auto* tasti = new QHBoxLayout(destra_);
    tasti->setContentsMargins(0, 0, 0, 0);
    tasti->setSpacing(10);
    riga->addWidget(destra_);
}

void BarraResoconto::impostaVoce(const QString& etichetta, const QString& valore, bool verde) {
    etichetta_->impostaTesto(etichetta);
    valore_->setText(valore);
    valore_->impostaColore(verde ? tintaVerde : tintaInchiostro);
}

void BarraResoconto::chiedeConLaVoce(bool chiede) { domandaDellaConferma(valore_, chiede); }

void BarraResoconto::attesaSullaVoce(bool inAttesa) {
    if (valore_->focusPolicy() == Qt::NoFocus && !inAttesa && valore_->contentsMargins().isNull()) valore_->rendiRaggiungibile();
    valore_->setFocusPolicy(inAttesa ? Qt::TabFocus : Qt::NoFocus);
}

void BarraResoconto::contaVoce(const std::optional<ContoDelTitolo>& conto) { segnaTitolo(valore_, conto); }

QString BarraResoconto::etichetta() const { return etichetta_->testoMostrato(); }
QString BarraResoconto::valore() const { return valore_->text(); }

void BarraResoconto::paintEvent(QPaintEvent*) {
    const Schema s = schemaDi(this);
    QColor fondo = qColore(Inchiostri::per(s).inchiostro);
    fondo.setAlphaF(s == Schema::scuro ? 0.08 : 0.05);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    p.drawRoundedRect(QRectF(rect()), 24, 24);
}

BarraSpazio::BarraSpazio(Controlli& c, QWidget* genitore) : BarraResoconto(genitore), c_(c) {
    // The buttons that move the space step from one phase to the next; each
    // operation of the check ignores a press that comes in the wrong phase.
    MotoreControlli& m = c_.motore();
    togli_ = tastoPuntiLargo("Togli", true, 200, destra());
    annulla_ = tastoPuntiLargo("Annulla", false, 120, destra());
    conferma_ = tastoPuntiLargo("Sì, togli", true, 160, destra());
    fatto_ = tastoPuntiLargo("Fatto", true, 160, destra());
    for (QWidget* t : {togli_, annulla_, conferma_, fatto_}) destra()->layout()->addWidget(t);
    // «Sì, togli» deletes some of them for ever: the question opens on its way back.
    viaDiRitorno(annulla_);
    connect(togli_, &QAbstractButton::clicked, this, [&m] { m.spazio().avviaPuliziaSpazio(); });
    connect(annulla_, &QAbstractButton::clicked, this, [&m] { m.spazio().tornaAllaSceltaSpazio(); });
    connect(conferma_, &QAbstractButton::clicked, this, [&m] { m.spazio().confermaPuliziaSpazio(); });
    connect(fatto_, &QAbstractButton::clicked, this, [&m] { m.spazio().chiudiEsitoSpazio(); });
    connect(&c_, &Controlli::cambiato, this, [this] { aggiorna(); });
    aggiorna();
}

void BarraSpazio::aggiorna() {
    const MotoreControlli& m = c_.motore();
    const auto scelte = m.spazio().vociScelteSpazio();
    const SommeAzioni s = sommePerAzione(scelte);
    impostaVoce("Hai scelto", QString::fromStdString(pianoSpazio(s.perSempre, s.cestino)), false);
    // The bytes chosen are those the sections beside it say are chosen.
    contaVoce(ContoDelTitolo{listaSceltiSpazio, sommaByteVoci(scelte), true});
    const Rifinitura f = m.spazio().rifSpazio();
    togli_->setVisible(f == Rifinitura::scelta);
    const std::string cifra = testoByte(sommaByteVoci(scelte));
    togli_->impostaTitolo(scelte.empty() ? "Togli" : QString::fromStdString("Togli " + cifra));
    // Its figure is what the sections beside it print as chosen, added up.
    segnaTitolo(togli_, scelte.empty() ? std::nullopt
                                       : std::optional(ContoDelTitolo{listaSceltiSpazio, sommaByteVoci(scelte), true, false,
                                                                      QString::fromStdString(cifra)}));
    togli_->setEnabled(!scelte.empty() && !m.pulisco());
    annulla_->setVisible(f == Rifinitura::conferma);
    conferma_->setVisible(f == Rifinitura::conferma);
    conferma_->setEnabled(m.spazio().provaSpazio() && !scartaPassiSaltati(*m.spazio().provaSpazio()).empty());
    fatto_->setVisible(f == Rifinitura::fatta);
    // A removal that did nothing, or only failed, is closed, never called done.
    if (const auto& e = m.spazio().esitoSpazio()) fatto_->impostaTitolo(titoloChiudiFine(verdettoDi(*e)));
}

BarraSicurezza::BarraSicurezza(Controlli& c, QWidget* genitore) : BarraResoconto(genitore), c_(c) {
    quarantena_ = tastoPuntiLargo("Metti in quarantena", true, 220, destra());
    // The last confirmation is answered here too: without these two the bar
    // would ask and offer no way to say yes or no.
    annulla_ = tastoPuntiLargo("Annulla", false, 120, destra());
    conferma_ = tastoPuntiLargo("Sì, sposta", true, 160, destra());
    for (QWidget* t : {quarantena_, annulla_, conferma_}) destra()->layout()->addWidget(t);
    // A move asked about opens on its way back, as every question that moves or deletes does.
    viaDiRitorno(annulla_);
    auto antivirus = [this] { return c_.motore().servizi().antivirus; };
    connect(quarantena_, &QAbstractButton::clicked, this, [antivirus] {
        if (const auto av = antivirus()) av->chiediConferma();
    });
    connect(annulla_, &QAbstractButton::clicked, this, [antivirus] {
        if (const auto av = antivirus()) av->tornaAiRisultati();
    });
    connect(conferma_, &QAbstractButton::clicked, this, [antivirus] {
        if (const auto av = antivirus()) av->confermaESposta();
    });
    connect(&c_, &Controlli::cambiato, this, [this] { aggiorna(); });
    connect(&StatoCondiviso::condiviso(), &StatoCondiviso::cambiato, this, [this] { aggiorna(); });
    // A tick changes neither the check nor the shell's phases: the count of
    // what is chosen is told only by the antivirus model.
    connect(&StatoAntivirusOsservato::condiviso(), &StatoAntivirusOsservato::cambiato, this, [this] { aggiorna(); });
    aggiorna();
}

bool BarraSicurezza::quarantenaAbilitata() const { return quarantena_->isEnabled(); }

void BarraSicurezza::aggiorna() {
    const FonteAntivirus* av = c_.motore().servizi().antivirus.get();
    const FaseAntivirus fase = StatoCondiviso::condiviso().lavori().antivirus;
    const int scelti = av ? av->trovatiScelti() : 0;
    const auto esito = av ? av->esito() : std::nullopt;
    // Without an antivirus nothing was searched: the bar says only that nothing is chosen.
    const VoceBarra v = av ? voceBarraSicurezza(fase, av->spostati(), av->nonSpostati(), scelti, esito ? esito->trovati : 0)
                           : VoceBarra{"Hai scelto", "Niente", false};
    impostaVoce(testoQt(v.etichetta), testoQt(v.valore), v.verde);
    chiedeConLaVoce(av && fase == FaseAntivirus::conferma);
    // While the choice is open, or asked about, the words count the findings the page lists.
    const bool conta = av && fase != FaseAntivirus::fatta && fase != FaseAntivirus::sposto;
    contaVoce(conta ? std::optional(contoDeiTrovati(std::size_t(scelti), std::size_t(esito ? esito->trovati : 0)))
                    : std::nullopt);
    // Without an antivirus there is nothing to move: no button that could never work.
    const bool mostra = av && fase != FaseAntivirus::sposto && fase != FaseAntivirus::conferma;
    quarantena_->setVisible(mostra);
    annulla_->setVisible(av && fase == FaseAntivirus::conferma);
    conferma_->setVisible(av && fase == FaseAntivirus::conferma);
    quarantena_->setEnabled(scelti > 0 && fase != FaseAntivirus::scansione && c_.motore().giro().attiva() != Sezione::sicurezza);
    attesaSullaVoce(av && fase == FaseAntivirus::sposto);
}

BarraPrestazioni::BarraPrestazioni(Controlli& c, QWidget* genitore) : BarraResoconto(genitore), c_(c) {
    // Putting apps to rest is the monitor's; its button comes with it.
    connect(&c_, &Controlli::cambiato, this, [this] { aggiorna(); });
    aggiorna();
}

void BarraPrestazioni::aggiorna() {
    std::vector<std::string> riposo;
    for (const Proposta& p : c_.motore().riordino().proposte())
        if (p.tipo == Proposta::Tipo::riposo) riposo.push_back(p.nome);
    impostaVoce("Da mettere a riposo",
                riposo.empty() ? "Nessuna app in secondo piano sforza il processore"
                               : testoQt(elencaPrimiTre(riposo)),
                false);
}

}  // namespace velto
