#pragma once
// What the user already threw away or keeps as a copy: the Trash of the user
// and of the other local disks, Mail's copies of attachments, the backups of
// phones and tablets, and notes on deleted mail and photos.
#include <string>
#include <vector>
#include "motore/Analisi/StatoCorsa.h"

namespace velto {


void guardaCestiniEBackup(const ContestoCorsa& corsa, VociDellaCorsa& voci);

// "1 elemento", "3 elementi".
std::string contaElementi(std::size_t quanti);

// The mailboxes where Mail keeps deleted messages (lowercased names).
const std::vector<std::string>& caselleEliminate();

}  // namespace velto
