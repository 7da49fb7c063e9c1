/*
 * Works by subtraction in seconds: a missing last check counts as time 0, one in the future isn't
 * due.
 */
#include "motore/Finestra/ControlloRegole.h"

#include "motore/Finestra/Misure.h"

namespace velto {

bool controlloRegoleDovuto(std::optional<bool> aggiorna, std::optional<double> ultimoControllo, double adesso) {
    if (!aggiorna.value_or(true)) return false;
    return adesso - ultimoControllo.value_or(0) > misure::controlloRegoleOgniSecondi;
}

}  // namespace velto
