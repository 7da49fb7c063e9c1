#include "interfaccia/Controlli/InstallaControlli.h"
#include "motore/Analisi/Parallelo.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/AlleggerisciClaude/PannelloClaude.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Controlli/PagineSezioni.h"
#include "interfaccia/Controlli/PaginaGenerale.h"
#include "interfaccia/Controlli/RigaResoconto.h"
#include "interfaccia/Controlli/RiposoGradi.h"
#include "interfaccia/Controlli/SchermataFine.h"
#include "motore/Pulizia/PreparaPassi.h"
#include "interfaccia/ServiziVista/PannelloServizi.h"
#include "interfaccia/Condivisi/FabbricaPagine.h"
#include "interfaccia/Spazio/ModaleChiudi.h"
#include "interfaccia/Spazio/PaginaMappa.h"
#include "motore/AlleggerisciClaude/LetturaClaude.h"
#include "motore/AlleggerisciClaude/RigheClaude.h"
#include "motore/Controlli/ChiusuraApp.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Monitor/MotoreMonitor.h"
#include "motore/Controlli/ProposteRiordino.h"
#include "motore/Pulizia/ProgrammiAperti.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/ChiudiFinestre.h"
#include "piattaforma/FinestreAperte.h"
#include "piattaforma/Processi.h"
#include "piattaforma/QuestoProcesso.h"
#include "motore/Suoni/LettoreSuoni.h"

namespace velto {

namespace {

// The check measures the Claude chats' processor use over this window.
constexpr double finestraClaudeSecondi = 1;

// The check's part of the snapshot the shell's page rules read.
void riportaAlGuscio(const MotoreControlli& m) {
    StatoCondiviso& g = StatoCondiviso::condiviso();
    StatoLavori s = g.lavori();
    s.fase = m.giro().fase().caso;
    s.tutto = m.giro().tutto();
    s.rifinitura = m.riordino().rifinitura();
    s.rifSpazio = m.spazio().rifSpazio();
    s.attiva = m.giro().attiva();
    s.ricontrollo = m.spazio().ricontrollo().has_value();
    s.daChiudere = !m.chiusura().daChiudere().empty();
    s.chiudendo = m.chiusura().chiudendo();
    // The monitor's job while the check's space cleaning or tidy-up runs.
    if (m.lavoroMonitor()) s.lavoroMonitor = m.lavoroMonitor();
    else if (s.lavoroMonitor == Lavoro::pulisco || s.lavoroMonitor == Lavoro::rendoVelto)
        s.lavoroMonitor.reset();
    g.impostaLavori(s);
}

DatiRiassunto riassuntoDi(const MotoreControlli& m, Sezione s) {
    DatiRiassunto d;
    d.fase = m.giro().fase().caso;
    d.rifinitura = m.riordino().rifinitura();
    d.inCorso = m.giro().attiva() == s;
    if (s == Sezione::spazio) {
        if (const auto disco = spazioDiscoAvvio()) {
            d.discoLibero = disco->libero;
            d.discoTotale = disco->totale;
        }
        d.byteSceltiSpazio = sommaByteVoci(m.spazio().vociScelteSpazio());
    }
    if (const auto it = m.giro().risultati().find(s); it != m.giro().risultati().end() && s == Sezione::sicurezza) {
        std::vector<LivelloRiga> l;
        for (const auto& r : it->second) l.push_back(r.livello);
        d.righeSicurezza = std::move(l);
    }
    if (s == Sezione::sicurezza) {
        d.trovatiScelti = m.riordino().trovatiScelti();
        if (const auto it = m.riordino().esitoFinale().find(s); it != m.riordino().esitoFinale().end()) {
            d.spostati = contaRighe(it->second, RigaFinale::Tipo::fatto);
            d.nonSpostati = contaRighe(it->second, RigaFinale::Tipo::nonFatto);
        }
        if (const auto& a = m.servizi().antivirus) d.inQuarantena = a->inQuarantena();
    }
    if (s == Sezione::prestazioni) {
        // The live figures are the monitor's, read while the window is seen.
        const MotoreMonitor& mm = MotoreMonitor::condiviso();
        if (mm.letture().cpuPronta && std::isfinite(mm.letture().cpu)) d.cpu = mm.letture().cpu;
        d.memoriaUsata = mm.letture().memoria.usata;
        d.memoriaTotale = mm.letture().memoria.totale;
        d.proposteScelte = static_cast<int>(m.riordino().proposteScelte().size());
        if (m.misure().misuraDopo()) d.memoriaDopo = m.misure().misuraDopo()->memoria;
    }
    return d;
}

// Whether a monitor's field that the sidebar's figures show moved on since the last look.
bool figureDellaBarraMosse(VersioniLette& lette) {
    const MotoreMonitor& m = Monitor::condiviso().m();
    return lette.cambiate({m.versione(CampoMonitor::cpu), m.versione(CampoMonitor::cpuPronta),
                           m.versione(CampoMonitor::memoria), m.versione(CampoMonitor::disco)});
}

// The performance monitor's side of the check's runs: its one job slot (the
// panel's actions wait while the check holds it), the launch times of
// processes and the window manager's polite close request.
ServiziRiordino monitorDelControllo() {
    ServiziRiordino r;
    r.occupato = [] { return MotoreMonitor::condiviso().pannello().lavoro.has_value(); };
    r.prendiPosto = [](Lavoro l) { return MotoreMonitor::condiviso().prendiLavoro(l); };
    r.lasciaPosto = [] { MotoreMonitor::condiviso().lasciaLavoro(); };
    r.avvio = avvioProcesso;
    r.chiediChiusura = [](int pid) { return chiediChiusuraFinestre({pid}) == EsitoChiusuraFinestre::chiesta; };
    // Rest is taken off the main thread and remembered on it: the weights
    // found before the rest wait here between the two calls.
    struct RiposiInAttesa {
        std::mutex lucchetto;
        std::map<std::vector<int>, ScopeARiposo> per;
    };
    auto attesa = std::make_shared<RiposiInAttesa>();
    r.mettiARiposo = [attesa](const std::vector<int>& pids) {
        auto riposo = MotoreMonitor::condiviso().riposo().metti(pids);
        if (!riposo) return false;
        std::lock_guard l(attesa->lucchetto);
        attesa->per.insert_or_assign(pids, std::move(*riposo));
        return true;
    };
    r.ricordaRiposo = [attesa](const std::string& percorso, const std::vector<int>& pids) {
        std::optional<ScopeARiposo> riposo;
        {
            std::lock_guard l(attesa->lucchetto);
            const auto trovato = attesa->per.find(pids);
            if (trovato == attesa->per.end()) return;
            riposo = std::move(trovato->second);
            attesa->per.erase(trovato);
        }
        MotoreMonitor::condiviso().riposo().ricorda(percorso, pids, std::move(*riposo));
    };
    r.ascoltaRisvegli = [] {};   // remembering an app at rest already watches its windows
    return r;
}

Suono suonoDi(SuonoControllo x, int indice) {
    switch (x) {
        case SuonoControllo::inizioControllo: return Suono::di(Suono::Tipo::inizioControllo);
        case SuonoControllo::sezioneFatta: return Suono::sezioneFatta(indice);
        case SuonoControllo::controlloFinito: return Suono::di(Suono::Tipo::controlloFinito);
        case SuonoControllo::minaccia: return Suono::di(Suono::Tipo::minaccia);
        case SuonoControllo::strumentoLavora: return Suono::strumentoLavora(static_cast<Strumento>(indice));
        case SuonoControllo::strumentoFatto: return Suono::di(Suono::Tipo::strumentoFatto);
        case SuonoControllo::strumentoPulisce: return Suono::di(Suono::Tipo::strumentoPulisce);
        case SuonoControllo::inizioPulizia: return Suono::di(Suono::Tipo::inizioPulizia);
        case SuonoControllo::puliziaFinita: return Suono::di(Suono::Tipo::puliziaFinita);
        case SuonoControllo::strumentoPulito: break;
    }
    return Suono::di(Suono::Tipo::strumentoPulito);
}

}  // namespace

void collegaSuoniDelControllo(ServiziControlli& servizi) {
    servizi.suona = [](SuonoControllo x, int indice) { suona(suonoDi(x, indice)); };
    servizi.anello = [](bool acceso) { anello(acceso); };
    // The controller reports the step's fill and the whole check's share; the
    // loop takes the share for its pitch and the fill for its swell.
    servizi.segnaAvanzamento = [](std::optional<double> passo, double totale) { segnaAvanzamento(totale, passo); };
}

void installaControlli() {
    Controlli& c = Controlli::condiviso();
    MotoreControlli& m = c.motore();
    auto servizi = m.servizi();
    servizi.clienteDopo = [](bool registrato) {
        if (registrato) Monitor::condiviso().aggiungiCliente("dopo");
        else Monitor::condiviso().togliCliente("dopo");
    };
    collegaSuoniDelControllo(servizi);
    // Apps are asked to close through the window manager, on a thread of their own.
    servizi.chiudiApp = [](std::vector<std::string> nomi, std::function<void(std::string)> chiusa,
                           ServiziControlli::FineChiusura fine) {
        suUnFiloOQui([nomi = std::move(nomi), chiusa = std::move(chiusa), fine = std::move(fine)] {
            SistemaChiusura sistema = SistemaChiusura::predefinito();
            sistema.chiedi = [](const std::vector<int>& p) {
                return chiediChiusuraFinestre(p) == EsitoChiusuraFinestre::chiesta;
            };
            fine(chiudiAppPerNome(nomi, [&chiusa](const std::string& n) { chiusa(n); }, sistema));
        });
    };
    servizi.monitor = monitorDelControllo();
    servizi.proponiAzioni = [] { return proposteDelMonitor(leggiFinestreAperte()); };
    // The services page shows what the check's services step just read.
    if (servizi.sondePrestazioni) {
        auto sonde = std::make_shared<SondePrestazioni>(*servizi.sondePrestazioni);
        sonde->mettiServizi = [](const std::vector<ServizioBG>& l) { PannelloServizi::condiviso().mettiServizi(l); };
        // The Claude window opens on what the check just read.
        sonde->claude = [] {
            StatoClaude s = AlleggerisciClaude::leggiStato(finestraClaudeSecondi);
            if (!s.aperto) return std::vector<RigaRisultato>{};
            eseguiSulPrincipale([s] { PannelloClaude::condiviso().caricaStato(s); });
            return righeChatClaude(s);
        };
        servizi.sondePrestazioni = std::move(sonde);
    }
    // What the last cleaning freed, for the end screen while a measure is missing.
    static std::optional<std::int64_t> liberato;
    if (!servizi.monitor.liberatoAdesso) servizi.monitor.liberatoAdesso = [](std::optional<std::int64_t> b) { liberato = b; };
    SchermataFine::liberatoAdesso = [] { return liberato; };
    m.impostaServizi(std::move(servizi));
    installaStatoAntivirus();
    QObject::connect(&c, &Controlli::cambiato, &c, [&m] { riportaAlGuscio(m); });
    riportaAlGuscio(m);

    StatoCondiviso& g = StatoCondiviso::condiviso();
    // The protections last read stay the sidebar's figure until a new reading:
    // a stop or a new run empties the check's rows, not the system's protections.
    auto protezioniLette = std::make_shared<std::optional<std::vector<LivelloRiga>>>();
    g.impostaDatiRiassunto([&m, protezioniLette](Sezione s) {
        DatiRiassunto d = riassuntoDi(m, s);
        if (s != Sezione::sicurezza) return d;
        if (d.righeSicurezza && !d.righeSicurezza->empty() && !d.inCorso) *protezioniLette = d.righeSicurezza;
        else if (*protezioniLette) d.righeSicurezza = *protezioniLette;
        return d;
    });
    g.impostaRendiVelto([&m] { return m.riordino().allaSceltaConScelte(); });
    auto figure = std::make_shared<VersioniLette>();
    figureDellaBarraMosse(*figure);
    QObject::connect(&Monitor::condiviso(), &Monitor::cambiato, &g, [&g, figure] {
        if (figureDellaBarraMosse(*figure)) emit g.figureCambiate();
    });
    // A choice in the report changes the figures and the first entry's title
    // without changing what the shell's page rules read.
    QObject::connect(&c, &Controlli::cambiato, &g, [&g] { emit g.figureCambiate(); });
    QObject::connect(&StatoAntivirusOsservato::condiviso(), &StatoAntivirusOsservato::cambiato, &g,
                     [&g] { emit g.figureCambiate(); });
    AzioniPagine azioni = g.azioni();
    azioni.chiudiSpazio = [&m] { m.spazio().chiudiSpazio(); };
    azioni.svuotaDaChiudere = [&m] { m.chiusura().annullaChiusura(); };
    azioni.chiudiMappa = [] { MappaOsservata::condivisa().stato().impostaAperta(false); };
    auto servMappa = StatoMappa::predefiniti();
    servMappa.suonaLavora = [] { suona(Suono::strumentoLavora(Strumento::spazio)); };
    servMappa.suonaFatto = [] { suona(Suono::di(Suono::Tipo::strumentoFatto)); };
    StatoMappa::condiviso().impostaServizi(std::move(servMappa));
    azioni.chiudiAntivirus = [&m] { m.giro().chiudiAntivirus(); };
    azioni.tieniInizioArea = [&m](std::optional<Sezione> s) { m.giro().tieniSoloInizio(s); };
    auto apriPrima = std::move(azioni.apriPerPagina);
    azioni.apriPerPagina = [&m, apriPrima](VoceIndice v) {
        if (v == VoceIndice::spazio && m.spazio().analisi() && m.giro().fase().caso != FaseControllo::spazio &&
            !m.giro().inizioArea().contains(Sezione::spazio))
            m.spazio().apriSceltaSpazio();
        if (apriPrima) apriPrima(v);
    };
    g.impostaAzioni(std::move(azioni));

    FabbricaPagine::condivisa().modali["chiudi"] = [](bool) -> QWidget* {
        return new ModaleChiudi(Controlli::condiviso(), true);
    };
    auto& pagine = FabbricaPagine::condivisa().pagine;
    for (Sezione s : tutteLeSezioni)
        pagine[paginaDellaSezione(s)] = [s](bool) -> QWidget* { return new PaginaSezione(s, Controlli::condiviso()); };
    pagine[VoceIndice::generale] = [](bool) -> QWidget* {
        return new PaginaGenerale(Controlli::condiviso());
    };
    // The run's "Lavorano di più" and the report's processor share read the monitor's busiest apps.
    PaginaGenerale::monitor = [] { return &Monitor::condiviso(); };
    RigaResoconto::primeApp = [] { return MotoreMonitor::condiviso().letture().primeApp; };
    RiposoGradi::monitor = [] { return &Monitor::condiviso(); };
    // Apps that show a window, not every process of the session; an unreadable
    // window list counts none, so no number is claimed.
    SchermataFine::appAperte = [] {
        const auto finestre = leggiFinestreAperte();
        if (!finestre) return 0;
        const TabellaProcessi tabella;
        return contaAppConFinestre(finestre->pidConFinestre, pidDiQuestoProcesso(),
                                   [&tabella](int pid) { return tabella.eseguibile(pid); });
    };
}

}  // namespace velto
