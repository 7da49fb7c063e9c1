#pragma once
// What cron runs at set times: the user's own table (crontab -l, where cron
// is installed) and the system's (/etc/crontab, /etc/cron.d and the
// /etc/cron.hourly … monthly folders it runs), less the files a package
// installed and nobody changed since.
#include <optional>

#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/LetturaDiFonti.h"

namespace velto {

// Each command line ("<line> · <where>"), each script of a run folder, and
// the places that are there and could not be read; nothing where there is no
// cron at all (no crontab tool, no system table).
std::optional<LetturaDiFonti> comandiProgrammati();

// "Comandi programmati (cron)", only where cron is.
std::optional<ControlloMac> rigaCron();

}  // namespace velto
