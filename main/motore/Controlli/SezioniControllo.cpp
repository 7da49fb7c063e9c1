// The space and security sections of the check, and the antivirus run they share.
#include <thread>

#include "motore/Analisi/CorsaAnalisi.h"
#include "motore/Analisi/Parallelo.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Controlli/GiroControllo.h"
#include "motore/Controlli/ProposteRiordino.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Pulizia/EsecuzioneSpazio.h"
#include "motore/Pulizia/PreparaPassi.h"
#include "motore/Controlli/SondePrestazioni.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/MemoriaSistema.h"
#include "piattaforma/ProtezioniSistema.h"

namespace velto {

using namespace limiti_controllo;

void GiroControllo::sezioneSpazio(const std::shared_ptr<CompitoControllo>& c, GradoControllo g, FineRighe fine) {
    impostaStato(Sezione::spazio, StatoControllo::inCorso("Comincio", 0.01));
    if (!n_.servizi().analizzaSpazio) return fine(std::vector<RigaRisultato>{});
    auto precedente = n_.analisi();
    // Reports that arrive after the section left its running state change nothing.
    Avanzamento inoltra = [this](const std::string& testo, double frazione) {
        eseguiSulPrincipale([this, testo, frazione] {
            if (statoSezione(Sezione::spazio).caso == StatoControllo::Caso::inCorso)
                impostaStato(Sezione::spazio, StatoControllo::inCorso(testo, frazione));
        });
    };
    auto alla = [this, c, precedente = std::move(precedente), fine = std::move(fine)](AnalisiSpazio a) mutable {
        eseguiSulPrincipale([this, c, precedente = std::move(precedente), fine = std::move(fine), a = std::move(a)]() mutable {
            c->fermaLavoro = nullptr;
            // A stopped run keeps the previous analysis and its choices; so
            // does one that measured nothing, whose row says it failed.
            if (c->annullato) return fine(std::vector<RigaRisultato>{});
            if (a.nonRiuscita()) return fine(righeRisultatoSpazio(a));
            AnalisiSpazio nuova = a.riprendiMisure(precedente ? &*precedente : nullptr);
            std::set<std::string> scelte;
            for (const VoceSpazio& v : nuova.voci)
                if (v.consigliato) scelte.insert(v.id);
            n_.impostaAnalisi(std::move(nuova));
            n_.impostaScelteSpazio(std::move(scelte));
            fine(righeRisultatoSpazio(*n_.analisi()));
        });
    };
    c->fermaLavoro = n_.servizi().analizzaSpazio(g, std::move(inoltra), std::move(alla));
}

void GiroControllo::sezioneSicurezza(const std::shared_ptr<CompitoControllo>& c, GradoControllo g, FineRighe fine) {
    struct Lettura {
        const char* passo;
        std::function<RigaRisultato()> sonda;
    };
    const ServiziControlli& sv = n_.servizi();
    // A reading this version does not have reads nothing: not "spento".
    auto leggi = [](const std::function<LetturaProtezione()>& f) { return f ? f() : LetturaProtezione{false, "", false}; };
    auto letture = std::make_shared<std::vector<Lettura>>(std::vector<Lettura>{
        {rigaProtezioneDiSistema, [f = sv.protezioneSistema, leggi] { return rigaProtezioneSistema(leggi(f)); }},
        {rigaCifraturaDelDisco, [f = sv.cifraturaDisco, leggi] { return rigaCifraturaDisco(leggi(f)); }},
        {"Firewall", [f = sv.firewall, leggi] { return rigaFirewall(leggi(f)); }},
        {rigaRegoleContro,
         [f = sv.regoleMalware] { return rigaRegoleMalware(f ? f() : ContoRegole{}); }},
    });
    auto righe = std::make_shared<std::vector<RigaRisultato>>();
    // Each reading's continuation holds the chain; the chain holds itself only weakly.
    auto prossima = std::make_shared<std::function<void(std::size_t)>>();
    std::weak_ptr<std::function<void(std::size_t)>> debole = prossima;
    *prossima = [this, c, g, letture, righe, debole, fine = std::move(fine)](std::size_t i) mutable {
        if (i == letture->size()) {
            // The protection rows show at once, while the antivirus still works.
            impostaRisultati(Sezione::sicurezza, *righe);
            return passoAntivirus(c, g, *righe, std::move(fine));
        }
        eseguiPasso<RigaRisultato>(c, Sezione::sicurezza, (*letture)[i].passo, avanzamentoProtezioni[i],
                                   (*letture)[i].sonda, [righe, catena = debole.lock(), i](RigaRisultato r) {
                                       righe->push_back(std::move(r));
                                       (*catena)(i + 1);
                                   });
    };
    (*prossima)(0);
}

void GiroControllo::passoAntivirus(const std::shared_ptr<CompitoControllo>& c, GradoControllo g,
                                     std::vector<RigaRisultato> protezioni, FineRighe fine) {
    // A stopped run starts no scan.
    if (c->annullato) return;
    // Without an antivirus in this version the section shows only what exists.
    if (!n_.servizi().antivirus) return fine(std::move(protezioni));
    auto presa = std::move(scansioneAnticipata_);
    scansioneAnticipata_.reset();
    const auto punto = n_.servizi().antivirus->punto();
    std::string testo = punto.scansione ? punto.testo
                        : presa         ? "Metto insieme i risultati"
                                        : passoLeggoLeRegole;
    impostaStato(Sezione::sicurezza, StatoControllo::inCorso(std::move(testo), 1.0));
    auto alla = [this, c, protezioni = std::move(protezioni), fine = std::move(fine)](
                    std::optional<EsitoScansioneControllo> esito) mutable {
        c->fermaLavoro = nullptr;
        // A whole check writes its scan's line with its own end; a single section at once.
        if (!c->annullato && esito && !esito->rigaRegistro.empty()) {
            if (n_.tutto()) rigaScansione_ = esito->rigaRegistro;
            else if (const auto& av = n_.servizi().antivirus) av->annota(esito->rigaRegistro);
        }
        // In a whole check the driver plays the closing cue instead.
        if (!n_.tutto() && esito && esito->trovati > 0) n_.suona(SuonoControllo::minaccia);
        const auto& sv = n_.servizi();
        const int daGuardare = sv.daGuardare ? sv.daGuardare() : 0;
        auto av = righeAntivirus(esito, sv.antivirus ? sv.antivirus->spostati() : 0, daGuardare);
        for (RigaRisultato& r : protezioni) r = rigaRegoleDopoLaScansione(std::move(r), esito);
        protezioni.insert(protezioni.end(), av.begin(), av.end());
        fine(std::move(protezioni));
    };
    // «Ferma» ends the scan the section waits for, whoever started it: the
    // check's stop is the task's, so a child never runs on after it.
    if (presa) {
        c->fermaLavoro = presa->fermata();
        presa->quando(std::move(alla));
    } else {
        c->fermaLavoro = antivirusDelControllo(g, std::move(alla));
    }
}

std::function<void()> GiroControllo::antivirusDelControllo(std::optional<GradoControllo> g, FonteAntivirus::Fine fine) {
    if (!n_.servizi().antivirus) {
        fine(std::nullopt);
        return nullptr;
    }
    // The stored grade directly: the screenshot override never reaches the scan.
    const auto& sv = n_.servizi();
    const GradoControllo grado = g ? *g : gradoDaImpostazione(sv.gradoSalvato ? sv.gradoSalvato() : std::nullopt);
    return n_.servizi().antivirus->scansiona(modoScansioneDelGrado(grado),
                                         [this](const std::string& t) { avanzamentoScansione(t); }, std::move(fine));
}

void GiroControllo::avanzamentoScansione(const std::string& testo) {
    const StatoControllo st = statoSezione(Sezione::sicurezza);
    if (st.caso == StatoControllo::Caso::inCorso && st.avanzamento >= 1.0)
        impostaStato(Sezione::sicurezza, StatoControllo::inCorso(testo, 1.0));
}

void GiroControllo::aggiornaRigheAntivirus() {
    const auto it = n_.risultati().find(Sezione::sicurezza);
    if (it == n_.risultati().end() || it->second.size() < 5 || !n_.servizi().antivirus) return;
    ricostruisciRigheSicurezza();
}

ServiziControlli ServiziControlli::predefiniti() {
    ServiziControlli s;
    // With no thread to spare the work runs on the caller, late rather than never.
    s.sfondo = [](std::function<void()> lavoro) {
        if (!avviaFiloStaccato(lavoro)) lavoro();
    };
    s.analizzaSpazio = [](GradoControllo g, Avanzamento avanzamento, FineAnalisi fine) -> std::function<void()> {
        auto figlio = std::make_shared<FiglioAnalisi>();
        auto corsa = [g, avanzamento = std::move(avanzamento), fine = std::move(fine), figlio] {
            fine(velto::analizzaSpazio(g, avanzamento, *figlio));
        };
        if (!avviaFiloStaccato(corsa)) corsa();
        return [figlio] { figlio->ferma(); };
    };
    s.protezioneSistema = [] {
        const auto l = protezioneDiSistema();
        return LetturaProtezione{l.attiva, l.nome, l.letta};
    };
    s.cifraturaDisco = [] {
        const auto l = cifraturaDellaCasa();
        return LetturaProtezione{l.attiva, l.nome, l.letta};
    };
    s.firewall = [] {
        const auto l = filtroInIngresso();
        return LetturaProtezione{l.attiva, l.nome, l.letta};
    };
    s.regoleMalware = [] { return ContoRegole{std::nullopt, numeroRegoleInstallate(), std::nullopt}; };
    s.gradoSalvato = [] { return Impostazioni::condivise().testo("controllo.grado"); };
    s.memoria = [] {
        const auto m = memoriaDiSistema();
        return std::pair<std::uint64_t, std::uint64_t>{m.totale, m.usata};
    };
    s.libero = []() -> std::optional<std::int64_t> {
        const auto d = spazioDiscoAvvio();
        if (!d) return std::nullopt;
        return d->libero;
    };
    s.preparaPassi = [](const std::vector<VoceSpazio>& v, const std::set<std::string>& nomi) {
        return preparaPassiPulizia(v, nomi);
    };
    s.nomiAppAperte = [] { return appAperteDaControllare(); };
    s.appAncoraAperte = [](const std::vector<VoceSpazio>& v) { return velto::appAncoraAperte(v); };
    s.eseguiPulizia = [](const std::vector<PassoPulizia>& p, const std::string& origine, const EventoPulizia& e,
                         double ritmo) { return velto::eseguiPulizia(p, origine, e, ritmo); };
    s.discoAvvio = [] { return spazioDiscoAvvio(); };
    // Without the window system (the interface reads it) no app is offered to close.
    s.proponiAzioni = [] { return proposteDelMonitor(std::nullopt); };
    s.sondePrestazioni = SondePrestazioni::predefinite();
    return s;
}

}  // namespace velto
