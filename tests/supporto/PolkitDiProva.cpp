#include "supporto/PolkitDiProva.h"

#include <systemd/sd-bus.h>
#include <unistd.h>

#include "supporto/ProcessiDiProva.h"

namespace velto::prova {

namespace {

constexpr const char* erroreAnnullato = "org.freedesktop.PolicyKit1.Error.Cancelled";

// Each step runs only while the earlier ones succeeded, so the first failure is what comes back.
// The outer struct is opened by hand because the reply is one (bba{ss}) value, not three separate
// ones.
int rispondi(sd_bus_message* domanda, bool si, bool sfida, const std::map<std::string, std::string>& dettagli) {
    sd_bus_message* r = nullptr;
    int e = sd_bus_message_new_method_return(domanda, &r);
    if (e >= 0) e = sd_bus_message_open_container(r, 'r', "bba{ss}");
    if (e >= 0) e = sd_bus_message_append(r, "bb", si ? 1 : 0, sfida ? 1 : 0);
    if (e >= 0) e = sd_bus_message_open_container(r, 'a', "{ss}");
    for (const auto& [k, v] : dettagli)
        if (e >= 0) e = sd_bus_message_append(r, "{ss}", k.c_str(), v.c_str());
    if (e >= 0) e = sd_bus_message_close_container(r);
    if (e >= 0) e = sd_bus_message_close_container(r);
    if (e >= 0) e = sd_bus_send(nullptr, r, nullptr);
    sd_bus_message_unref(r);
    return e;
}

// The outcome of a dialogue as the two booleans: `si` gives true/false, `senzaAgente` false/true,
// any other false/false, with `respinta` told apart by its dismissed detail.
int rispondiPoi(sd_bus_message* domanda, PolkitDiProva::Poi poi, bool resta) {
    using P = PolkitDiProva::Poi;
    std::map<std::string, std::string> d;
    if (resta) d["polkit.retains_authorization_after_challenge"] = "true";
    if (poi == P::respinta) d["polkit.dismissed"] = "true";
    return rispondi(domanda, poi == P::si, poi == P::senzaAgente, d);
}

// Reads in the exact order of the signature (sa{sv})sa{ss}us, since sd-bus moves a cursor through
// the message; a failed step yields nothing.
std::optional<PolkitDiProva::Domanda> leggiDomanda(sd_bus_message* m) {
    PolkitDiProva::Domanda d;
    const char* tipo = nullptr;
    if (sd_bus_message_enter_container(m, 'r', "sa{sv}") < 0 || sd_bus_message_read(m, "s", &tipo) < 0 ||
        sd_bus_message_enter_container(m, 'a', "{sv}") < 0)
        return std::nullopt;
    d.tipo = tipo;
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char* chiave = nullptr;
        if (sd_bus_message_read(m, "s", &chiave) < 0) return std::nullopt;
        const std::string k = chiave;
        int e = 0;
        // Each known key is read with its own variant type, so another type makes the question
        // invalid. Unknown keys still have to be skipped, because an entry can't be left half
        // read.
        if (k == "pid") e = sd_bus_message_read(m, "v", "u", &d.pid);
        else if (k == "start-time") e = sd_bus_message_read(m, "v", "t", &d.inizio);
        else if (k == "uid") e = sd_bus_message_read(m, "v", "i", &d.utente);
        else e = sd_bus_message_skip(m, "v");
        if (e < 0 || sd_bus_message_exit_container(m) < 0) return std::nullopt;
    }
    const char* azione = nullptr;
    // Closes the array of subject details, then the subject's struct, before the action can be
    // read.
    if (sd_bus_message_exit_container(m) < 0 || sd_bus_message_exit_container(m) < 0 ||
        sd_bus_message_read(m, "s", &azione) < 0 || sd_bus_message_enter_container(m, 'a', "{ss}") < 0)
        return std::nullopt;
    d.azione = azione;
    const char* k = nullptr;
    const char* v = nullptr;
    while (sd_bus_message_read(m, "{ss}", &k, &v) > 0) d.dettagli[k] = v;
    const char* annullo = nullptr;
    if (sd_bus_message_exit_container(m) < 0 || sd_bus_message_read(m, "us", &d.flag, &annullo) < 0) return std::nullopt;
    d.annullo = annullo;
    return d;
}

}  // namespace

// The service's side, on its own thread: what the vtable's handlers reach.
struct StatoPolkitDiProva {
    PolkitDiProva* p;
    // Holds its own reference to the one unanswered question, released when it is answered,
    // cancelled, replaced or when the service ends.
    sd_bus_message* trattenuta = nullptr;
    std::string annulloTrattenuta;

    // The lock stays held to the end, so a test never sees the question recorded but its held
    // state not yet set, and the settings can't change halfway.
    static int controlla(sd_bus_message* m, void* dati, sd_bus_error*) {
        auto* s = static_cast<StatoPolkitDiProva*>(dati);
        const auto d = leggiDomanda(m);
        if (!d) return sd_bus_reply_method_errorf(m, SD_BUS_ERROR_INVALID_ARGS, "domanda non valida");
        std::unique_lock g(s->p->blocco_);
        s->p->domande_.push_back(*d);
        const bool interazione = (d->flag & 1) != 0;
        using R = PolkitDiProva::Risposta;
        switch (s->p->risposta_) {
            case R::si: return rispondi(m, true, false, {});
            case R::no: return rispondi(m, false, false, {});
            case R::errore:
                return sd_bus_reply_method_errorf(m, "org.freedesktop.PolicyKit1.Error.Failed", "azione sconosciuta");
            case R::muto: break;
            // No reply is sent: servi leaves its loop on this flag and closes the connection, as a
            // service that died in the middle of a question.
            case R::muore: s->p->morto_ = true; return 1;
            case R::chiede:
                // A question that forbids interaction is told that a challenge would be needed.
                // One that allows it gets the outcome already set, or is held if there is none.
                if (!interazione) {
                    std::map<std::string, std::string> dettagli;
                    if (s->p->resta_) dettagli["polkit.retains_authorization_after_challenge"] = "1";
                    return rispondi(m, false, true, dettagli);
                }
                if (s->p->poi_) return rispondiPoi(m, *s->p->poi_, s->p->resta_);
                break;
        }
        // Held: answered later by the test, or by a cancel.
        if (s->trattenuta) sd_bus_message_unref(s->trattenuta);
        // sd-bus drops its own reference after the handler, so a later reply needs this one.
        s->trattenuta = sd_bus_message_ref(m);
        s->annulloTrattenuta = d->annullo;
        s->p->inSospeso_ = true;
        return 1;
    }

    static int annulla(sd_bus_message* m, void* dati, sd_bus_error*) {
        auto* s = static_cast<StatoPolkitDiProva*>(dati);
        const char* id = nullptr;
        if (sd_bus_message_read(m, "s", &id) < 0) return -EINVAL;
        {
            std::lock_guard g(s->p->blocco_);
            s->p->annullati_.push_back(id);
            // The id is recorded even when it matches nothing. On a match the held question gets
            // the error first, then the cancel call gets its own empty reply below.
            if (s->trattenuta && s->annulloTrattenuta == id) {
                sd_bus_reply_method_errorf(s->trattenuta, erroreAnnullato, "annullata");
                sd_bus_message_unref(s->trattenuta);
                s->trattenuta = nullptr;
                s->p->inSospeso_ = false;
            }
        }
        return sd_bus_reply_method_return(m, "");
    }

    // Runs on the bus thread, from servi. An answer left before any question is held stays in
    // daDare_ until one is.
    void daiRispostaAttesa() {
        std::lock_guard g(p->blocco_);
        if (!trattenuta || !p->daDare_) return;
        rispondiPoi(trattenuta, *p->daDare_, p->resta_);
        sd_bus_message_unref(trattenuta);
        trattenuta = nullptr;
        p->daDare_.reset();
        p->inSospeso_ = false;
    }
};

namespace {

const sd_bus_vtable tabella[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("CheckAuthorization", "(sa{sv})sa{ss}us", "(bba{ss})", StatoPolkitDiProva::controlla, 0),
    SD_BUS_METHOD("CancelCheckAuthorization", "s", "", StatoPolkitDiProva::annulla, 0),
    SD_BUS_VTABLE_END,
};

}  // namespace

std::unique_ptr<BusDiSistemaDiProva> BusDiSistemaDiProva::avvia() {
    if (!std::filesystem::exists("/usr/bin/dbus-daemon")) return nullptr;
    std::unique_ptr<BusDiSistemaDiProva> b(new BusDiSistemaDiProva);
    // polkitd, under its own user, reaches the socket through this folder.
    std::filesystem::permissions(b->cartella_.percorso(), std::filesystem::perms(0755));
    const auto presa = b->cartella_ / "bus";
    const auto configurazione = b->cartella_ / "bus.conf";
    // The policy lets any user connect, own names and exchange messages, so a service can take
    // polkit's name without an installed policy file.
    scriviFile(configurazione,
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
               "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig>\n  <listen>unix:path=" +
                   presa.string() +
                   "</listen>\n  <auth>EXTERNAL</auth>\n  <policy context=\"default\">\n    <allow user=\"*\"/>\n"
                   "    <allow own=\"*\"/>\n    <allow send_destination=\"*\"/>\n    <allow receive_sender=\"*\"/>\n"
                   "  </policy>\n</busconfig>\n");
    RichiestaProcesso r;
    r.eseguibile = "/usr/bin/dbus-daemon";
    // With --nofork the daemon stays the process started here, the one the destructor stops.
    r.argomenti = {"--config-file=" + configurazione.string(), "--nofork", "--nopidfile"};
    if (!b->demone_.avvia(r)) return nullptr;
    // The socket's appearance is the sign that clients can connect.
    if (!aspettaChe([&] { return std::filesystem::exists(presa); }, std::chrono::seconds(30))) return nullptr;
    b->indirizzo_ = "unix:path=" + presa.string();
    return b;
}

BusDiSistemaDiProva::~BusDiSistemaDiProva() {
    demone_.ferma();
    demone_.attendi();
}

namespace {

// True once the name is owned on the bus (asked of the bus itself).
bool nomePresente(const std::string& indirizzo, const char* nome) {
    // Opens a fresh connection at each call. Any failure counts as absent, so a caller that polls
    // just asks again.
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) return false;
    int presente = 0;
    if (sd_bus_set_address(bus, indirizzo.c_str()) >= 0 && sd_bus_set_bus_client(bus, 1) >= 0 && sd_bus_start(bus) >= 0) {
        sd_bus_message* r = nullptr;
        if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "NameHasOwner", nullptr, &r, "s", nome) >= 0)
            sd_bus_message_read(r, "b", &presente);
        sd_bus_message_unref(r);
    }
    sd_bus_flush_close_unref(bus);
    return presente != 0;
}

}  // namespace

std::unique_ptr<PolkitVeroDiProva> PolkitVeroDiProva::avvia() {
    constexpr const char* polkitd = "/usr/lib/polkit-1/polkitd";
    if (::geteuid() != 0 || !std::filesystem::exists(polkitd)) return nullptr;
    std::unique_ptr<PolkitVeroDiProva> p(new PolkitVeroDiProva);
    p->bus_ = BusDiSistemaDiProva::avvia();
    if (!p->bus_) return nullptr;
    RichiestaProcesso r;
    r.eseguibile = polkitd;
    r.argomenti = {"--no-debug"};
    // Points polkitd at the private bus instead of the machine's own.
    r.ambiente = std::vector<std::string>{"DBUS_SYSTEM_BUS_ADDRESS=" + p->bus_->indirizzo(), "PATH=/usr/bin:/bin"};
    if (!p->polkitd_.avvia(r)) return nullptr;
    // A started process is not enough: questions can be addressed to it only once it owns the
    // name.
    if (!aspettaChe([&] { return nomePresente(p->bus_->indirizzo(), "org.freedesktop.PolicyKit1"); },
                    std::chrono::seconds(30)))
        return nullptr;
    return p;
}

// The body runs before the members are destroyed, so polkitd stops while its bus is still up.
PolkitVeroDiProva::~PolkitVeroDiProva() {
    polkitd_.ferma();
    polkitd_.attendi();
}

// Without `conNome` the thread connects but offers no object and no name, as on a system where
// polkit is missing.
std::unique_ptr<PolkitDiProva> PolkitDiProva::avvia(bool conNome) {
    std::unique_ptr<PolkitDiProva> p(new PolkitDiProva);
    p->conNome_ = conNome;
    p->bus_ = BusDiSistemaDiProva::avvia();
    if (!p->bus_) return nullptr;
    p->indirizzo_ = p->bus_->indirizzo();
    p->filo_ = std::thread([q = p.get()] { q->servi(); });
    // If servi gives up early, pronto_ stays false, the wait runs out and the destructor joins the
    // thread.
    if (!aspettaChe([&] { return p->pronto_.load(); }, std::chrono::seconds(30))) return nullptr;
    return p;
}

PolkitDiProva::~PolkitDiProva() {
    fine_ = true;
    if (filo_.joinable()) filo_.join();
}

void PolkitDiProva::servi() {
    sd_bus* bus = nullptr;
    // Lives on this stack because the handlers get its address; the slot is released before it
    // goes away.
    StatoPolkitDiProva stato{this, nullptr, {}};
    sd_bus_slot* slot = nullptr;
    if (sd_bus_new(&bus) < 0 || sd_bus_set_address(bus, indirizzo_.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
        sd_bus_start(bus) < 0)
        return;
    // The object is registered before the name is requested, so whoever sees the name finds the
    // methods ready.
    if (conNome_ &&
        (sd_bus_add_object_vtable(bus, &slot, "/org/freedesktop/PolicyKit1/Authority",
                                  "org.freedesktop.PolicyKit1.Authority", tabella, &stato) < 0 ||
         sd_bus_request_name(bus, "org.freedesktop.PolicyKit1", 0) < 0))
        return;
    pronto_ = true;
    while (!fine_ && !morto_) {
        stato.daiRispostaAttesa();
        const int r = sd_bus_process(bus, nullptr);
        if (r > 0) continue;
        if (r < 0) break;
        // Waits at most 50 ms (50000 microseconds), so an answer left by the test or a request to
        // end is noticed even when the bus is silent.
        sd_bus_wait(bus, 50000);
    }
    if (stato.trattenuta) sd_bus_message_unref(stato.trattenuta);
    sd_bus_slot_unref(slot);
    sd_bus_flush_close_unref(bus);
}

// Applies to questions handled from now on; a held one is affected only by `resta`, read when its
// answer is sent.
void PolkitDiProva::imposta(Risposta risposta, std::optional<Poi> poi, bool resta) {
    std::lock_guard g(blocco_);
    risposta_ = risposta;
    poi_ = poi;
    resta_ = resta;
}

std::vector<PolkitDiProva::Domanda> PolkitDiProva::domande() const {
    std::lock_guard g(blocco_);
    return domande_;
}

std::vector<std::string> PolkitDiProva::annullati() const {
    std::lock_guard g(blocco_);
    return annullati_;
}

// The lock is taken anew for each check, not across the wait, or controlla could never record the
// question.
bool PolkitDiProva::aspettaDomandaInSospeso(std::chrono::milliseconds limite) const {
    return aspettaChe(
        [&] {
            std::lock_guard g(blocco_);
            return inSospeso_;
        },
        limite);
}

// Only leaves the answer and returns; the bus thread sends it on its next round, so the caller may
// have to wait for the reply.
void PolkitDiProva::rispondiInSospeso(Poi poi) {
    std::lock_guard g(blocco_);
    daDare_ = poi;
}

}  // namespace velto::prova
