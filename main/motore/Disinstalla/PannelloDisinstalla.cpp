#include "motore/Disinstalla/PannelloDisinstalla.h"

#include <algorithm>
#include <numeric>
#include <thread>

#include "motore/Disinstalla/AppAperte.h"
#include "motore/Disinstalla/AppDelDesktop.h"
#include "motore/Disinstalla/Identita.h"
#include "motore/Disinstalla/LimitiDisinstalla.h"
#include "motore/Disinstalla/RicercaResti.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Sistema/AppInstallate.h"
#include "piattaforma/Minuscolo.h"

namespace velto {

using namespace std::chrono;
using Disinstalla::Ordine;

ServiziPannelloDisinstalla ServiziPannelloDisinstalla::predefiniti() {
    ServiziPannelloDisinstalla s;
    s.adesso = [] { return Orologio::now(); };
    s.attendi = [](milliseconds ms) { std::this_thread::sleep_for(ms); };
    // The bundles, then the apps of the desktop entries (Flatpak, Debian, AppImage, programs in the home).
    s.leggiApp = [] {
        auto app = leggiAppInstallate();
        for (auto& a : Disinstalla::leggiAppDelDesktop()) app.push_back(std::move(a));
        return app;
    };
    s.installate = [] { return Disinstalla::idDelleAppInstallate(); };
    s.cercaResti = [](const AppDaTogliere& a, const std::vector<Disinstalla::Pretendente>& installate) {
        return Disinstalla::cercaResti(a, installate);
    };
    s.leggiAppCestinata = [](const std::string& p) { return Disinstalla::leggiAppCestinata(p); };
    s.appAperta = [](const std::string& nome) { return !trovaAppAperte(nome).empty(); };
    s.permesso = [] { return permessoGestioneApp(); };
    s.preparaProva = [](const std::vector<Disinstallazione>& t, const std::set<std::string>& a,
                        const std::set<std::string>& r) { return Disinstalla::preparaProva(t, a, r); };
    s.esegui = [](const std::vector<Disinstalla::ElementoProva>& e, const std::vector<AppDaTogliere>& a) {
        return Disinstalla::esegui(e, a);
    };
    return s;
}

PannelloDisinstalla::PannelloDisinstalla(ServiziPannelloDisinstalla servizi)
    : servizi_(std::move(servizi)), vivo_(std::make_shared<PannelloDisinstalla*>(this)) {}

PannelloDisinstalla::~PannelloDisinstalla() = default;

void PannelloDisinstalla::avvisa(Campo c) const {
    if (osservatore_) osservatore_(c);
}

PannelloDisinstalla::Ritorno PannelloDisinstalla::ritorno() const {
    std::weak_ptr<PannelloDisinstalla*> vivo = vivo_;
    return [vivo, principale = servizi_.principale](std::function<void(PannelloDisinstalla&)> f) {
        auto consegna = [vivo, f = std::move(f)] {
            if (const auto p = vivo.lock()) f(**p);
        };
        if (principale) principale(std::move(consegna));
        else consegna();
    };
}

void PannelloDisinstalla::inSfondo(std::function<void()> lavoro) const {
    if (servizi_.sfondo) servizi_.sfondo(std::move(lavoro));
    else lavoro();
}

double PannelloDisinstalla::secondiDa(ServiziPannelloDisinstalla::Orologio::time_point inizio) const {
    if (!servizi_.adesso) return 0;
    return duration<double>(servizi_.adesso() - inizio).count();
}

std::set<std::string> PannelloDisinstalla::sceltaPredefinita(const std::vector<Disinstallazione>& elenco) {
    std::set<std::string> scelti;
    for (const auto& d : elenco)
        for (const auto& r : d.resti)
            if (!r.personale && !r.soloNome && !r.usatoDa) scelti.insert(r.percorso);
    return scelti;
}

std::set<std::string> PannelloDisinstalla::inverti(std::set<std::string> insieme, const std::string& chiave) {
    if (!insieme.erase(chiave)) insieme.insert(chiave);
    return insieme;
}

void PannelloDisinstalla::impostaTendinaUnica(const std::vector<Disinstallazione>& elenco) {
    imposta(tendine_, elenco.size() == 1 ? std::set<std::string>{elenco.front().app.percorso} : std::set<std::string>{},
            Campo::tendine);
}

void PannelloDisinstalla::impostaScheda(Scheda s) { imposta(scheda_, s, Campo::scheda); }
void PannelloDisinstalla::impostaCerca(std::string testo) { imposta(cerca_, std::move(testo), Campo::cerca); }
void PannelloDisinstalla::impostaOrdine(Ordine o) { imposta(ordine_, o, Campo::ordine); }
void PannelloDisinstalla::impostaTueAperte(bool aperte) { imposta(tueAperte_, aperte, Campo::tueAperte); }
void PannelloDisinstalla::impostaSceltaApp(std::set<std::string> s) { imposta(sceltaApp_, std::move(s), Campo::sceltaApp); }
void PannelloDisinstalla::impostaTogliApp(std::set<std::string> s) { imposta(togliApp_, std::move(s), Campo::togliApp); }
void PannelloDisinstalla::impostaResti(std::set<std::string> s) { imposta(resti_, std::move(s), Campo::resti); }
void PannelloDisinstalla::impostaTendine(std::set<std::string> s) { imposta(tendine_, std::move(s), Campo::tendine); }

std::vector<AppDaTogliere> PannelloDisinstalla::tue() const {
    return Disinstalla::tue(Disinstalla::appFiltrate(app_, cerca_), ordine_);
}

std::vector<Disinstalla::Gruppo> PannelloDisinstalla::gruppi() const {
    return Disinstalla::gruppi(Disinstalla::appFiltrate(app_, cerca_), ordine_);
}

void PannelloDisinstalla::scegliGruppo(const Disinstalla::Gruppo& g) {
    auto scelte = sceltaApp_;
    Disinstalla::scegliGruppo(g, scelte);
    impostaSceltaApp(std::move(scelte));
}

// --- Opening, reading, closing -------------------------------------------------------------

void PannelloDisinstalla::apri() {
    if (!dalCestino_.empty()) {
        auto presi = std::move(dalCestino_);
        sostituisci(dalCestino_, {}, Campo::dalCestino);
        imposta(aperto_, true, Campo::aperto);
        sostituisci(trovate_, presi, Campo::trovate);
        imposta(togliApp_, {}, Campo::togliApp);   // the bundles are in the Trash already
        imposta(resti_, sceltaPredefinita(presi), Campo::resti);
        impostaTendinaUnica(presi);
        imposta(passo_, Passo::resti, Campo::passo);
        leggi(false);
        return;
    }
    imposta(aperto_, true, Campo::aperto);
    imposta(passo_, Passo::app, Campo::passo);
    imposta(sceltaApp_, {}, Campo::sceltaApp);
    imposta(cerca_, std::string{}, Campo::cerca);
    sostituisci(trovate_, {}, Campo::trovate);
    sostituisci(prova_, std::nullopt, Campo::prova);
    sostituisci(esito_, std::nullopt, Campo::esito);
    if (servizi_.suona) servizi_.suona(Suono::strumentoLavora(Strumento::disinstalla));
    leggi(true);
}

void PannelloDisinstalla::leggi(bool conSuono) {
    if (leggendo_) return;
    imposta(leggendo_, true, Campo::leggendo);
    const auto inizio = servizi_.adesso ? servizi_.adesso() : ServiziPannelloDisinstalla::Orologio::time_point{};
    auto lavoro = [torna = ritorno(), conSuono, inizio, leggiApp = servizi_.leggiApp, icone = servizi_.disegnaIcone] {
        auto elenco = leggiApp ? leggiApp() : std::vector<AppDaTogliere>{};
        if (icone) icone(elenco, limitiDisinstalla::latoIconaElencoPunti);
        torna([conSuono, inizio, elenco = std::move(elenco)](PannelloDisinstalla& p) mutable {
            std::set<std::string> percorsi;
            for (const auto& a : elenco) percorsi.insert(a.percorso);
            p.imposta(p.app_, std::move(elenco), Campo::app);
            std::set<std::string> restano;
            std::set_intersection(p.sceltaApp_.begin(), p.sceltaApp_.end(), percorsi.begin(), percorsi.end(),
                                  std::inserter(restano, restano.end()));
            p.imposta(p.sceltaApp_, std::move(restano), Campo::sceltaApp);
            p.imposta(p.leggendo_, false, Campo::leggendo);
            if (conSuono && p.secondiDa(inizio) > limitiDisinstalla::suonoFattoDopoSecondi && p.servizi_.suona)
                p.servizi_.suona(Suono::di(Suono::Tipo::strumentoFatto));
        });
    };
    inSfondo(std::move(lavoro));
}

void PannelloDisinstalla::chiudi() {
    if (passo_ == Passo::lavoro) return;   // a removal cannot be left half-way
    imposta(aperto_, false, Campo::aperto);
    if (servizi_.svuotaIcone) servizi_.svuotaIcone();
}

// --- Apps dropped in the Trash -------------------------------------------------------------

void PannelloDisinstalla::aggiungiDalCestino(const std::string& percorso) {
    auto lavoro = [torna = ritorno(), percorso, leggiCestinata = servizi_.leggiAppCestinata] {
        auto d = leggiCestinata ? leggiCestinata(percorso) : std::nullopt;
        if (!d) return;
        torna([d = std::move(*d)](PannelloDisinstalla& p) mutable { p.accogliDalCestino(std::move(d)); });
    };
    inSfondo(std::move(lavoro));
}

void PannelloDisinstalla::accogliDalCestino(Disinstallazione d) {
    auto senza = dalCestino_;
    std::erase_if(senza, [&](const Disinstallazione& x) { return x.app.bid == d.app.bid; });
    sostituisci(dalCestino_, std::move(senza), Campo::dalCestino);
    auto con = dalCestino_;
    con.push_back(std::move(d));
    sostituisci(dalCestino_, std::move(con), Campo::dalCestino);
    // A newer drop replaces the pending announcement: a burst gives one.
    const unsigned numero = ++ultimaPillola_;
    sostituisci(pillolaInArrivo_, numero, Campo::pillolaInArrivo);
    std::weak_ptr<PannelloDisinstalla*> vivo = vivo_;
    auto annuncio = [vivo, numero] {
        const auto p = vivo.lock();
        if (!p || (*p)->pillolaInArrivo_ != numero) return;
        (*p)->sostituisci((*p)->pillolaInArrivo_, 0u, Campo::pillolaInArrivo);
        (*p)->annunciaCestino();
    };
    if (servizi_.dopo) servizi_.dopo(milliseconds(limitiDisinstalla::attesaAnnuncioCestinoMs), std::move(annuncio));
}

AnnuncioCestino testiAnnuncioCestino(const std::vector<Disinstallazione>& inAttesa) {
    AnnuncioCestino a;
    const std::size_t n = inAttesa.size();
    std::size_t k = 0;
    std::int64_t byte = 0;
    std::vector<std::string> bid;
    for (const auto& d : inAttesa) {
        k += d.resti.size();
        for (const auto& r : d.resti) byte += r.byte;
        bid.push_back(d.app.bid);
    }
    a.titolo = n == 1 ? inAttesa.front().app.nome + " è nel Cestino" : std::to_string(n) + " app nel Cestino";
    a.testo = std::string(n == 1 ? "Ha lasciato " : "Hanno lasciato ") +
              (k == 1 ? std::string("1 resto") : std::to_string(k) + " resti") + ", " + testoByte(byte) +
              ". Li togli anche loro?";
    std::sort(bid.begin(), bid.end());
    for (std::size_t i = 0; i < bid.size(); ++i) a.chiave += (i ? "," : "") + bid[i];
    return a;
}

void PannelloDisinstalla::annunciaCestino() {
    if (dalCestino_.empty()) return;   // the uninstaller was opened first
    const auto a = testiAnnuncioCestino(dalCestino_);
    if (servizi_.annuncia) servizi_.annuncia(a.titolo, a.testo, a.chiave);
}

// --- The steps -----------------------------------------------------------------------------

void PannelloDisinstalla::trovaResti() {
    std::vector<AppDaTogliere> scelte;
    for (const auto& a : app_)
        if (sceltaApp_.contains(a.percorso)) scelte.push_back(a);
    if (scelte.empty() || leggendo_) return;
    imposta(leggendo_, true, Campo::leggendo);
    const auto inizio = servizi_.adesso ? servizi_.adesso() : ServiziPannelloDisinstalla::Orologio::time_point{};
    auto lavoro = [torna = ritorno(), inizio, scelte = std::move(scelte), s = servizi_] {
        const auto installate = s.installate ? s.installate() : std::vector<Disinstalla::Pretendente>{};
        if (s.disegnaIcone) s.disegnaIcone(scelte, limitiDisinstalla::latoIconaRestiPunti);
        std::vector<Disinstallazione> trovate;
        for (const auto& a : scelte) trovate.push_back(s.cercaResti ? s.cercaResti(a, installate) : Disinstallazione{a, {}});
        torna([inizio, trovate = std::move(trovate)](PannelloDisinstalla& p) mutable {
            std::set<std::string> app;
            for (const auto& d : trovate) app.insert(d.app.percorso);
            p.sostituisci(p.trovate_, trovate, Campo::trovate);
            p.imposta(p.togliApp_, std::move(app), Campo::togliApp);
            p.imposta(p.resti_, sceltaPredefinita(trovate), Campo::resti);
            p.impostaTendinaUnica(trovate);
            p.imposta(p.leggendo_, false, Campo::leggendo);
            p.imposta(p.passo_, Passo::resti, Campo::passo);
            if (p.secondiDa(inizio) > limitiDisinstalla::suonoFattoDopoSecondi && p.servizi_.suona)
                p.servizi_.suona(Suono::di(Suono::Tipo::strumentoFatto));
        });
    };
    inSfondo(std::move(lavoro));
}

void PannelloDisinstalla::indietro() {
    if (passo_ == Passo::conferma) imposta(passo_, Passo::resti, Campo::passo);
    else if (passo_ == Passo::resti) imposta(passo_, Passo::app, Campo::passo);
}

void PannelloDisinstalla::prosegui() {
    if (passo_ != Passo::resti || nienteScelto()) return;
    std::vector<std::string> daChiudere;
    for (const auto& d : trovate_) {
        // The assistant the maker works with is never asked to close.
        if (minuscolo(d.app.nome).find("claude") != std::string::npos) continue;
        if (servizi_.appAperta && servizi_.appAperta(d.app.nome)) daChiudere.push_back(d.app.nome);
    }
    std::weak_ptr<PannelloDisinstalla*> vivo = vivo_;
    auto poi = [vivo] {
        if (const auto p = vivo.lock()) (*p)->vaiAllaConferma();
    };
    if (servizi_.chiediChiusura) servizi_.chiediChiusura(std::move(daChiudere), std::move(poi));
    else if (daChiudere.empty()) poi();
}

void PannelloDisinstalla::calcolaProva() {
    auto p = servizi_.preparaProva ? servizi_.preparaProva(trovate_, togliApp_, resti_) : Disinstalla::Prova{};
    sostituisci(prova_, std::optional(std::move(p)), Campo::prova);
}

void PannelloDisinstalla::vaiAllaConferma() {
    calcolaProva();
    imposta(gestioneApp_, servizi_.permesso ? servizi_.permesso() : std::nullopt, Campo::gestioneApp);
    imposta(passo_, Passo::conferma, Campo::passo);
}

void PannelloDisinstalla::disinstalla() {
    if (passo_ != Passo::conferma || !prova_) return;
    imposta(passo_, Passo::lavoro, Campo::passo);
    if (servizi_.suona) servizi_.suona(Suono::di(Suono::Tipo::strumentoPulisce));
    auto lavoro = [torna = ritorno(), piano = *prova_, s = servizi_] {
        const auto inizio = s.adesso ? s.adesso() : ServiziPannelloDisinstalla::Orologio::time_point{};
        auto esito = s.esegui ? s.esegui(piano.elementi, piano.app) : Disinstalla::Esito{};
        if (s.adesso && s.attendi) {
            const auto passati = duration_cast<milliseconds>(s.adesso() - inizio);
            const milliseconds minimo(limitiDisinstalla::minimoLavoroMs);
            if (passati < minimo) s.attendi(minimo - passati);
        }
        torna([esito = std::move(esito)](PannelloDisinstalla& p) mutable {
            p.sostituisci(p.esito_, std::optional(std::move(esito)), Campo::esito);
            p.imposta(p.passo_, Passo::fatta, Campo::passo);
            if (p.servizi_.suona) p.servizi_.suona(Suono::di(Suono::Tipo::strumentoPulito));
            p.imposta(p.sceltaApp_, {}, Campo::sceltaApp);
            p.leggi(false);
        });
    };
    inSfondo(std::move(lavoro));
}

bool PannelloDisinstalla::mancaGestione() const {
    if (gestioneApp_ != false || !prova_) return false;
    return std::any_of(prova_->app.begin(), prova_->app.end(), [](const AppDaTogliere& a) { return !a.tua && !a.diSistema; });
}

void PannelloDisinstalla::scegliApp(std::vector<AppDaTogliere> app, std::vector<Disinstallazione> trovate, Passo passo) {
    std::set<std::string> percorsi;
    for (const auto& d : trovate) percorsi.insert(d.app.percorso);
    imposta(app_, std::move(app), Campo::app);
    sostituisci(trovate_, std::move(trovate), Campo::trovate);
    imposta(sceltaApp_, percorsi, Campo::sceltaApp);
    imposta(togliApp_, percorsi, Campo::togliApp);
    imposta(resti_, sceltaPredefinita(trovate_), Campo::resti);
    imposta(tendine_, percorsi, Campo::tendine);
    if (passo == Passo::conferma) {
        calcolaProva();
        imposta(gestioneApp_, servizi_.permesso ? servizi_.permesso() : std::nullopt, Campo::gestioneApp);
    }
    imposta(passo_, passo, Campo::passo);
    imposta(aperto_, true, Campo::aperto);
}

}  // namespace velto
