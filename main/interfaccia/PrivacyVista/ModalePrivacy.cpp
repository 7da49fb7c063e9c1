/*
 * Turns the state of the privacy panel into widgets: header, body and buttons for the current
 * step. The body first deals with traces not read yet and with a finished removal, then puts the
 * total over the choice, the confirmation or the working line. Ticks, folds and buttons call the
 * panel and change nothing here, so each rebuild reads step, choices and outcome from it again.
 * The buttons lead from the choice to the confirmation and then to the removal; the confirmation
 * also has a way back.
 */
#include "interfaccia/PrivacyVista/ModalePrivacy.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "interfaccia/Puntini/ContoInPagina.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/ParoleConAnello.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/PagineAPassi/ElencoDaScegliere.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/Pallino.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/Puntini/TestiKit.h"
#include "motore/Formato/Conteggio.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Privacy/TestiPrivacy.h"
#include "piattaforma/ChiudiFinestre.h"
#include "motore/Puntini/Verdetto.h"

namespace velto {
namespace {

// The traces found, counted by the figure over their groups.
const QString listaTracce = QStringLiteral("tracce");

using Passo = PannelloPrivacy::Passo;

QString q(const std::string& s) { return testoQt(s); }

// The sum takes its type from the start value, so the 64-bit zero keeps totals beyond 2 GB from
// overflowing. An empty list gives 0.
std::int64_t somma(const std::vector<VocePrivacy>& v) {
    return std::accumulate(v.begin(), v.end(), std::int64_t{0}, [](std::int64_t a, const VocePrivacy& x) { return a + x.byte; });
}

}  // namespace

ModalePrivacy::ModalePrivacy(PannelloPrivacy& pannello, bool inPagina, QWidget* genitore)
    : PaginaAPassi(QStringLiteral("privacy"), inPagina, 4, genitore), p_(pannello) {
    seguiPannello(p_, VoceIndice::privacy);
    // A closed panel is opened and nothing more. An open one is read again only at the choice step
    // and only if no reading is running; the confirmation, the work and the end are left as they
    // are.
    apreAlComparire([this] {
        if (!p_.aperto()) return p_.apri();
        // Come back to while it waits for a choice: a browser used meanwhile
        // has left traces the last reading did not see (and taken some away).
        if (p_.passo() == Passo::scelta && !p_.leggendo()) p_.leggi();
    });
    // Comes last, once the panel is bound and the hooks are set. In this constructor's body
    // virtual calls already reach this class's header, body and buttons.
    ricostruisci();
}

QWidget* ModalePrivacy::intestazione() {
    return testata(QStringLiteral("Privacy"), p_.leggendo() ? QStringLiteral("Guardo…") : QString());
}

// The result is true only for the choice step inside the main window, the one case where the step
// is also added with a stretch and takes the spare height.
bool ModalePrivacy::corpo(QVBoxLayout& l) {
    if (!p_.letti()) {
        l.addWidget(new Didascalia(QStringLiteral("Guardo i browser…")));
        return false;
    }
    // Once removed, the traces read afresh are none: the end's figure is what went, its lines say the rest.
    if (p_.passo() == Passo::fatta) {
        // The figure and the sentence after it are tested apart: when no bytes went there is no
        // figure, yet the difference from what was chosen can still be told.
        if (const auto& e = p_.esito(); e && e->byte > 0) {
            auto* tolte = new Cifra(q(testoByte(e->byte)), QStringLiteral("di tracce tolte"), 26);
            tolte->setObjectName(QStringLiteral("di tracce tolte"));
            l.addWidget(tolte);
        }
        // The figure is what went: where it is not what was chosen, the end says so in words.
        if (const auto& e = p_.esito())
            if (const auto scarto = fraseScartoLiberati(p_.byteScelti(), e->byte, !e->inParte.empty() || !e->saltate.empty())) {
                QLabel* frase = testoPagina(q(*scarto), QStringLiteral("Medium"), 13, tintePer(schemaDi(this)).inchiostro);
                frase->setObjectName(QStringLiteral("scarto"));
                l.addWidget(frase);
            }
        l.addWidget(passoCorrente());
        return false;
    }
    // From here on the choice, the confirmation and the work share one head: the total of all the
    // traces found, not of the ticked ones, whose size stands on the button of the choice step.
    const auto gruppi = p_.gruppi();
    // Zero is said in words, as the byte figure beside it says it («Zero KB di tracce in nessun posto»).
    const QString unita = q("di tracce in " + conteggio(static_cast<std::int64_t>(gruppi.size()), "posto", "posti",
                                                        "nessun posto"));
    const std::string totale = testoByte(somma(p_.voci()));
    auto* cifra = new Cifra(q(totale), unita, 26);
    cifra->setObjectName(unita);
    // The figure is what the groups listed under it hold.
    segnaTitolo(cifra, ContoDelTitolo{listaTracce, somma(p_.voci()), true, false, q(totale)});
    l.addWidget(cifra);
    const bool siAllunga = p_.passo() == Passo::scelta && inPagina_;
    l.addWidget(passoCorrente(), siAllunga ? 1 : 0);
    return siAllunga;
}

QWidget* ModalePrivacy::passoCorrente() {
    switch (p_.passo()) {
        case Passo::scelta: return scelta();
        case Passo::conferma: return conferma();
        case Passo::lavoro: {
            QVBoxLayout* l = nullptr;
            QWidget* w = colonna(10, &l);
            auto* testa = new QWidget;
            auto* lt = linea(testa, 10);
            // Its buttons wait for the end: the keyboard waits on what it is doing meanwhile.
            auto* lavoro = new TestoTinto(QStringLiteral("Le tolgo…"), carattere(QStringLiteral("Semi"), 15), tintaInchiostro);
            lavoro->rendiRaggiungibile();
            lt->addWidget(lavoro);
            lt->addWidget(new PuntiniAlLavoro(14));
            lt->addStretch(1);
            l->addWidget(testa);
            return w;
        }
        case Passo::fatta: return esito();
    }
    // Reached only by a step value outside the four above, so that the caller still gets a widget
    // to add to its layout.
    return new QWidget;
}

QWidget* ModalePrivacy::scelta() {
    const Tinte t = tintePer(schemaDi(this));
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(10, &l);
    l->addWidget(testoPagina(QString::fromUtf8(introPrivacy), QStringLiteral("Medium"), 13, t.grigio));
    const auto gruppi = p_.gruppi();
    if (gruppi.empty()) {
        // With nothing to choose the page has no control: its answer is the stop the keyboard rests on.
        l->addWidget(new ParoleConAnello(new Didascalia(QStringLiteral("Non ho trovato tracce da togliere."))));
    } else {
        QVBoxLayout* lg = nullptr;
        QWidget* elenco = colonna(4, &lg);
        segnaElenco(elenco, listaTracce);
        // The groups' figures add up, as printed, to the figure over them.
        std::vector<std::int64_t> parti;
        // gruppi, parti and cifre run by the same index, so there must be one text for each part.
        // The exact bytes in parti go to segnaRiga, while the printed text in cifre goes to the
        // row and to segnaCifraRiga.
        for (const auto& g : gruppi) parti.push_back(somma(g.second));
        const auto cifre = testiDelleParti(somma(p_.voci()), parti);
        for (std::size_t i = 0; i < gruppi.size(); ++i) {
            QWidget* r = gruppo(gruppi[i], cifre[i]);
            segnaRiga(r, listaTracce, parti[i]);
            segnaCifraRiga(r, q(cifre[i]));
            lg->addWidget(r);
        }
        // Keeps the rows packed at the top when the list is taller than they are.
        lg->addStretch(1);
        l->addWidget(elencoScorrevole(elenco, inPagina_), 1);
    }
    l->addWidget(new Didascalia(QStringLiteral("La cronologia di Firefox sta insieme ai segnalibri: si toglie da Firefox "
                                               "(Cronologia › Cancella la cronologia recente)."),
                                3));
    return w;
}

QWidget* ModalePrivacy::gruppo(const PannelloPrivacy::Gruppo& g, const std::string& cifra) {
    const Tinte t = tintePer(schemaDi(this));
    const auto& [nome, voci] = g;
    // The first trace speaks for the whole group, which must therefore hold at least one. Its
    // bundle decides whether the browser counts as open; a group without a bundle is not locked.
    const std::optional<std::string> bundle = voci.front().bundle;
    const bool inUso = bundle && p_.aperti().count(*bundle);
    // Counted afresh at each rebuild rather than stored: with 2 of 5 traces ticked, statoDelGruppo
    // gets 2 and 5.
    const auto scelti = std::count_if(voci.begin(), voci.end(), [&](const VocePrivacy& v) { return p_.scelte().count(v.id()); });

    GruppoDaScegliere gruppo;
    gruppo.nome = nome;
    gruppo.stato = statoDelGruppo(static_cast<std::size_t>(scelti), voci.size());
    gruppo.bloccato = inUso;
    gruppo.aperto = p_.tendine().count(nome) > 0;
    gruppo.invertiGruppo = [this, nome] { p_.invertiGruppo(nome); };
    gruppo.invertiTendina = [this, nome] { p_.invertiTendina(nome); };
    gruppo.testa.push_back(testoPagina(nomeDistintoQt(nome), QStringLiteral("Semi"), 14.5, t.inchiostro, false));
    if (inUso)
        gruppo.testa.push_back(testoPagina(QStringLiteral("aperto"), QStringLiteral("Semi"), 11.5, t.segnale, false));
    gruppo.riassunto = testoPagina(q(cifra), QStringLiteral("Semi"), 12.5, t.grigio, false);
    gruppo.allineaFreccia = {};   // the arrow takes the head's whole height
    if (inUso) {
        auto* avviso = new QWidget;
        auto* la = linea(avviso, 10);
        la->setContentsMargins(30, 2, 0, 0);
        const bool messaDaParte =
            std::any_of(voci.begin(), voci.end(), [&](const VocePrivacy& v) { return p_.sospese().count(v.id()); });
        la->addWidget(testoPagina(q(nome + (messaDaParte ? apertoSceltaMessaDaParte : apertoChiudiloPerSceglierlo)),
                                  QStringLiteral("Medium"), 11.5, t.grigio, false));
        auto* chiudi = new TastoDiscreto(q("Chiudi " + nome + " ›"));
        chiudi->setObjectName(chiudi->text());
        // The click leaves the group itself as it is: it stays locked until a rebuild no longer
        // finds its bundle in p_.aperti(). The bundle is copied because the local optional is gone
        // by then.
        connect(chiudi, &QAbstractButton::clicked, this,
                [b = *bundle] { chiediChiusuraFinestre(Privacy::processiDelBrowser(b)); });
        la->addWidget(chiudi, 0, Qt::AlignVCenter);
        la->addStretch(1);
        gruppo.avviso = avviso;
    }
    // voci refers to a group in the list that scelta holds as a local, so this filler may run only
    // while that list lives. The handlers above run on later clicks, which is why they copy nome
    // instead.
    gruppo.righe = [this, &voci, inUso](QVBoxLayout& righe) {
        for (const VocePrivacy& v : voci) righe.addWidget(traccia(v, inUso));
    };
    return gruppoDaScegliere(gruppo, t.grigio);
}

QWidget* ModalePrivacy::traccia(const VocePrivacy& v, bool inUso) {
    const Tinte t = tintePer(schemaDi(this));
    QVBoxLayout* lt = nullptr;
    QWidget* testi = colonna(1, &lt);
    lt->addWidget(testoPagina(q(v.titolo), QStringLiteral("Medium"), 13.5, t.inchiostro));
    lt->addWidget(testoPagina(q(v.spiegazione), QStringLiteral("Medium"), 11.5, t.grigio));
    // The tick shows the panel's choice, and a click hands the panel the trace's id. The id is
    // copied because the click comes after the list holding v may be gone.
    auto* w = rigaDaScegliere("traccia:" + v.id(), q(v.titolo), p_.scelte().count(v.id()) > 0,
                              [this, id = v.id()] { p_.invertiScelta(id); }, testi,
                              testoPagina(q(testoByte(v.byte)), QStringLiteral("Semi"), 12.5, t.grigio, false));
    if (inUso) {
        // Keeps the traces of an open browser from being ticked one by one, in step with the lock
        // on their group; the lower opacity only makes it visible.
        w->setEnabled(false);
        attenua(w, 0.45);
    }
    return w;
}

QWidget* ModalePrivacy::conferma() {
    const Tinte t = tintePer(schemaDi(this));
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(8, &l);
    domandaDellaConferma(w);
    const auto scelte = p_.vociScelte();
    l->addWidget(testoPagina(QStringLiteral("Tolgo per sempre:"), QStringLiteral("Semi"), 13.5, t.inchiostro));
    for (const VocePrivacy& v : scelte) {
        const std::string file = v.percorsi.size() == 1 ? "1 file" : std::to_string(v.percorsi.size()) + " file";
        l->addWidget(rigaConPuntino(q(v.gruppo + " · " + v.titolo + " · " + testoByte(v.byte) + " (" + file + ")"),
                                    true, carattere(QStringLiteral("Medium"), 13)));
    }
    // The notices that use this depend on the chosen traces alone: one cookie entry among ten is
    // enough to bring the cookie warning, and an empty choice brings none.
    const auto haTipo = [&](auto prova) { return std::any_of(scelte.begin(), scelte.end(), prova); };
    if (haTipo([](const VocePrivacy& v) { return v.tipo == VocePrivacy::Tipo::cookie; }))
        l->addWidget(testoPagina(QStringLiteral("Con i cookie esci dai siti: dovrai rientrare con la tua password."),
                                 QStringLiteral("Medium"), 13, t.segnale));
    l->addWidget(testoPagina(QStringLiteral("Non va nel Cestino: non si recupera. Le password, i segnalibri, le schede "
                                            "aperte e la compilazione automatica restano."),
                             QStringLiteral("Medium"), 13, t.grigio));
    if (haTipo([](const VocePrivacy& v) { return v.bundle.has_value(); }))
        l->addWidget(testoPagina(QStringLiteral("Se nel frattempo apri un browser, le sue voci si saltano."),
                                 QStringLiteral("Medium"), 13, t.grigio));
    return w;
}

QWidget* ModalePrivacy::esito() {
    const auto& e = p_.esito();
    // The missing outcome is tested first, since verdettoDi needs one to read. Both cases end in
    // the same nothing-to-do text.
    if (!e || Privacy::verdettoDi(*e) == Verdetto::niente) return testoNienteDaFare({}, {});
    // Green only for a trace removed whole; one left in part takes the warning colour.
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    const QFont f = carattere(QStringLiteral("Medium"), 13);
    QStringList righe;
    // Each line goes both into the layout and into righe, in the same order, so the texts given to
    // righeDellaFine match the rows on screen.
    const auto aggiungi = [&](const QString& r, bool segnale) {
        righe << r;
        l->addWidget(rigaConPuntino(r, segnale, f, w));
    };
    for (const auto& r : e->fatte) aggiungi(q(r), false);
    for (const auto& r : e->inParte) aggiungi(q(r), true);
    for (const auto& r : e->saltate) aggiungi(q("SALTATO: " + r), true);
    // Its lines tell the end: the keyboard that waited on the work comes to them first, «Fatto» one Tab away.
    return righeDellaFine(w, righe);
}

QWidget* ModalePrivacy::tasti() {
    auto* w = new QWidget;
    auto* l = linea(w, 8);
    // Hands the button back so that a caller can disable it or mark it as the way back.
    const auto tasto = [&](const QString& titolo, bool pieno, std::function<void()> azione) {
        return aggiungiTasto(l, titolo, pieno, std::move(azione));
    };
    switch (p_.passo()) {
        case Passo::scelta: {
            if (!inPagina_) tasto(QStringLiteral("Chiudi"), false, [this] { p_.chiudi(); });
            const auto scelte = p_.vociScelte();
            const QString titolo =
                scelte.empty() ? QStringLiteral("Togli") : q("Togli " + testoByte(somma(scelte)));
            // Disabled with nothing ticked, and also during a reading, when the list may be about
            // to change. With traces of 300 and 200 bytes ticked, the title carries the size of
            // 500 bytes.
            tasto(titolo, true, [this] { p_.continua(); })->setEnabled(!scelte.empty() && !p_.leggendo());
            break;
        }
        case Passo::conferma:
            viaDiRitorno(tasto(QStringLiteral("Indietro"), false, [this] { p_.indietro(); }));
            tasto(QStringLiteral("Sì, togli per sempre"), true, [this] { p_.togli(); });
            break;
        // The row stays empty while the removal runs, so no button here can repeat it or leave it
        // halfway.
        case Passo::lavoro: break;
        case Passo::fatta: {
            // Without an outcome the verdict falls back to niente, the same case in which esito
            // shows its nothing-to-do text, so title and body agree.
            const Verdetto v = p_.esito() ? Privacy::verdettoDi(*p_.esito()) : Verdetto::niente;
            // On its page the end goes back to the page's own list, read afresh; as a panel it closes.
            tasto(QString::fromUtf8(titoloChiudiFine(v)), true, [this] { inPagina_ ? p_.apri() : p_.chiudi(); });
            break;
        }
    }
    l->addStretch(1);
    return w;
}

}  // namespace velto
