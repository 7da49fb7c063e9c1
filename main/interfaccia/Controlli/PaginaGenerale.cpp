#include "interfaccia/Controlli/PaginaGenerale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "interfaccia/Antivirus/BlocchiControllo.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Controlli/Controlli.h"
#include "interfaccia/Controlli/ElencoRighe.h"
#include "interfaccia/Controlli/PezziGiro.h"
#include "interfaccia/Controlli/RiposoGradi.h"
#include "interfaccia/Controlli/SchermataFine.h"
#include "interfaccia/Controlli/SchermataLavoro.h"
#include "interfaccia/Controlli/SchermataResoconto.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/Controlli/PezziGiro.h"
#include "motore/Controlli/TestiGenerale.h"
#include "motore/Finestra/VoceIndice.h"

namespace velto {

std::function<std::vector<VoceApp>()> PaginaGenerale::primeApp;

namespace {

constexpr std::size_t appNelGiro = 3;

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

std::vector<RigaRisultato> righeDi(const MotoreControlli& m, Sezione s) {
    const auto it = m.risultati().find(s);
    return it == m.risultati().end() ? std::vector<RigaRisultato>{} : it->second;
}

// The busiest apps but Velto itself, at most three, in the monitor's order.
std::vector<VoceApp> appDaMostrare(const std::vector<VoceApp>& app) {
    std::vector<VoceApp> r;
    for (const VoceApp& a : app) {
        const bool velto = a.percorso && (a.percorso->ends_with("/Velto.app") || a.percorso->ends_with("/bin/Velto"));
        if (!velto && r.size() < appNelGiro) r.push_back(a);
    }
    return r;
}

}  // namespace

PaginaGenerale::PaginaGenerale(Controlli& c, QWidget* genitore, bool foto)
    : QWidget(genitore), c_(c), foto_(foto), rifinitura_(c.motore().rifinitura()) {
    setObjectName("generale");
    setAttribute(Qt::WA_TranslucentBackground);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    connect(&c_, &Controlli::cambiato, this, [this] { segui(); });
    segui();
}

void PaginaGenerale::apri(Sezione s) {
    aperta_ = aperta_ == s ? std::nullopt : std::optional<Sezione>(s);
    if (resoconto_) animaConMolla([this] { resoconto_->impostaAperta(aperta_); });
}

void PaginaGenerale::segui() {
    const MotoreControlli& m = c_.motore();
    // Confirming, working or done: no row stays open. Back at the choice it stays as it is.
    if (m.rifinitura() != rifinitura_) {
        rifinitura_ = m.rifinitura();
        if (rifinitura_ != Rifinitura::scelta && aperta_) {
            aperta_.reset();
            if (resoconto_) resoconto_->impostaAperta(aperta_);
        }
    }
    const std::string nuova = identitaSchermata(m.fase(), m.rifinitura());
    if (nuova == identita_) {
        if (identita_.starts_with("giro|")) aggiornaGiro();
        return;
    }
    identita_ = nuova;
    if (schermata_) {
        schermata_->hide();
        schermata_->deleteLater();   // the button whose press moved the phase may be in it
    }
    testaGiro_ = nullptr;
    filaGiro_ = nullptr;
    righeGiro_ = nullptr;
    protezioni_ = nullptr;
    appGiro_ = nullptr;
    appMostrate_.clear();
    resoconto_ = nullptr;
    if (identita_ == "riposo") {
        schermata_ = new RiposoGradi(c_, this);
    } else if (identita_.starts_with("giro|")) {
        schermata_ = giro();
    } else if (identita_ == "resoconto|lavoro") {
        schermata_ = new SchermataLavoro(c_, foto_, this);
    } else if (identita_ == "resoconto|fatta") {
        schermata_ = new SchermataFine(c_, this);
    } else {
        resoconto_ = new SchermataResoconto(c_, foto_, aperta_, [this](Sezione s) { apri(s); }, this);
        schermata_ = resoconto_;
    }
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
    // Each section's own figure: the five protections, the apps that work hardest.
    if (s == Sezione::sicurezza) {
        protezioni_ = new StrisciaProtezioni(56, w);
        l->addWidget(protezioni_);
        l->addSpacing(22);
    } else if (s == Sezione::prestazioni) {
        l->addWidget(new Etichetta("Lavorano di più", std::nullopt, w));
        l->addSpacing(12);
        appGiro_ = new QVBoxLayout;
        appGiro_->setSpacing(12);
        l->addLayout(appGiro_);
        l->addSpacing(22);
    }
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
    const StatoControllo stato = m.statoSezione(s);
    testaGiro_->impostaTesto(QString::fromStdString(etichettaGiro(m.gradoInCorso(), s)));
    filaGiro_->impostaQuota(quotaGiro(s, stato));
    const auto righe = righeDi(m, s);
    righeGiro_->impostaRighe(stato.caso == StatoControllo::Caso::fatto ? righe : std::vector<RigaRisultato>{});
    if (protezioni_) {
        std::vector<RigaRisultato> cinque(righe.begin(), righe.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(righe.size(), 5)));
        protezioni_->imposta(cinque, protezioneInControllo(stato, m.attiva() == s, righe.empty()));
    }
    if (appGiro_) {
        const auto app = appDaMostrare(primeApp ? primeApp() : std::vector<VoceApp>{});
        std::vector<std::string> chiavi;
        for (const VoceApp& a : app) chiavi.push_back(a.id + "|" + std::to_string(pieniAppOccupata(a.cpu)));
        if (chiavi == appMostrate_) return;
        appMostrate_ = chiavi;
        while (QLayoutItem* i = appGiro_->takeAt(0)) {
            delete i->widget();
            delete i;
        }
        for (const VoceApp& a : app) {
            auto* r = new RigaAppOccupata(a, righeGiro_->parentWidget());
            r->setMaximumWidth(420);
            appGiro_->addWidget(r);
        }
    }
}

}  // namespace velto
