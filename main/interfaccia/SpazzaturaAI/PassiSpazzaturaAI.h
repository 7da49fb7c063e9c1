#pragma once
// The bodies of the "Spazzatura AI" page after the list: the confirmation,
// which says what happens to each chosen item before anything is touched; the
// work under way; and the result of the cleaning.
#include <QWidget>
#include <optional>

#include "interfaccia/Puntini/Tinte.h"
#include "motore/Pulizia/EsitoSpazio.h"
#include "motore/Pulizia/ProvaPulizia.h"

namespace velto {

QWidget* corpoConferma(const std::optional<ProvaPulizia>& prova, const Tinte& t);
QWidget* corpoLavoro();
// `prova` is the dry run the end followed: what it chose to go for good, beside what the disk freed.
QWidget* corpoEsito(const std::optional<EsitoSpazio>& esito, const std::optional<ProvaPulizia>& prova, const Tinte& t);

}  // namespace velto
