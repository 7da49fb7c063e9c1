#pragma once
// What the package manager installed and when, from its own log: the
// counterpart of an install history.
#include <string>
#include <string_view>
#include <vector>

#include "piattaforma/Orologio.h"

namespace velto {

struct InstallazionePacchetto {
    Orologio::Istante data{};
    std::string pacchetto;   // without its architecture
    std::string versione;    // the version installed
    std::string azione;      // "install" or "upgrade"
    bool operator==(const InstallazionePacchetto&) const = default;
};

// The installs and upgrades of a log's text, in file order; lines of any other
// form are passed over. Times are the machine's local time, as the log writes them.
std::vector<InstallazionePacchetto> installazioniDelRegistro(std::string_view testo);

// Those of /var/log/dpkg.log.1 and then /var/log/dpkg.log (under the system
// root), oldest first: the log turns over monthly and keeps the last month
// uncompressed, so the two cover at least the last thirty days. Nothing when
// neither can be read.
std::vector<InstallazionePacchetto> leggiStoriaPacchetti();

}  // namespace velto
