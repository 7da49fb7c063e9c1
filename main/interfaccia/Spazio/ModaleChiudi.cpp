/*
 * Asks the person to close the apps that hold files chosen for removal, and follows them while
 * they quit. The widget keeps no copy of that state: at every change signal it throws its body
 * away and builds a new one from the engine's close-apps step. The buttons only call that step,
 * and what they cause comes back through the same signal. When no app is left to close, the body
 * goes and the widget stays empty.
 */
#include "interfaccia/Spazio/ModaleChiudi.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPainter>

#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Modale.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "motore/Controlli/VistaSpazio.h"
#include "motore/Formato/FormatoByte.h"

namespace velto {

namespace {

constexpr int larghezzaPaginaChiudi = 620;

QString q(const std::string& s) { return testoQt(s); }

// The square that stands for an app whose icon is not known.
class IconaVuota final : public QWidget {
public:
    explicit IconaVuota(QWidget* g) : QWidget(g) { setFixedSize(30, 30); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(qColore(inchiostriDi(this).vuoto));
        p.drawRoundedRect(QRectF(rect()), 7, 7);
    }
};

// What one app's row says: its words, the ink of the words and the ink of the dot, which can
// differ.
struct StatoRiga {
    const char* testo;
    TestoTinto::Tinta tinta;
    TestoTinto::Tinta punto;
};

// The order of the tests decides. A closed app stays "chiusa" while others are still closing, and
// during a new attempt an app that refused before reads "la sto chiudendo…" again, because the
// closing test comes ahead of the list of refusals.
StatoRiga statoRiga(const MotoreControlli& m, const std::string& nome) {
    static const TestoTinto::Tinta vuoto = [](const Inchiostri& k) { return k.vuoto; };
    if (m.chiusura().chiuse().contains(nome)) return {"chiusa", tintaVerde, tintaVerde};
    if (m.chiusura().chiudendo()) return {"la sto chiudendo…", tintaGrigio, tintaInchiostro};
    if (std::find(m.chiusura().nonChiuse().begin(), m.chiusura().nonChiuse().end(), nome) != m.chiusura().nonChiuse().end())
        return {"non si è chiusa: forse ti chiede di salvare", tintaSegnale, tintaSegnale};
    return {"aperta", tintaGrigio, vuoto};
}

QWidget* rigaApp(const MotoreControlli& m, const std::string& nome, QWidget* g) {
    auto* r = new QWidget(g);
    r->setObjectName(q("app:" + nome));
    auto* l = riga(r, 12);
    const StatoRiga s = statoRiga(m, nome);
    l->addWidget(new Bollino(10, s.punto, 1, 16, r));
    l->addWidget(new IconaVuota(r));
    auto* nomi = new QWidget(r);
    auto* nl = colonna(nomi, 1);
    nl->addWidget(testoUnaRiga(nomeDistintoQt(nome), "Semi", 14, tintaInchiostro));
    nl->addWidget(testo(s.testo, "Medium", 12, s.tinta, false, nomi));
    l->addWidget(nomi, 1);
    // Adds up the chosen items that need this very app closed: two of 300 and 200 MB show as 500
    // MB. An app with nothing weighed gets no figure instead of a zero.
    std::vector<VoceSpazio> sue;
    for (const VoceSpazio& v : m.spazio().vociScelteSpazio())
        if (v.appChiusa && v.app == nome) sue.push_back(v);
    if (const std::int64_t b = sommaByteVoci(sue); b > 0)
        l->addWidget(testo(q(testoByte(b)), "Semi", 13, tintaGrigio, false, r));
    return r;
}

}  // namespace

ModaleChiudi::ModaleChiudi(Controlli& c, bool inPagina, QWidget* genitore)
    : QWidget(genitore), c_(c), inPagina_(inPagina) {
    setObjectName("chiudi");
    setAttribute(Qt::WA_TranslucentBackground);
    auto* l = colonna(this);
    l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Connected before the first drawing, which has to be called by hand because no signal has
    // been sent yet.
    connect(&c_, &Controlli::cambiato, this, &ModaleChiudi::ridisegna);
    ridisegna();
}

void ModaleChiudi::ridisegna() {
    MotoreControlli& m = c_.motore();
    if (corpo_) {
        // Out of the tree at once (a press inside it may still be running), freed later.
        corpo_->hide();
        corpo_->setParent(nullptr);
        corpo_->deleteLater();
    }
    // The old body is already out when this is read, so an empty list needs no more than a null
    // pointer; leaving the old address there would make the next redraw touch a widget that has
    // been freed.
    const auto& nomi = m.chiusura().daChiudere();
    if (nomi.empty()) {
        corpo_ = nullptr;
        return;
    }
    auto* w = new QWidget;
    if (inPagina_) w->setMaximumWidth(larghezzaPaginaChiudi);
    auto* l = colonna(w, 16);
    const bool rendiVelto = m.chiusura().dopoChiusura() == DopoChiusura::rendiVelto;
    // The main button's words are made once, because the note about apps that did not close quotes
    // them and the two must match.
    const std::string primario = tastoChiudi(rendiVelto, nomi.size());
    l->addWidget(testo(q(titoloChiudi(nomi)), "Bold", 24, tintaInchiostro, true, w));
    l->addWidget(testo(q(spiegazioneChiudi(rendiVelto, nomi.size())), "Medium", 13.5, tintaInchiostro, true, w));
    auto* elenco = new QWidget(w);
    auto* el = colonna(elenco, 10);
    el->setContentsMargins(0, 4, 0, 4);
    for (const auto& n : nomi) el->addWidget(rigaApp(m, n, elenco));
    l->addWidget(elenco);
    // The three notes share one place: only the one of the mood shows, the block keeps its height.
    const bool chiudendo = m.chiusura().chiudendo();
    const bool lasciate = !chiudendo && !m.chiusura().nonChiuse().empty();
    QWidget* note[] = {
        testo(q(notaAttesaChiudi(nomi.size())), "Medium", 12.5, tintaGrigio, true, w),
        testo("Se un'app ti chiede di salvare, rispondi tu: io aspetto.", "Semi", 13.5, tintaVerde, true, w),
        testo(q(notaNonChiuse(m.chiusura().nonChiuse(), primario)), "Semi", 13.5, tintaSegnale, true, w),
    };
    // The number is an index into the array above: 1 while closing, 2 when some apps stayed open,
    // 0 otherwise. Reordering the notes means changing these too.
    const int mostrata = chiudendo ? 1 : lasciate ? 2 : 0;
    auto* pila = new QWidget(w);
    auto* pl = new QGridLayout(pila);
    pl->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        // All three notes sit in the same grid cell, and hidden ones still count towards its size,
        // so the cell is as tall as the longest note and the buttons below do not jump when the
        // mood changes.
        note[i]->setParent(pila);
        pl->addWidget(note[i], 0, 0, Qt::AlignTop | Qt::AlignLeft);
        auto sp = note[i]->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        note[i]->setSizePolicy(sp);
        note[i]->setVisible(i == mostrata);
        // Only the visible note carries the name, so a search for it finds a single widget.
        note[i]->setObjectName(i == mostrata ? "nota" : "");
    }
    l->addWidget(pila);
    auto* tasti = new QWidget(w);
    auto* tl = riga(tasti, 8);
    auto* annulla = tastoPuntiLargo("Annulla", false, 104, tasti);
    auto* lascia = tastoPuntiLargo(nomi.size() == 1 ? "Lasciala aperta" : "Lasciale aperte", false, 146, tasti);
    OpzioniTastoPunti pieno;
    pieno.pieno = true;
    auto* chiudi = new TastoPunti(q(primario), pieno, tasti);
    chiudi->setObjectName(q(primario));
    // While the apps are closing, all three ways on are disabled; the redraw after the closing
    // ends builds them enabled again.
    for (QWidget* t : {static_cast<QWidget*>(annulla), static_cast<QWidget*>(lascia), static_cast<QWidget*>(chiudi)}) {
        t->setEnabled(!chiudendo);
        tl->addWidget(t);
    }
    tl->addStretch(1);
    // The engine is captured by reference and must outlive this widget, as the reference to
    // Controlli must.
    connect(annulla, &QAbstractButton::clicked, this, [&m] { m.chiusura().annullaChiusura(); });
    connect(lascia, &QAbstractButton::clicked, this, [&m] { m.chiusura().lasciaAperte(); });
    connect(chiudi, &QAbstractButton::clicked, this, [&m] { m.chiusura().chiudiTutte(); });
    l->addWidget(tasti);
    // The pointer keeps the outermost widget, dressed or plain, because that is the one the next
    // redraw has to remove.
    corpo_ = inPagina_ ? w : vestiDaModale(w, false);
    layout()->addWidget(corpo_);
}

}  // namespace velto
