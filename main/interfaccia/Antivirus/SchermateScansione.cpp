/*
 * Draws a scan while it runs and once it is over. The progress panel builds its widgets once and
 * then rewrites them in place, each time imposta brings figures that differ from the last. The
 * result is instead a tree of widgets built in one go from DatiRisultato: which rows are open,
 * which files are chosen and whether the confirmation shows are read from that data. Clicks only
 * call the functions in AzioniRisultato with a path or a check's key, so an opened row shows its
 * details when the caller builds the tree again.
 */
#include "interfaccia/Antivirus/SchermateScansione.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/ContoInPagina.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/PuntiniAntivirus.h"
#include "interfaccia/Antivirus/SchermateQuarantena.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/ConTempo.h"
#include "interfaccia/Puntini/Pallino.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/PagineAPassi/MostraFile.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "motore/Antivirus/Quarantena.h"
#include "motore/Antivirus/TestiControlli.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Formato/FormatoByte.h"

namespace velto {

namespace {

QString q(const std::string& s) { return testoQt(s); }

TestoTinto::Tinta tintaDelControllo(ControlloMac::Livello l) {
    // Goes by the order of the levels in the enum: attenzione and whatever is declared after it
    // turn orange, what comes before stays grey. A new level takes its colour from where it is
    // inserted.
    return l >= ControlloMac::Livello::attenzione ? TestoTinto::Tinta(tintaSegnale) : TestoTinto::Tinta(tintaGrigio);
}

TestoTinto::Tinta tintaPunto(ControlloMac::Livello l) {
    switch (l) {
        case ControlloMac::Livello::ok: return tintaInchiostro;
        case ControlloMac::Livello::info: return [](const Inchiostri& k) { return k.vuoto; };
        default: break;
    }
    // Every level other than ok and info ends here, so one added to the enum gets an orange dot
    // until it has a case of its own.
    return tintaSegnale;
}

// A title of a block with 8 points under it.
void titoloBlocco(QBoxLayout* l, const char* t) {
    l->addWidget(testo(t, "Bold", 17, tintaInchiostro));
    l->addSpacing(8);
}

QWidget* riassunto(const EsitoAntivirus& e) {
    auto* w = new QWidget;
    auto* c = colonna(w, 0);
    auto* testa = new QWidget;
    auto* r = riga(testa, 14);
    // Nothing found with fewer rules than Velto's own is not green, nor with a check row to look at.
    const std::size_t daGuardare = controlliDaGuardare(e.controlli);
    // One reason is enough for orange: with no findings and no missing rules, a single check to
    // look at makes daGuardare 1 and the dot orange. The headline below gets the same count, so
    // the two are drawn from one figure.
    const bool attenzione = !e.trovati.empty() || !e.senzaRegole.empty() || daGuardare > 0;
    r->addWidget(new Bollino(14, attenzione ? TestoTinto::Tinta(tintaSegnale) : TestoTinto::Tinta(tintaVerde)), 0,
                 Qt::AlignVCenter);
    auto* testi = new QWidget;
    auto* lt = colonna(testi, 4);
    // A headline that says what is to look at may be long: it wraps rather than widening the column.
    auto* titolo = testo(q(titoloEsito(e.trovati.size(), completezzaDi(e), daGuardare)), "Bold", 20, tintaInchiostro, true);
    // An explicit minimum replaces the one the label would ask for by itself, so the layout may
    // squeeze it to the column and let it wrap.
    titolo->setMinimumWidth(1);
    lt->addWidget(titolo);
    lt->addWidget(testo(q(contoEsito(e)), "Medium", 13, tintaGrigio, true));
    r->addWidget(testi, 1);
    c->addWidget(testa);
    // With an empty text both the line and the gap above it are left out.
    if (const std::string s = testoSaltati(e.saltati); !s.empty()) {
        c->addSpacing(8);
        c->addWidget(testo(q(s), "Medium", 12.5, tintaGrigio, true));
    }
    return w;
}

// `titolo` and `nome`: the row's headline and file as the list tells them from their namesakes.
QWidget* rigaTrovato(const TrovatoAntivirus& t, const QString& titolo, const QString& nome, const DatiRisultato& d,
                     const AzioniRisultato& a) {
    auto* w = new QWidget;
    w->setObjectName(q(t.percorso));
    segnaRiga(w, listaTrovati);
    auto* c = colonna(w, 0);
    c->setContentsMargins(0, 3, 0, 3);
    auto* su = new QWidget;
    auto* ls = riga(su, 4);
    // The callback and the path are copied into the button, since the click comes long after the
    // references this function was given may be gone. An empty callback makes the click do
    // nothing.
    auto* scelta = new Premibile([f = a.alternaScelta, p = t.percorso] { if (f) f(p); });
    scelta->setObjectName("scelta");
    // While the confirmation is shown the choice is frozen, here and on the dot below, so the list
    // on screen keeps matching the files the question names.
    scelta->setEnabled(!d.conferma);
    auto* lsc = riga(scelta, 6);
    lsc->setContentsMargins(-7, 0, 0, 0);
    auto* pallino = new Pallino(d.scelti.contains(t.percorso) ? Pallino::Stato::pieno : Pallino::Stato::vuoto);
    pallino->setEnabled(!d.conferma);
    // The dot hands its choice to the row's button instead of calling alternaScelta itself, so dot
    // and row share one path to the caller.
    pallino->sceglie(titolo, [scelta] { scelta->premi(); });
    lsc->addWidget(pallino, 0, Qt::AlignVCenter);
    auto* testi = new QWidget;
    auto* lt = colonna(testi, 2);
    lt->addWidget(testoUnaRiga(q(titoloDelTrovato(t.percorso, t.regole)), "Semi", 14, tintaInchiostro));
    lt->addWidget(testoPercorso(nomeDistintoQt(percorsoConCasa(t.percorso)), 1, 12));
    lsc->addWidget(testi, 1);
    lsc->addSpacing(8);
    // Without a tuaApp function no finding counts as the user's own app.
    const bool tua = d.tuaApp && d.tuaApp(t.percorso);
    // The label takes the light scheme's orange as a fixed colour, whatever scheme the page is
    // drawn in; the texts around it get a tint instead.
    if (tua) lsc->addWidget(new Etichetta("tua app", qColore(Inchiostri::per(Schema::chiaro).segnale)), 0, Qt::AlignVCenter);
    lsc->addWidget(testo(q(testoByte(t.byte)), "Semi", 13, tintaGrigio), 0, Qt::AlignVCenter);
    ls->addWidget(scelta, 1);
    const bool aperto = d.aperti.contains(t.percorso);
    // This button sits beside the choosing one, not inside it: opening the details leaves the
    // choice alone, and it still works while the confirmation has the choice disabled.
    auto* apri = new Premibile([f = a.alternaAperto, p = t.percorso] { if (f) f(p); });
    apri->setObjectName("apri");
    apri->setAccessibleName(nomeDiAzioneSu(QStringLiteral("Dettagli"), nome));
    segnaEspandibile(apri, [aperto] { return aperto; });
    riga(apri, 0)->addWidget(frecciaApertura(aperto));
    ls->addWidget(apri, 0, Qt::AlignVCenter);
    c->addWidget(su);
    if (aperto) {
        auto* det = new QWidget;
        auto* ld = colonna(det, 5);
        ld->setContentsMargins(30, 0, 28, 8);
        for (const RegolaTrovata& r : t.regole) ld->addWidget(testo(q(rigaRegola(r)), "Medium", 12.5, tintaInchiostro, true));
        // The user's own app comes first: for it the false alarm note replaces the quarantine one,
        // and the file's permission is not even looked up.
        ld->addWidget(testo(tua ? QStringLiteral("È una tua app: quasi certamente è un falso allarme. Non l'ho scelta da sola.")
                                : q(testoSeLoMettiInQuarantena(tieneIlPermessoDiPartire(t.percorso))),
                            "Medium", 12.5, tintaGrigio, true));
        auto* finder = new Premibile([f = a.mostraNelFinder, p = t.percorso] { if (f) f(p); });
        finder->setObjectName(testoMostraNellaCartella);
        riga(finder, 0)->addWidget(testo(testoMostraNellaCartella, "Semi", 12, tintaInchiostro));
        ld->addSpacing(2);
        ld->addWidget(finder, 0, Qt::AlignLeft);
        c->addWidget(det);
    }
    return w;
}

QWidget* conferma(const std::vector<TrovatoAntivirus>& scelti) {
    auto* w = new QWidget;
    // What the move does is its question: the answer the keyboard is handed to is heard with it.
    domandaDellaConferma(w);
    auto* c = colonna(w, 0);
    titoloBlocco(c, "Cosa succede");
    for (const TrovatoAntivirus& t : scelti) {
        auto* r = new QWidget;
        auto* lr = riga(r, 9);
        lr->setContentsMargins(0, 2, 0, 2);
        lr->addWidget(new Bollino(7, tintaSegnale), 0, Qt::AlignVCenter);
        lr->addWidget(testo(q(rigaCosaSuccede(t.percorso)), "Medium", 13, tintaInchiostro, true), 1);
        c->addWidget(r);
    }
    c->addSpacing(8);
    // The disk says whose each file is: the note promises only the modes Velto can take away.
    const auto nonTuoi = std::count_if(scelti.begin(), scelti.end(),
                                       [](const TrovatoAntivirus& t) { return tieneIlPermessoDiPartire(t.percorso); });
    // count_if returns a signed number, never below zero, hence the cast. With three chosen files,
    // one of which keeps its permission, the note is given 3 and 1.
    c->addWidget(testo(q(notaConfermaQuarantena(scelti.size(), static_cast<std::size_t>(nonTuoi))), "Medium", 12.5, tintaGrigio, true));
    return w;
}

QWidget* rigaControllo(const ControlloMac& k, const DatiRisultato& d, const AzioniRisultato& a) {
    // This key goes into the same d.aperti set, and through the same alternaAperto, as the paths
    // of the findings. It must therefore stay the same from one build to the next and never equal
    // a finding's path, or the two rows would open together.
    const std::string chiave = k.identita();
    auto* w = new QWidget;
    w->setObjectName(q(chiave));
    auto* c = colonna(w, 0);
    auto* tasto = new Premibile([f = a.alternaAperto, chiave] { if (f) f(chiave); });
    auto* lt = riga(tasto, 9);
    lt->setContentsMargins(0, 5, 0, 5);
    lt->addWidget(new Bollino(8, tintaPunto(k.livello)), 0, Qt::AlignVCenter);
    lt->addWidget(testoUnaRiga(q(k.titolo), "Medium", 13.5, tintaInchiostro), 1, Qt::AlignVCenter);
    lt->addSpacing(8);
    lt->addWidget(testo(q(k.valore), "Semi", 13, tintaDelControllo(k.livello)), 0, Qt::AlignVCenter);
    const bool aperto = d.aperti.contains(chiave);
    segnaEspandibile(tasto, [aperto] { return aperto; });
    // Here the arrow is only a sign, as the whole row is the button; in a finding's row the arrow
    // is the button.
    auto* freccia = new QWidget;
    freccia->setFixedWidth(20);
    riga(freccia, 0)->addWidget(new Freccia(aperto, 14), 0, Qt::AlignCenter);
    lt->addWidget(freccia, 0, Qt::AlignVCenter);
    c->addWidget(tasto);
    if (aperto) {
        auto* det = new QWidget;
        auto* ld = colonna(det, 4);
        ld->setContentsMargins(17, 0, 0, 8);
        ld->addWidget(testo(q(k.spiegazione), "Medium", 12.5, tintaInchiostro, true));
        const auto [mostrati, altri] = dettagliDelControllo(k.dettagli);
        // Each detail may take two lines, and is cut in the middle of the second when still too
        // long.
        for (const std::string& r : mostrati) ld->addWidget(testoPercorso(q(r), 2, 12));
        if (!altri.empty()) ld->addWidget(testo(q(altri), "Medium", 12, tintaGrigio));
        c->addWidget(det);
    }
    return w;
}

QWidget* gruppo(GruppoControllo g, const std::vector<ControlloMac>& controlli, const DatiRisultato& d,
                const AzioniRisultato& a) {
    const char* nome = testoGruppo(g);
    auto* w = new QWidget;
    w->setObjectName(nome);
    auto* c = colonna(w, 0);
    auto* testa = new QWidget;
    auto* lt = riga(testa, 0);
    lt->addWidget(testo(nome, "Bold", 17, tintaInchiostro), 0, Qt::AlignBaseline);
    lt->addStretch(1);
    const bool daGuardare = gruppoDaGuardare(controlli);
    // A group with no state to tell shows its title alone. Otherwise the state's colour follows
    // gruppoDaGuardare, worked out from the same checks as the words.
    if (const std::string stato = statoDelGruppo(g, controlli); !stato.empty())
        lt->addWidget(testo(q(stato), "Semi", 13, daGuardare ? tintaSegnale : tintaGrigio), 0, Qt::AlignBaseline);
    c->addWidget(testa);
    c->addSpacing(6);
    for (const ControlloMac& k : controlli) c->addWidget(rigaControllo(k, d, a));
    return w;
}

}  // namespace

QWidget* frecciaApertura(bool aperta) {
    auto* w = new QWidget;
    // The square is twice the arrow's 14 points, which leaves the button that holds it a wider
    // area to press.
    w->setFixedSize(28, 28);
    riga(w, 0)->addWidget(new Freccia(aperta, 14), 0, Qt::AlignCenter);
    return w;
}

AvanzamentoScansione::AvanzamentoScansione(QWidget* genitore) : QWidget(genitore) {
    auto* contenuto = new QWidget;
    auto* c = colonna(contenuto, 14);
    for (int i = 0; i < passiScansione; ++i) {
        auto* r = new QWidget;
        auto* lr = riga(r, 12);
        pallini_[i] = new PallinoAntivirus;
        // A long step wraps rather than running past the column's edge.
        testi_[i] = new TestoTinto("", carattere("Medium", 15), tintaGrigio, true);
        testi_[i]->setMinimumWidth(1);
        lr->addWidget(pallini_[i], 0, Qt::AlignVCenter);
        lr->addWidget(testi_[i], 1, Qt::AlignVCenter);
        c->addWidget(r);
    }
    // Under the steps, only during the file step: the dotted bar and the file being read.
    sottoBarra_ = new QWidget;
    auto* lb = colonna(sottoBarra_, 14);
    lb->setContentsMargins(0, 6, 0, 0);
    barra_ = new PuntiniAvanzamento;
    lb->addWidget(barra_);
    adesso_ = new TestoTinto("", carattere("Medium", 12.5), tintaGrigio);
    adesso_->setMinimumWidth(1);
    lb->addWidget(adesso_);
    c->addWidget(sottoBarra_);
    // Every dot is given the time, whatever its state, because the working step moves from one dot
    // to the next while these widgets stay the same.
    tempo_ = new ConTempo(contenuto, [this](double t) {
        for (PallinoAntivirus* p : pallini_) p->impostaTempo(t);
    });
    auto* l = colonna(this, 0);
    l->addWidget(bloccoSpazio(tempo_));
    d_.totale = -1;   // no count is negative: the first figures always draw
    // Comes last because it writes to the dots, labels, bar and timed container made above.
    imposta({});
}

void AvanzamentoScansione::imposta(const DatiAvanzamento& d) {
    if (d == d_) return;
    // Has to be compared before d_ is overwritten. The pulse gets a new start only when the scan's
    // own start changes, so fresh counts leave its rhythm alone.
    const bool nuovoInizio = d.inizio != d_.inizio;
    d_ = d;
    if (nuovoInizio) tempo_->impostaInizio(comeMonotono(d.inizio));
    const auto testi = testiPassi(d.regole, d.fatti, d.totale, d.rete);
    for (int i = 0; i < passiScansione; ++i) {
        const StatoPasso s = statoDelPasso(i, d.passo);
        pallini_[i]->impostaStato(s);
        testi_[i]->setText(q(testi[i]));
        testi_[i]->setFont(carattere(s == StatoPasso::adesso ? "Semi" : "Medium", 15));
        testi_[i]->impostaColore(s == StatoPasso::adesso  ? TestoTinto::Tinta(tintaSegnale)
                                 : s == StatoPasso::fatto ? TestoTinto::Tinta(tintaInchiostro)
                                                          : TestoTinto::Tinta(tintaGrigio));
    }
    const bool barra = barraDeiFile(d.passo, d.totale);
    sottoBarra_->setVisible(barra);
    // A total of 0 is divided as 1, so 0 of 0 gives a share of 0 rather than a division by zero;
    // 50 of 200 gives 0.25.
    barra_->impostaQuota(double(d.fatti) / double(std::max<std::int64_t>(d.totale, 1)));
    const QString adesso = q(rigaAdesso(d.attuale));
    // A label not yet laid out has no useful width, so anything under 400 counts as 400: at 100
    // the path is cut to 400, at 640 to 640.
    adesso_->setText(adesso_->fontMetrics().elidedText(adesso, Qt::ElideMiddle, std::max(adesso_->width(), 400)));
    adesso_->setToolTip(adesso);
    adesso_->setAccessibleName(adesso);   // the label holds the cut line; a screen reader reads it whole
}

QString AvanzamentoScansione::testoPasso(int i) const { return testi_.at(std::size_t(i))->text(); }
// Asks whether the bar was hidden on purpose: isVisible would also be false while the panel or a
// parent of it is not on screen.
bool AvanzamentoScansione::barraVisibile() const { return !sottoBarra_->isHidden(); }

// The blocks follow a fixed order: summary, findings, confirmation, then the groups of checks. All
// but the summary are left out when they have nothing to show.
QWidget* risultatoScansione(const DatiRisultato& d, const AzioniRisultato& a) {
    auto* w = new QWidget;
    segnaElenco(w, listaTrovati);
    auto* c = colonna(w, 14);
    c->setContentsMargins(0, 0, 0, 16);
    c->addWidget(bloccoSpazio(riassunto(d.esito)));
    if (!d.esito.trovati.empty()) {
        auto* b = new QWidget;
        b->setObjectName("Da guardare");
        auto* lb = colonna(b, 0);
        titoloBlocco(lb, "Da guardare");
        // Titles and names are worked out over the whole list, since telling namesakes apart needs
        // all the paths at once. Both results are read by the index of the finding, so their order
        // must stay that of trovati.
        const auto titoli = titoliDeiTrovati(d.esito.trovati);
        std::vector<std::string> percorsi;
        for (const TrovatoAntivirus& t : d.esito.trovati) percorsi.push_back(t.percorso);
        const auto nomi = nomiDeiFile(percorsi);
        for (std::size_t i = 0; i < d.esito.trovati.size(); ++i)
            lb->addWidget(rigaTrovato(d.esito.trovati[i], nomeQt(titoli[i]), nomeQt(nomi[i]), d, a));
        c->addWidget(bloccoSpazio(b));
    }
    if (d.conferma) c->addWidget(bloccoSpazio(conferma(d.trovatiScelti)));
    for (const GruppoControllo g : gruppiControlli) {
        const auto controlli = controlliDelGruppo(d.esito.controlli, g);
        if (!controlli.empty()) c->addWidget(bloccoSpazio(gruppo(g, controlli, d, a)));
    }
    return w;
}

}  // namespace velto
