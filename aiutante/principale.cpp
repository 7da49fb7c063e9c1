// The privileged helper: started by systemd as root when the app connects to
// its socket, it serves one call per connection and goes away when idle.
#include "aiutante/Ascolto.h"

int main() { return velto::eseguiAiutante(velto::OpzioniAscolto::diSistema()); }
