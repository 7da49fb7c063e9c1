// Every page and state of the main window, the tray panel and an alert pill
// as the keyboard alone meets them: one table of states, one set of rules
// (prova::difettiDelleFermate) read at each. Every Tab stop is in sight,
// named in words and told apart from the stops beside it; the chain follows
// the reading order and takes each list as one stop; Space on a tick keeps
// the keyboard and the object.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "AmbienteGuscio.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/App/PillolaAvvisi.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Condivisi/FabbricaPagine.h"
#include "interfaccia/Controlli/PaginaGenerale.h"
#include "interfaccia/Controlli/PagineSezioni.h"
#include "interfaccia/Controlli/SchermataFine.h"
#include "interfaccia/FermateTab.h"
#include "interfaccia/FinestraGrande/BarraIndice.h"
#include "interfaccia/FinestraGrande/FinestraPuntini.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "interfaccia/Monitor/MonitorFinto.h"
#include "interfaccia/Monitor/PannelloPuntini.h"
#include "motore/Antivirus/StatoAntivirus.h"
#include "motore/Controlli/MotoreControlli.h"
#include "motore/Finestra/VoceIndice.h"

namespace velto {
namespace {

using L = LivelloRiga;

constexpr int larghezza = 1120, altezza = 780;

// Faults the audit finds that another piece of work mends (where the focus
// goes after an action, a list that takes several stops, the security
// findings and their order, scrolling into view). Each is passed over until
// that work lands; then its line goes. Keyed by page, state, rule and control.
const std::vector<prova::Concessione> concessioni = {
};

struct Stato {
    std::string pagina, stato;
    // Brings the window (or a view of its own) to the state; returns the view
    // to audit, or none when the state cannot be reached.
    std::function<QWidget*()> porta;
    std::function<void()> lascia;   // undoes what `porta` set, when needed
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

void registraConIControlli() {
    prova::registraOgniPagina();
    auto& pagine = FabbricaPagine::condivisa().pagine;
    for (Sezione s : tutteLeSezioni)
        pagine[paginaDellaSezione(s)] = [s](bool) -> QWidget* { return new PaginaSezione(s, Controlli::condiviso()); };
    pagine[VoceIndice::generale] = [](bool) -> QWidget* { return new PaginaGenerale(Controlli::condiviso()); };
}

bool concesso(const std::string& pagina, const std::string& stato, const prova::DifettoTab& d,
              std::set<const prova::Concessione*>& usate) {
    for (const prova::Concessione& c : concessioni)
        if (c.pagina == pagina && c.stato == stato && c.regola == d.regola && c.controllo == d.controllo) {
            usate.insert(&c);
            return true;
        }
    return false;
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
        std::set<const prova::Concessione*> usate;
        for (const Stato& s : stati) {
            QWidget* vista = s.porta();
            if (!vista) {
                ADD_FAILURE() << s.pagina << ", " << s.stato << ": the state was not reached";
                continue;
            }
            vista->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(vista->window(), 30000)) << s.pagina << ", " << s.stato;
            if (std::getenv("VELTO_FERMATE_TAB")) std::fprintf(stderr, "%s, %s:\n", s.pagina.c_str(), s.stato.c_str());
            std::vector<QWidget*> regioni;
            if (vista == &finestra_) regioni = {contenuto_->barra(), contenuto_->contenuto()};
            std::vector<prova::DifettoTab> difetti = prova::difettiDelleFermate(*vista, regioni);
            for (prova::DifettoTab& d : prova::difettiDellaSpunta(*vista)) difetti.push_back(std::move(d));
            for (const prova::DifettoTab& d : difetti)
                if (!concesso(s.pagina, s.stato, d, usate))
                    ADD_FAILURE() << s.pagina << ", " << s.stato << ": " << d.regola << " «" << d.controllo << "» " << d.cosa;
            if (s.lascia) s.lascia();
        }
        for (const prova::Concessione& c : concessioni)
            if (!usate.contains(&c))
                std::fprintf(stderr, "note: the allowance %s, %s, %s «%s» is no longer needed\n", c.pagina.c_str(),
                             c.stato.c_str(), c.regola.c_str(), c.controllo.c_str());
    }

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
    stati.push_back({"generale", "done", [&] {
                         controlloFatto(m);
                         return pagina(VoceIndice::generale);
                     }, nullptr});
    stati.push_back({"generale", "its report", [&] {
                         m.giro().impostaFase(Fase::di(FaseControllo::resoconto));
                         m.riordino().impostaRifinitura(Rifinitura::scelta);
                         return pagina(VoceIndice::generale);
                     }, nullptr});
    stati.push_back({"generale", "its end page", [&]() -> QWidget* {
                         SchermataFine::liberatoAdesso = [] { return std::optional<std::int64_t>(181'500'000); };
                         m.riordino().impostaRifinitura(Rifinitura::fatta);
                         if (!prova::aspettaFinche([&] {
                                 const auto* fine = finestra_.findChild<SchermataFine*>();
                                 return fine && fine->isVisible();
                             }))
                             return nullptr;
                         return pagina(VoceIndice::generale);
                     }, [&] {
                         m.riordino().impostaRifinitura(Rifinitura::scelta);
                         m.giro().impostaFase(Fase{});
                         SchermataFine::liberatoAdesso = nullptr;
                     }});
    for (const VoceIndice v : {VoceIndice::spazio, VoceIndice::sicurezza, VoceIndice::prestazioni})
        stati.push_back({std::string(nomeVoce(v)), "after the check", [this, v] { return pagina(v); }, nullptr});
    stati.push_back({"sicurezza", "with three findings", [&]() -> QWidget* {
                         ServiziAntivirus s = antivirus.servizi();
                         s.esegui = [&risposta](ModoAntivirus, bool, ScansioneFiglia::Figlio&, auto) { return risposta; };
                         s.registro = [](const std::string&) { return true; };
                         s.suona = nullptr;
                         antivirus.impostaServizi(std::move(s));
                         if (!scansiona()) return nullptr;
                         return pagina(VoceIndice::sicurezza);
                     }, nullptr});

    // The tray panel and an alert pill, windows of their own.
    std::unique_ptr<PannelloPuntini> pannello;
    stati.push_back({"pannello", "open", [&]() -> QWidget* {
                         pannello = std::make_unique<PannelloPuntini>(*monitor_.monitor, std::numeric_limits<double>::infinity(), [] {});
                         pannello->show();
                         if (!prova::aspettaFinche([&] { return pannello->acceso() >= 1.0; })) return nullptr;
                         prova::smaltisciEventi();
                         return pannello.get();
                     }, [&] { pannello.reset(); }});
    stati.push_back({"pillola", "shown", [&]() -> QWidget* {
                         PillolaAvvisi::condivisa().mostra({"disco", "Disco quasi pieno", "Restano 400 MB.", "Apri lo Spazio", false},
                                                           false, [] {});
                         auto* f = PillolaAvvisi::condivisa().finestra();
                         if (!f || !prova::aspettaFinche([f] { return f->isVisible(); })) return nullptr;
                         prova::smaltisciEventi();
                         return f;
                     }, [] { PillolaAvvisi::condivisa().chiudi(true); }});

    controlla(stati);

    risposta.reset();   // the next scan finds nothing: the shared model goes back to no findings
    EXPECT_TRUE(scansiona());
    antivirus.impostaServizi(serviziAntivirus);
}

}  // namespace
}  // namespace velto
