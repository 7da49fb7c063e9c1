/*
 * Builds the page shown before a general check: a title, one card per grade, the start button and,
 * when a Monitor is at hand, two live panels. A click or an arrow key on a card ends in tocca,
 * which remembers the grade, passes the new choice to the cards through aggiornaSchede and writes
 * it to the settings. The cards decide nothing themselves: they show what imposta hands them. The
 * button follows its own path, aggiornaTasto, run on each change signalled by the controller or
 * the shared state. The constructor has to fill schede_ and create tasto_ before it first calls
 * those two.
 */
#include "interfaccia/Controlli/RiposoGradi.h"

#include <QKeyEvent>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Monitor/PannelliRete.h"
#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/CampoPuntini.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/TitoloStretto.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "motore/Controlli/TestiGenerale.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Suoni/LettoreSuoni.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

// Read once, while the page is being built, so a hook set later only shows on the next page. An
// empty hook and a hook that returns null are both accepted.
std::function<Monitor*()> RiposoGradi::monitor;

namespace {
constexpr int durataRiempimentoMs = 900;
QString q(std::string_view s) { return testoQt(s); }
}  // namespace

// One grade's card: its dots, the choice dot, the title, the duration and what it looks at.
class SchedaGradoVista final : public QAbstractButton {
public:
    SchedaGradoVista(GradoControllo g, QWidget* genitore) : QAbstractButton(genitore), grado_(g) {
        const SchedaGrado s = schedaGrado(g);
        setObjectName(q(testoGrado(g)));
        // The three cards are one choice: each says whether it is the one chosen.
        segnaOpzione(this, [this] { return scelta_; });
        setAccessibleName(q(s.titolo));
        prendeFuocoDaTastiera(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(18, 18, 18, 18);
        l->setSpacing(0);
        auto* alto = new QHBoxLayout;
        CampoPuntiniDati d;
        d.totale = s.puntini;
        d.colonne = 9;
        d.diametro = 10;
        d.spazio = 4.5;
        puntini_ = new CampoPuntini(d, this);
        auto* campo = new QWidget(this);
        // The fixed height keeps the titles of the cards level even though each grade has its own
        // number of dots; the stretch above the dots makes a smaller pile rest on the bottom of
        // this band.
        campo->setFixedHeight(68);
        auto* lc = new QVBoxLayout(campo);
        lc->setContentsMargins(0, 0, 0, 0);
        lc->addStretch(1);
        lc->addWidget(puntini_, 0, Qt::AlignLeft | Qt::AlignBottom);
        alto->addWidget(campo, 0, Qt::AlignTop);
        alto->addStretch(1);
        alto->addSpacing(8);
        // An empty widget that only reserves a place in the layout: paintEvent draws the choice
        // dot over its geometry, which is already in the card's coordinates because the card is
        // its parent.
        pallino_ = new QWidget(this);
        pallino_->setFixedSize(15, 15);
        alto->addWidget(pallino_, 0, Qt::AlignTop);
        l->addLayout(alto);
        l->addSpacing(16);
        titolo_ = new TestoTinto(q(s.titolo), carattere("Bold", 22), tintaInchiostro, false, this);
        l->addWidget(titolo_);
        l->addSpacing(4);
        durata_ = new TestoTinto(q(s.durata), carattere("Semi", 13), tintaInchiostro, false, this);
        l->addWidget(durata_);
        l->addSpacing(8);
        auto* descrizione = new TestoTinto(q(s.descrizione), carattere("Medium", 12.5), tintaGrigio, true, this);
        descrizione->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        descrizione->setMinimumHeight(52);
        l->addWidget(descrizione);
        l->addStretch(1);
        // The labels and dots would otherwise take the mouse press, and the button under them
        // would get no click. This runs last so that it finds all the children created above.
        for (QWidget* w : findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    GradoControllo grado() const { return grado_; }
    bool scelta() const { return scelta_; }
    double pieni() const { return puntini_->dati().pieni; }

    // Called for chosen and unchosen cards alike: the dots go to the full total or to 0, over time
    // or at once. The old state is compared before it is overwritten, so a repeated call with the
    // same value announces nothing.
    void imposta(bool scelta, bool animata) {
        const bool cambiata = scelta != scelta_;
        scelta_ = scelta;
        const double pieni = scelta ? puntini_->dati().totale : 0;
        if (animata) {
            puntini_->animaRiempimento(pieni, 0, durataRiempimentoMs);
        } else {
            // Works on a copy with only the filled count changed, so the total, columns and sizes
            // set in the constructor stay as they are.
            CampoPuntiniDati d = puntini_->dati();
            d.pieni = pieni;
            puntini_->impostaDati(d);
        }
        titolo_->impostaColore([scelta](const Inchiostri& k) {
            Colore c = k.inchiostro;
            c.a = scelta ? 1.0 : 0.55;
            return c;
        });
        durata_->impostaColore(scelta ? TestoTinto::Tinta(tintaInchiostro) : TestoTinto::Tinta(tintaGrigio));
        // The three cards are one Tab stop, the chosen one: the arrows move the choice among them.
        setFocusPolicy(scelta ? Qt::TabFocus : Qt::NoFocus);
        // A card built anew off screen (the page rebuilt behind another) changed nothing a person sees.
        if (cambiata && isVisible()) annunciaScelta(this);
        // The background and the choice dot are painted from scelta_ by this class, so no child
        // widget repaints them.
        update();
    }

    // The arrows' way to the card before (-1) or after (+1) this one.
    std::function<void(int)> freccia;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const int passo = e->key() == Qt::Key_Left || e->key() == Qt::Key_Up     ? -1
                          : e->key() == Qt::Key_Right || e->key() == Qt::Key_Down ? 1
                                                                                   : 0;
        // Keys other than the arrows, Space among them, keep the usual behaviour of a button; so
        // do the arrows while no freccia is set.
        if (passo == 0 || !freccia) return QAbstractButton::keyPressEvent(e);
        freccia(passo);
    }

    void paintEvent(QPaintEvent*) override {
        const Inchiostri k = inchiostriDi(this);
        const bool scuro = schemaDi(this) == Schema::scuro;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor fondo = qColore(k.inchiostro);
        // The card is the ink colour at a very low alpha. The chosen card gets a little over twice
        // the alpha of the others, and the dark scheme uses higher values than the light one.
        fondo.setAlphaF(scuro ? (scelta_ ? 0.1 : 0.045) : (scelta_ ? 0.06 : 0.025));
        p.setBrush(fondo);
        p.drawRoundedRect(QRectF(rect()), 22, 22);
        p.setBrush(qColore(scelta_ ? k.inchiostro : k.vuoto));
        p.drawEllipse(QRectF(pallino_->geometry()));
        disegnaFuocoSeCe(p, this, 22);
    }

private:
    GradoControllo grado_;
    bool scelta_ = false;
    CampoPuntini* puntini_;
    QWidget* pallino_;
    TestoTinto* titolo_;
    TestoTinto* durata_;
};

RiposoGradi::RiposoGradi(Controlli& c, QWidget* genitore) : QWidget(genitore), c_(c) {
    setObjectName("riposo");
    setAttribute(Qt::WA_TranslucentBackground);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(new Etichetta("Controllo generale", std::nullopt, this));
    l->addSpacing(12);
    l->addWidget(new TitoloStretto("Pronta a controllare tutto.", carattere("Bold", 40), tintaInchiostro, 0.7, this));
    l->addSpacing(8);
    l->addWidget(new TestoTinto("Scegli quanto a fondo, poi «Controlla». Non tocca niente senza il tuo sì.",
                                carattere("Medium", 15.5), tintaGrigio, true, this));
    // A whole check stopped with «Ferma» comes back here: the page says so, and what it had done.
    if (const auto& fermato = c_.motore().giro().fermato()) {
        l->addSpacing(8);
        auto* detto = new TestoTinto(q(*fermato), carattere("Semi", 15.5), tintaSegnale, true, this);
        detto->setObjectName("fermato");
        // How the check ended: the keyboard that was on «Ferma» comes here first.
        detto->rendiParoleDellaFine();
        l->addWidget(detto);
    }
    l->addStretch(1);
    auto* schede = new QHBoxLayout;
    schede->setSpacing(14);
    for (GradoControllo g : tuttiIGradi) {
        auto* s = new SchedaGradoVista(g, this);
        connect(s, &QAbstractButton::clicked, this, [this, g] { tocca(g); });
        // The index is the size of schede_ before this card is added, so the first card holds 0.
        // The sum is signed because a step back from the first card gives -1. There is no wrap:
        // with three cards, a step forward from index 2 gives 3 and returns.
        s->freccia = [this, i = schede_.size()](int passo) {
            const long j = long(i) + passo;
            if (j < 0 || j >= long(schede_.size())) return;
            SchedaGradoVista* dopo = schede_[std::size_t(j)];
            // The keyboard first, so the card it leaves is no stop under it any more only once it has gone.
            dopo->setFocusPolicy(Qt::TabFocus);
            dopo->setFocus(Qt::OtherFocusReason);
            tocca(dopo->grado());
        };
        schede_.push_back(s);
        schede->addWidget(s, 1, Qt::AlignTop);
    }
    l->addLayout(schede);
    l->addSpacing(16);
    auto* basso = new QHBoxLayout;
    basso->addWidget(new TestoTinto(q(legendaPuntiniGrado), carattere("Medium", 12), tintaGrigio, false, this), 0,
                     Qt::AlignVCenter);
    basso->addStretch(1);
    basso->addSpacing(12);
    tasto_ = new TastoGrande("Controlla", std::nullopt, 180, this);
    tasto_->setObjectName("Controlla");
    connect(tasto_, &QAbstractButton::clicked, this, [this] {
        // The engine is asked again at the moment of the click, so a click that arrives before the
        // button has been disabled starts no second check.
        if (!c_.motore().occupato()) c_.motore().giro().controllaTutto();
    });
    basso->addWidget(tasto_, 0, Qt::AlignVCenter);
    l->addLayout(basso);
    l->addStretch(1);
    l->addWidget(new Filo(this));
    if (Monitor* m = monitor ? monitor() : nullptr) {
        // The live internet and devices panels of the menu-bar panel, at the foot of the page.
        l->addSpacing(16);
        auto* pannelli = new QHBoxLayout;
        pannelli->setSpacing(36);
        pannelli->addWidget(new PannelloPuntiniInternet(*m, this), 1, Qt::AlignTop);
        pannelli->addWidget(new PannelloPuntiniCollegati(*m, this), 1, Qt::AlignTop);
        l->addLayout(pannelli);
    }

    // Naming this page as the context makes Qt drop both connections when the page is destroyed,
    // even if the senders live on.
    connect(&c_, &Controlli::cambiato, this, [this] { aggiornaTasto(); });
    connect(&StatoCondiviso::condiviso(), &StatoCondiviso::cambiato, this, [this] { aggiornaTasto(); });
    // The first state is set without animation; mostrato_ is still empty here, so the grade comes
    // from the settings.
    aggiornaSchede(false);
    aggiornaTasto();
}

GradoControllo RiposoGradi::gradoMostrato() const {
    // The velto:: prefix is needed: without it the name would find this member function, which
    // takes no arguments, instead of the free function.
    return velto::gradoMostrato(mostrato_, Impostazioni::condivise().testo("controllo.grado"));
}

// A tap on the grade already shown returns before the sound, the animation and the write. For
// another grade mostrato_ must be set before aggiornaSchede, because that method asks
// gradoMostrato which card is the chosen one.
void RiposoGradi::tocca(GradoControllo g) {
    if (g == gradoMostrato()) return;
    eseguiSulPrincipale([] { suona(Suono::di(Suono::Tipo::clic)); });
    mostrato_ = g;
    aggiornaSchede(true);
    // The key has to stay the same as the one gradoMostrato reads, or the next page would not find
    // this choice.
    Impostazioni::condivise().scrivi("controllo.grado", ValoreImpostazione{std::string(testoGrado(g))});
}

void RiposoGradi::aggiornaSchede(bool animate) {
    const GradoControllo g = gradoMostrato();
    // All the cards are told, not just the tapped one, so the card that loses the choice empties
    // while the new one fills.
    for (SchedaGradoVista* s : schede_) s->imposta(s->grado() == g, animate);
}

// The label depends on the engine alone, the enabled state on the monitor's work too. With the
// engine idle and a monitor job present, the button still reads "Controlla" but cannot be pressed.
void RiposoGradi::aggiornaTasto() {
    const bool occupato = c_.motore().occupato();
    tasto_->setText(occupato ? "Controllo…" : "Controlla");
    tasto_->setEnabled(!occupato && !StatoCondiviso::condiviso().lavori().lavoroMonitor.has_value());
}

}  // namespace velto
