/*
 * Frames a section's results with a title, a status line and a way back, around a content widget
 * and a bar built by the caller. The title comes from a callback that is asked again at each
 * change of the controller or of the shared job state; the rest is worked out in aggiorna() from
 * the engine and that state. The same pass decides the dot's colour, the note on unseen bytes and
 * whether the way back is enabled. When the callback's step key changes, the title fades in anew.
 */
#include "interfaccia/Controlli/PaginaRisultati.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/ApriPagina.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Finestra/VoceIndice.h"
#include "motore/Formato/FormatoByte.h"

namespace velto {


namespace {

// 1024 × 1024 × 1024 bytes, one GiB; a difference of exactly this much already shows the note.
constexpr std::int64_t sogliaNascostoByte = 1073741824;
// The new title comes in after the old one has gone.
constexpr int ritardoTitoloMs = 130;
constexpr int entrataTitoloMs = 240;

class Puntino : public QWidget {
public:
    // Holds a reference to the page's flag, not a copy: the flag must outlive the dot, and a
    // change of it needs an update() to be drawn.
    explicit Puntino(const bool& verde, QWidget* genitore) : QWidget(genitore), verde_(verde) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override {
        const Inchiostri k = inchiostriDi(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor c = qColore(verde_ ? k.verde : k.grigio);
        if (!verde_) c.setAlphaF(0.5);
        p.setBrush(c);
        p.drawEllipse(rect());
    }

private:
    const bool& verde_;
};

}  // namespace

PaginaRisultati::PaginaRisultati(Sezione sez, Controlli& c, std::function<Titolo()> titolo, QWidget* contenuto,
                                 QWidget* barra, QWidget* genitore)
    : QWidget(genitore), sez_(sez), c_(c), daTitolo_(std::move(titolo)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QString::fromUtf8(nomeSezione(sez).data()) + "-risultati");
    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    ritorno_ = new TastoDiscreto("‹ Rifai l'analisi", this);
    colonna->addWidget(ritorno_, 0, Qt::AlignLeft);
    colonna->addSpacing(18);
    titolo_ = new TestoTinto("", carattere("Bold", 30), tintaInchiostro, true, this);
    // The check's outcome in one sentence: the keyboard that waited on the check comes here first.
    titolo_->rendiParoleDellaFine();
    colonna->addWidget(titolo_);
    colonna->addSpacing(10);
    auto* riga = new QHBoxLayout;
    riga->setSpacing(8);
    puntino_ = new Puntino(verde_, this);
    riga->addWidget(puntino_, 0, Qt::AlignVCenter);
    stato_ = new TestoTinto("", carattere("Medium", 13.5), tintaGrigio, false, this);
    riga->addWidget(stato_);
    riga->addStretch(1);
    nascosto_ = new TestoTinto("", carattere("Semi", 13), tintaSegnale, false, this);
    riga->addWidget(nascosto_);
    colonna->addLayout(riga);
    colonna->addSpacing(18);
    colonna->addWidget(new Filo(this));
    colonna->addSpacing(20);
    // contenuto and barra must not be null; from here the page owns both, and Qt deletes them with
    // it.
    contenuto->setParent(this);
    colonna->addWidget(contenuto, 1);
    colonna->addSpacing(12);
    barra->setParent(this);
    colonna->addWidget(barra);

    connect(ritorno_, &QAbstractButton::clicked, this, [this] { apriPaginaSezione(sez_, c_); });
    // Linux has no Full Disk Access pane to send the person to: the note only names what is unseen.
    connect(&c_, &Controlli::cambiato, this, [this] { aggiorna(); });
    // Antivirus and monitor jobs are in the shared state and can lock the way back, so its changes
    // count too.
    connect(&StatoCondiviso::condiviso(), &StatoCondiviso::cambiato, this, [this] { aggiorna(); });
    aggiorna();
}

QString PaginaRisultati::titolo() const { return titolo_->text(); }
QString PaginaRisultati::rigaStato() const { return stato_->text(); }
bool PaginaRisultati::notaNascostoVisibile() const { return !nascosto_->isHidden(); }
bool PaginaRisultati::ritornoAbilitato() const { return ritorno_->isEnabled(); }

void PaginaRisultati::dissolviTitolo() {
    auto* effetto = new QGraphicsOpacityEffect(titolo_);
    effetto->setOpacity(0.0);
    // Installing an effect deletes the one before it. The animation is that effect's child, so a
    // title that changes again in mid-fade drops the old fade whole.
    titolo_->setGraphicsEffect(effetto);
    auto* entrata = new QPropertyAnimation(effetto, "opacity", effetto);
    entrata->setDuration(entrataTitoloMs);
    entrata->setStartValue(0.0);
    entrata->setEndValue(1.0);
    entrata->setEasingCurve(QEasingCurve::OutCubic);
    // A settled title draws without the effect.
    connect(entrata, &QPropertyAnimation::finished, titolo_, [t = titolo_] { t->setGraphicsEffect(nullptr); });
    // With entrata as the timer's context, a fade replaced during the wait does not start. The
    // title stays invisible for 130 ms and is fully in at about 370 ms.
    QTimer::singleShot(ritardoTitoloMs, entrata, [entrata] { entrata->start(); });
}

void PaginaRisultati::aggiorna() {
    const MotoreControlli& m = c_.motore();
    const Titolo t = daTitolo_ ? daTitolo_() : Titolo{};
    // The first pass has no earlier key, so the page opens without a fade. From "scelta" to
    // "conferma" the title fades; a new text under the same key just replaces the old one.
    if (statoTitolo_ && *statoTitolo_ != t.stato) dissolviTitolo();
    statoTitolo_ = t.stato;
    titolo_->setText(t.testo);
    // At a confirmation it asks the question («…: va bene?»), which the bar's buttons are read with.
    domandaDellaConferma(titolo_, t.testo.endsWith(u'?'));
    segnaTitolo(titolo_, t.conto);
    titolo_->impostaColore(t.segnale ? tintaSegnale : tintaInchiostro);
    const auto it = m.giro().ultimoControllo().find(sez_);
    const std::optional<UltimoControllo> ultimo =
        it == m.giro().ultimoControllo().end() ? std::nullopt : std::optional<UltimoControllo>(it->second);
    const std::optional<Orologio::Istante> dataAnalisi =
        m.spazio().analisi() ? std::optional<Orologio::Istante>(m.spazio().analisi()->data.istante()) : std::nullopt;
    // Read once, so the sentence and the dot are judged at the same instant.
    const auto adesso = orologio().adesso();
    // The qualifier is needed: the member rigaStato() would hide the free function.
    const RigaStato r = velto::rigaStato(sez_, ultimo, m.spazio().ricontrollatoAlle(), dataAnalisi, adesso);
    stato_->setText(testoQt(r.testo));
    verde_ = statoRecente(r.data, adesso);
    puntino_->update();
    const auto& a = m.spazio().analisi();
    // Used bytes that the analysis did not see: with 5 GiB used and 3 GiB seen, 2 GiB pass the
    // threshold. With no analysis it is 0, and the condition below tests a before reading it.
    const std::int64_t nascosto = a ? a->usato - a->visto : 0;
    const bool nota = sez_ == Sezione::spazio && m.spazio().rifSpazio() == Rifinitura::scelta && a && !a->accessoCompleto &&
                      nascosto >= sogliaNascostoByte;
    nascosto_->setVisible(nota);
    if (nota) nascosto_->setText(QString::fromStdString("Non vedo " + testoByte(nascosto)));
    const StatoLavori& l = StatoCondiviso::condiviso().lavori();
    const bool occupato = m.occupato() || m.spazio().rifSpazio() == Rifinitura::lavoro || l.antivirus == FaseAntivirus::scansione ||
                          l.antivirus == FaseAntivirus::sposto || l.lavoroMonitor.has_value();
    ritorno_->setEnabled(!occupato);
}

}  // namespace velto
