#pragma once
// What the user already threw away: the Trash of the user and of the other
// local disks. No phone keeps its backups on this computer, and no photo
// library holds deleted photos of its own: nothing is looked for of either.
#include <string>
#include <vector>
#include "motore/Analisi/StatoCorsa.h"

namespace velto {


void guardaCestiniEBackup(const ContestoCorsa& corsa, VociDellaCorsa& voci);

// "1 elemento", "3 elementi".
std::string contaElementi(std::size_t quanti);

}  // namespace velto
