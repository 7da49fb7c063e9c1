#pragma once
// How this process was opened, decided once at the start of the interactive
// launch. This reads only the command line; recognising a start at login (and
// the log line about it) belongs to the opening log, which replaces this.
#include <string_view>

namespace velto {

enum class ModoAperturaProvvisorio { aMano, accensione, riavvioSilenzioso, copiaDiProva };

// Decides the way of opening on the first call; later calls change nothing.
void registraAperturaProvvisoria();
ModoAperturaProvvisorio modoAperturaProvvisorio();
std::string_view etichettaApertura(ModoAperturaProvvisorio m);

}  // namespace velto
