/*
 * Writes and reads the wish under one shared settings key, so both sides must keep using it; an
 * autostart entry is recognised by its exact file name, without a folder.
 */
#include "motore/Avvio/AvvioAllAccesso.h"

#include "piattaforma/AvvioVelto.h"
#include "piattaforma/Impostazioni.h"

namespace velto {
namespace {

const char* const chiaveAvvioAllAccesso = "avvio.accesso";

}  // namespace

void ricordaAvvioAllAccesso(bool acceso) { Impostazioni::condivise().scrivi(chiaveAvvioAllAccesso, {acceso}); }

std::optional<bool> avvioAllAccessoVoluto() { return Impostazioni::condivise().booleano(chiaveAvvioAllAccesso); }

bool eVoceAvvioVelto(std::string_view voce) { return voce == voceAvvioVelto().filename().string(); }

}  // namespace velto
