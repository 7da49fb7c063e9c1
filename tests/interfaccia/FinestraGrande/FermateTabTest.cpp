// Every page and state of the main window, the tray panel and an alert pill
// as the keyboard alone meets them: one table of states, one set of rules
// (prova::difettiDelleFermate) read at each. Every Tab stop is in sight,
// named in words and told apart from the stops beside it; the chain follows
// the reading order and takes each list as one stop; Space on a tick keeps
// the keyboard and the object; after each action the tour presses with the
// keyboard, the keyboard is on a control of the page shown.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QApplication>
#include <QTest>

#include <QDateTime>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "AmbienteGuscio.h"
#include "interfaccia/Antivirus/AntivirusARiposo.h"
#include "interfaccia/Antivirus/PaginaAntivirus.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/App/PillolaAvvisi.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/Condivisi/AiutanteOsservato.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Condivisi/FabbricaPagine.h"
#include "interfaccia/Controlli/PaginaGenerale.h"
#include "interfaccia/Controlli/PaginaRisultati.h"
#include "interfaccia/Controlli/PagineSezioni.h"
#include "interfaccia/Controlli/SchermataFine.h"
#include "interfaccia/Controlli/SchermataLavoro.h"
#include "interfaccia/Controlli/SchermataResoconto.h"
#include "interfaccia/FermateTab.h"
#include "interfaccia/FuochiUditi.h"
#include "interfaccia/TastieraSulNiente.h"
#include "interfaccia/TestiDelloStato.h"
#include "interfaccia/TestiDisegnati.h"
#include "interfaccia/PagineDiProva.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/FinestraGrande/BarraIndice.h"
#include "interfaccia/FinestraGrande/FinestraPuntini.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "interfaccia/FinestraVetro/FinestraSospesa.h"
#include "interfaccia/Monitor/MonitorFinto.h"
#include "interfaccia/Monitor/PannelloPuntini.h"
#include "interfaccia/Controlli/BarreRisultato.h"
#include "interfaccia/Spazio/SpazioPieno.h"
#include "motore/Pulizia/EsecuzioneSpazio.h"
#include "motore/Pulizia/PreparaPassi.h"
#include "motore/Puntini/TestiKit.h"
#include "motore/Rimedi/TestiRimedi.h"
#include "supporto/PianificatoreFinto.h"
#include "interfaccia/PrivacyVista/ModalePrivacy.h"
#include "interfaccia/PrivacyVista/PannelloPrivacy.h"
#include "interfaccia/ServiziVista/ModaleServizi.h"
#include "interfaccia/SpazzaturaAI/StatoAI.h"
#include "interfaccia/SpazzaturaAI/VistaSpazzaturaAI.h"
#include "interfaccia/Aggiornamenti/PannelloAggiornamenti.h"
#include "interfaccia/DisinstallaVista/DisinstallaOsservato.h"
#include "interfaccia/DisinstallaVista/ModaleDisinstalla.h"
#include "interfaccia/AlleggerisciClaude/ModaleClaude.h"
#include "interfaccia/AlleggerisciClaude/PannelloClaude.h"
#include "../../motore/Disinstalla/FixtureDisinstalla.h"
#include "motore/SpazzaturaAI/PaginaAI.h"
#include "../../motore/Analisi/Sorgenti/AiutiSorgenti.h"
#include "motore/Antivirus/StatoAntivirus.h"
#include "motore/AiutanteVelto/AiutanteDiSistema.h"
#include "motore/AiutanteVelto/TestiAiutante.h"
#include "motore/Controlli/FonteStatoAntivirus.h"
#include "motore/Controlli/MotoreControlli.h"
#include "motore/Controlli/PassiVelto.h"
#include "motore/Finestra/VoceIndice.h"
#include "supporto/Fixture.h"
#include "interfaccia/Sentinella/SentinellaOsservata.h"
#include "motore/Sentinella/EsitoArrivo.h"
#include "motore/Sentinella/TestiPaginaSentinella.h"
#include "piattaforma/Orologio.h"
#include "supporto/ServiziDiProva.h"

namespace velto {
namespace {

using L = LivelloRiga;

constexpr int larghezza = 1120, altezza = 780;

// How a screen reader hears the change that brings a state, from the key
// (or the task's own step) that made it.
enum class Udito {
    dallAzione,        // after the state's key, one word of where the keyboard is at most (none: it stayed)
    paroleDellaFine,   // a task ended: the first word is on the words that tell its end, and the only one
    nulla,             // a running task's next step: the keyboard stays where it was, nothing is heard
};

struct Stato {
    std::string pagina, stato;
    // Brings the window (or a view of its own) to the state; returns the view
    // to audit, or none when the state cannot be reached.
    std::function<QWidget*()> porta;
    std::function<void()> lascia;   // undoes what `porta` set, when needed
    // The control `porta` pressed with the keyboard to reach the state, if it
    // did: after it the keyboard is on a control of the page shown, never on a
    // switch (a press there turns a setting off).
    std::string azione = {};
    // A confirmation whose yes moves or deletes: the keyboard starts on this way back.
    std::string ritorno = {};
    Udito udito = Udito::dallAzione;
    // Opened from the sidebar: the keyboard is on the page's first stop in reading order, not mid-page.
    bool inCima = false;
    // A rule of this state's own, read on the view after the shared ones (a
    // window's role and name, as an alert's), each fault a test failure.
    std::function<void(QWidget& vista)> regola = {};
    // Opened by the keyboard: a button it lands on is heard with the page's headline.
    bool conTitolo = false;
    // The control whose press opened the view the state's key closed: the
    // keyboard goes back to it, a switch too, and to no other control.
    std::string ritornoA = {};
};

void controlloFatto(MotoreControlli& m) {
    m.nucleo().impostaAttiva(std::nullopt);
    m.giro().impostaRisultati(Sezione::spazio, {RigaRisultato::nuova("Cache delle app", "225,6 GB", L::attenzione),
                                                RigaRisultato::nuova("Spazzatura sicura", "181,5 MB", L::bene)});
    m.giro().impostaRisultati(Sezione::sicurezza, {RigaRisultato::nuova("Protezione di sistema", "attiva", L::bene),
                                                   RigaRisultato::nuova("Firewall", "spento", L::attenzione)});
    m.giro().impostaRisultati(Sezione::prestazioni, {RigaRisultato::nuova("Memoria usata", "15,3 GB su 16 GB", L::bene)});
    for (Sezione s : tutteLeSezioni) m.giro().impostaStato(s, StatoControllo::fatto());
}

EsitoAntivirus treTrovati() {
    EsitoAntivirus e;
    e.fermata = false;
    for (const char* percorso : {"/home/u/Downloads/fattura.com", "/home/u/Downloads/bolletta.com", "/home/u/avviso.com"})
        e.trovati.push_back({percorso, {{"EICAR", "file di prova"}}, 68});
    return e;
}

VoceSpazio voce(const std::string& id, int grado, const std::string& gruppo, const std::filesystem::path& percorso,
                std::int64_t byte, VoceSpazio::Azione azione = VoceSpazio::Azione::elimina()) {
    VoceSpazio v;
    v.id = id;
    v.grado = grado;
    v.gruppo = gruppo;
    v.titolo = "Voce " + id;
    v.percorsi = {percorso.string()};
    v.byte = byte;
    v.contato = byte;
    v.azione = std::move(azione);
    v.spiegazione = "Si ricrea da sola.";
    v.cosaPerdi = "niente";
    v.consigliato = grado == 1;
    return v;
}

// The space page and its bar over a check of their own, whose analysis is a
// fixture home and whose run is the product's; the work meant for another
// thread waits in a queue emptied at each step.
struct SpazioDiProva {
    prova::LuoghiDiProva luoghi;
    std::shared_ptr<OrologioFinto> orologio = std::make_shared<OrologioFinto>(std::chrono::system_clock::now());
    std::shared_ptr<prova::PianificatoreFinto> pianificatore = std::make_shared<prova::PianificatoreFinto>(orologio);
    Controlli c;
    AnalisiSpazio analisi;
    std::deque<std::function<void()>> coda;
    QWidget ospite;

    SpazioDiProva() {
        impostaOrologio(orologio);
        impostaPianificatore(pianificatore);
        const std::filesystem::path casa = luoghi.casa();
        prova::scriviFile(casa / ".cache/app/a.bin", std::string(2'000'000, 'a'));
        prova::scriviFile(casa / ".cache/altra/b.bin", std::string(1'000'000, 'a'));
        prova::scriviFile(casa / "Downloads/vecchio.deb", std::string(3'000'000, 'b'));
        analisi.voci = {voce("cache", 1, "Cache delle app", casa / ".cache/app", 2'000'000),
                        voce("altra", 1, "Cache delle app", casa / ".cache/altra", 1'000'000),
                        voce("deb", 3, "Installatori vecchi", casa / "Downloads/vecchio.deb", 3'000'000,
                             VoceSpazio::Azione::cestino())};
        // Recommended by its kind, but in use: kept out of the groups, and of any figure that counts them.
        VoceSpazio esclusa = voce("inuso", 1, "Cache delle app", casa / ".cache/inuso", 9'000'000);
        esclusa.esclusa = true;
        analisi.voci.push_back(esclusa);
        analisi.datiApp = {DatoApp{"WhatsApp", 10737418240, (casa / ".var/app/wa").string(), "Si alleggerisce dall'app.", {}}};
        ServiziControlli s;
        s.sfondo = [this](std::function<void()> lavoro) { coda.push_back(std::move(lavoro)); };
        s.analizzaSpazio = [this](GradoControllo, Avanzamento, ServiziControlli::FineAnalisi fine) {
            fine(analisi);
            return std::function<void()>([] {});
        };
        s.preparaPassi = [](const std::vector<VoceSpazio>& v, const std::set<std::string>& n) { return preparaPassiPulizia(v, n); };
        s.nomiAppAperte = [] { return std::set<std::string>{}; };
        s.appAncoraAperte = [](const std::vector<VoceSpazio>&) { return std::vector<std::string>{}; };
        s.eseguiPulizia = [](const std::vector<PassoPulizia>& p, const std::string& o, const EventoPulizia& e, double) {
            return eseguiPulizia(p, o, e, 0);
        };
        s.discoAvvio = [] { return std::optional<SpazioDisco>(SpazioDisco{50'000'000'000, 100'000'000'000}); };
        c.motore().impostaServizi(std::move(s));
        c.motore().giro().controllaSezione(Sezione::spazio);
        svuota();
        pianificatore->scorri(std::chrono::seconds(5));
        // The section's page as the window has it, its choice open: its headline over the groups and the bar.
        c.motore().giro().togliDallInizio(Sezione::spazio);
        c.motore().spazio().apriSceltaSpazio();
        auto* l = new QVBoxLayout(&ospite);
        l->addWidget(new PaginaSezione(Sezione::spazio, c), 1);
        ospite.resize(812, 700);
        ospite.show();
    }
    ~SpazioDiProva() {
        impostaPianificatore(std::shared_ptr<Pianificatore>(std::shared_ptr<Pianificatore>{}, &prova::pianificatoreDiProva()));
        impostaOrologio(nullptr);
    }
    void svuota() {
        while (!coda.empty()) {
            auto f = std::move(coda.front());
            coda.pop_front();
            f();
        }
    }
    QWidget* ferma() {
        prova::smaltisciEventi();
        return prova::vistaFerma(ospite) ? &ospite : nullptr;
    }
};

// The general check's page over a check of its own whose run never moves
// past its first pause (its scheduler is the test's), so «Ferma» stops a run
// under way.
struct GeneraleDiProva {
    std::shared_ptr<OrologioFinto> orologio = std::make_shared<OrologioFinto>(std::chrono::system_clock::now());
    std::shared_ptr<prova::PianificatoreFinto> pianificatore = std::make_shared<prova::PianificatoreFinto>(orologio);
    Controlli c;
    QWidget ospite;

    GeneraleDiProva() {
        impostaOrologio(orologio);
        impostaPianificatore(pianificatore);
        ServiziControlli s;
        s.sfondo = [](std::function<void()>) {};
        c.motore().impostaServizi(std::move(s));
        auto* l = new QVBoxLayout(&ospite);
        l->addWidget(new PaginaGenerale(c), 1);
        ospite.resize(900, 720);
        ospite.show();
    }
    ~GeneraleDiProva() {
        impostaPianificatore(std::shared_ptr<Pianificatore>(std::shared_ptr<Pianificatore>{}, &prova::pianificatoreDiProva()));
        impostaOrologio(nullptr);
    }
};

void registraConIControlli() {
    prova::registraOgniPagina();
    auto& pagine = FabbricaPagine::condivisa().pagine;
    for (Sezione s : tutteLeSezioni)
        pagine[paginaDellaSezione(s)] = [s](bool) -> QWidget* { return new PaginaSezione(s, Controlli::condiviso()); };
    pagine[VoceIndice::generale] = [](bool) -> QWidget* { return new PaginaGenerale(Controlli::condiviso()); };
}

class FermateTab : public prova::ProvaConPagine {
protected:
    FermateTab() : ProvaConPagine(registraConIControlli) {}
    void SetUp() override {
        ProvaConPagine::SetUp();
        prova::riempiMacchina(monitor_.m(), 8);
        PaginaGenerale::monitor = [this] { return monitor_.monitor.get(); };
    }
    void TearDown() override {
        prova::riposaAntivirus();
        SchermataFine::liberatoAdesso = nullptr;
        PaginaGenerale::monitor = nullptr;
        PillolaAvvisi::condivisa().chiudi(true);
        ProvaConPagine::TearDown();
    }

    // The window on `v`, still, with the keyboard in it.
    QWidget* pagina(VoceIndice v) {
        contenuto_->scegliVoce(v);
        prova::smaltisciEventi();
        EXPECT_TRUE(prova::vistaFerma(finestra_, [&] { return prova::finestraFerma(finestra_, *contenuto_); }));
        return &finestra_;
    }

    void controlla(const std::vector<Stato>& stati) {
        for (const Stato& s : stati) {
            auto uditi = std::make_unique<prova::FuochiUditi>();
            uditiAdesso_ = uditi.get();
            // Watched from the way there on: each step of a running task counts, not only where it stops.
            prova::TastieraSulNiente sulNiente;
            QWidget* vista = s.porta();
            if (!vista) {
                uditiAdesso_ = nullptr;
                ADD_FAILURE() << s.pagina << ", " << s.stato << ": the state was not reached";
                continue;
            }
            std::vector<QWidget*> regioni;
            if (vista == &finestra_) regioni = {contenuto_->barra(), contenuto_->contenuto()};
            if (!s.azione.empty()) fuocoDopo(s, vista == &finestra_ ? contenuto_->contenuto() : vista);
            prova::smaltisciEventi();
            if (!s.azione.empty()) controllaDomanda(s);
            // Whatever took the keyboard is where the person sees it: scrolled into sight.
            if (const std::string fuori = prova::fuocoFuoriVista(); !fuori.empty())
                ADD_FAILURE() << s.pagina << ", " << s.stato << ": " << fuori;
            // Heard with words of its own view, never of a view gone since.
            if (const std::string altrove = prova::descrizioneDaAltrove(); !altrove.empty())
                ADD_FAILURE() << s.pagina << ", " << s.stato << ": " << altrove;
            for (const std::string& d : prova::descrittiSenzaLaTastiera(*vista))
                ADD_FAILURE() << s.pagina << ", " << s.stato << ": " << d;
            controllaUditi(s, *uditi);
            if (s.conTitolo && vista == &finestra_) controllaTitoloAllArrivo(s);
            if (s.inCima) controllaInCima(s, *contenuto_->contenuto());
            sulNiente.leggiAdesso();
            for (const std::string& m : sulNiente.momenti()) ADD_FAILURE() << s.pagina << ", " << s.stato << ": " << m;
            uditiAdesso_ = nullptr;
            uditi.reset();
            if (!s.ritorno.empty()) {
                QWidget* f = QApplication::focusWidget();
                const auto* tasto = qobject_cast<QAbstractButton*>(f);
                if (!tasto || tasto->text() != QString::fromStdString(s.ritorno))
                    ADD_FAILURE() << s.pagina << ", " << s.stato << ": the confirmation moves or deletes and opens on "
                                  << (f ? "«" + f->accessibleName().toStdString() + "»" : std::string("nothing"))
                                  << ", not on its way back «" << s.ritorno << "»";
                // Heard with its question: the way back alone does not say what it would not do.
                else if (!haParoleDellaDomanda(*vista, f->accessibleDescription()))
                    ADD_FAILURE() << s.pagina << ", " << s.stato << ": its way back «" << s.ritorno
                                  << "» is heard without the question it answers; its description is «"
                                  << f->accessibleDescription().toStdString() << "»";
            }
            prova::controllaFermate(*vista, s.pagina, s.stato, regioni);
            prova::controllaTestiDelloStato(*vista, s.pagina, s.stato);
            if (s.regola) s.regola(*vista);
            if (s.lascia) s.lascia();
        }
    }

    // What a screen reader heard from the state's key on: one word for one
    // key, never a control the keyboard only passed through; at a task's end
    // the words that tell it first; nothing at a running task's next step.
    static void controllaUditi(const Stato& s, const prova::FuochiUditi& uditi) {
        const std::vector<prova::FuocoUdito>& u = uditi.uditi();
        if (const std::string altrove = uditi.lasciatoAltrove(); !altrove.empty())
            ADD_FAILURE() << s.pagina << ", " << s.stato << ": " << altrove << "; heard: " << uditi.elenco();
        switch (s.udito) {
            case Udito::paroleDellaFine: {
                // The task's progress may be heard first, once, while it runs; the end starts after it.
                std::size_t dopo = 0;
                while (dopo < u.size() && u[dopo].avanzamento) ++dopo;
                if (dopo > 1)
                    ADD_FAILURE() << s.pagina << ", " << s.stato << ": the task's progress took the keyboard " << dopo
                                  << " times: " << uditi.elenco();
                if (dopo == u.size() || u[dopo].elemento >= 0 || !u[dopo].fine)
                    ADD_FAILURE() << s.pagina << ", " << s.stato << ": the first focus after the end is "
                                  << (dopo == u.size() ? std::string("none") : prova::descrivi(u[dopo]))
                                  << ", not on the words that tell the end; heard: " << uditi.elenco();
                else if (u.size() > dopo + 1)
                    ADD_FAILURE() << s.pagina << ", " << s.stato << ": one end gave " << u.size() - dopo
                                  << " focus words: " << uditi.elenco();
                return;
            }
            case Udito::nulla:
                if (!u.empty())
                    ADD_FAILURE() << s.pagina << ", " << s.stato << ": a step of the running task moved the keyboard: "
                                  << uditi.elenco();
                return;
            case Udito::dallAzione:
                if (!s.azione.empty() && u.size() > 1)
                    ADD_FAILURE() << s.pagina << ", " << s.stato << ": one key («" << s.azione << "») gave " << u.size()
                                  << " focus words: " << uditi.elenco();
                return;
        }
    }
    static void controllaInCima(const Stato& s, QWidget& pagina) {
        QWidget* f = QApplication::focusWidget();
        const std::vector<prova::FermataTab> fermate = prova::fermateTab(pagina);
        const prova::FermataTab* prima = nullptr;
        for (const prova::FermataTab& t : fermate)
            if (!prima || t.luogo.top() < prima->luogo.top() ||
                (t.luogo.top() == prima->luogo.top() && t.luogo.left() < prima->luogo.left()))
                prima = &t;
        if (prima && prima->vista != f)
            ADD_FAILURE() << s.pagina << ", " << s.stato << ": the page opens on "
                          << (f ? "«" + f->accessibleName().toStdString() + "»" : std::string("nothing"))
                          << ", not on its first stop «" << prima->nome.toStdString() << "»";
    }
    // A page opened by the keyboard: whatever control it lands on (a button, a
    // list's row, a tab) is heard with the page's headline, the largest words
    // the page draws, so a screen reader says where the person is before what they may press.
    void controllaTitoloAllArrivo(const Stato& s) {
        QWidget* pagina = contenuto_->contenuto();
        QWidget* f = QApplication::focusWidget();
        if (!f || !pagina->isAncestorOf(f)) return;   // the keyboard's own place is read by fuocoDopo
        const QString titolo = titoloDellaPagina(*pagina);
        if (titolo.isEmpty()) return;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(f);
        // A view that draws its controls is heard on the one it has the keyboard on.
        for (int k = 0; i && k < i->childCount(); ++k)
            if (QAccessibleInterface* c = i->child(k); c && !c->object() && c->state().focused) {
                i = c;
                break;
            }
        const QString udito = i ? (i->text(QAccessible::Name) + u' ' + i->text(QAccessible::Description)).simplified() : QString();
        // A figure is drawn in runs (its number, then its words): read with no blanks, whichever way it is spaced.
        const auto senzaSpazi = [](QString t) { return t.remove(u' '); };
        if (!senzaSpazi(udito).contains(senzaSpazi(titolo)))
            ADD_FAILURE() << s.pagina << ", " << s.stato << ": the page opens on «" << (i ? i->text(QAccessible::Name).toStdString() : "")
                          << "», heard without the page's headline «" << titolo.toStdString() << "»; its description is «"
                          << (i ? i->text(QAccessible::Description).toStdString() : "") << "»";
    }
    // The page's headline: the largest words it draws in sight, the first in reading order among equals.
    static QString titoloDellaPagina(QWidget& pagina) {
        const prova::TestoDisegnato* titolo = nullptr;
        const std::vector<prova::TestoDisegnato> testi = prova::testiDisegnati(pagina);
        for (const prova::TestoDisegnato& t : testi) {
            if (t.visibile.isEmpty() || std::none_of(t.testo.begin(), t.testo.end(), [](QChar c) { return c.isLetterOrNumber(); }))
                continue;
            const double alto = t.riga.height(), meglio = titolo ? titolo->riga.height() : 0;
            if (!titolo || alto > meglio + 0.5 ||
                (alto > meglio - 0.5 && (t.riga.top() < titolo->riga.top() - 0.5 ||
                                         (std::abs(t.riga.top() - titolo->riga.top()) <= 0.5 && t.riga.left() < titolo->riga.left()))))
                titolo = &t;
        }
        if (std::getenv("VELTO_FERMATE_TAB"))
            for (const prova::TestoDisegnato& t : testi)
                if (t.riga.height() > 20)
                    std::fprintf(stderr, "  run «%s» h=%.1f top=%.1f view=%s name=«%s»\n", t.testo.toUtf8().constData(), t.riga.height(),
                                 t.riga.top(), t.vista ? t.vista->metaObject()->className() : "?",
                                 t.vista ? t.vista->accessibleName().toUtf8().constData() : "");
        return titolo ? titolo->testo.simplified() : QString();
    }
    // A question the state's key opened (a confirmation's «…: va bene?»): the
    // button the keyboard was handed to is heard with it.
    static void controllaDomanda(const Stato& s) {
        QWidget* f = QApplication::focusWidget();
        if (!f || !qobject_cast<QAbstractButton*>(f)) return;
        const QString domanda = domandaIntorno(f);
        if (std::getenv("VELTO_FERMATE_TAB"))
            std::fprintf(stderr, "%s, %s: «%s» with the question «%s», described «%s»\n", s.pagina.c_str(), s.stato.c_str(),
                         f->accessibleName().toUtf8().constData(), domanda.toUtf8().constData(),
                         f->accessibleDescription().toUtf8().constData());
        if (!domanda.isEmpty() && !f->accessibleDescription().contains(domanda))
            ADD_FAILURE() << s.pagina << ", " << s.stato << ": «" << f->accessibleName().toStdString()
                          << "» takes the keyboard without the question «" << domanda.toStdString()
                          << "»; its description is «" << f->accessibleDescription().toStdString() << "»";
    }
    // The key that brings the state is pressed now: what was heard before it was the way there.
    static void tastoPremuto() {
        if (uditiAdesso_) uditiAdesso_->dimentica();
    }

    // After the state's action the keyboard comes to a control of `pagina`, the page shown, and stays there.
    static void fuocoDopo(const Stato& s, QWidget* pagina) {
        const auto sullaPagina = [pagina] {
            QWidget* f = QApplication::focusWidget();
            return pagina && f && f != pagina && pagina->isAncestorOf(f) && f->isVisible() && f->isEnabled();
        };
        const bool arriva = prova::aspettaFinche(sullaPagina);
        prova::smaltisciEventi();
        QWidget* f = QApplication::focusWidget();
        if (arriva && sullaPagina()) {
            if (!s.ritornoA.empty() && f->accessibleName().toStdString() != s.ritornoA)
                ADD_FAILURE() << s.pagina << ", " << s.stato << ": after «" << s.azione << "» the keyboard is on «"
                              << f->accessibleName().toStdString() << "», not back on «" << s.ritornoA
                              << "», the control that opened what it closed";
            else if (s.ritornoA.empty() && eSoloDaScegliere(f) &&
                     f->accessibleName().toStdString().find(s.azione) == std::string::npos)
                ADD_FAILURE() << s.pagina << ", " << s.stato << ": after «" << s.azione << "» the keyboard is on «"
                              << f->accessibleName().toStdString()
                              << "», a control only the person goes to (a switch one Space turns over, quitting)";
            return;
        }
        ADD_FAILURE() << s.pagina << ", " << s.stato << ": after «" << s.azione << "» the keyboard is on "
                      << (f ? "«" + f->accessibleName().toStdString() + "» (" + f->metaObject()->className() + ")"
                            : std::string("nothing"))
                      << ", not on a control of the page shown";
    }
    // Whether a screen of kind `Schermata` comes to show in the window.
    template <typename Schermata>
    bool mostrata() {
        // The page it replaces may still be there, hidden until it is deleted.
        return prova::aspettaFinche([&] {
            const auto schermate = finestra_.findChildren<Schermata*>();
            return std::any_of(schermate.begin(), schermate.end(), [](const Schermata* s) { return s->isVisible(); });
        });
    }
    // The button of `dentro` titled `titolo` that is shown and can be pressed.
    static QAbstractButton* tastoVisibile(QWidget& dentro, const QString& titolo) {
        for (QAbstractButton* b : dentro.findChildren<QAbstractButton*>())
            if (b->text() == titolo && b->isVisible() && b->isEnabled()) return b;
        return nullptr;
    }
    // `descrizione` reads, whole, a sentence the view shows now (the question, what it removes).
    static bool haParoleDellaDomanda(QWidget& vista, const QString& descrizione) {
        if (descrizione.isEmpty()) return false;
        for (const QWidget* w : vista.findChildren<QWidget*>()) {
            const auto* l = qobject_cast<const QLabel*>(w);
            const QString parole = l ? l->text() : w->accessibleName();
            if (w->isVisible() && !qobject_cast<const QAbstractButton*>(w) && parole.count(u' ') >= 3 &&
                descrizione.contains(parole))
                return true;
        }
        return false;
    }
    // `vista` once its events are done and it stands still, else none.
    static QWidget* ferma(QWidget& vista) {
        prova::smaltisciEventi();
        return prova::vistaFerma(vista) ? &vista : nullptr;
    }
    // The last button of `dentro` shown and enabled whose title starts with `inizio` («Togli 3 MB»).
    static QAbstractButton* tastoCheComincia(QWidget& dentro, const QString& inizio) {
        QAbstractButton* trovato = nullptr;
        for (QAbstractButton* b : dentro.findChildren<QAbstractButton*>())
            if (b->text().startsWith(inizio) && b->isVisible() && b->isEnabled()) trovato = b;
        return trovato;
    }
    // That button pressed as the keyboard presses it: focused, then Return.
    static bool premiConLaTastiera(QWidget& dentro, const QString& titolo) {
        return premi(tastoVisibile(dentro, titolo));
    }
    // In its window made active first: only there the keyboard is the button's.
    static bool premi(QAbstractButton* tasto) {
        if (!tasto) return false;
        tasto->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(tasto->window(), 30000)) return false;
        tasto->setFocus(Qt::TabFocusReason);
        prova::smaltisciEventi();
        tastoPremuto();
        QTest::keyClick(tasto, Qt::Key_Return);
        return true;
    }

    static inline prova::FuochiUditi* uditiAdesso_ = nullptr;

    prova::MonitorFinto monitor_;
    FinestraSagomata finestra_{larghezza, altezza};
    FinestraPuntini* contenuto_ = [this] {
        auto* c = new FinestraPuntini;
        finestra_.ospita(c);
        return c;
    }();
};

TEST_F(FermateTab, OgniPaginaEStatoDaTastiera) {
    MotoreControlli& m = Controlli::condiviso().motore();
    finestra_.show();
    StatoAntivirus& antivirus = StatoAntivirusOsservato::condiviso().motore();
    const ServiziAntivirus serviziAntivirus = antivirus.servizi();
    std::optional<EsitoAntivirus> risposta = treTrovati();
    auto scansiona = [&antivirus] {
        bool finita = false;
        antivirus.corsa().scansiona(ModoAntivirus::profonda, false, {}, [&finita](auto) { finita = true; });
        return prova::aspettaFinche([&finita] { return finita; });
    };

    std::vector<Stato> stati;
    for (const VoceIndice v : tutteLeVoci)
        stati.push_back({std::string(nomeVoce(v)), "at rest", [this, v] { return pagina(v); }, nullptr});
    // «Controlla» pressed on a section's page: its button goes off under the
    // keyboard for the whole run, as a real run turns it off, and comes back at the end.
    QPointer<QAbstractButton> tastoControlla;
    // Space last: the end of its check opens its choice, which holds the other sections' buttons.
    for (const VoceIndice v : {VoceIndice::prestazioni, VoceIndice::sicurezza, VoceIndice::spazio}) {
        const Sezione sez = *sezioneDellaVoce(v);
        stati.push_back({std::string(nomeVoce(v)), "while «Controlla» runs", [&, v, sez]() -> QWidget* {
                             QWidget* w = pagina(v);
                             tastoControlla = tastoVisibile(finestra_, QStringLiteral("Controlla"));
                             if (!tastoControlla) return nullptr;
                             tastoControlla->setFocus(Qt::TabFocusReason);
                             prova::smaltisciEventi();
                             tastoPremuto();
                             m.nucleo().impostaAttiva(sez);
                             m.giro().impostaStato(sez, StatoControllo::inCorso("Leggo le cartelle", 0.3));
                             return prova::aspettaFinche([&] { return tastoControlla && !tastoControlla->isEnabled(); }) ? w : nullptr;
                         }, nullptr, "Controlla"});
        // Its next step: the keyboard stays on the step's words, which read the new step.
        stati.push_back({std::string(nomeVoce(v)), "at the next step of «Controlla»", [&, v, sez]() -> QWidget* {
                             m.giro().impostaStato(sez, StatoControllo::inCorso("Leggo i file", 0.6));
                             prova::smaltisciEventi();
                             return pagina(v);
                         }, nullptr, "", "", Udito::nulla});
        // Rows that come while it still runs (Sicurezza's protections before its scan) wait for the end: nothing moves.
        stati.push_back({std::string(nomeVoce(v)), "when rows come while «Controlla» runs", [&, v, sez]() -> QWidget* {
                             m.giro().impostaRisultati(sez, {RigaRisultato::nuova("Firewall", "spento", L::attenzione)});
                             prova::smaltisciEventi();
                             return pagina(v);
                         }, nullptr, "", "", Udito::nulla});
        // Its end, with the rows it found: the results take the page, and the keyboard the sentence that sums them up.
        stati.push_back({std::string(nomeVoce(v)), "at the end of «Controlla»", [&, v, sez]() -> QWidget* {
                             // In the engine's order: the rows and the state first, the running section last.
                             m.giro().impostaRisultati(sez, {RigaRisultato::nuova("Firewall", "spento", L::attenzione)});
                             m.giro().impostaStato(sez, StatoControllo::fatto());
                             m.nucleo().impostaAttiva(std::nullopt);
                             // Space has no results page of its own: its sentence tells the end on the same page.
                             if (!prova::aspettaFinche([&] {
                                     const auto* r = finestra_.findChild<PaginaRisultati*>();
                                     return (r && r->isVisible()) || (tastoControlla && tastoControlla->isEnabled());
                                 }))
                                 return nullptr;
                             return pagina(v);
                         }, nullptr, "Controlla", "", Udito::paroleDellaFine});
    }
    // The general check from its «Controlla», section by section: the keyboard
    // goes to «Ferma» once and stays on that one button through the sections;
    // the arrows on it stay on the page.
    const auto giroSu = [&m](Sezione sez) {
        m.nucleo().impostaAttiva(sez);
        m.giro().impostaFase(Fase::giro(sez));
        m.giro().impostaStato(sez, StatoControllo::inCorso("Leggo le cartelle", 0.3));
    };
    stati.push_back({"generale", "while its check runs", [&, giroSu]() -> QWidget* {
                         pagina(VoceIndice::generale);
                         QAbstractButton* controlla = tastoVisibile(finestra_, QStringLiteral("Controlla"));
                         if (!controlla) return nullptr;
                         controlla->setFocus(Qt::TabFocusReason);
                         prova::smaltisciEventi();
                         tastoPremuto();
                         giroSu(Sezione::spazio);
                         if (!prova::aspettaFinche([&] { return tastoVisibile(finestra_, QStringLiteral("Ferma")); })) return nullptr;
                         return pagina(VoceIndice::generale);
                     }, nullptr, "Controlla"});
    stati.push_back({"generale", "at its check's next section", [&, giroSu]() -> QWidget* {
                         giroSu(Sezione::sicurezza);
                         prova::smaltisciEventi();
                         return pagina(VoceIndice::generale);
                     }, nullptr, "", "", Udito::nulla});
    stati.push_back({"generale", "the arrows on «Ferma» while it runs", [&]() -> QWidget* {
                         QAbstractButton* ferma = tastoVisibile(finestra_, QStringLiteral("Ferma"));
                         if (!ferma) return nullptr;
                         ferma->setFocus(Qt::TabFocusReason);
                         for (const Qt::Key freccia : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Down}) {
                             QTest::keyClick(QApplication::focusWidget(), freccia);
                             prova::smaltisciEventi();
                             QWidget* f = QApplication::focusWidget();
                             if (!f || !contenuto_->contenuto()->isAncestorOf(f))
                                 ADD_FAILURE() << "generale, while its check runs: an arrow took the keyboard off the page, to "
                                               << (f ? "«" + f->accessibleName().toStdString() + "»" : std::string("nothing"));
                         }
                         return pagina(VoceIndice::generale);
                     }, nullptr});
    // The next section after those arrows: wherever they left the keyboard, it stays there, with no key pressed.
    QPointer<QWidget> doveLeFrecce;
    stati.push_back({"generale", "at its check's next section after the arrows", [&, giroSu]() -> QWidget* {
                         doveLeFrecce = QApplication::focusWidget();
                         // The section on screen ends first, as a run's does: its step's line makes room for its rows.
                         m.giro().impostaStato(Sezione::sicurezza, StatoControllo::fatto());
                         prova::smaltisciEventi();
                         giroSu(Sezione::prestazioni);
                         prova::smaltisciEventi();
                         return pagina(VoceIndice::generale);
                     }, nullptr, "", "", Udito::nulla, false, [&](QWidget&) {
                         QWidget* f = QApplication::focusWidget();
                         EXPECT_TRUE(doveLeFrecce && f == doveLeFrecce)
                             << "generale, its check's next section: the keyboard the arrows left on "
                             << (doveLeFrecce ? doveLeFrecce->metaObject()->className() : "a control gone since")
                             << " moved to «" << (f ? f->accessibleName().toStdString() : std::string("nothing"))
                             << "» with no key pressed";
                     }});
    // Its end, the keyboard last on «Ferma»: the report takes the page, and the keyboard the sentence that sums it up.
    stati.push_back({"generale", "at its check's end", [&]() -> QWidget* {
                         QAbstractButton* ferma = tastoVisibile(finestra_, QStringLiteral("Ferma"));
                         if (!ferma) return nullptr;
                         ferma->setFocus(Qt::TabFocusReason);
                         prova::smaltisciEventi();
                         tastoPremuto();
                         controlloFatto(m);
                         m.riordino().impostaRifinitura(Rifinitura::scelta);
                         m.giro().impostaFase(Fase::di(FaseControllo::resoconto));
                         return mostrata<SchermataResoconto>() ? pagina(VoceIndice::generale) : nullptr;
                     }, [&] { m.giro().impostaFase(Fase{}); }, "", "", Udito::paroleDellaFine});
    // Chosen in the sidebar with the keyboard: the keyboard goes with the person into the page.
    const auto dallIndice = [this](VoceIndice v) -> QWidget* {
        pagina(v == VoceIndice::generale ? VoceIndice::impostazioni : VoceIndice::generale);
        BarraIndice* barra = contenuto_->barra();
        barra->setFocus(Qt::TabFocusReason);
        QTest::keyClick(barra, Qt::Key_Home);
        for (int i = 0; i < int(tutteLeVoci.size()) && barra->voceAFuoco() != v; ++i) QTest::keyClick(barra, Qt::Key_Down);
        prova::smaltisciEventi();
        tastoPremuto();
        QTest::keyClick(barra, Qt::Key_Return);
        return contenuto_->voce() == v ? pagina(v) : nullptr;
    };
    // Every page: settings open on their first stop; the others on the control they are about; each heard by its headline first.
    for (const VoceIndice v : tutteLeVoci)
        stati.push_back({std::string(nomeVoce(v)), "reached from the sidebar by Return", [dallIndice, v] { return dallIndice(v); },
                         nullptr, "Indice", "", Udito::dallAzione, v == VoceIndice::impostazioni, {}, true});
    stati.push_back({"generale", "done", [&] {
                         controlloFatto(m);
                         return pagina(VoceIndice::generale);
                     }, nullptr});
    stati.push_back({"generale", "its report", [&] {
                         m.giro().impostaFase(Fase::di(FaseControllo::resoconto));
                         m.riordino().impostaRifinitura(Rifinitura::scelta);
                         return pagina(VoceIndice::generale);
                     }, nullptr});
    // Another page opened while the report fades out: the report's question is no description there.
    stati.push_back({"rimedi", "opened over the general check's report", [&] {
                         return pagina(VoceIndice::rimedi);
                     }, [&] { pagina(VoceIndice::generale); }});
    // «Rendi velto» with an app to close chosen, then its run, held at work as
    // a long run holds it, the keyboard last on «Sì, rendi velto».
    const ServiziControlli serviziGenerale = m.servizi();
    stati.push_back({"generale", "its confirmation, by «Rendi velto»", [&]() -> QWidget* {
                         auto s = m.servizi();
                         s.proponiAzioni = [] {
                             return std::vector<Proposta>{
                                 {"chiudi:1", Proposta::Tipo::chiudi, "Firefox", "1 GB, senza finestre", std::nullopt, {1}, 1u << 30, {}}};
                         };
                         m.impostaServizi(std::move(s));
                         m.riordino().preparaResoconto();
                         pagina(VoceIndice::generale);
                         if (!premiConLaTastiera(finestra_, QStringLiteral("Rendi velto"))) return nullptr;
                         return m.riordino().rifinitura() == Rifinitura::conferma ? pagina(VoceIndice::generale) : nullptr;
                     }, nullptr, "Rendi velto", "Annulla"});
    stati.push_back({"generale", "while «Rendi velto» works", [&]() -> QWidget* {
                         QAbstractButton* si = tastoVisibile(finestra_, QStringLiteral("Sì, rendi velto"));
                         if (!si) return nullptr;
                         si->setFocus(Qt::TabFocusReason);
                         prova::smaltisciEventi();
                         tastoPremuto();
                         m.passiVelto().nuovaCorsa(passiVeltoDaProposte(m.riordino().proposteScelte()));
                         m.riordino().impostaRifinitura(Rifinitura::lavoro);
                         return mostrata<SchermataLavoro>() ? pagina(VoceIndice::generale) : nullptr;
                     }, nullptr, "Sì, rendi velto"});
    stati.push_back({"generale", "its end page", [&]() -> QWidget* {
                         tastoPremuto();
                         SchermataFine::liberatoAdesso = [] { return std::optional<std::int64_t>(181'500'000); };
                         m.riordino().impostaRifinitura(Rifinitura::fatta);
                         return mostrata<SchermataFine>() ? pagina(VoceIndice::generale) : nullptr;
                     }, [&] {
                         m.riordino().impostaRifinitura(Rifinitura::scelta);
                         m.giro().impostaFase(Fase{});
                         m.impostaServizi(serviziGenerale);
                         m.passiVelto().nuovaCorsa({});
                         SchermataFine::liberatoAdesso = nullptr;
                     }, "Sì, rendi velto", "", Udito::paroleDellaFine});
    for (const VoceIndice v : {VoceIndice::spazio, VoceIndice::sicurezza, VoceIndice::prestazioni})
        stati.push_back({std::string(nomeVoce(v)), "after the check", [this, v] { return pagina(v); }, nullptr});
    // Sicurezza as the app has it: the check reads the shared antivirus model,
    // so the page's bar carries the quarantine's buttons; the shell follows its phase.
    const ServiziControlli serviziControlli = m.servizi();
    const QMetaObject::Connection riporta =
        QObject::connect(&StatoAntivirusOsservato::condiviso(), &StatoAntivirusOsservato::cambiato, [&antivirus] {
            StatoLavori l = StatoCondiviso::condiviso().lavori();
            l.antivirus = antivirus.fase();
            StatoCondiviso::condiviso().impostaLavori(l);
        });
    // The quarantine of the fake store, and whether its next move is refused (the helper said no).
    struct Deposito {
        std::mutex m;
        std::vector<ElementoQuarantena> elenco;
        bool rifiuta = false;
        bool rifiutaDalSecondo = false;   // the first file goes, the others stay
    } deposito;
    stati.push_back({"sicurezza", "with three findings and its bar", [&]() -> QWidget* {
                         ServiziControlli sc = m.servizi();
                         sc.antivirus = std::make_shared<FonteStatoAntivirus>(antivirus);
                         m.impostaServizi(std::move(sc));
                         ServiziAntivirus s = antivirus.servizi();
                         s.esegui = [&risposta](ModoAntivirus, bool, ScansioneFiglia::Figlio&, auto) { return risposta; };
                         s.registro = [](const std::string&) { return true; };
                         s.suona = nullptr;
                         // Every ticked file goes into the quarantine, unless the move is to be refused.
                         s.sposta = [&deposito](const std::vector<TrovatoAntivirus>& trovati, const EsitoDiUnoSpostato& esito) {
                             for (std::size_t i = 0; i < trovati.size(); ++i) {
                                 std::unique_lock chiuso(deposito.m);
                                 if (deposito.rifiuta || (deposito.rifiutaDalSecondo && i > 0)) {
                                     chiuso.unlock();
                                     esito(i, MotivoQuarantena{"permesso negato"});
                                     continue;
                                 }
                                 ElementoQuarantena q;
                                 q.id = "prova-" + std::to_string(deposito.elenco.size());
                                 q.originale = trovati[i].percorso;
                                 deposito.elenco.push_back(q);
                                 chiuso.unlock();
                                 esito(i, q);
                             }
                         };
                         s.elencoQuarantena = [&deposito] {
                             std::lock_guard chiuso(deposito.m);
                             return deposito.elenco;
                         };
                         s.rimetti = [&deposito](const ElementoQuarantena& e, std::string&) -> std::optional<MotivoQuarantena> {
                             std::lock_guard chiuso(deposito.m);
                             std::erase_if(deposito.elenco, [&](const ElementoQuarantena& d) { return d.id == e.id; });
                             return std::nullopt;
                         };
                         antivirus.impostaServizi(std::move(s));
                         if (!scansiona()) return nullptr;
                         QWidget* w = pagina(VoceIndice::sicurezza);
                         return prova::aspettaFinche([&] { return tastoVisibile(finestra_, QStringLiteral("Metti in quarantena")); })
                                    ? w
                                    : nullptr;
                     }, nullptr});
    // The question asked, taken back, asked again and answered, each by the keyboard on the bar.
    const auto rispondi = [&](const QString& tasto, FaseAntivirus dopo) -> QWidget* {
        if (!premiConLaTastiera(finestra_, tasto)) return nullptr;
        if (!prova::aspettaFinche([&] { return antivirus.fase() == dopo; })) return nullptr;
        return pagina(VoceIndice::sicurezza);
    };
    stati.push_back({"sicurezza", "its confirmation open",
                     [&] { return rispondi(QStringLiteral("Metti in quarantena"), FaseAntivirus::conferma); }, nullptr,
                     "Metti in quarantena", "Annulla"});
    stati.push_back({"sicurezza", "its confirmation taken back",
                     [&] { return rispondi(QStringLiteral("Annulla"), FaseAntivirus::risultati); }, nullptr, "Annulla"});
    stati.push_back({"sicurezza", "at the end of its move", [&]() -> QWidget* {
                         if (!rispondi(QStringLiteral("Metti in quarantena"), FaseAntivirus::conferma)) return nullptr;
                         return rispondi(QStringLiteral("Sì, sposta"), FaseAntivirus::fatta);
                     }, nullptr, "Sì, sposta", "", Udito::paroleDellaFine});
    // A move refused for every file: the findings stay, counted as still there.
    stati.push_back({"sicurezza", "after a refused move", [&]() -> QWidget* {
                         {
                             std::lock_guard chiuso(deposito.m);
                             deposito.rifiuta = true;
                         }
                         if (!scansiona() || !rispondi(QStringLiteral("Metti in quarantena"), FaseAntivirus::conferma)) return nullptr;
                         return rispondi(QStringLiteral("Sì, sposta"), FaseAntivirus::fatta);
                     }, [&] {
                         std::lock_guard chiuso(deposito.m);
                         deposito.rifiuta = false;
                     }, "Sì, sposta", "", Udito::paroleDellaFine});
    // The antivirus gone back to its start, as after the general check: the page still lists what it counts.
    stati.push_back({"sicurezza", "its findings once the antivirus is back at its start", [&]() -> QWidget* {
                         antivirus.apriDaAvviso();
                         if (!prova::aspettaFinche([&] { return antivirus.fase() == FaseAntivirus::scelta; })) return nullptr;
                         return pagina(VoceIndice::sicurezza);
                     }, nullptr});
    // One file put back from the quarantine the first move filled: its count follows the list at once.
    stati.push_back({"sicurezza", "its quarantine after a put-back", [&]() -> QWidget* {
                         // A list longer than the page, the last of it put back: the words that tell it stand at its top.
                         {
                             std::lock_guard chiuso(deposito.m);
                             for (int i = 0; i < 10; ++i) {
                                 ElementoQuarantena q;
                                 q.id = "prova-altro-" + std::to_string(i);
                                 q.originale = "/home/u/Downloads/altro-" + std::to_string(i) + ".com";
                                 deposito.elenco.push_back(q);
                             }
                         }
                         QAbstractButton* vai = nullptr;
                         for (QAbstractButton* b : finestra_.findChildren<QAbstractButton*>())
                             if (b->text().startsWith(QStringLiteral("Quarantena · ")) && b->isVisible()) vai = b;
                         if (!premi(vai)) return nullptr;
                         if (!prova::aspettaFinche([&] { return tastoVisibile(finestra_, QStringLiteral("Rimetti a posto")); }))
                             return nullptr;
                         const std::size_t prima = antivirus.quarantena().inQuarantena().size();
                         if (!premi(tastoCheComincia(finestra_, QStringLiteral("Rimetti a posto"))) ||
                             !prova::aspettaFinche([&] { return tastoVisibile(finestra_, QStringLiteral("Sì, rimetti")); }) ||
                             !premiConLaTastiera(finestra_, QStringLiteral("Sì, rimetti")) ||
                             !prova::aspettaFinche([&] { return antivirus.quarantena().inQuarantena().size() + 1 == prima; }))
                             return nullptr;
                         return pagina(VoceIndice::sicurezza);
                     }, [&] {
                         antivirus.esciDallaQuarantena();
                         m.giro().chiudiAntivirus();
                         prova::smaltisciEventi();
                     }, "Sì, rimetti"});
    // The findings in the antivirus's own page, from «Dettagli ›»: its large number counts the rows beside it.
    stati.push_back({"sicurezza", "the antivirus's details", [&]() -> QWidget* {
                         if (!premiConLaTastiera(finestra_, QStringLiteral("Dettagli ›")) || !mostrata<PaginaAntivirus>())
                             return nullptr;
                         return pagina(VoceIndice::sicurezza);
                     }, nullptr, "Dettagli ›"});
    // Its own question, from its bar, as Sicurezza's is asked: heard with the
    // question from the button the keyboard is handed to, answered by Space
    // there, and ended on the outcome's words.
    stati.push_back({"sicurezza", "the antivirus's details, its confirmation", [&]() -> QWidget* {
                         // The findings left chosen again, as the person ticks them.
                         std::set<std::string> tutti;
                         if (const auto& e = antivirus.risultato().esito())
                             for (const TrovatoAntivirus& t : e->trovati) tutti.insert(t.percorso);
                         antivirus.risultato().impostaScelti(std::move(tutti));
                         prova::smaltisciEventi();
                         if (!premi(tastoCheComincia(finestra_, QStringLiteral("Metti in quarantena"))) ||
                             !prova::aspettaFinche([&] { return antivirus.fase() == FaseAntivirus::conferma; }))
                             return nullptr;
                         return pagina(VoceIndice::sicurezza);
                     }, nullptr, "Metti in quarantena", "Annulla"});
    // Taken back: the keyboard goes back to the button the person pressed, then
    // «Indietro» leaves the details for Sicurezza, which takes the keyboard.
    stati.push_back({"sicurezza", "the antivirus's details, its confirmation taken back", [&]() -> QWidget* {
                         if (!premiConLaTastiera(finestra_, QStringLiteral("Annulla")) ||
                             !prova::aspettaFinche([&] { return antivirus.fase() == FaseAntivirus::risultati; }))
                             return nullptr;
                         const auto sulTasto = [] {
                             const QWidget* f = QApplication::focusWidget();
                             return f && f->accessibleName().startsWith(QStringLiteral("Metti in quarantena"));
                         };
                         if (!prova::aspettaFinche(sulTasto)) {
                             const QWidget* f = QApplication::focusWidget();
                             ADD_FAILURE() << "sicurezza, the antivirus's details, its confirmation taken back: the keyboard is on "
                                           << (f ? "«" + f->accessibleName().toStdString() + "» (" + f->metaObject()->className() + ")"
                                                 : std::string("nothing"))
                                           << ", not back on «Metti in quarantena (N)», the button that asked";
                         }
                         return pagina(VoceIndice::sicurezza);
                     }, nullptr, "Annulla"});
    stati.push_back({"sicurezza", "back from the antivirus's details after a question taken back", [&]() -> QWidget* {
                         if (!premiConLaTastiera(finestra_, QStringLiteral("Indietro")) ||
                             !prova::aspettaFinche([&] { return finestra_.findChildren<PaginaAntivirus*>().isEmpty(); }))
                             return nullptr;
                         return pagina(VoceIndice::sicurezza);
                     }, nullptr, "Indietro"});
    stati.push_back({"sicurezza", "the antivirus's details, at the end of its move", [&]() -> QWidget* {
                         // Asked again from the details, as the person does.
                         std::set<std::string> tutti;
                         if (const auto& e = antivirus.risultato().esito())
                             for (const TrovatoAntivirus& t : e->trovati) tutti.insert(t.percorso);
                         antivirus.risultato().impostaScelti(std::move(tutti));
                         if (!premiConLaTastiera(finestra_, QStringLiteral("Dettagli ›")) || !mostrata<PaginaAntivirus>() ||
                             !premi(tastoCheComincia(finestra_, QStringLiteral("Metti in quarantena"))) ||
                             !prova::aspettaFinche([&] { return antivirus.fase() == FaseAntivirus::conferma; }))
                             return nullptr;
                         prova::smaltisciEventi();
                         QWidget* si = tastoVisibile(finestra_, QStringLiteral("Sì, sposta"));
                         if (!si) return nullptr;
                         si->setFocus(Qt::TabFocusReason);
                         prova::smaltisciEventi();
                         tastoPremuto();
                         QTest::keyClick(si, Qt::Key_Space);
                         if (!prova::aspettaFinche([&] { return antivirus.fase() == FaseAntivirus::fatta; })) return nullptr;
                         return pagina(VoceIndice::sicurezza);
                     }, [&] {
                         m.giro().chiudiAntivirus();
                         prova::smaltisciEventi();
                     }, "Sì, sposta", "", Udito::paroleDellaFine});
    // A move that left files where they were («Spostati in parte»), then the
    // way to an arrival the watchdog holds to look at: the antivirus's list
    // opens on a control the keys move on from.
    prova::CartellaTemporanea arrivi;
    EsitoArrivo arrivato;
    stati.push_back({"sicurezza", "its arrivals, opened after a move that left some", [&]() -> QWidget* {
                         {
                             std::lock_guard chiuso(deposito.m);
                             deposito.rifiuta = false;
                             deposito.rifiutaDalSecondo = true;
                         }
                         if (!scansiona() || !rispondi(QStringLiteral("Metti in quarantena"), FaseAntivirus::conferma) ||
                             !rispondi(QStringLiteral("Sì, sposta"), FaseAntivirus::fatta))
                             return nullptr;
                         prova::scriviFile(arrivi / "strano.sh", "x");
                         arrivato.percorso = (arrivi / "strano.sh").string();
                         arrivato.livello = EsitoArrivo::Livello::sospetto;
                         arrivato.tipo = EsitoArrivo::Tipo::copione;
                         arrivato.titolo = "Copione scaricato: strano.sh";
                         arrivato.data = orologio().adesso();
                         SentinellaOsservata::condivisa().motore().riceviEsiti({arrivato});
                         if (!prova::aspettaFinche([&] {
                                 return tastoVisibile(finestra_, QString::fromStdString(tastoArriviDaGuardare(1))) != nullptr;
                             }))
                             return nullptr;
                         if (!premiConLaTastiera(finestra_, QString::fromStdString(tastoArriviDaGuardare(1))) ||
                             !prova::aspettaFinche([&] { return antivirus.fase() == FaseAntivirus::scelta; }) ||
                             !mostrata<PaginaAntivirus>())
                             return nullptr;
                         return pagina(VoceIndice::sicurezza);
                     }, [&] {
                         {
                             std::lock_guard chiuso(deposito.m);
                             deposito.rifiutaDalSecondo = false;
                         }
                         SentinellaOsservata::condivisa().motore().lascia(arrivato.id());
                         m.giro().chiudiAntivirus();
                         prova::smaltisciEventi();
                     }, "Arrivati e da guardare · 1 ›"});
    bool finestraContata = false;
    // The helper's card, asked for over Sicurezza, then declined: the page comes back with the keyboard on it.
    stati.push_back({"aiutante", "its card over Sicurezza", [&]() -> QWidget* {
                         AiutanteOsservato::condiviso().finestraAperta();   // the card is asked of an open window
                         finestraContata = true;
                         AiutanteDiSistema::condiviso().assicura([](bool) {});
                         if (!prova::aspettaFinche([&] { return tastoVisibile(finestra_, QStringLiteral("Non ora")); }))
                             return nullptr;
                         return pagina(VoceIndice::sicurezza);
                     }, nullptr, "", "", Udito::dallAzione, false, [](QWidget& vista) {
                         // Its buttons are heard inside the question they answer: a dialog named by its title.
                         QAbstractButton* no = tastoVisibile(vista, QStringLiteral("Non ora"));
                         const QAccessibleInterface* dialogo = nullptr;
                         for (QAccessibleInterface* i = no ? QAccessible::queryAccessibleInterface(no) : nullptr; i && !dialogo;
                              i = i->parent())
                             if (i->role() == QAccessible::Dialog) dialogo = i;
                         EXPECT_TRUE(dialogo && !dialogo->text(QAccessible::Description).isEmpty() &&
                                     haParoleDellaDomanda(vista, dialogo->text(QAccessible::Name)))
                             << "aiutante, its card: «Non ora» is heard outside a dialog named by the card's title";
                     }});
    stati.push_back({"sicurezza", "after the helper's card declined", [&]() -> QWidget* {
                         if (!premiConLaTastiera(finestra_, QStringLiteral("Non ora"))) return nullptr;
                         if (!prova::aspettaFinche([&] { return !AiutanteOsservato::condiviso().fase(); })) return nullptr;
                         return pagina(VoceIndice::sicurezza);
                     }, nullptr, "Non ora"});

    // The helper switched on from Impostazioni where nothing can ask for the
    // password: its card says it did not start, and its «Annulla» gives the
    // keyboard back to the switch that asked.
    stati.push_back({"impostazioni", "the helper's card, not switched on", [&]() -> QWidget* {
                         pagina(VoceIndice::impostazioni);
                         QAbstractButton* interruttore = nullptr;
                         for (QAbstractButton* b : finestra_.findChildren<QAbstractButton*>())
                             if (b->accessibleName() == QString::fromUtf8(rigaAiutanteDiSistema) && b->isVisible()) interruttore = b;
                         if (!premi(interruttore) ||
                             !prova::aspettaFinche([&] { return tastoVisibile(finestra_, QStringLiteral("Approva l'aiutante")); }))
                             return nullptr;
                         prova::servizioDiProva().errore = std::string(motivoNessunoChiedePassword);
                         if (!premiConLaTastiera(finestra_, QStringLiteral("Approva l'aiutante")) ||
                             !prova::aspettaFinche([&] {
                                 return prova::haTesto(finestra_, QString::fromUtf8(titoloAiutanteNonAcceso)) &&
                                        tastoVisibile(finestra_, QStringLiteral("Annulla"));
                             }))
                             return nullptr;
                         return pagina(VoceIndice::impostazioni);
                     }, nullptr, "Approva l'aiutante"});
    stati.push_back({"impostazioni", "after «Annulla» on the helper's card", [&]() -> QWidget* {
                         if (!premiConLaTastiera(finestra_, QStringLiteral("Annulla")) ||
                             !prova::aspettaFinche([&] { return !AiutanteOsservato::condiviso().fase(); }))
                             return nullptr;
                         return pagina(VoceIndice::impostazioni);
                     }, [] { prova::servizioDiProva().errore.reset(); }, "Annulla", "", Udito::dallAzione, false, {}, false,
                     rigaAiutanteDiSistema});

    // A remedy asked for from the keyboard: its question opens on «Annulla», heard with the card's words.
    stati.push_back({"rimedi", "its question", [&]() -> QWidget* {
                         // The remedy runs only where systemd-resolved keeps the cache.
                         std::filesystem::create_directories(luoghi().diSistema(cartellaResolved));
                         pagina(VoceIndice::rimedi);
                         if (!premiConLaTastiera(finestra_, QStringLiteral("Svuota")) ||
                             !prova::aspettaFinche([&] { return tastoVisibile(finestra_, QStringLiteral("Sì, fallo")); }))
                             return nullptr;
                         return pagina(VoceIndice::rimedi);
                     }, [&] {
                         if (QAbstractButton* annulla = tastoVisibile(finestra_, QStringLiteral("Annulla"))) annulla->click();
                         prova::smaltisciEventi();
                     }, "Svuota", "Annulla"});
    stati.push_back({"disinstalla", "its updates tab", [&]() -> QWidget* {
                         using A = Aggiornamenti::Aggiornamento;
                         std::vector<A> elenco;
                         for (const char* nome : {"Pittore", "Blender"})
                             elenco.push_back({std::string("/Applications/") + nome + ".app", nome, "1.0", "1.1", A::Fonte::sparkle, std::nullopt});
                         elenco.push_back({"/Applications/Firefox.app", "Firefox", "1.0", std::nullopt, A::Fonte::propria, std::nullopt});
                         PannelloAggiornamenti::condiviso().impostaRisultato(elenco, QDateTime::currentDateTime(), false);
                         PannelloDisinstalla& d = DisinstallaOsservato::condiviso().motore();
                         d.impostaScheda(PannelloDisinstalla::Scheda::aggiornamenti);
                         QWidget* w = pagina(VoceIndice::disinstalla);
                         return prova::aspettaFinche([&] { return !d.leggendo(); }) ? w : nullptr;
                     }, nullptr});
    // «Ricontrolla» by the keyboard (its check held by hand, as a real one takes
    // a while): the keyboard waits on the check's words, then goes to its outcome.
    stati.push_back({"disinstalla", "while its check for updates runs", [&]() -> QWidget* {
                         QAbstractButton* ricontrolla = tastoVisibile(finestra_, QStringLiteral("Ricontrolla"));
                         if (!ricontrolla) return nullptr;
                         ricontrolla->setFocus(Qt::TabFocusReason);
                         prova::smaltisciEventi();
                         tastoPremuto();
                         PannelloAggiornamenti& a = PannelloAggiornamenti::condiviso();
                         a.impostaRisultato(a.elenco(), a.quando(), true);
                         return pagina(VoceIndice::disinstalla);
                     }, nullptr, "Ricontrolla"});
    stati.push_back({"disinstalla", "at the end of its check for updates", [&]() -> QWidget* {
                         using A = Aggiornamenti::Aggiornamento;
                         PannelloAggiornamenti::condiviso().impostaRisultato(
                             {A{"/Applications/Pittore.app", "Pittore", "1.0", "1.2", A::Fonte::sparkle, std::nullopt}},
                             QDateTime::currentDateTime(), false);
                         return pagina(VoceIndice::disinstalla);
                     }, [] {
                         DisinstallaOsservato::condiviso().motore().impostaScheda(PannelloDisinstalla::Scheda::togli);
                         PannelloAggiornamenti::condiviso().impostaRisultato({}, std::nullopt, false);
                     }, "Ricontrolla", "", Udito::paroleDellaFine});

    // A whole check stopped by its «Ferma»: the page it goes back to says so, and that is heard first.
    std::unique_ptr<GeneraleDiProva> generale;
    stati.push_back({"generale", "stopped by «Ferma»", [&]() -> QWidget* {
                         generale = std::make_unique<GeneraleDiProva>();
                         generale->c.motore().giro().controllaTutto();
                         if (!prova::aspettaFinche([&] { return tastoVisibile(generale->ospite, QStringLiteral("Ferma")); }) ||
                             !premiConLaTastiera(generale->ospite, QStringLiteral("Ferma")) ||
                             !prova::aspettaFinche([&] { return generale->c.motore().giro().fermato().has_value(); }))
                             return nullptr;
                         return ferma(generale->ospite);
                     }, [&] { generale.reset(); }, "Ferma", "", Udito::paroleDellaFine});
    // The tool pages on machines of the tests' own, each a window of its own.
    std::unique_ptr<prova::LuoghiDiProva> casaAI;
    std::unique_ptr<StatoAI> statoAI;
    std::unique_ptr<VistaSpazzaturaAI> paginaAI;
    stati.push_back({"ai", "its tools found", [&]() -> QWidget* {
                         casaAI = std::make_unique<prova::LuoghiDiProva>();
                         const std::filesystem::path casa = casaAI->casa();
                         prova::fileAllocato(casa / ".local/share/claude/versions/2.0.1", 5 * prova::MiB);
                         prova::fileAllocato(casa / ".codex/cache/c", 3 * prova::MiB);
                         prova::scriviFile(casa / ".codex/auth.json", "{}");
                         prova::fileAllocato(casa / ".config/Cursor/Cache/a", 2 * prova::MiB);
                         prova::fileAllocato(casa / ".cache/huggingface/hub/models--org--nome/blobs/x", 10 * prova::MiB);
                         auto s = ServiziStatoAI::predefiniti();
                         s.ultimaAnalisiSpazio = [] { return std::optional<AnalisiSpazio>(); };
                         s.appAperte = [] { return std::set<std::string>{}; };
                         statoAI = std::make_unique<StatoAI>(s);
                         paginaAI = std::make_unique<VistaSpazzaturaAI>(*statoAI);
                         paginaAI->resize(760, 1000);
                         paginaAI->show();
                         fuocoDovutoA(paginaAI.get());   // as the window hands a page the keyboard
                         MotoreStatoAI& ai = statoAI->motore();
                         if (!prova::aspettaFinche([&] { return !ai.cerca() && ai.analisi(); })) return nullptr;
                         return ferma(*paginaAI);
                     }, nullptr});
    // Its removal from the keyboard: the question opens on its way back, the
    // end is heard first on what it freed, «Fatto» one Tab away.
    stati.push_back({"ai", "its confirmation", [&]() -> QWidget* {
                         MotoreStatoAI& ai = statoAI->motore();
                         std::set<std::string> tutte;
                         for (const VoceSpazio& v : ai.analisi()->tutteLeVoci())
                             if (!v.esclusa) tutte.insert(v.id);
                         ai.impostaScelte(std::move(tutte));
                         prova::smaltisciEventi();
                         if (!premi(tastoCheComincia(*paginaAI, QStringLiteral("Togli "))) || !prova::aspettaFinche([&] { return ai.passo() == MotoreStatoAI::Passo::conferma; })) return nullptr;
                         return ferma(*paginaAI);
                     }, nullptr, "Togli", "Indietro"});
    stati.push_back({"ai", "at the end of its removal", [&]() -> QWidget* {
                         MotoreStatoAI& ai = statoAI->motore();
                         // At its end it looks for the tools again, and the page settles once that is done.
                         if (!premiConLaTastiera(*paginaAI, QStringLiteral("Sì, togli")) ||
                             !prova::aspettaFinche([&] { return ai.passo() == MotoreStatoAI::Passo::fatta && !ai.cerca(); }))
                             return nullptr;
                         return ferma(*paginaAI);
                     }, [&] {
                         paginaAI.reset();
                         statoAI.reset();
                         casaAI.reset();
                     }, "Sì, togli", "", Udito::paroleDellaFine, false, [](QWidget& vista) {
                         // The words heard at the end carry the lines told under them (what went to the Trash).
                         QWidget* f = QApplication::focusWidget();
                         for (QLabel* riga : vista.findChildren<QLabel*>())
                             if (riga->isVisible() && (riga->text().startsWith(QStringLiteral("Nel Cestino")) ||
                                                       riga->text().startsWith(QStringLiteral("In parte:")) ||
                                                       riga->text().startsWith(QStringLiteral("Saltate:")))) {
                                 EXPECT_TRUE(f && f->accessibleDescription().contains(riga->text()))
                                     << "ai, at its end: «" << riga->text().toStdString() << "» is not heard with «"
                                     << (f ? f->accessibleName().toStdString() : std::string()) << "»";
                             }
                     }});
    // The uninstaller on apps of the test's own: its leftovers, its question
    // (on its way back) and its end, heard first on what it freed.
    std::unique_ptr<prova::LuoghiDiProva> casaDisinstalla;
    std::unique_ptr<DisinstallaOsservato> disinstalla;
    std::unique_ptr<ModaleDisinstalla> paginaDisinstalla;
    using PassoDisinstalla = PannelloDisinstalla::Passo;
    stati.push_back({"disinstalla", "the confirmation of its removal", [&]() -> QWidget* {
                         casaDisinstalla = std::make_unique<prova::LuoghiDiProva>();
                         AppDaTogliere app;
                         app.nome = "Pittore";
                         app.bid = "org.pittura.Pittore";
                         app.percorso = (casaDisinstalla->casa() / "app-pittore").string();
                         app.byte = 310'000'000;
                         Resto cache;
                         cache.percorso = (casaDisinstalla->casa() / ".cache/pittore").string();
                         cache.categoria = "Cache";
                         cache.byte = 40'000'000;
                         ServiziPannelloDisinstalla s;
                         s.leggiApp = [app] { return std::vector<AppDaTogliere>{app}; };
                         s.disegnaIcone = [](const std::vector<AppDaTogliere>&, double) {};
                         s.svuotaIcone = [] {};
                         s.appAperta = [](const std::string&) { return false; };
                         s.permesso = [] { return std::optional<bool>(); };
                         s.preparaProva = prova::provaComeScelta;
                         s.esegui = [](const std::vector<Disinstalla::ElementoProva>& e, const std::vector<AppDaTogliere>& a) {
                             Disinstalla::Esito esito;
                             esito.tolti = 40'000'000;
                             for (const auto& x : a) esito.fatte.push_back("App: " + x.nome);
                             for (const auto& x : e) esito.fatte.push_back(x.app + " · " + x.resto.categoria + ": " + x.resto.percorso);
                             return esito;
                         };
                         disinstalla = std::make_unique<DisinstallaOsservato>(std::move(s));
                         paginaDisinstalla = std::make_unique<ModaleDisinstalla>(*disinstalla, true);
                         paginaDisinstalla->resize(760, 900);
                         paginaDisinstalla->show();
                         PannelloDisinstalla& d = disinstalla->motore();
                         if (!prova::aspettaFinche([&] { return !d.leggendo(); })) return nullptr;
                         prova::mettiAiResti(d, {app}, {Disinstallazione{app, {cache}}});
                         if (!prova::aspettaFinche([&] { return tastoVisibile(*paginaDisinstalla, QStringLiteral("Disinstalla")); }) ||
                             !premiConLaTastiera(*paginaDisinstalla, QStringLiteral("Disinstalla")) ||
                             !prova::aspettaFinche([&] { return d.passi().passo() == PassoDisinstalla::conferma; }))
                             return nullptr;
                         return ferma(*paginaDisinstalla);
                     }, nullptr, "Disinstalla", "Indietro"});
    stati.push_back({"disinstalla", "at the end of its removal", [&]() -> QWidget* {
                         if (!premi(tastoCheComincia(*paginaDisinstalla, QStringLiteral("Sì, "))) ||
                             !prova::aspettaFinche([&] { return disinstalla->motore().passi().passo() == PassoDisinstalla::fatta; }))
                             return nullptr;
                         return ferma(*paginaDisinstalla);
                     }, [&] {
                         paginaDisinstalla.reset();
                         disinstalla.reset();
                         casaDisinstalla.reset();
                     }, "Sì, togli per sempre", "", Udito::paroleDellaFine});
    // Claude's old file history taken off from the keyboard: its question (on its way back) and its end.
    std::unique_ptr<PannelloClaude> claude;
    std::unique_ptr<ModaleClaude> paginaClaude;
    stati.push_back({"claude", "its confirmation", [&]() -> QWidget* {
                         StatoClaude stato;
                         stato.storico = {"/home/u/.claude/file-history/vecchia"};
                         stato.byteStorico = 5000;
                         PannelloClaude::Servizi s{[stato] { return stato; },
                                                   [](const std::vector<ChatAccesa>&, const std::vector<std::string>& storico,
                                                      const std::vector<std::string>&) {
                                                       AlleggerisciClaude::Esito e;
                                                       e.storicoTolto = storico.empty() ? 0 : 5000;
                                                       return e;
                                                   },
                                                   [](const std::string&) { return false; }, 0};
                         claude = std::make_unique<PannelloClaude>(std::move(s));
                         paginaClaude = std::make_unique<ModaleClaude>(*claude, true);
                         paginaClaude->resize(720, 900);
                         paginaClaude->show();
                         claude->caricaStato(stato);
                         if (!prova::aspettaFinche([&] { return tastoVisibile(*paginaClaude, QStringLiteral("Alleggerisci")); }) ||
                             !premiConLaTastiera(*paginaClaude, QStringLiteral("Alleggerisci")) ||
                             !prova::aspettaFinche([&] { return claude->passo() == PannelloClaude::Passo::conferma; }))
                             return nullptr;
                         return ferma(*paginaClaude);
                     }, nullptr, "Alleggerisci", "Indietro"});
    stati.push_back({"claude", "at the end of its lightening", [&]() -> QWidget* {
                         if (!premiConLaTastiera(*paginaClaude, QStringLiteral("Sì, alleggerisci")) ||
                             !prova::aspettaFinche([&] { return claude->passo() == PannelloClaude::Passo::fatta && !claude->leggendo(); }))
                             return nullptr;
                         return ferma(*paginaClaude);
                     }, [&] {
                         paginaClaude.reset();
                         claude.reset();
                     }, "Sì, alleggerisci", "", Udito::paroleDellaFine});
    std::unique_ptr<SpazioDiProva> spazio;
    stati.push_back({"spazio", "after its analysis", [&]() -> QWidget* {
                         spazio = std::make_unique<SpazioDiProva>();
                         return spazio->ferma();
                     }, nullptr});
    stati.push_back({"spazio", "its confirmation", [&]() -> QWidget* {
                         spazio.reset();   // afresh: the last state's ticks were pressed
                         spazio = std::make_unique<SpazioDiProva>();
                         if (!premi(tastoCheComincia(spazio->ospite, QStringLiteral("Togli ")))) return nullptr;
                         spazio->svuota();
                         if (spazio->c.motore().spazio().rifSpazio() != Rifinitura::conferma) return nullptr;
                         return spazio->ferma();
                     }, nullptr, "Togli", "Annulla"});
    stati.push_back({"spazio", "while it removes", [&]() -> QWidget* {
                         if (!premiConLaTastiera(spazio->ospite, QStringLiteral("Sì, togli"))) return nullptr;
                         prova::smaltisciEventi();
                         return spazio->c.motore().spazio().rifSpazio() == Rifinitura::lavoro ? &spazio->ospite : nullptr;
                     }, nullptr, "Sì, togli"});
    stati.push_back({"spazio", "at its end", [&]() -> QWidget* {
                         MotoreControlli& ms = spazio->c.motore();
                         prova::smaltisciEventi();
                         spazio->svuota();
                         spazio->pianificatore->scorri(std::chrono::seconds(3));
                         spazio->svuota();
                         if (ms.spazio().rifSpazio() != Rifinitura::fatta) return nullptr;
                         return spazio->ferma();
                     }, nullptr, "Sì, togli", "", Udito::paroleDellaFine});
    // Back to the choice after the cleaning: the headline counts what the groups still list.
    stati.push_back({"spazio", "after «Fatto»", [&]() -> QWidget* {
                         if (!premiConLaTastiera(spazio->ospite, QStringLiteral("Fatto"))) return nullptr;
                         spazio->svuota();
                         spazio->pianificatore->scorri(std::chrono::seconds(3));
                         spazio->svuota();
                         if (spazio->c.motore().spazio().rifSpazio() != Rifinitura::scelta) return nullptr;
                         return spazio->ferma();
                     }, [&] { spazio.reset(); }, "Fatto"});
    std::unique_ptr<prova::LuoghiDiProva> casaPrivacy;
    std::unique_ptr<PannelloPrivacy> privacy;
    std::unique_ptr<ModalePrivacy> paginaPrivacy;
    stati.push_back({"privacy", "with traces, a browser open", [&]() -> QWidget* {
                         casaPrivacy = std::make_unique<prova::LuoghiDiProva>();
                         std::filesystem::copy(std::filesystem::path(VELTO_CARTELLA_DATI_PROVE) / "Privacy/casa",
                                               casaPrivacy->casa(), std::filesystem::copy_options::recursive);
                         privacy = std::make_unique<PannelloPrivacy>();
                         paginaPrivacy = std::make_unique<ModalePrivacy>(*privacy, true);
                         paginaPrivacy->resize(720, 900);
                         paginaPrivacy->show();
                         if (!prova::aspettaFinche([&] { return privacy->letti() && !privacy->leggendo(); })) return nullptr;
                         for (const auto& g : privacy->gruppi()) privacy->invertiTendina(g.first);
                         prova::smaltisciEventi();
                         fuocoDovutoA(paginaPrivacy.get());   // as the window hands a page the keyboard
                         prova::smaltisciEventi();
                         return paginaPrivacy.get();
                     }, nullptr});
    // Its removal from the keyboard: the question opens on its way back, the
    // end is heard first on what it removed, «Fatto» one Tab away.
    using PassoPrivacy = PannelloPrivacy::Passo;
    stati.push_back({"privacy", "its confirmation", [&]() -> QWidget* {
                         for (const VocePrivacy& v : privacy->voci())
                             if (privacy->puoScegliere(v.id()) && privacy->vociScelte().empty()) privacy->invertiScelta(v.id());
                         prova::smaltisciEventi();
                         if (!premi(tastoCheComincia(*paginaPrivacy, QStringLiteral("Togli "))) ||
                             !prova::aspettaFinche([&] { return privacy->passo() == PassoPrivacy::conferma; }))
                             return nullptr;
                         return ferma(*paginaPrivacy);
                     }, nullptr, "Togli", "Indietro"});
    stati.push_back({"privacy", "at the end of its removal", [&]() -> QWidget* {
                         using P = PassoPrivacy;
                         if (!premiConLaTastiera(*paginaPrivacy, QStringLiteral("Sì, togli per sempre")) ||
                             !prova::aspettaFinche([&] { return privacy->passo() == P::fatta && !privacy->leggendo(); }))
                             return nullptr;
                         return ferma(*paginaPrivacy);
                     }, nullptr, "Sì, togli per sempre", "", Udito::paroleDellaFine});
    // Every trace left removed, then «Fatto»: the list read again is empty, and the keyboard still on a control it shows.
    stati.push_back({"privacy", "after «Fatto» with nothing left", [&]() -> QWidget* {
                         using P = PassoPrivacy;
                         if (!premiConLaTastiera(*paginaPrivacy, QStringLiteral("Fatto")) ||
                             !prova::aspettaFinche([&] { return privacy->passo() == P::scelta && !privacy->leggendo(); }))
                             return nullptr;
                         for (const VocePrivacy& v : privacy->voci())
                             if (privacy->puoScegliere(v.id()) && !privacy->scelte().count(v.id())) privacy->invertiScelta(v.id());
                         prova::smaltisciEventi();
                         if (!premi(tastoCheComincia(*paginaPrivacy, QStringLiteral("Togli "))) ||
                             !prova::aspettaFinche([&] { return privacy->passo() == P::conferma; }) ||
                             !premiConLaTastiera(*paginaPrivacy, QStringLiteral("Sì, togli per sempre")) ||
                             !prova::aspettaFinche([&] { return privacy->passo() == P::fatta && !privacy->leggendo(); }) ||
                             !premiConLaTastiera(*paginaPrivacy, QStringLiteral("Fatto")) ||
                             !prova::aspettaFinche([&] { return privacy->passo() == P::scelta && !privacy->leggendo(); }))
                             return nullptr;
                         return privacy->voci().empty() ? ferma(*paginaPrivacy) : nullptr;
                     }, [&] {
                         paginaPrivacy.reset();
                         privacy.reset();
                         casaPrivacy.reset();
                     }, "Fatto"});
    std::unique_ptr<prova::MacchinaServizi> macchina;
    std::unique_ptr<PannelloServizi> servizi;
    std::unique_ptr<PannelloAccesso> accesso;
    std::unique_ptr<ModaleServizi> paginaServizi;
    stati.push_back({"servizi", "in background, groups open", [&]() -> QWidget* {
                         macchina = std::make_unique<prova::MacchinaServizi>();
                         for (const char* p : {"/usr/bin/syncthing", "/opt/acme/bin/acme"}) macchina->programma(p);
                         using U = prova::UnitaDiProva;
                         macchina->aggiungi(U{"syncthing.service", false, "enabled", 301, "/usr/bin/syncthing", ""});
                         macchina->aggiungi(U{"syncthing-inotify.service", false, "enabled", 302, "/usr/bin/syncthing", ""});
                         macchina->aggiungi(U{"acme-agent.service", false, "enabled", 303, "/opt/acme/bin/acme", ""});
                         macchina->aggiungi(U{"vecchio-backup.service", false, "disabled", {}, "/usr/bin/true", ""});
                         prova::scriviFile(macchina->l.casa() / ".config/autostart/note.desktop",
                                           "[Desktop Entry]\nType=Application\nName=Note\nExec=/usr/bin/true\n");
                         prova::scriviFile(macchina->l.casa() / ".config/autostart/orologio.desktop",
                                           "[Desktop Entry]\nType=Application\nName=Orologio\nExec=/usr/bin/true\n");
                         // Two items taken off: two ways back, each of its own item.
                         for (const char* nome : {"Meteo", "Lavagna"})
                             prova::scriviFile(macchina->l.casa() / (std::string(".config/autostart/") + nome + ".desktop"),
                                               std::string("[Desktop Entry]\nType=Application\nName=") + nome +
                                                   "\nExec=/usr/bin/true\nHidden=true\n");
                         servizi = std::make_unique<PannelloServizi>();
                         accesso = std::make_unique<PannelloAccesso>();
                         paginaServizi = std::make_unique<ModaleServizi>(*servizi, *accesso, true);
                         paginaServizi->resize(720, 1000);
                         paginaServizi->show();
                         if (!prova::aspettaFinche([&] { return servizi->letti() && !servizi->leggendo(); })) return nullptr;
                         for (const auto& g : servizi->accesiPerMarca()) servizi->invertiTendina(g.first);
                         prova::smaltisciEventi();
                         return paginaServizi.get();
                     }, nullptr});
    stati.push_back({"servizi", "at login", [&]() -> QWidget* {
                         auto* vai = prova::tasto(*paginaServizi, QStringLiteral("Vai ad All'accesso ›"));
                         if (!vai) return nullptr;
                         vai->click();
                         if (!prova::aspettaFinche([&] { return prova::haTesto(*paginaServizi, QStringLiteral("App all'accesso")); }))
                             return nullptr;
                         prova::smaltisciEventi();
                         return paginaServizi.get();
                     }, nullptr});
    // «Leggi» by the keyboard: the reading's button keeps it, then the count of what was read takes it.
    stati.push_back({"servizi", "at login, read by «Leggi»", [&]() -> QWidget* {
                         if (accesso->letti() || !premiConLaTastiera(*paginaServizi, QStringLiteral("Leggi"))) return nullptr;
                         if (!prova::aspettaFinche([&] { return accesso->letti() && !accesso->leggendo(); })) return nullptr;
                         prova::smaltisciEventi();
                         return paginaServizi.get();
                     }, nullptr, "Leggi", "", Udito::paroleDellaFine});
    // One service switched off from the keyboard: its question, then its end heard first on what it did.
    using PassoServizi = PannelloServizi::Passo;
    stati.push_back({"servizi", "the confirmation of «Spegni»", [&]() -> QWidget* {
                         servizi->impostaScheda(PannelloServizi::Scheda::background);
                         const auto gruppi = servizi->accesiPerMarca();
                         if (gruppi.empty() || gruppi.front().second.empty()) return nullptr;
                         servizi->invertiScelta(gruppi.front().second.front().id());
                         prova::smaltisciEventi();
                         if (!premi(tastoCheComincia(*paginaServizi, QStringLiteral("Spegni"))) ||
                             !prova::aspettaFinche([&] { return servizi->passo() == PassoServizi::conferma; }))
                             return nullptr;
                         return ferma(*paginaServizi);
                     }, nullptr, "Spegni"});
    stati.push_back({"servizi", "at the end of «Spegni»", [&]() -> QWidget* {
                         if (!premiConLaTastiera(*paginaServizi, QStringLiteral("Sì, spegni")) ||
                             !prova::aspettaFinche([&] { return servizi->passo() == PassoServizi::fatta && !servizi->leggendo(); }))
                             return nullptr;
                         return ferma(*paginaServizi);
                     }, nullptr, "Sì, spegni", "", Udito::paroleDellaFine});
    // Its end's button, in the window's page: the tool's own start again, read anew, the keyboard on it.
    stati.push_back({"servizi", "after its end's button", [&]() -> QWidget* {
                         QAbstractButton* fine = tastoVisibile(*paginaServizi, QString::fromUtf8(tastoFineFatto));
                         if (!fine) fine = tastoVisibile(*paginaServizi, QString::fromUtf8(tastoFineChiudi));
                         if (!premi(fine) || !prova::aspettaFinche([&] {
                                 return servizi->aperto() && servizi->passo() == PassoServizi::scelta && !servizi->leggendo();
                             }))
                             return nullptr;
                         return ferma(*paginaServizi);
                     }, [&] {
                         paginaServizi.reset();
                         accesso.reset();
                         servizi.reset();
                         macchina.reset();
                     }, "Fatto"});

    // The tray panel and an alert pill, windows of their own.
    // The panel in its floating window, as the window's key opens it: the keyboard is on its first control at once.
    std::unique_ptr<FinestraSospesa> sospesa;
    PannelloPuntini* pannello = nullptr;
    stati.push_back({"pannello", "opened from the keyboard", [&]() -> QWidget* {
                         sospesa = std::make_unique<FinestraSospesa>();
                         pannello = new PannelloPuntini(*monitor_.monitor, std::numeric_limits<double>::infinity(), [] {},
                                                        sospesa.get());
                         sospesa->resize(pannello->sizeHint().expandedTo(QSize(502, 760)));
                         pannello->resize(sospesa->size());
                         sospesa->show();
                         if (!prova::aspettaFinche([&] { return pannello->acceso() >= 1.0; })) return nullptr;
                         prova::smaltisciEventi();
                         return sospesa.get();
                     }, nullptr, "Pannello di Velto"});
    // Its quick clean by the keyboard: «Pulisci», then the offer's «Elimina»; its end's line is heard first.
    stati.push_back({"pannello", "the offer of its quick clean", [&]() -> QWidget* {
                         monitor_.spazzatura = {{"log", "Log vecchi", "", {}, 2'000'000}};
                         monitor_.esitoPulizia = {2'000'000, 0, 0, {}, Verdetto::fatto};
                         if (!premiConLaTastiera(*sospesa, QStringLiteral("Pulisci"))) return nullptr;
                         if (!prova::aspettaFinche([&] {
                                 prova::pianificatoreDiProva().passa();   // the search's shortest time on screen
                                 return monitor_.m().pannello().lavoro == Lavoro::confermaPulizia;
                             }))
                             return nullptr;
                         return sospesa.get();
                     }, nullptr, "Pulisci", "Annulla"});
    stati.push_back({"pannello", "at the end of its quick clean", [&]() -> QWidget* {
                         if (!premiConLaTastiera(*sospesa, QStringLiteral("Elimina 2 MB"))) return nullptr;
                         if (!prova::aspettaFinche([&] {
                                 prova::pianificatoreDiProva().passa();   // the clean's shortest time on screen, gone by
                                 return !monitor_.m().pannello().lavoro;
                             }))
                             return nullptr;
                         return sospesa.get();
                     }, nullptr, "Elimina 2 MB", "", Udito::paroleDellaFine});
    // «Libera» by the keyboard: the card's answer is heard first, on its own words.
    stati.push_back({"pannello", "at the end of «Libera»", [&]() -> QWidget* {
                         if (!premiConLaTastiera(*sospesa, QStringLiteral("Libera"))) return nullptr;
                         if (!prova::aspettaFinche([&] {
                                 prova::pianificatoreDiProva().passa();   // the job's shortest time on screen, gone by
                                 return !monitor_.m().pannello().lavoro && monitor_.m().pannello().esitoMemoria;
                             }))
                             return nullptr;
                         return sospesa.get();
                     }, [&] { sospesa.reset(); }, "Libera", "", Udito::paroleDellaFine});
    stati.push_back({"pillola", "shown, F6 pressed", [&]() -> QWidget* {
                         PillolaAvvisi::condivisa().mostra({"disco", "Disco quasi pieno", "Restano 400 MB.", "Apri lo Spazio", false},
                                                           false, [] {});
                         auto* f = PillolaAvvisi::condivisa().finestra();
                         if (!f || !prova::aspettaFinche([f] { return f->isVisible(); })) return nullptr;
                         // Reached as the person reaches it: F6 from the window with the keyboard.
                         finestra_.activateWindow();
                         if (!QTest::qWaitForWindowActive(&finestra_, 30000) || !QApplication::focusWidget()) return nullptr;
                         QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
                         if (!prova::aspettaFinche([f] { return f->isAncestorOf(QApplication::focusWidget()) && f->dentro() >= 1.0; }))
                             return nullptr;
                         return f;
                     }, [] { PillolaAvvisi::condivisa().chiudi(true); }});

    controlla(stati);

    if (finestraContata) AiutanteOsservato::condiviso().finestraChiusa();
    QObject::disconnect(riporta);
    m.impostaServizi(serviziControlli);
    risposta.reset();   // the next scan finds nothing: the shared model goes back to no findings
    EXPECT_TRUE(scansiona());
    antivirus.impostaServizi(serviziAntivirus);
}

}  // namespace
}  // namespace velto
