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
#include "motore/Pulizia/PreparaPassi.h"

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
    // The process table is read on a thread of its own; the labels follow when it answers.
    if (lettore_.joinable()) lettore_.join();
    QPointer<SpazioPieno> io(this);
    // With no thread to be had the labels stay as they are.
    try {
        lettore_ = std::thread([io] {
            auto nomi = appAperteDaControllare();
            QMetaObject::invokeMethod(qApp, [io, nomi = std::move(nomi)]() mutable {
                if (!io || nomi == io->appAperte_) return;
                io->appAperte_ = std::move(nomi);
                io->chiediRidisegno();
            });
        });
    } catch (const std::system_error&) {
        return;
    }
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
    area_->verticalScrollBar()->setValue(scorso);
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
