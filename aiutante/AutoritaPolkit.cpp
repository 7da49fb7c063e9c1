#include "aiutante/AutoritaPolkit.h"

#include <poll.h>
#include <systemd/sd-bus.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <string_view>

#include "piattaforma/LetturaFile.h"

namespace velto {
namespace {

using Orologio = std::chrono::steady_clock;

constexpr const char* servizioPolkit = "org.freedesktop.PolicyKit1";
constexpr const char* oggettoPolkit = "/org/freedesktop/PolicyKit1/Authority";
constexpr const char* interfacciaPolkit = "org.freedesktop.PolicyKit1.Authority";
constexpr std::uint32_t consentiInterazione = 1;
// After a cancel, polkit's own answer (Cancelled) is waited for this long at most.
constexpr auto attesaDopoAnnullo = std::chrono::seconds(5);
// The longest pause of the loop: a hang-up is seen within it even when the bus is quiet.
constexpr auto passo = std::chrono::milliseconds(200);

struct Bus {
    sd_bus* b = nullptr;
    ~Bus() {
        if (b) sd_bus_flush_close_unref(b);
    }
};

struct Messaggio {
    sd_bus_message* m = nullptr;
    ~Messaggio() { sd_bus_message_unref(m); }
};

std::string nuovoIdentificativoAnnullo() {
    static std::atomic<std::uint64_t> numero{0};
    return "velto-aiutante-" + std::to_string(::getpid()) + "-" + std::to_string(++numero);
}

bool errorePolkit(const std::string_view nome, std::initializer_list<std::string_view> nomi) {
    return std::find(nomi.begin(), nomi.end(), nome) != nomi.end();
}

// The subject, the action, its details, the flags and the cancellation id of CheckAuthorization.
int componi(sd_bus_message* m, const SoggettoPolkit& s, const DomandaPolkit& d, bool interazione,
            const std::string& annullo) {
    int r = sd_bus_message_open_container(m, 'r', "sa{sv}");
    if (r >= 0) r = sd_bus_message_append(m, "s", "unix-process");
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "{sv}");
    if (r >= 0) r = sd_bus_message_append(m, "{sv}", "pid", "u", static_cast<std::uint32_t>(s.pid));
    if (r >= 0) r = sd_bus_message_append(m, "{sv}", "start-time", "t", s.inizio);
    if (r >= 0) r = sd_bus_message_append(m, "{sv}", "uid", "i", static_cast<std::int32_t>(s.utente));
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_append(m, "s", d.azione.c_str());
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "{ss}");
    for (const auto& [chiave, valore] : d.dettagli)
        if (r >= 0) r = sd_bus_message_append(m, "{ss}", chiave.c_str(), valore.c_str());
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_append(m, "us", interazione ? consentiInterazione : 0u, annullo.c_str());
    return r;
}

// A detail counts by its presence, as polkit's own library reads it: polkitd
// writes "1" for some and "true" for others, and may change the value.
RispostaPolkit leggiRisposta(sd_bus_message* m, bool interazione, bool primaDelLimite) {
    if (sd_bus_message_is_method_error(m, nullptr)) {
        const sd_bus_error* e = sd_bus_message_get_error(m);
        const std::string_view nome = e && e->name ? e->name : "";
        if (nome == "org.freedesktop.PolicyKit1.Error.Cancelled") return {EsitoPolkit::annullata};
        if (errorePolkit(nome, {SD_BUS_ERROR_SERVICE_UNKNOWN, SD_BUS_ERROR_NAME_HAS_NO_OWNER, SD_BUS_ERROR_DISCONNECTED}))
            return {EsitoPolkit::assente};
        // The bus says "no reply" both for our own time limit and for a polkitd
        // that left the bus with the question open: before the limit it is the latter.
        if (nome == SD_BUS_ERROR_NO_REPLY && primaDelLimite) return {EsitoPolkit::caduto};
        if (errorePolkit(nome, {SD_BUS_ERROR_NO_REPLY, SD_BUS_ERROR_TIMEOUT, "org.freedesktop.DBus.Error.TimedOut"}))
            return {EsitoPolkit::senzaRisposta};
        return {EsitoPolkit::no};
    }
    int autorizzato = 0, sfida = 0;
    if (sd_bus_message_enter_container(m, 'r', "bba{ss}") < 0 || sd_bus_message_read(m, "bb", &autorizzato, &sfida) < 0 ||
        sd_bus_message_enter_container(m, 'a', "{ss}") < 0)
        return {EsitoPolkit::no};
    bool respinta = false, resta = false;
    const char* chiave = nullptr;
    const char* valore = nullptr;
    while (sd_bus_message_read(m, "{ss}", &chiave, &valore) > 0) {
        if (std::string_view(chiave) == "polkit.dismissed") respinta = true;
        if (std::string_view(chiave) == "polkit.retains_authorization_after_challenge") resta = true;
    }
    if (autorizzato) return {EsitoPolkit::si, resta};
    if (respinta) return {EsitoPolkit::respinta};
    // A challenge after a question that let polkit ask means that nobody could.
    if (sfida) return {interazione ? EsitoPolkit::senzaAgente : EsitoPolkit::chiederebbe, resta};
    return {EsitoPolkit::no};
}

bool riattaccato(int chiamante) {
    if (chiamante < 0) return false;
    // The caller writes nothing after its request but to cancel (it shuts its
    // side): any sign on the connection is its going away.
    pollfd p{chiamante, POLLIN | POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0 && p.revents != 0;
}

int millisecondiFinoA(std::uint64_t microsecondiMonotoni) {
    if (microsecondiMonotoni == UINT64_MAX) return static_cast<int>(passo.count());
    timespec ora{};
    clock_gettime(CLOCK_MONOTONIC, &ora);
    const std::uint64_t adesso = static_cast<std::uint64_t>(ora.tv_sec) * 1000000 + static_cast<std::uint64_t>(ora.tv_nsec) / 1000;
    if (microsecondiMonotoni <= adesso) return 0;
    return static_cast<int>(std::min<std::uint64_t>((microsecondiMonotoni - adesso + 999) / 1000, passo.count()));
}

class AutoritaSulBus final : public AutoritaPolkit {
public:
    explicit AutoritaSulBus(std::string indirizzo) : indirizzo_(std::move(indirizzo)) {}

    RispostaPolkit chiedi(const SoggettoPolkit& soggetto, const DomandaPolkit& domanda, bool interazione, int chiamante,
                          std::chrono::milliseconds attesa) override {
        Bus bus;
        if (sd_bus_new(&bus.b) < 0 || sd_bus_set_address(bus.b, indirizzo_.c_str()) < 0 ||
            sd_bus_set_bus_client(bus.b, 1) < 0 || sd_bus_start(bus.b) < 0)
            return {EsitoPolkit::assente};
        Messaggio domandaBus;
        const std::string annullo = nuovoIdentificativoAnnullo();
        if (sd_bus_message_new_method_call(bus.b, &domandaBus.m, servizioPolkit, oggettoPolkit, interfacciaPolkit,
                                           "CheckAuthorization") < 0 ||
            componi(domandaBus.m, soggetto, domanda, interazione, annullo) < 0)
            return {EsitoPolkit::no};
        // Taken before the call, so that the bus's own time-out never falls before it.
        const auto termine = Orologio::now() + attesa;
        Attesa stato;
        const auto limite = std::chrono::duration_cast<std::chrono::microseconds>(attesa).count();
        if (sd_bus_call_async(bus.b, nullptr, domandaBus.m, &Attesa::arrivata, &stato,
                              static_cast<std::uint64_t>(std::max<std::int64_t>(limite, 1))) < 0)
            return {EsitoPolkit::assente};
        auto scadenza = termine + passo;
        bool annullata = false;
        while (!stato.risposta.m) {
            const int r = sd_bus_process(bus.b, nullptr);
            if (r < 0) return {annullata ? EsitoPolkit::annullata : EsitoPolkit::assente};
            if (r > 0) continue;
            if (!annullata && riattaccato(chiamante)) {
                annullata = true;
                sd_bus_call_method_async(bus.b, nullptr, servizioPolkit, oggettoPolkit, interfacciaPolkit,
                                         "CancelCheckAuthorization", nullptr, nullptr, "s", annullo.c_str());
                scadenza = std::min(scadenza, Orologio::now() + attesaDopoAnnullo);
            }
            if (Orologio::now() >= scadenza) break;
            std::uint64_t quando = UINT64_MAX;
            sd_bus_get_timeout(bus.b, &quando);
            pollfd p[2] = {{sd_bus_get_fd(bus.b), static_cast<short>(sd_bus_get_events(bus.b)), 0},
                           {annullata ? -1 : chiamante, POLLIN | POLLRDHUP, 0}};
            ::poll(p, 2, millisecondiFinoA(quando));
        }
        // A caller that went away gets nothing done, whatever polkit said meanwhile.
        if (annullata) return {EsitoPolkit::annullata};
        if (!stato.risposta.m) return {EsitoPolkit::senzaRisposta};
        return leggiRisposta(stato.risposta.m, interazione, Orologio::now() < termine);
    }

private:
    struct Attesa {
        Messaggio risposta;
        static int arrivata(sd_bus_message* m, void* dati, sd_bus_error*) {
            static_cast<Attesa*>(dati)->risposta.m = sd_bus_message_ref(m);
            return 0;
        }
    };
    std::string indirizzo_;
};

}  // namespace

std::shared_ptr<AutoritaPolkit> autoritaSulBus(std::string indirizzo) {
    return std::make_shared<AutoritaSulBus>(std::move(indirizzo));
}

std::optional<std::uint64_t> inizioDelProcesso(pid_t pid) {
    const auto stat = leggiFileRegolare("/proc/" + std::to_string(pid) + "/stat", 4096);
    if (!stat) return std::nullopt;
    // The name in brackets may hold anything: the fields start after its last ')'.
    const auto chiusa = stat->rfind(')');
    if (chiusa == std::string::npos) return std::nullopt;
    std::string_view resto = std::string_view(*stat).substr(chiusa + 1);
    // The start time is field 22; the one after the name is field 3.
    for (int campo = 3; campo < 22; ++campo) {
        const auto spazio = resto.find(' ', 1);
        if (spazio == std::string_view::npos) return std::nullopt;
        resto.remove_prefix(spazio);
    }
    resto.remove_prefix(std::min<std::size_t>(1, resto.size()));
    std::uint64_t inizio = 0;
    const auto [fine, errore] = std::from_chars(resto.data(), resto.data() + resto.size(), inizio);
    if (errore != std::errc{} || (fine != resto.data() + resto.size() && *fine != ' ')) return std::nullopt;
    return inizio;
}

}  // namespace velto
