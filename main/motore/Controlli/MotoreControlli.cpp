#include "motore/Controlli/MotoreControlli.h"

#include "motore/AiutanteVelto/Pianificatore.h"

namespace velto {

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

MotoreControlli& MotoreControlli::condiviso() {
    static auto* m = new MotoreControlli;   // lives for the whole process
    return *m;
}

MotoreControlli::MotoreControlli(ServiziControlli servizi)
    : servizi_(std::move(servizi)), passiVelto_(servizi_.passiVelto ? servizi_.passiVelto : &PassiVelto::condivisi()) {
    seguiPassi();
}

MotoreControlli::~MotoreControlli() { passiVelto_->smettiDiOsservare(gettonePassi_); }

void MotoreControlli::seguiPassi() {
    // The pages that show the step list follow the controller alone.
    gettonePassi_ = passiVelto_->osserva([this] { avvisa(); });
}

void MotoreControlli::impostaServizi(ServiziControlli servizi) {
    servizi_ = std::move(servizi);
    PassiVelto* nuovi = servizi_.passiVelto ? servizi_.passiVelto : &PassiVelto::condivisi();
    if (nuovi == passiVelto_) return;
    passiVelto_->smettiDiOsservare(gettonePassi_);
    passiVelto_ = nuovi;
    seguiPassi();
}

int MotoreControlli::osserva(std::function<void()> osservatore) { return osservatori_.aggiungi(std::move(osservatore)); }

void MotoreControlli::smettiDiOsservare(int gettone) { osservatori_.togli(gettone); }

void MotoreControlli::avvisa() { osservatori_.avvisa(); }

void MotoreControlli::suona(SuonoControllo s, int indice) const {
    if (!servizi_.suona) return;
    eseguiSulPrincipale([f = servizi_.suona, s, indice] { f(s, indice); });
}

void MotoreControlli::inSfondo(std::function<void()> lavoro) const {
    if (servizi_.sfondo) servizi_.sfondo(std::move(lavoro));
    else lavoro();
}

void MotoreControlli::attendi(const std::shared_ptr<CompitoControllo>& c, std::chrono::milliseconds quanto,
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
    std::weak_ptr<CompitoControllo> debole = c;
    pianificatore().dopo(quanto, [sveglia, debole, numero] {
        if (auto cc = debole.lock()) cc->risvegli.erase(numero);
        sveglia();
    });
}

const VersioneModello& MotoreControlli::versioneSezione(Sezione s) const {
    return versioniSezioni_[static_cast<std::size_t>(indiceSezione(s))];
}

bool MotoreControlli::occupato() const {
    return giro_.attiva().has_value() || giro_.tutto() || spazio_.ricontrollo().has_value();
}

bool MotoreControlli::prendiMonitor(Lavoro lavoro) {
    if (lavoroMonitor_) return false;
    if (servizi_.monitor.prendiPosto && !servizi_.monitor.prendiPosto(lavoro)) return false;
    imposta(lavoroMonitor_, std::optional<Lavoro>{lavoro});
    return true;
}

void MotoreControlli::lasciaMonitor() {
    if (!lavoroMonitor_) return;
    if (servizi_.monitor.lasciaPosto) servizi_.monitor.lasciaPosto();
    imposta(lavoroMonitor_, std::optional<Lavoro>{});
}

std::optional<GradoControllo>& gradoImposto() {
    static std::optional<GradoControllo> imposto;
    return imposto;
}

}  // namespace velto
