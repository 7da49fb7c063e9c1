#include "interfaccia/Controlli/PaginaGenerale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "interfaccia/Antivirus/BlocchiControllo.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Controlli/Controlli.h"
#include "interfaccia/Controlli/ElencoRighe.h"
#include "interfaccia/Controlli/RiposoGradi.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/Controlli/TestiGenerale.h"
#include "motore/Finestra/VoceIndice.h"

namespace velto {

namespace {
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
}  // namespace

PaginaGenerale::PaginaGenerale(Controlli& c, QWidget* genitore) : QWidget(genitore), c_(c) {
    setObjectName("generale");
    setAttribute(Qt::WA_TranslucentBackground);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    connect(&c_, &Controlli::cambiato, this, [this] { segui(); });
    segui();
}

void PaginaGenerale::segui() {
    const MotoreControlli& m = c_.motore();
    const std::string nuova = identitaSchermata(m.fase(), m.rifinitura());
    if (nuova == identita_) {
        if (identita_.starts_with("giro|")) aggiornaGiro();
        return;
    }
    identita_ = nuova;
    if (schermata_) {
        schermata_->hide();
        schermata_->deleteLater();
    }
    testaGiro_ = nullptr;
    filaGiro_ = nullptr;
    righeGiro_ = nullptr;
    if (identita_ == "riposo") schermata_ = new RiposoGradi(c_, this);
    else if (identita_.starts_with("giro|")) schermata_ = giro();
    else schermata_ = resoconto();
    schermata_->setObjectName(QString::fromStdString(identita_));
    layout()->addWidget(schermata_);
    schermata_->show();
}

QWidget* PaginaGenerale::giro() {
    const Sezione s = c_.motore().fase().sezione;
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* testa = new QHBoxLayout;
    testa->setSpacing(14);
    testaGiro_ = new Etichetta("", qColore(inchiostriDi(this).segnale), w);
    testa->addWidget(testaGiro_, 0, Qt::AlignVCenter);
    filaGiro_ = new FilaPuntini(0, 30, 6, inchiostriDi(this).segnale, w);
    testa->addWidget(filaGiro_, 0, Qt::AlignVCenter);
    testa->addStretch(1);
    testa->addSpacing(8);
    auto* ferma = new TastoDiscreto("Ferma", w);
    ferma->setObjectName("Ferma");
    connect(ferma, &QAbstractButton::clicked, this, [this] { c_.motore().ferma(); });
    testa->addWidget(ferma, 0, Qt::AlignVCenter);
    l->addLayout(testa);
    l->addSpacing(12);
    l->addWidget(new TestoTinto(q(fraseGiro(s)), carattere("Bold", 34), tintaInchiostro, true, w));
    l->addSpacing(22);
    l->addWidget(new Filo(w));
    l->addSpacing(16);
    righeGiro_ = new ElencoRighe(w);
    l->addWidget(righeGiro_);
    if (s == Sezione::sicurezza) {
        l->addSpacing(16);
        l->addWidget(new AntivirusNelGiro(c_, StatoAntivirusOsservato::condiviso(), w));
    }
    l->addStretch(1);
    aggiornaGiro();
    return w;
}

void PaginaGenerale::aggiornaGiro() {
    const MotoreControlli& m = c_.motore();
    const Sezione s = m.fase().sezione;
    testaGiro_->impostaTesto(QString::fromStdString(etichettaGiro(m.gradoInCorso(), s)));
    filaGiro_->impostaQuota(quotaGiro(s, m.statoSezione(s)));
    const auto it = m.risultati().find(s);
    righeGiro_->impostaRighe(it == m.risultati().end() ? std::vector<RigaRisultato>{} : it->second);
}

// What the three sections found, one list under each, and the way back to the start.
QWidget* PaginaGenerale::resoconto() {
    const MotoreControlli& m = c_.motore();
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* testa = new QHBoxLayout;
    testa->addWidget(new Etichetta("Controllo generale", std::nullopt, w), 0, Qt::AlignVCenter);
    testa->addStretch(1);
    auto* torna = new TastoDiscreto("Torna all'inizio", w);
    torna->setObjectName("Torna all'inizio");
    connect(torna, &QAbstractButton::clicked, this, [this] { c_.motore().tornaAlleSezioni(); });
    testa->addWidget(torna, 0, Qt::AlignVCenter);
    l->addLayout(testa);
    for (Sezione s : tutteLeSezioni) {
        l->addSpacing(22);
        l->addWidget(new Etichetta(q(etichettaSezione(s)), std::nullopt, w));
        l->addSpacing(8);
        auto* righe = new ElencoRighe(w);
        const auto it = m.risultati().find(s);
        if (it != m.risultati().end()) righe->impostaRighe(it->second);
        l->addWidget(righe);
        if (s == Sezione::sicurezza) l->addWidget(new MinacceNelResoconto(c_, StatoAntivirusOsservato::condiviso(), w));
    }
    l->addStretch(1);
    return w;
}

}  // namespace velto
