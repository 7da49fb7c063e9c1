/*
 * Sends notices to the system log, with the text behind "%s" so that a percent sign stays text.
 */
#include "piattaforma/RegistroDiSistema.h"

#include <syslog.h>

namespace velto {

void notaNelRegistroDiSistema(const std::string& riga) { ::syslog(LOG_NOTICE, "%s", riga.c_str()); }

void notaDiVeltoNelRegistroDiSistema(const std::string& riga) {
    ::openlog("com.zelk.velto", LOG_PID, LOG_USER);
    ::syslog(LOG_NOTICE, "%s", riga.c_str());
    ::closelog();
}

}  // namespace velto
