#pragma once
// What the user already threw away or keeps as a copy: the Trash of the user
// and of the other local disks, the backups of phones and tablets, and a note
// on deleted photos.
#include <string>
#include <vector>
#include "motore/Analisi/StatoCorsa.h"

namespace velto {


void guardaCestiniEBackup(const ContestoCorsa& corsa, VociDellaCorsa& voci);

// "1 elemento", "3 elementi".
std::string contaElementi(std::size_t quanti);

}  // namespace velto
