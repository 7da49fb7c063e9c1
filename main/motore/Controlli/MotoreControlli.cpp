#include "motore/Controlli/MotoreControlli.h"

#include <algorithm>
#include <cmath>

#include "motore/AiutanteVelto/Pianificatore.h"

namespace velto {

using namespace limiti_controllo;

void ScansioneAnticipata::concludi(std::optional<EsitoScansioneControllo> e) {
    if (attesa) {
        auto a = std::move(attesa);
        attesa = nullptr;
        a(std::move(e));
        return;
    }
    risultato = std::move(e);
}

void ScansioneAnticipata::quando(FonteAntivirus::Fine fine) {
    if (risultato) return fine(*risultato);
    attesa = std::move(fine);
}

void MotoreControlli::Compito::annulla() {
    if (annullato) return;
    annullato = true;
    if (auto f = std::move(fermaLavoro)) f();
    auto svegli = std::move(risvegli);
    risvegli.clear();
    for (auto& [n, s] : svegli) s();
}

MotoreControlli& MotoreControlli::condiviso() {
    static auto* m = new MotoreControlli;   // lives for the whole process
    return *m;
}

MotoreControlli::MotoreControlli(ServiziControlli servizi)
    : servizi_(std::move(servizi)), passiVelto_(servizi_.passiVelto ? servizi_.passiVelto : &PassiVelto::condivisi()) {
    // The pages that show the step list follow the controller alone.
    gettonePassi_ = passiVelto_->osserva([this] { avvisa(); });
}

MotoreControlli::~MotoreControlli() {
    *vivo_ = false;
    passiVelto_->smettiDiOsservare(gettonePassi_);
    if (compito_) compito_->annulla();
}

void MotoreControlli::impostaServizi(ServiziControlli servizi) {
    servizi_ = std::move(servizi);
    PassiVelto* nuovi = servizi_.passiVelto ? servizi_.passiVelto : &PassiVelto::condivisi();
    if (nuovi == passiVelto_) return;
    passiVelto_->smettiDiOsservare(gettonePassi_);
    passiVelto_ = nuovi;
    gettonePassi_ = passiVelto_->osserva([this] { avvisa(); });
}

int MotoreControlli::osserva(std::function<void()> osservatore) {
    const int g = prossimoGettone_++;
    osservatori_[g] = std::move(osservatore);
    return g;
}

void MotoreControlli::smettiDiOsservare(int gettone) { osservatori_.erase(gettone); }

void MotoreControlli::avvisa() {
    const auto copia = osservatori_;
    for (const auto& [g, o] : copia)
        if (o) o();
}

void MotoreControlli::impostaStato(Sezione s, StatoControllo st) {
    // A section's entry changed in place always notifies, and while a whole
    // check runs every write moves its overall progress.
    stati_[s] = std::move(st);
    avvisa();
    if (tutto_) segnalaAvanzamento();
}

void MotoreControlli::suona(SuonoControllo s, int indice) const {
    if (!servizi_.suona) return;
    eseguiSulPrincipale([f = servizi_.suona, s, indice] { f(s, indice); });
}

void MotoreControlli::attendi(const std::shared_ptr<Compito>& c, std::chrono::milliseconds quanto,
                              std::function<void()> poi) {
    if (c && c->annullato) return poi();   // a stopped run's waits end at once
    auto una = std::make_shared<std::function<void()>>(std::move(poi));
    auto sveglia = [una] {
        if (auto f = std::move(*una)) {
            *una = nullptr;
            f();
        }
    };
    int numero = -1;
    if (c) {
        numero = c->prossimo++;
        c->risvegli[numero] = sveglia;
    }
    std::weak_ptr<Compito> debole = c;
    pianificatore().dopo(quanto, [sveglia, debole, numero] {
        if (auto cc = debole.lock()) cc->risvegli.erase(numero);
        sveglia();
    });
}

// ---- queries ----

bool MotoreControlli::occupato() const { return attiva_.has_value() || tutto_ || ricontrollo_.has_value(); }

StatoControllo MotoreControlli::statoSezione(Sezione s) const {
    const auto it = stati_.find(s);
    return it == stati_.end() ? StatoControllo::pronto() : it->second;
}

std::vector<VoceSpazio> MotoreControlli::vociScelteSpazio() const {
    std::vector<VoceSpazio> v;
    if (!analisi_) return v;
    for (const VoceSpazio& x : analisi_->voci)
        if (scelteSpazio_.contains(x.id) && !x.esclusa) v.push_back(x);
    return v;
}

std::vector<Proposta> MotoreControlli::proposteScelte() const {
    std::vector<Proposta> v;
    for (const Proposta& p : proposte_)
        if (scelteApp_.contains(p.id)) v.push_back(p);
    return v;
}

int MotoreControlli::trovatiScelti() const { return servizi_.antivirus ? servizi_.antivirus->trovatiScelti() : 0; }

bool MotoreControlli::nienteScelto() const {
    return vociScelteSpazio().empty() && proposteScelte().empty() && trovatiScelti() == 0;
}

bool MotoreControlli::allaSceltaConScelte() const {
    return fase().caso == FaseControllo::resoconto && rifinitura() == Rifinitura::scelta && !nienteScelto();
}

std::int64_t MotoreControlli::byteConsigliati() const {
    if (!analisi_) return 0;
    std::vector<VoceSpazio> consigliate;
    for (const VoceSpazio& v : analisi_->voci)
        if (v.consigliato) consigliate.push_back(v);
    return sommaByteVoci(consigliate);
}

std::optional<GradoControllo>& gradoImposto() {
    static std::optional<GradoControllo> imposto;
    return imposto;
}

GradoControllo MotoreControlli::gradoScelto() const {
    if (const auto g = gradoImposto()) return *g;
    return gradoDaImpostazione(servizi_.gradoSalvato ? servizi_.gradoSalvato() : std::nullopt);
}

// ---- phases and stages ----

void MotoreControlli::apriSceltaSpazio() {
    if (!analisi_ || occupato() || rifinitura_ == Rifinitura::lavoro) return;
    imposta(ritornoSpazio_, fase_.caso == FaseControllo::spazio ? Fase{} : fase_);
    imposta(rifSpazio_, Rifinitura::scelta);
    if (provaSpazio_) provaSpazio_.reset(), avvisa();
    if (esitoSpazio_) esitoSpazio_.reset(), avvisa();
    impostaFase(Fase::di(FaseControllo::spazio));
}

void MotoreControlli::chiudiSpazio() {
    if (rifSpazio_ == Rifinitura::lavoro) return;
    imposta(rifSpazio_, Rifinitura::scelta);
    impostaFase(ritornoSpazio_);
}

void MotoreControlli::apriAntivirus() {
    if (fase_.caso == FaseControllo::antivirus || occupato() || rifinitura_ == Rifinitura::lavoro) return;
    imposta(ritornoAntivirus_, fase_.caso == FaseControllo::spazio ? Fase{} : fase_);
    impostaFase(Fase::di(FaseControllo::antivirus));
}

void MotoreControlli::chiudiAntivirus() {
    if (fase_.caso != FaseControllo::antivirus) return;
    if (servizi_.antivirus) {
        const auto p = servizi_.antivirus->punto();
        if (p.scansione || p.sposto) return;
    }
    impostaFase(ritornoAntivirus_);
}

void MotoreControlli::tornaAlleSezioni() {
    if (rifinitura_ == Rifinitura::lavoro || rifSpazio_ == Rifinitura::lavoro) return;
    impostaFase(Fase{});
    imposta(rifinitura_, Rifinitura::scelta);
    imposta(rifSpazio_, Rifinitura::scelta);
}

void MotoreControlli::tornaAllInizio(Sezione s) {
    if (rifSpazio_ == Rifinitura::lavoro || rifinitura_ == Rifinitura::lavoro) return;
    inizioArea_.insert(s);
    avvisa();
    if (s != Sezione::spazio || fase_.caso != FaseControllo::spazio) return;
    imposta(rifSpazio_, Rifinitura::scelta);
    if (provaSpazio_) provaSpazio_.reset(), avvisa();
    if (esitoSpazio_) esitoSpazio_.reset(), avvisa();
    impostaFase(ritornoSpazio_.caso == FaseControllo::spazio ? Fase{} : ritornoSpazio_);
}

void MotoreControlli::togliDallInizio(Sezione s) {
    inizioArea_.erase(s);
    avvisa();
}

void MotoreControlli::tieniSoloInizio(std::optional<Sezione> s) {
    std::set<Sezione> resta;
    if (s && inizioArea_.contains(*s)) resta.insert(*s);
    imposta(inizioArea_, std::move(resta));
}

void MotoreControlli::chiediConferma() {
    if (nienteScelto()) return;
    imposta(rifinitura_, Rifinitura::conferma);
}

// ---- starting and stopping ----

void MotoreControlli::controllaTutto() {
    if (occupato() || fase_.caso != FaseControllo::sezioni) return;
    const GradoControllo g = gradoScelto();
    imposta(gradoInCorso_, g);
    imposta(tutto_, true);
    if (servizi_.segnaAvanzamento) eseguiSulPrincipale([f = servizi_.segnaAvanzamento] { f(std::nullopt, 0.0); });
    suona(SuonoControllo::inizioControllo);
    if (servizi_.anello) eseguiSulPrincipale([f = servizi_.anello] { f(true); });
    // The scan starts at once, alongside the space section; the security section takes it later.
    if (servizi_.antivirus) {
        auto anticipata = std::make_shared<ScansioneAnticipata>();
        scansioneAnticipata_ = anticipata;
        anticipata->ferma = servizi_.antivirus->scansiona(
            modoScansioneDelGrado(g), [this](const std::string& t) { avanzamentoScansione(t); },
            [anticipata](std::optional<EsitoScansioneControllo> e) { anticipata->concludi(std::move(e)); });
    }
    compito_ = std::make_shared<Compito>();
    giro(compito_, g, 0);
}

void MotoreControlli::giro(std::shared_ptr<Compito> c, GradoControllo g, std::size_t indice) {
    if (c->annullato || indice >= tutteLeSezioni.size()) return fineGiro(c);
    const Sezione s = tutteLeSezioni[indice];
    impostaFase(Fase::giro(s));
    segnalaAvanzamento();
    attendi(c, pausaPrimaSezione, [this, c, g, s, indice] {
        if (c->annullato) return fineGiro(c);
        eseguiSezione(c, s, g, minimoSezione, [this, c, g, indice] {
            if (!c->annullato) suona(SuonoControllo::sezioneFatta, static_cast<int>(indice));
            attendi(c, pausaTraSezioni, [this, c, g, indice] { giro(c, g, indice + 1); });
        });
    });
}

void MotoreControlli::fineGiro(const std::shared_ptr<Compito>& c) {
    // `ferma` already put everything back, and a run replaced by a newer one must touch nothing.
    if (c->annullato) return;
    if (servizi_.segnaAvanzamento) eseguiSulPrincipale([f = servizi_.segnaAvanzamento] { f(std::nullopt, 1.0); });
    imposta(tutto_, false);
    imposta(attiva_, std::optional<Sezione>{});
    if (servizi_.anello) eseguiSulPrincipale([f = servizi_.anello] { f(false); });
    preparaResoconto();
    imposta(rifinitura_, Rifinitura::scelta);
    impostaFase(Fase::di(FaseControllo::resoconto));
    const bool minaccia = servizi_.antivirus && servizi_.antivirus->haTrovato();
    suona(minaccia ? SuonoControllo::minaccia : SuonoControllo::controlloFinito);
}

void MotoreControlli::ferma() {
    if (auto c = std::move(compito_)) {
        compito_.reset();
        c->annulla();
    }
    if (auto a = std::move(scansioneAnticipata_)) {
        scansioneAnticipata_.reset();
        if (a->ferma) a->ferma();
    }
    imposta(tutto_, false);
    imposta(attiva_, std::optional<Sezione>{});
    if (servizi_.anello) eseguiSulPrincipale([f = servizi_.anello] { f(false); });
    for (Sezione s : tutteLeSezioni)
        if (statoSezione(s).caso == StatoControllo::Caso::inCorso)
            impostaStato(s, risultati_.contains(s) ? StatoControllo::fatto() : StatoControllo::pronto());
    impostaFase(Fase{});
}

void MotoreControlli::controllaSezione(Sezione s) {
    if (occupato()) return;
    suona(SuonoControllo::strumentoLavora, indiceSezione(s));
    // A check of one section runs at the middle grade and is not stopped by `ferma`.
    auto c = std::make_shared<Compito>();
    eseguiSezione(c, s, GradoControllo::intermedio, std::chrono::milliseconds{0}, [this, c, s] {
        if (c->annullato || !risultati_.contains(s)) return;
        if (s == Sezione::sicurezza && servizi_.antivirus && servizi_.antivirus->haTrovato()) return;
        suona(SuonoControllo::strumentoFatto, indiceSezione(s));
    });
}

void MotoreControlli::eseguiSezione(std::shared_ptr<Compito> c, Sezione s, GradoControllo g,
                                    std::chrono::milliseconds minimo, std::function<void()> poi) {
    imposta(attiva_, std::optional<Sezione>{s});
    imposta(inizioAttiva_, std::optional<Orologio::Istante>{orologio().adesso()});
    const auto inizio = orologio().monotono();
    risultati_.erase(s);
    avvisa();
    motoreSezione(c, s, g, [this, c, s, g, minimo, inizio, poi = std::move(poi)](
                               std::optional<std::vector<RigaRisultato>> righe) mutable {
        auto conserva = [this, c, s, g, righe = std::move(righe), poi = std::move(poi)]() mutable {
            if (c->annullato) return poi();   // the rows are dropped
            if (righe) {
                risultati_[s] = std::move(*righe);
                avvisa();
                imposta(ultimoControllo_[s], UltimoControllo{orologio().adesso(), g, tutto_});
                inizioArea_.erase(s);
                avvisa();
                impostaStato(s, StatoControllo::fatto());
            } else {
                // A section that does not exist in this version stores nothing.
                impostaStato(s, StatoControllo::pronto());
            }
            if (attiva_) imposta(attiva_, std::optional<Sezione>{});
            attendi(c, pausaDopoSezione, std::move(poi));
        };
        const auto resto =
            std::chrono::duration_cast<std::chrono::milliseconds>(minimo - (orologio().monotono() - inizio));
        if (resto.count() > 0) attendi(c, resto, std::move(conserva));
        else conserva();
    });
}

void MotoreControlli::motoreSezione(const std::shared_ptr<Compito>& c, Sezione s, GradoControllo g, FineRighe fine) {
    switch (s) {
        case Sezione::spazio: return sezioneSpazio(c, g, std::move(fine));
        case Sezione::sicurezza: return sezioneSicurezza(c, g, std::move(fine));
        case Sezione::prestazioni: break;
    }
    if (servizi_.prestazioni)
        return servizi_.prestazioni(g, [fine = std::move(fine)](std::vector<RigaRisultato> r) { fine(std::move(r)); });
    if (!servizi_.sondePrestazioni) return fine(std::nullopt);
    sezionePrestazioni(c, g, std::move(fine));
}

void MotoreControlli::preparaResoconto() {
    std::set<std::string> scelte;
    if (analisi_)
        for (const VoceSpazio& v : analisi_->voci)
            if (v.consigliato) scelte.insert(v.id);
    imposta(scelteSpazio_, std::move(scelte));
    imposta(proposte_, servizi_.proponiAzioni ? servizi_.proponiAzioni() : std::vector<Proposta>{});
    std::set<std::string> app;
    for (const Proposta& p : proposte_) app.insert(p.id);
    imposta(scelteApp_, std::move(app));
    imposta(esitoFinale_, std::map<Sezione, std::vector<std::string>>{});
}

void MotoreControlli::segnalaAvanzamento() {
    if (fase_.caso != FaseControllo::giro) return;
    const Sezione s = fase_.sezione;
    const StatoControllo st = statoSezione(s);
    double p = st.caso == StatoControllo::Caso::inCorso ? st.avanzamento
               : st.caso == StatoControllo::Caso::fatto ? 1.0
                                                        : 0.0;
    if (!std::isfinite(p)) p = 0;
    if (s == Sezione::sicurezza) {
        if (p < 1) {
            p *= quotaProtezioni;
        } else if (servizi_.antivirus) {
            const auto a = servizi_.antivirus->punto();
            if (a.scansione) {
                const double f = a.totale < 1 || !std::isfinite(a.fatti / a.totale) ? 0 : std::min(a.fatti / a.totale, 1.0);
                if (a.passo == 7) p = quotaProtezioni + 0.15 * f;
                else if (a.passo == 2) p = 0.45 + 0.55 * f;
                else if (a.passo < 2) p = quotaProtezioni;
            }
        }
    }
    const double passo = std::clamp(p, 0.0, 1.0);
    double totale = (indiceSezione(s) + passo) / 3.0;
    if (!std::isfinite(totale)) totale = 0;
    if (servizi_.segnaAvanzamento)
        eseguiSulPrincipale([f = servizi_.segnaAvanzamento, p, totale] { f(p, totale); });
}

// ---- the measurement ----

MisuraMac MotoreControlli::misuraMac() const {
    const auto [totale, usata] = servizi_.memoria ? servizi_.memoria() : std::pair<std::uint64_t, std::uint64_t>{0, 0};
    MisuraMac m;
    m.libero = servizi_.libero ? servizi_.libero().value_or(0) : 0;
    m.memoria = static_cast<double>(usata) / static_cast<double>(totale == 0 ? 1 : totale);
    m.memoriaUsata = usata;
    const std::set<std::string> riposo(percorsiRiposo_.begin(), percorsiRiposo_.end());
    if (servizi_.appDelMonitor)
        for (const auto& [percorso, cpu] : servizi_.appDelMonitor())
            if (percorso && riposo.contains(*percorso) && std::isfinite(cpu)) m.cpuRiposo += cpu;
    return m;
}

void MotoreControlli::attendiRicontrollo(int tentativo, std::function<void()> poi) {
    if (!ricontrollo_ || tentativo >= tentativiRicontrollo) return poi();
    attendi(nullptr, intervalloRicontrollo,
            [this, tentativo, poi = std::move(poi)]() mutable { attendiRicontrollo(tentativo + 1, std::move(poi)); });
}

void MotoreControlli::misuraFinale(std::function<void()> fatto) {
    attendiRicontrollo(0, [this, fatto = std::move(fatto)]() mutable {
        if (servizi_.clienteDopo) servizi_.clienteDopo(true);
        attendi(nullptr, letturaDopo, [this, fatto = std::move(fatto)] {
            imposta(misuraDopo_, std::optional<MisuraMac>{misuraMac()});
            if (servizi_.clienteDopo) servizi_.clienteDopo(false);
            if (fatto) fatto();
        });
    });
}

}  // namespace velto
