/*
 * Shows one section of the report as a number, sentences and, when open, its choices. A signal
 * from the controller or from the antivirus state leads to segui(), which first updates what can
 * be used or seen, then asks calcola() for a fresh summary and redraws the texts only if it
 * differs. Whether the row is open is not stored apart: it is open exactly while the choices
 * widget exists.
 */
#include "interfaccia/Controlli/RigaResoconto.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Controlli/ScelteSezione.h"
#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/TestiTagliati.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Finestra/VoceIndice.h"

namespace velto {

// One source shared by all rows. While it is unset, calcola() works with an empty list of apps.
std::function<std::vector<VoceApp>()> RigaResoconto::primeApp;

namespace {
// The indent of the choices is the number's width plus the row's spacing, 150 + 18 = 168, which
// lines them up with the sentences. Keep the three in step.
constexpr int larghezzaNumero = 150, rientroScelte = 168, larghezzaScelte = 520;
constexpr double scalaMinimaNumero = 0.7;
}  // namespace

// The number and its unit on one baseline, in 150 points, drawn smaller (down to
// 70 %) rather than cut when they do not fit.
class NumeroResoconto final : public QWidget {
public:
    NumeroResoconto(Sezione sez, QWidget* genitore) : QWidget(genitore), sez_(sez) {
        setFixedWidth(larghezzaNumero);
        // Taken from the full-size font, so a number drawn smaller does not lower the row.
        setMinimumHeight(static_cast<int>(QFontMetricsF(carattere("Bold", 38)).height()));
        segnaTesto(this);
    }
    void imposta(const SommarioRiga& s) {
        numero_ = QString::fromStdString(s.numero);
        unita_ = QString::fromStdString(s.unita);
        evidenzia_ = s.evidenzia;
        // Read with its section, as the row shows them side by side: "Spazio: 37,4 MB".
        setAccessibleName(QString::fromUtf8(etichettaSezione(sez_).data()) + QStringLiteral(": ") +
                          (numero_ + QLatin1Char(' ') + unita_).trimmed());
        update();
    }
    // The largest size, from whole down to 70 %, at which number and unit fit the width.
    double scala() const {
        // Tries sizes in steps of 2 % and takes the first that fits. If none does, the smallest is
        // returned even though the text is still too wide, and paintEvent shortens the unit.
        for (double s = 1.0; s > scalaMinimaNumero; s -= 0.02)
            if (larghezza(s) <= width()) return s;
        return scalaMinimaNumero;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Inchiostri k = inchiostriDi(this);
        const double s = scala();
        const QFont fn = carattere("Bold", 38 * s);
        const QFont fu = carattere("Semi", 16 * s);
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(qColore(evidenzia_ ? k.segnale : k.inchiostro));
        // Centres the number's ascent and descent in the height: with a height of 46, an ascent of
        // 36 and a descent of 10 the baseline falls at 36. The unit is drawn on this same line.
        const double base = (height() + QFontMetricsF(fn).ascent() - QFontMetricsF(fn).descent()) / 2;
        p.setFont(fn);
        disegnaCifreUguali(p, QPointF(0, base), numero_);   // digits of one width, as every figure of the check
        const double x = larghezzaCifreUguali(numero_, fn) + 5 * s;
        p.setFont(fu);
        // Only the unit is ever shortened; the number stays whole, and the full text is passed on
        // for when the unit is cut.
        const QString unita = QFontMetricsF(fu).elidedText(unita_, Qt::ElideRight, width() - x);
        diciInteroSeTagliato(this, unita != unita_, (numero_ + QLatin1Char(' ') + unita_).trimmed());
        p.drawText(QPointF(x, base), unita);
    }

private:
    // Must use the same fonts and the same gap of 5 as paintEvent, or the chosen size would not
    // match what is drawn.
    double larghezza(double s) const {
        return larghezzaCifreUguali(numero_, carattere("Bold", 38 * s)) + 5 * s +
               QFontMetricsF(carattere("Semi", 16 * s)).horizontalAdvance(unita_);
    }
    Sezione sez_;
    QString numero_, unita_;
    bool evidenzia_ = false;
};

RigaResoconto::RigaResoconto(Sezione sez, Controlli& c, bool aperta, std::function<void()> apri, QWidget* genitore)
    : QWidget(genitore), sez_(sez), c_(c) {
    setObjectName(QString("riga|") + QString::fromUtf8(nomeSezione(sez).data()));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* riga = new QHBoxLayout;
    riga->setContentsMargins(0, 16, 0, 16);
    riga->setSpacing(18);
    numero_ = new NumeroResoconto(sez, this);
    riga->addWidget(numero_, 0, Qt::AlignVCenter);
    auto* testi = new QVBoxLayout;
    testi->setSpacing(3);
    QFont fNome = carattere("Semi", 12);
    fNome.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    testi->addWidget(new TestoTinto(QString::fromUtf8(etichettaSezione(sez).data()).toUpper(), fNome, tintaGrigio, false, this));
    frasi_ = new QVBoxLayout;
    frasi_->setSpacing(3);
    testi->addLayout(frasi_);
    if (sez == Sezione::sicurezza) {
        antivirus_ = new TastoDiscreto("Apri l'Antivirus ›", this);
        antivirus_->setObjectName("Apri l'Antivirus ›");
        connect(antivirus_, &QAbstractButton::clicked, this, [this] { c_.motore().giro().apriAntivirus(); });
        testi->addWidget(antivirus_, 0, Qt::AlignLeft);
    }
    riga->addLayout(testi, 1);
    riga->addSpacing(10);
    dettagli_ = new TastoDiscreto(aperta ? "Chiudi" : "Dettagli", this);
    dettagli_->setObjectName("Dettagli");
    dettagli_->impostaOggetto(QString::fromUtf8(etichettaSezione(sez).data()));
    // The click does not open the row by itself: it only calls apri, and the row changes when
    // impostaAperta() is called.
    connect(dettagli_, &QAbstractButton::clicked, this, [apri = std::move(apri)] {
        if (apri) apri();
    });
    riga->addWidget(dettagli_, 0, Qt::AlignVCenter);
    l->addLayout(riga);
    sotto_ = new QWidget(this);
    auto* ls = new QVBoxLayout(sotto_);
    ls->setContentsMargins(rientroScelte, 0, 0, 18);
    l->addWidget(sotto_);
    // Hidden by hand because impostaAperta(false) on a new row finds it already closed and returns
    // at once.
    sotto_->hide();
    connect(&c_, &Controlli::cambiato, this, [this] { segui(); });
    // A threat chosen or left out in the antivirus changes what the report proposes.
    connect(&StatoAntivirusOsservato::condiviso(), &StatoAntivirusOsservato::cambiato, this, [this] { segui(); });
    segui();
    impostaAperta(aperta);
}

// Space and performance are summed up from the choices made so far. Security goes on below the
// switch, where a missing antivirus or a section without results becomes an empty value instead of
// a failed lookup.
SommarioRiga RigaResoconto::calcola() const {
    const MotoreControlli& m = c_.motore();
    switch (sez_) {
        case Sezione::spazio: return sommarioSpazio(m.spazio().vociScelteSpazio());
        case Sezione::prestazioni: return sommarioPrestazioni(m.riordino().proposteScelte(), primeApp ? primeApp() : std::vector<VoceApp>{});
        case Sezione::sicurezza: break;
    }
    const auto& a = m.servizi().antivirus;
    const auto it = m.giro().risultati().find(Sezione::sicurezza);
    return sommarioSicurezza(a ? a->propostaResoconto() : std::nullopt, a ? a->esito() : std::nullopt,
                             it == m.giro().risultati().end() ? std::vector<RigaRisultato>{} : it->second);
}

void RigaResoconto::segui() {
    const MotoreControlli& m = c_.motore();
    // The choices can be edited only in the scelta state. impostaAperta() applies the same rule to
    // choices it has just created, since no signal may follow.
    if (scelte_) scelte_->setEnabled(m.riordino().rifinitura() == Rifinitura::scelta);
    if (antivirus_) {
        const auto& a = m.servizi().antivirus;
        const auto esito = a ? a->esito() : std::nullopt;
        // The link shows only when something was found and the antivirus has no proposal for the
        // report. An outcome exists only if the antivirus does, so the last call never meets a
        // null pointer.
        antivirus_->setVisible(esito && esito->trovati > 0 && !a->propostaResoconto());
    }
    SommarioRiga nuovo = calcola();
    // The count lets the first call through even if the summary equals the empty one the row
    // starts with. A summary without sentences is therefore set again at each call.
    if (nuovo == sommario_ && frasi_->count() > 0) return;
    sommario_ = std::move(nuovo);
    numero_->imposta(sommario_);
    // Taking an item out of the layout hands it to the caller, so both the label and its item are
    // deleted here. Keep no pointers to these labels elsewhere.
    while (QLayoutItem* i = frasi_->takeAt(0)) {
        delete i->widget();
        delete i;
    }
    for (const std::string& f : sommario_.frasi)
        frasi_->addWidget(new TestoTinto(testoQt(f), carattere("Medium", 15.5), tintaInchiostro, true, this));
}

void RigaResoconto::impostaAperta(bool aperta) {
    // Asking for the present state does nothing, so a repeated call neither builds a second set of
    // choices nor deletes a missing one.
    if (aperta == (scelte_ != nullptr)) return;
    dettagli_->impostaTitolo(aperta ? "Chiudi" : "Dettagli");
    if (!aperta) {
        // Deletion waits for the event loop, in case the choices are still handling an event. The
        // pointer is cleared at once, so segui() and aperta() already see the row as closed.
        scelte_->deleteLater();
        scelte_ = nullptr;
        sotto_->hide();
        return;
    }
    // Built anew at each opening, with the container as parent, and shown only once it is in the
    // layout.
    scelte_ = new ScelteSezione(sez_, c_, sotto_);
    scelte_->setMaximumWidth(larghezzaScelte);
    scelte_->setEnabled(c_.motore().riordino().rifinitura() == Rifinitura::scelta);
    sotto_->layout()->addWidget(scelte_);
    sotto_->show();
}

}  // namespace velto
