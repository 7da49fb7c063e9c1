#pragma once
// The certificate authorities this computer trusts beyond the distribution's
// own bundle: the system's store (what the administrator put in
// /usr/local/share/ca-certificates or /etc/ssl/certs, or listed in
// /etc/ca-certificates.conf, and any certificate of the bundle that none of
// those sources holds) and the user's NSS databases (Chrome's ~/.pki/nssdb,
// each Firefox profile's cert9.db), where a certificate trusted to vouch for
// sites was added by hand.
#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/LetturaDiFonti.h"

namespace velto {

// Each certificate added ("<its name> · <where it is>") and each place that is
// there but could not be read.
LetturaDiFonti certificatiDelSistema();
LetturaDiFonti certificatiDellUtente();

// "Certificati di fiducia aggiunti" from both readings.
ControlloMac rigaCertificati();

}  // namespace velto
