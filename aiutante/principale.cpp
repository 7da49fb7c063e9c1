// The privileged helper: started by systemd as root when the app connects to
// its socket, it serves one call per connection and goes away when idle. Run
// by pkexec with a request as its arguments, it carries out that one request.
#include "aiutante/Ascolto.h"
#include "aiutante/UnaVolta.h"

int main(int argc, char** argv) {
    if (argc > 1) return velto::principaleUnaVolta(argc, argv);
    return velto::eseguiAiutante(velto::OpzioniAscolto::diSistema());
}
