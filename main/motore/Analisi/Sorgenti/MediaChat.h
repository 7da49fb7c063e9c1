#pragma once
// Photos, videos and documents that WhatsApp and Telegram keep on the disk.
namespace velto {

class AnalisiProfonda;

void guardaChat(AnalisiProfonda& analisi);

}  // namespace velto
