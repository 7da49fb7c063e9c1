#pragma once
// The desktop's icon of a file or folder as a square bitmap at twice the size
// in points, drawn once per path and whole-number size and kept for the life
// of the process.
#include <QImage>

#include <string>

namespace velto {

// A null image when it cannot be drawn (a side that is not a finite positive
// number, or a bitmap that cannot be made).
QImage iconaDelPercorso(const std::string& percorso, double latoPunti);

}  // namespace velto
