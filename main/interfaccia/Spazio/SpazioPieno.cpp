#include "interfaccia/Puntini/CasellaElenco.h"
#include "interfaccia/Spazio/SpazioPieno.h"

#include <system_error>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <thread>

#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Puntini/CaselleConservate.h"
#include "motore/Controlli/VistaSpazio.h"
#include "motore/Controlli/ServiziControlli.h"

namespace velto {

SpazioPieno::SpazioPieno(Controlli& c, QWidget* genitore) : QWidget(genitore), c_(c) {
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName("SpazioPieno");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 4, 0, 0);
    area_ = new QScrollArea(this);
    area_->setFrameShape(QFrame::NoFrame);
    // The controls it holds take the keyboard and scroll into view; the view itself shows no mark of it.
    area_->setFocusPolicy(Qt::NoFocus);
    area_->setWidgetResizable(true);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setAttribute(Qt::WA_TranslucentBackground);
    area_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    l->addWidget(area_);
    connect(&c_, &Controlli::cambiato, this, &SpazioPieno::chiediRidisegno);
    fase_ = c_.motore().spazio().rifSpazio();
    ridisegna();
    leggiAppAperte();
}

void SpazioPieno::inverti(std::set<std::string>& insieme, const std::string& chiave) {
    if (!insieme.erase(chiave)) insieme.insert(chiave);
    chiediRidisegno();
}

void SpazioPieno::chiediRidisegno() {
    // One change of the check notifies many times: the page is built once after them.
    if (inAttesa_) return;
    inAttesa_ = true;
    QTimer::singleShot(0, this, [this] {
        inAttesa_ = false;
        ridisegna();
    });
}

SpazioPieno::~SpazioPieno() {
    if (lettore_.joinable()) lettore_.join();
}

void SpazioPieno::leggiAppAperte() {
    // The process table is read on a thread of its own, by the check's own
    // reader, the one its dry run asks; the labels follow when it answers.
    if (lettore_.joinable()) lettore_.join();
    QPointer<SpazioPieno> io(this);
    auto leggi = c_.motore().servizi().nomiAppAperte;
    // With no thread to be had the labels stay as they are.
    try {
        lettore_ = std::thread([io, leggi = std::move(leggi)] {
            auto nomi = leggi ? leggi() : std::set<std::string>{};
            QMetaObject::invokeMethod(qApp, [io, nomi = std::move(nomi)]() mutable {
                if (io) io->prendiAppAperte(std::move(nomi));
            });
        });
    } catch (const std::system_error&) {
        return;
    }
}

void SpazioPieno::prendiAppAperte(std::set<std::string> nomi) {
    // The reading names every program of the user, so it always differs from
    // the last one; the page is rebuilt only when a row's «aperta» changes.
    // A rebuild replaces the controls under the keyboard, and one that comes
    // while the person moves through the page with Tab is one for nothing.
    bool cambiaUnaRiga = false;
    if (const auto& a = c_.motore().spazio().analisi())
        for (const VoceSpazio& v : a->voci)
            if (nominaAppAperta(v, appAperte_) != nominaAppAperta(v, nomi)) cambiaUnaRiga = true;
    appAperte_ = std::move(nomi);
    if (cambiaUnaRiga) chiediRidisegno();
    emit appAperteLette();
}

void SpazioPieno::ridisegna() {
    ricordaFuoco(area_->widget());
    const Rifinitura fase = c_.motore().spazio().rifSpazio();
    const bool cambiata = fase != fase_;
    fase_ = fase;
    QWidget* nuova = nullptr;
    switch (fase) {
        case Rifinitura::scelta: nuova = vistaScelta(*this); break;
        case Rifinitura::conferma: nuova = vistaConferma(*this); break;
        case Rifinitura::lavoro: nuova = vistaLavoro(*this); break;
        case Rifinitura::fatta: nuova = vistaEsito(*this); break;
    }
    nuova->setAttribute(Qt::WA_TranslucentBackground);
    const int scorso = cambiata ? 0 : area_->verticalScrollBar()->value();
    QWidget* vecchia = area_->takeWidget();
    area_->setWidget(nuova);
    conservaCaselle(vecchia, nuova);
    if (vecchia) vecchia->deleteLater();
    scorriTenendoIlFuoco(area_, scorso);
    if (cambiata) {
        // One phase fades into the next.
        auto* effetto = new QGraphicsOpacityEffect(nuova);
        nuova->setGraphicsEffect(effetto);
        auto* a = new QPropertyAnimation(effetto, "opacity", nuova);
        a->setDuration(300);
        a->setStartValue(0.0);
        a->setEndValue(1.0);
        a->setEasingCurve(QEasingCurve::InOutQuad);
        connect(a, &QPropertyAnimation::finished, nuova, [nuova] { nuova->setGraphicsEffect(nullptr); });
        a->start(QAbstractAnimation::DeleteWhenStopped);
    }
    if (cambiata && fase == Rifinitura::scelta) leggiAppAperte();
}

}  // namespace velto
