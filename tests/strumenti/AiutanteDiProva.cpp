// The helper as the tests start it: the product's listener and operations, on
// the fixture system root given by VELTO_PROVA_RADICE, admitting callers that
// run as the test's own user (the product admits only the installed app).
// polkit is the one on the D-Bus address in VELTO_PROVA_POLKIT (a test's
// stand-in authority), or, without it, a stand-in that says yes to all.
// With arguments it is the root program of the password's way for one
// request, acting on the fixture root for the user pkexec names
// (PKEXEC_UID, which a test's fake pkexec may set), else the test's own.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "aiutante/Ascolto.h"
#include "aiutante/Registro.h"
#include "aiutante/UnaVolta.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/ProgrammaRadice.h"

namespace {

class SempreSi final : public velto::AutoritaPolkit {
public:
    velto::RispostaPolkit chiedi(const velto::SoggettoPolkit&, const velto::DomandaPolkit&, bool, int,
                                 std::chrono::milliseconds) override {
        return {velto::EsitoPolkit::si};
    }
};

}  // namespace

int main(int argc, char** argv) {
    const char* radice = std::getenv("VELTO_PROVA_RADICE");
    if (!radice || *radice != '/') return 64;
    velto::Luoghi l = velto::Luoghi::diQuestoProcesso();
    l.radice = radice;
    velto::impostaLuoghi(l);
    if (argc > 1) {
        velto::ContestoAiutante c;
        c.file = velto::FileSicuri(radice);
        const char* chi = std::getenv("PKEXEC_UID");
        c.utente = chi ? static_cast<uid_t>(std::strtoul(chi, nullptr, 10)) : getuid();
        c.registro = velto::annotaRegistro;
        c.sistemaVero = false;
        std::string uscita(velto::ProgrammaRadice::inCorso);
        uscita += "\n";
        const int stato = velto::eseguiUnaVolta(std::vector<std::string>(argv + 1, argv + argc), c, uscita);
        std::fwrite(uscita.data(), 1, uscita.size(), stdout);
        return stato;
    }
    auto opzioni = velto::OpzioniAscolto::diSistema();
    opzioni.ammissione = [](const velto::Pari& p) {
        return p.utente == geteuid() ? std::nullopt : std::optional(velto::RifiutoAiutante::nonAmministratore);
    };
    if (const char* polkit = std::getenv("VELTO_PROVA_POLKIT")) opzioni.autorita = velto::autoritaSulBus(polkit);
    else opzioni.autorita = std::make_shared<SempreSi>();
    return velto::eseguiAiutante(opzioni);
}
