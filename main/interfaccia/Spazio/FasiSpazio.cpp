// The phases of the Space page after the choice: the confirmation of what
// will happen to each chosen item, the work one item at a time, and the result
// with the recheck of the disk.
#include <QBoxLayout>
#include <QProgressBar>

#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/PagineAPassi/ElencoRighe.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/PagineAPassi/ElencoPassi.h"
#include "interfaccia/PagineAPassi/MostraFile.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "interfaccia/Spazio/SpazioPieno.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Controlli/VistaSpazio.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Formato/FormatoDisco.h"
#include "motore/Pulizia/TestiPulizia.h"
#include "motore/Puntini/TestiKit.h"
#include "piattaforma/Luoghi.h"
#include "motore/Puntini/Verdetto.h"

namespace velto {

namespace {

constexpr std::size_t righeLavoroMassime = 14;

QString q(const std::string& s) { return testoQt(s); }

// Builds the parentless column that the three phases share. The callers reach its layout again
// through w->layout() and cast it to QBoxLayout, so it must stay a box layout; whoever receives
// the widget has to place it.
QWidget* colonnaFase(const char* nome) {
    auto* w = new QWidget;
    w->setObjectName(nome);
    auto* l = colonna(w, 14);
    l->setContentsMargins(0, 0, 0, 16);
    return w;
}

struct GruppoConferma {
    DestinoPasso destino;
    const char* titolo;
    const char* sottotitolo;
    TestoTinto::Tinta tinta;
};

// Draws one destination's items under their total. The caller filters the steps by destination and
// leaves empty groups out, so the sum covers just the rows listed here.
QWidget* bloccoGruppo(const GruppoConferma& g, const std::vector<PassoPulizia>& passi) {
    auto* w = new QWidget;
    w->setObjectName(g.titolo);
    auto* l = colonna(w);
    auto* testa = new QWidget(w);
    auto* tl = riga(testa, 8);
    tl->addWidget(testo(g.titolo, "Bold", 17, g.tinta, false, testa), 1);
    std::vector<VoceSpazio> voci;
    // Filled in the same pass as voci, one entry per step: the row loop below reads the printed
    // figures by the step's index, so nothing may be skipped or reordered here.
    std::vector<std::int64_t> parti;
    for (const auto& p : passi) {
        voci.push_back(p.voce);
        parti.push_back(p.voce.byte);
    }
    const std::int64_t totale = sommaByteVoci(voci);
    // The rows' figures add up, as printed, to the group's; one still to be weighed keeps its own words.
    const auto cifre = testiDelleParti(totale, parti);
    tl->addWidget(testo(q(testoByte(totale)), "Bold", 17, tintaInchiostro, false, testa));
    l->addWidget(testa);
    l->addSpacing(2);
    l->addWidget(testo(g.sottotitolo, "Medium", 12, tintaGrigio, true, w));
    l->addSpacing(8);
    for (std::size_t i = 0; i < passi.size(); ++i) {
        const PassoPulizia& p = passi[i];
        auto* r = new QWidget(w);
        auto* rl = riga(r, 8);
        rl->setContentsMargins(0, 3, 0, 3);
        rl->addWidget(new Bollino(6, g.tinta, 1, 0, r));
        rl->addWidget(testoUnaRiga(q(p.voce.titolo), "Medium", 13, tintaInchiostro), 1);
        if (p.voce.password) rl->addWidget(new Etichetta("password", std::nullopt, r));
        rl->addSpacing(8);
        // An item still to be weighed shows its own wording, although its byte value has gone into
        // the total and the parts like the others.
        rl->addWidget(testo(q(p.voce.daPesare ? p.voce.testoByte() : cifre[i]), "Semi", 12.5, tintaGrigio, false, r));
        l->addWidget(r);
    }
    return bloccoSpazio(w);
}

// Lists the steps that will be left alone, each with its reason; a step without one gets an empty
// text rather than being dropped. The rows carry the info level, since nothing has failed at this
// point.
QWidget* bloccoSaltati(const std::vector<PassoPulizia>& saltati) {
    auto* w = new QWidget;
    w->setObjectName("Salto");
    auto* l = colonna(w);
    l->addWidget(testo("Salto", "Bold", 16, tintaInchiostro, false, w));
    l->addSpacing(6);
    std::vector<RigaRisultato> righe;
    for (const auto& p : saltati)
        righe.push_back(RigaRisultato::nuova(p.voce.titolo, p.salto.value_or(""), RigaRisultato::Livello::info));
    auto* elenco = new ElencoRighe(w);
    elenco->impostaRighe(std::move(righe));
    l->addWidget(elenco);
    return bloccoSpazio(w);
}

}  // namespace

// Reads the plan once and splits it into up to four blocks: gone for good, to the Trash, the
// password notice and the skipped items. A block with nothing to say is not added, so without a
// plan the page is an empty column.
QWidget* vistaConferma(SpazioPieno& pagina) {
    const MotoreControlli& m = pagina.controlli().motore();
    QWidget* w = colonnaFase("conferma");
    auto* l = w->layout();
    const auto passi = m.spazio().provaSpazio().value_or(std::vector<PassoPulizia>{});
    // The order of this array is the order on the page, with what cannot be recovered first. The
    // subtitles are held as bare pointers, so their text has to last at least until the labels are
    // built.
    const GruppoConferma gruppi[] = {
        {DestinoPasso::perSempre, "Si cancellano per sempre", sottotitoloPerSempre(passi), tintaSegnale},
        {DestinoPasso::cestino, "Vanno nel Cestino",
         "Le recuperi dal Cestino finché non lo svuoti; solo allora lo spazio torna libero.", tintaInchiostro},
    };
    for (const auto& g : gruppi)
        if (const auto p = passiDelDestino(passi, g.destino); !p.empty()) l->addWidget(bloccoGruppo(g, p));
    if (const auto avviso = avvisoPassword(passi)) {
        auto* t = testo(q(*avviso), "Medium", 13, tintaInchiostro, true);
        t->setObjectName("avvisoPassword");
        l->addWidget(bloccoSpazio(t));
    }
    if (const auto saltati = soloPassiSaltati(passi); !saltati.empty()) l->addWidget(bloccoSaltati(saltati));
    static_cast<QBoxLayout*>(l)->addStretch(1);
    return w;
}

// Shows the progress as it stands at the moment of the call: the count and the list are read once,
// so a later step appears only when the view is built again.
QWidget* vistaLavoro(SpazioPieno& pagina) {
    const MotoreControlli& m = pagina.controlli().motore();
    QWidget* w = colonnaFase("lavoro");
    auto* blocco = new QWidget;
    auto* bl = colonna(blocco);
    auto* testa = new QWidget(blocco);
    auto* tl = riga(testa, 8);
    auto* titolo = testo("Tolgo, una voce alla volta", "Bold", 17, tintaInchiostro, false, testa);
    tl->addWidget(titolo, 1);
    // The engine's steps are narrowed to this section before counting. The total covers them all,
    // even those the list sums up: with 20 steps and 5 finished it reads "5 di 20" while 14 rows
    // show.
    const auto righe = passiDellaSezione(m.passi(), Sezione::spazio);
    const QString quanti = QString::number(passiFiniti(righe)) + " di " + QString::number(righe.size());
    // The keyboard waits on the work while it runs, and hears how far it is.
    titolo->rendiRaggiungibile();
    titolo->setObjectName("lavoro");
    // Title and count are two labels on screen, but the accessible name joins them, for example
    // "Tolgo, una voce alla volta: 5 di 20", so one focus stop says both.
    titolo->setAccessibleName(titolo->text() + QStringLiteral(": ") + quanti);
    auto* conto = testo(quanti, "Semi", 13, tintaGrigio, false, testa);
    conto->setObjectName("conto");
    tl->addWidget(conto);
    bl->addWidget(testa);
    bl->addSpacing(8);
    bl->addWidget(new ElencoPassi(righe, righeLavoroMassime, blocco));
    auto* l = static_cast<QBoxLayout*>(w->layout());
    l->addWidget(bloccoSpazio(blocco));
    l->addStretch(1);
    return w;
}

namespace {

// Gives the line about the disk's recheck: a bar while it runs, a sentence once it is over, or
// null when there is neither. A running recheck is tested first, so it hides the sentence left by
// an earlier one. The widget may come back without a parent, and the caller adopts it.
QWidget* rigaRicontrollo(const MotoreControlli& m) {
    if (const auto& r = m.spazio().ricontrollo()) {
        auto* w = new QWidget;
        auto* l = riga(w, 8);
        auto* barra = new QProgressBar(w);
        barra->setFixedSize(90, 6);
        barra->setTextVisible(false);
        barra->setRange(0, 1000);
        // The fraction becomes thousandths, with a floor that keeps a sliver of bar visible at the
        // start: 0 gives 20, 0.5 gives 500, and anything above 1 stops at 1000.
        barra->setValue(static_cast<int>(std::clamp(r->second, 0.02, 1.0) * 1000));
        l->addWidget(barra);
        l->addWidget(testoUnaRiga(q("Ricontrollo il disco · " + r->first), "Semi", 12.5, tintaInchiostro), 1);
        w->setObjectName("ricontrollo");
        return w;
    }
    // Both are needed: the time says the recheck has finished, and the disk is dereferenced just
    // below for its free space.
    if (m.spazio().ricontrollatoAlle() && m.spazio().disco()) {
        auto* t = testo(q("Ricontrollato: adesso hai " + testoByte(m.spazio().disco()->libero) +
                          " liberi. Anche le voci da scegliere sono aggiornate."),
                        "Semi", 12.5, tintaVerde, true);
        t->setObjectName("ricontrollato");
        return t;
    }
    return nullptr;
}

}  // namespace

// Puts the outcome together from two sources: the result for what happened, and the earlier plan
// for what was meant to happen, so that a gap between the two can be explained. Without a result
// it returns the bare column, which keeps the pointer valid for the caller.
QWidget* vistaEsito(SpazioPieno& pagina) {
    const MotoreControlli& m = pagina.controlli().motore();
    QWidget* w = colonnaFase("fatta");
    auto* l = static_cast<QBoxLayout*>(w->layout());
    const auto& e = m.spazio().esitoSpazio();
    if (!e) return w;

    auto* somma = new QWidget;
    auto* sl = colonna(somma);
    const auto [numero, unita] = cifraLiberati(byteLiberati(*e));
    auto* cifra = new Cifra(q(numero), q(unita), 34, somma);
    cifra->setObjectName("liberati");
    sl->addWidget(cifra, 0, Qt::AlignLeft);
    sl->addSpacing(4);
    sl->addWidget(testo(q(testoLiberiPrimaEDopo(e->prima, e->dopo)), "Medium",
                        13, tintaGrigio, true, somma));
    if (QWidget* r = rigaRicontrollo(m)) {
        sl->addSpacing(6);
        r->setParent(somma);
        sl->addWidget(r);
    }
    if (e->nelCestino >= 1) {
        sl->addSpacing(2);
        sl->addWidget(testo(q(fraseNelCestino(e->nelCestino)), "Medium", 13, tintaInchiostro, true, somma));
    }
    // The figure is what the disk shows freed: where it is not what was chosen to go for good, the end says so.
    if (const auto& prova = m.spazio().provaSpazio()) {
        // The promised amount counts only steps that were not skipped in the plan and that were to
        // be deleted for good, since items in the Trash still take up space.
        std::vector<VoceSpazio> perSempre;
        for (const PassoPulizia& p : passiDelDestino(scartaPassiSaltati(*prova), DestinoPasso::perSempre))
            perSempre.push_back(p.voce);
        // Tells the sentence below whether something was left behind, in part or whole, which is
        // one possible reason for a smaller figure.
        const bool rimasto = !e->inParte.empty() || !e->saltate.empty();
        if (const auto scarto = fraseScartoLiberati(sommaByteVoci(perSempre), byteLiberati(*e), rimasto)) {
            auto* t = testo(q(*scarto), "Medium", 13, tintaInchiostro, true, somma);
            t->setObjectName("scarto");
            sl->addSpacing(2);
            sl->addWidget(t);
        }
    }
    l->addWidget(bloccoSpazio(somma));

    auto* righe = new QWidget;
    auto* rl = colonna(righe);
    // Each line's dot says how its item went: green only for one done whole.
    auto aggiungi = [&](const std::string& t, Verdetto come) {
        auto* r = new QWidget(righe);
        // The object name follows the verdict, so a row can be found by its outcome without
        // reading its colour.
        r->setObjectName(come == Verdetto::fatto     ? "riga:fatta"
                         : come == Verdetto::inParte ? "riga:inParte"
                                                     : "riga:saltata");
        auto* hl = riga(r, 9);
        hl->setContentsMargins(0, 3, 0, 3);
        // The verdict is captured by copy because the tint outlives this call: the dot asks for
        // its colour when it paints, long after the parameter is gone.
        hl->addWidget(new Bollino(7, [come](const Inchiostri& k) { return coloreVerdetto(come, k); }, 1, 0, r), 0,
                      Qt::AlignTop);
        hl->addWidget(testo(q(t), "Medium", 13, tintaInchiostro, true, r), 1);
        rl->addWidget(r);
    };
    // The lines are grouped by outcome, whole ones first and untouched ones last, not in the order
    // the work was done.
    for (const auto& t : e->fatte) aggiungi(t, Verdetto::fatto);
    for (const auto& t : e->inParte) aggiungi(t, Verdetto::inParte);
    for (const auto& t : e->saltate) aggiungi(t, Verdetto::nonFatto);
    rl->addSpacing(8);
    // The log's path is looked up at the press, not while the page is being built.
    auto* registro = new Premibile(
        [] { apriDocumento(QString::fromStdString(luoghi().registroPulizie().string())); }, righe);
    registro->setObjectName(tastoApriRegistro);
    // As wide as its words, with room inside for the keyboard's ring, which never covers them.
    auto* gl = riga(registro);
    gl->setContentsMargins(8, 5, 8, 5);
    gl->addWidget(testo(tastoApriRegistro, "Semi", 12.5, tintaInchiostro, false, registro));
    rl->addWidget(registro, 0, Qt::AlignLeft);
    l->addWidget(bloccoSpazio(righe));
    l->addStretch(1);
    return w;
}

}  // namespace velto
