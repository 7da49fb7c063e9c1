/*
 * Builds the window or page for background services from the panel's current state: heading, body
 * and buttons each look at the same tab and step. The steps run from choice to confirmation, work
 * and end, and a click calls the panel, which holds the selection and the step. Under the count of
 * services switched on, the body shows the grouped list, the confirmation text, the busy dots or
 * the result lines. Counts and the rows they cover are tagged with the same list name, so a number
 * in a title can be matched with what is listed under it.
 */
#include "interfaccia/ServiziVista/ModaleServizi.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "interfaccia/Puntini/ContoInPagina.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/PagineAPassi/ElencoDaScegliere.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/SceltaSchede.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/Tondino.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "interfaccia/ServiziVista/VistaAccesso.h"
#include "motore/Formato/Conteggio.h"
#include "motore/Servizi/TestiServizi.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Testo.h"
#include "motore/Puntini/Verdetto.h"

namespace velto {
namespace {

using Passo = PannelloServizi::Passo;
using Scheda = PannelloServizi::Scheda;

QString q(const std::string& s) { return testoQt(s); }

// The switched-off services, counted over their rows.
const QString listaSpenti = QStringLiteral("servizi spenti");
// The big figure and the groups both pass this name; the two calls must keep using the same string
// to speak of one list.
const QString listaAccesi = QStringLiteral("servizi accesi");

std::string quanti(std::size_t n) { return conteggio(static_cast<std::int64_t>(n), "servizio", "servizi"); }

std::vector<std::string> nomi(const std::vector<ServizioBG>& servizi) {
    std::vector<std::string> r;
    for (const auto& s : servizi) r.push_back(nomeSenzaEquivoci(s.nomeLeggibile()));
    return r;
}

// Copies the matches in their original order, so names taken from a subset follow the same order
// as in the full list.
template <class Prova>
std::vector<ServizioBG> quelli(const std::vector<ServizioBG>& s, Prova prova) {
    std::vector<ServizioBG> r;
    std::copy_if(s.begin(), s.end(), std::back_inserter(r), prova);
    return r;
}

// A minimum width of 1 lets the layout squeeze the label below the width of its text; otherwise a
// long name could hold the whole row at least that wide.
QLabel* unaRiga(const QString& t, const QString& peso, double punti, const QColor& c) {
    auto* l = testoPagina(t, peso, punti, c, false);
    l->setMinimumWidth(1);
    return l;
}

}  // namespace

// `n` is how many to switch off and `m` how many to switch on. Numbers appear when both kinds are
// present or when the single kind is above one: (3, 2) gives "Spegni 3, riaccendi 2", (0, 1) gives
// "Riaccendi", (1, 0) gives "Spegni". (0, 0) also falls to "Spegni", and `tasti` keeps the button
// disabled in that case.
std::string ModaleServizi::titoloTasto(std::size_t n, std::size_t m) {
    if (n >= 1 && m >= 1) return "Spegni " + std::to_string(n) + ", riaccendi " + std::to_string(m);
    if (n == 0 && m == 1) return "Riaccendi";
    if (n == 0 && m >= 2) return "Riaccendi " + std::to_string(m);
    if (n <= 1) return "Spegni";
    return "Spegni " + std::to_string(n);
}

std::string ModaleServizi::elencaNomi(const std::vector<ServizioBG>& servizi) { return elencaConE(nomi(servizi)); }

// Each string is one paragraph. The last one is added whatever the lists hold, and `conferma`
// relies on that place to print it smaller and in grey, so a new paragraph belongs before it. The
// paragraphs on system services, services inside apps and the user's own tools are not exclusive:
// a service with two of those flags is counted in both.
std::vector<std::string> ModaleServizi::testoConferma(const std::vector<ServizioBG>& spegnere,
                                                      const std::vector<ServizioBG>& accendere) {
    std::vector<std::string> r;
    if (!spegnere.empty()) {
        // These two halves cover the whole list with no overlap, because the sentence on what
        // follows the switch-off takes the services started on request apart from the others.
        const auto aRichiesta = quelli(spegnere, [](const ServizioBG& s) { return s.aRichiesta; });
        const auto soli = quelli(spegnere, [](const ServizioBG& s) { return !s.aRichiesta; });
        r.push_back("Spengo " + quanti(spegnere.size()) + ": " + elencaNomi(spegnere) + ". " +
                    fraseDopoLoSpegnimento(nomi(soli), nomi(aRichiesta)) +
                    " Le app restano installate e si aprono come "
                    "sempre; si ferma solo quello che fa il servizio (per esempio gli aggiornamenti automatici).");
        const auto sistema = quelli(spegnere, [](const ServizioBG& s) { return s.sistema; });
        if (!sistema.empty()) r.push_back(fraseServiziDiSistema(sistema.size(), spegnere.size()));
        const auto dentro = quelli(spegnere, [](const ServizioBG& s) { return s.dentroApp; });
        if (!dentro.empty()) {
            // A set, so that several services of one app count as a single app: two from one app
            // and one from another give three names and an app count of 2. When the app is not
            // known, the `marca` stands in for it.
            std::set<std::string> app;
            for (const ServizioBG& s : dentro) app.insert(s.app.value_or(s.marca));
            r.push_back(fraseRegistratiDaDentro(nomi(dentro), app.size()));
        }
        const auto tuoi = quelli(spegnere, [](const ServizioBG& s) { return s.tuo; });
        if (!tuoi.empty()) r.push_back(fraseTuoiStrumenti(nomi(tuoi), spegnere.size()));
    }
    if (!accendere.empty()) r.push_back("Riaccendo " + quanti(accendere.size()) + ": " + elencaNomi(accendere) + ".");
    r.push_back("Non cancello niente: si riaccendono da qui quando vuoi.");
    return r;
}

ModaleServizi::ModaleServizi(PannelloServizi& pannello, PannelloAccesso& accesso, bool inPagina,
                             QWidget* genitore)
    : PaginaAPassi(QStringLiteral("servizi"), inPagina, 4, genitore), p_(pannello), accesso_(accesso) {
    seguiPannello(p_, VoceIndice::servizi);
    apreAlComparire([this] {
        // The early return leaves the rereading below to a panel that was already open. During
        // confirmation, work and the end nothing is reread, and a reading already under way is not
        // started a second time.
        if (!p_.aperto()) return p_.apri();
        // Come back to while it waits for a choice: what was installed, turned
        // on or off meanwhile is read again, not shown as the last reading left it.
        if (p_.passo() == Passo::scelta && !p_.leggendo()) p_.leggi(false);
    });
    ricostruisci();
}

// The note about reading concerns the services alone, so the login tab leaves it empty even while
// they are being read.
QWidget* ModaleServizi::intestazione() {
    const bool suAccesso = p_.scheda() == Scheda::accesso;
    return testata(suAccesso ? QStringLiteral("App all'accesso") : QStringLiteral("Servizi in background"),
                   !suAccesso && p_.leggendo() ? QStringLiteral("Li leggo…") : QString());
}

// Returns whether the content just added was given a stretch to take up spare height: true for the
// login tab, and for the choice list once it is loaded inside the page. The value must agree with
// the stretch passed to `addWidget`.
bool ModaleServizi::corpo(QVBoxLayout& l) {
    const bool suAccesso = p_.scheda() == Scheda::accesso;
    // After the choice the tab switch disappears from the services' steps, so the tab can't be
    // changed from here halfway through. On the login tab it stays whatever the step, since it is
    // the way back.
    if (p_.passo() == Passo::scelta || suAccesso) {
        auto* schede = new SceltaSchede({{static_cast<int>(Scheda::background), QStringLiteral("In background")},
                                         {static_cast<int>(Scheda::accesso), QStringLiteral("All'accesso")}},
                                        static_cast<int>(p_.scheda()));
        schede->setObjectName(QStringLiteral("schede"));
        schede->quandoSceglie([this](int v) { p_.impostaScheda(static_cast<Scheda>(v)); });
        auto* riga = new QWidget;
        auto* lr = linea(riga, 0);
        lr->addWidget(schede);
        lr->addStretch(1);
        l.addWidget(riga);
    }
    if (suAccesso) {
        // Made inside this window, so its rows take the window's scheme and not the application's.
        l.addWidget(new VistaAccesso(accesso_, inPagina_, this), 1);
        return true;
    }
    // Before the first reading there is only a caption to show, and the later steps have no long
    // list, so none of them asks for the extra height.
    const bool siAllunga = p_.letti() && p_.passo() == Passo::scelta && inPagina_;
    l.addWidget(schedaBackground(), siAllunga ? 1 : 0);
    return siAllunga;
}

// Until `letti()` holds, a caption stands alone and no count is made, so a list that has not been
// read is never shown as zero services.
QWidget* ModaleServizi::schedaBackground() {
    if (!p_.letti()) return new Didascalia(QStringLiteral("Leggo i servizi…"));
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(14, &l);
    const auto& s = p_.servizi();
    // `accesi` counts the services not switched off, `ora` those that have a process at this
    // moment, so one waiting to be started counts only in the first. With 10 services, 3 of them
    // switched off, the figure shows 7 and the line below it is given 10 - 7 = 3. The subtraction
    // can't wrap around, as `accesi` is counted over the same list.
    const auto accesi = std::count_if(s.begin(), s.end(), [](const ServizioBG& x) { return !x.spento; });
    const auto ora = std::count_if(s.begin(), s.end(), [](const ServizioBG& x) { return x.pid.has_value(); });
    const QString unita = q(unitaServiziAccesi(accesi, ora));
    auto* cifra = new Cifra(QString::number(accesi), unita, 26);
    cifra->setObjectName(unita);
    segnaTitolo(cifra, ContoDelTitolo{listaAccesi, static_cast<std::int64_t>(accesi)});
    l->addWidget(cifra);
    // The switched-off ones are listed too: the count says them apart, so it adds up to the rows.
    if (const std::string spenti = testoServiziSpenti(s.size() - static_cast<std::size_t>(accesi)); !spenti.empty())
        l->addWidget(testoPagina(q(spenti), QStringLiteral("Medium"), 13, tintePer(schemaDi(this)).grigio));
    switch (p_.passo()) {
        case Passo::scelta: l->addWidget(scelta(), inPagina_ ? 1 : 0); break;
        case Passo::conferma: l->addWidget(conferma()); break;
        // Mixed work is announced as switching off: the other wording appears only when
        // `daSpegnere()` is empty, the same test that picks the confirm button's title in `tasti`.
        case Passo::lavoro: {
            QVBoxLayout* ll = nullptr;
            QWidget* lavoro = colonna(10, &ll);
            // Its buttons wait for the end: the keyboard waits on what it is doing meanwhile.
            auto* come = new TestoTinto(p_.daSpegnere().empty() ? QStringLiteral("Li riaccendo…") : QStringLiteral("Li spengo…"),
                                        carattere(QStringLiteral("Semi"), 15), [](const Inchiostri& k) { return k.verde; });
            come->rendiRaggiungibile();
            ll->addWidget(come, 0, Qt::AlignLeft);
            auto* puntini = new PuntiniAlLavoro(14);
            ll->addWidget(puntini, 0, Qt::AlignLeft);
            l->addWidget(lavoro);
            break;
        }
        // Without an outcome `righe` stays empty and the view says there was nothing to do. The
        // word put before each skipped line must match the prefix passed to `testoNienteDaFare`,
        // because that match gives the line its accent dot.
        case Passo::fatta: {
            QStringList righe;
            if (const auto& e = p_.esito()) {
                for (const auto& f : e->fatti) righe << q(f);
                for (const auto& x : e->saltati) righe << q("SALTATO: " + x);
            }
            l->addWidget(testoNienteDaFare(righe, QStringLiteral("SALTATO")));
            break;
        }
    }
    return w;
}

// Services still switched on come first, grouped by `marca`; those switched off follow in one flat
// section, which is left out altogether when there are none.
QWidget* ModaleServizi::scelta() {
    const Tinte t = tintePer(schemaDi(this));
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(10, &l);
    l->addWidget(testoPagina(QString::fromUtf8(introServizi), QStringLiteral("Medium"), 13, t.grigio));
    QVBoxLayout* lg = nullptr;
    QWidget* elenco = colonna(4, &lg);
    for (const auto& g : p_.accesiPerMarca()) lg->addWidget(gruppo(g));
    const auto spenti = p_.spenti();
    if (!spenti.empty()) {
        auto* testa = new QWidget;
        testa->setObjectName(QStringLiteral("spenti"));
        auto* lt = linea(testa, 10);
        lt->setContentsMargins(8, 14, 8, 4);
        auto* quantiSpenti = new Etichetta(q("Spenti · " + std::to_string(spenti.size())), t.segnale);
        segnaTitolo(quantiSpenti, ContoDelTitolo{listaSpenti, static_cast<std::int64_t>(spenti.size())});
        lt->addWidget(quantiSpenti, 0, Qt::AlignVCenter);
        auto* filo = new Filo;
        lt->addWidget(filo, 1, Qt::AlignVCenter);
        lg->addWidget(testa);
        QVBoxLayout* ls = nullptr;
        QWidget* righe = colonna(2, &ls);
        ls->setContentsMargins(8, 0, 8, 0);
        for (const auto& s : spenti) {
            QWidget* r = riga(s, true);
            segnaRiga(r, listaSpenti);
            ls->addWidget(r);
        }
        lg->addWidget(righe);
    }
    // Takes the height left over, so a short list stays at the top instead of spreading its groups
    // apart.
    lg->addStretch(1);
    l->addWidget(elencoScorrevole(elenco, inPagina_), 1);
    l->addWidget(new Didascalia(QStringLiteral("Le app che si aprono da sole all'accesso sono nell'altra scheda.")));
    auto* vai = new TastoDiscreto(QStringLiteral("Vai ad All'accesso ›"));
    vai->setObjectName(vai->text());
    connect(vai, &QAbstractButton::clicked, this, [this] { p_.impostaScheda(Scheda::accesso); });
    auto* rigaVai = new QWidget;
    auto* lv = linea(rigaVai, 0);
    lv->addWidget(vai);
    lv->addStretch(1);
    l->addWidget(rigaVai);
    return w;
}

QWidget* ModaleServizi::gruppo(const PannelloServizi::Gruppo& g) {
    const Tinte t = tintePer(schemaDi(this));
    const auto& [marca, servizi] = g;
    const auto scelti = std::count_if(servizi.begin(), servizi.end(),
                                      [&](const ServizioBG& s) { return p_.scelte().count(s.id()) > 0; });
    // Here `accesi` means having a process now, unlike in `schedaBackground`, where it means not
    // switched off. A group of 4 with 1 process reads "4 servizi · 1 acceso"; with no process the
    // second half is dropped.
    const auto accesi = std::count_if(servizi.begin(), servizi.end(), [](const ServizioBG& s) { return s.pid.has_value(); });
    GruppoDaScegliere gruppo;
    gruppo.nome = marca;
    gruppo.stato = statoDelGruppo(static_cast<std::size_t>(scelti), servizi.size());
    gruppo.aperto = p_.tendine().count(marca) > 0;
    // The name is copied into both actions because a click comes after the build, when the group
    // that `g` refers to may be gone.
    gruppo.invertiGruppo = [this, m = marca] { p_.invertiGruppo(m); };
    gruppo.invertiTendina = [this, m = marca] { animaConMolla([this, m] { p_.invertiTendina(m); }); };
    gruppo.testa.push_back(unaRiga(nomeDistintoQt(marca), QStringLiteral("Semi"), 14.5, t.inchiostro));
    // One suspect service is enough to mark the head, so the warning can be seen without opening
    // the group.
    if (std::any_of(servizi.begin(), servizi.end(), [](const ServizioBG& s) { return s.sospetto.has_value(); }))
        gruppo.testa.push_back(testoPagina(QStringLiteral("sospetto"), QStringLiteral("Semi"), 11.5, t.segnale, false));
    std::string riassunto = quanti(servizi.size());
    if (accesi > 0) riassunto += " · " + conteggio(accesi, "acceso", "accesi");
    gruppo.riassunto = testoPagina(q(riassunto), QStringLiteral("Semi"), 12.5, t.grigio, false);
    // «N servizi» counts the rows the group lists when it is open.
    const QString elencoDelGruppo = q("servizi di " + marca);
    segnaTitolo(gruppo.riassunto, ContoDelTitolo{elencoDelGruppo, static_cast<std::int64_t>(servizi.size())});
    // `servizi` is held by reference and belongs to the caller's loop, so this filler may run only
    // while the group is being built. To keep it for later, the list would have to be copied in.
    gruppo.righe = [this, &servizi, elencoDelGruppo](QVBoxLayout& righe) {
        for (const auto& s : servizi) {
            QWidget* r = riga(s, false);
            segnaRiga(r, elencoDelGruppo);
            righe.addWidget(r);
        }
    };
    QWidget* w = gruppoDaScegliere(gruppo, t.grigio);
    // The group stands for its services under the page's count of those switched on.
    segnaRiga(w, listaAccesi, 0, static_cast<std::int64_t>(servizi.size()));
    return w;
}

// Serves both the groups and the switched-off section. The dot, the state word and its colour
// share one order of tests, `spento` first and `pid` after, so a service switched off while its
// process still runs reads "spento". One that is neither switched off nor running gets the faded
// green dot and "in attesa".
QWidget* ModaleServizi::riga(const ServizioBG& s, bool traGliSpenti) {
    const Tinte t = tintePer(schemaDi(this));
    QVBoxLayout* ld = nullptr;
    QWidget* dettagli = colonna(1, &ld);
    ld->setContentsMargins(0, 6, 0, 0);
    auto* nome = new QWidget;
    auto* ln = linea(nome, 7);
    ln->addWidget(new Tondino(s.spento ? t.segnale : s.pid ? t.verde : conOpacita(t.verde, 0.45)), 0, Qt::AlignVCenter);
    // The label and the check box's accessible name read the same.
    const std::string leggibile = s.nomeLeggibile();
    std::string testo = nomeSenzaEquivoci(leggibile);
    // Rows in a group already stand under their `marca`, while the switched-off ones have no such
    // heading, so it is put in front unless the name begins with it, ignoring case. With the
    // `marca` "Foo", "Updater" becomes "Foo · Updater" and "foo helper" gets nothing added.
    if (traGliSpenti && !minuscolo(leggibile).starts_with(minuscolo(s.marca)))
        testo = nomeSenzaEquivoci(s.marca) + " · " + testo;
    ln->addWidget(unaRiga(q(testo), QStringLiteral("Medium"), 13.5, s.spento ? conOpacita(t.inchiostro, 0.6) : t.inchiostro),
                  1, Qt::AlignVCenter);
    ld->addWidget(nome);
    ld->addWidget(unaRiga(q(s.descrivi()), QStringLiteral("Medium"), 11.5, t.grigio));
    if (s.sospetto)
        ld->addWidget(testoPagina(q("Sospetto per l'antivirus: " + *s.sospetto + "."), QStringLiteral("Semi"), 11.5,
                                  t.segnale));
    auto* stato = testoPagina(s.spento ? QStringLiteral("spento") : s.pid ? QStringLiteral("acceso")
                                                                          : QStringLiteral("in attesa"),
                              QStringLiteral("Semi"), 12.5, s.spento ? t.segnale : s.pid ? t.verde : t.grigio, false);
    stato->setContentsMargins(0, 7, 0, 0);
    // The row's key comes from the id and not from the label, so two services that read alike stay
    // apart as long as their ids differ. The action copies the id, since `s` need not outlive the
    // build.
    return rigaDaScegliere("servizio:" + s.id(), q(testo), p_.scelte().count(s.id()) > 0,
                           [this, id = s.id()] { p_.invertiScelta(id); }, dettagli, stato);
}

QWidget* ModaleServizi::conferma() {
    const Tinte t = tintePer(schemaDi(this));
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(8, &l);
    domandaDellaConferma(w);
    const auto spegnere = p_.daSpegnere();
    const auto paragrafi = testoConferma(spegnere, p_.daAccendere());
    for (std::size_t i = 0; i < paragrafi.size(); ++i) {
        const bool ultimo = i + 1 == paragrafi.size();
        // This paragraph is recognised by its opening words: if the sentence is reworded, the text
        // here must change with it, or the paragraph silently falls back to the plain ink.
        const bool tuoi = paragrafi[i].starts_with("Tra questi ci sono tuoi strumenti: ");
        l->addWidget(testoPagina(q(paragrafi[i]), QStringLiteral("Medium"), ultimo ? 12.5 : 13.5,
                                 ultimo ? t.grigio : tuoi ? t.segnale : t.inchiostro));
    }
    return w;
}

// The login tab gets no row at all, while the work step gets one that holds nothing but the
// stretch, so there is no button to press until the work ends.
QWidget* ModaleServizi::tasti() {
    // The login items' tab brings its own buttons.
    if (p_.scheda() == Scheda::accesso) return nullptr;
    auto* w = new QWidget;
    auto* l = linea(w, 8);
    const auto tasto = [&](const QString& titolo, bool pieno, std::function<void()> azione) {
        return aggiungiTasto(l, titolo, pieno, std::move(azione));
    };
    switch (p_.passo()) {
        case Passo::scelta: {
            if (!inPagina_) tasto(QStringLiteral("Chiudi"), false, [this] { p_.chiudi(); });
            // Either count alone is enough to enable the button, but not during a reading, when
            // the list the choice was made on may be about to change.
            const auto n = p_.daSpegnere().size(), m = p_.daAccendere().size();
            tasto(q(titoloTasto(n, m)), true, [this] { p_.chiediConferma(); })
                ->setEnabled((n > 0 || m > 0) && !p_.leggendo());
            break;
        }
        case Passo::conferma:
            tasto(QStringLiteral("Indietro"), false, [this] { p_.indietro(); });
            tasto(p_.daSpegnere().empty() ? QStringLiteral("Sì, riaccendi") : QStringLiteral("Sì, spegni"), true,
                  [this] { p_.conferma(); });
            break;
        case Passo::lavoro: break;
        case Passo::fatta: {
            // With no outcome the verdict is `niente`, in step with the empty result list that
            // `schedaBackground` shows in the same case.
            const auto& e = p_.esito();
            const Verdetto v = e ? verdetto(e->fatti.size(), 0, e->saltati.size()) : Verdetto::niente;
            // In the window's page the end goes back to the tool's own start, read anew; the panel alone closes.
            tasto(QString::fromUtf8(titoloChiudiFine(v)), true, [this] { inPagina_ ? p_.apri() : p_.chiudi(); });
            break;
        }
    }
    l->addStretch(1);
    return w;
}

}  // namespace velto
