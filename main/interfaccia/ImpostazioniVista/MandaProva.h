#pragma once
// The settings page's "▶ Prova": a test alert of one kind, marked "(prova)",
// sent at once as a desktop notification (org.freedesktop.Notifications).
#include "motore/Avvisi/TipoAvviso.h"

namespace velto {

// Without a session bus or a notification daemon nothing shows and nothing fails.
void mandaProva(TipoAvviso t);

}  // namespace velto
