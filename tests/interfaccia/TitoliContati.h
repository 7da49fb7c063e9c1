#pragma once
// A headline that states a count of what its page lists (marked with
// velto::segnaTitolo) agrees with the rows of that list the page shows
// (marked with velto::segnaRiga): as many things, or as many bytes, or as
// many ticked ones when it counts the chosen. A headline is read against its
// list wherever the page shows that list (a view marked with
// velto::segnaElenco, or a row of it), so «1 da togliere» beside an empty list
// is a fault, and a count of a list kept on another screen is not. A byte
// headline that prints its figure, over rows that each print theirs, is also
// read as a reader adds it up: the printed figures must make the printed total.
#include <QWidget>

#include <string>
#include <vector>

namespace velto::prova {

// Each shown headline of `radice` whose figure is not its rows', as
// "«headline» claims N … of «list», the page lists M".
std::vector<std::string> titoliCheNonContano(QWidget& radice);

}  // namespace velto::prova
