#pragma once
#include "motore/Analisi/StatoCorsa.h"
// Photos, videos and documents that WhatsApp and Telegram keep on the disk.
namespace velto {


void guardaChat(const ContestoCorsa& corsa, MediaDelleChat& visti, VociDellaCorsa& voci);

}  // namespace velto
