#include "motore/Avvio/SceltaIstanza.h"

namespace velto {
namespace {

bool conta(const QuestaCopia& io, const CopiaInCorso& c) {
    if (c.pid == io.pid || (io.daIgnorare && c.pid == *io.daIgnorare)) return false;
    if (!c.letta || c.zombie) return false;
    if (c.eseguibile.empty() || c.eseguibile != io.installato) return false;
    return c.avvio < io.avvio || (c.avvio == io.avvio && c.pid < io.pid);
}

}  // namespace

std::optional<CopiaInCorso> copiaChePrecede(const QuestaCopia& io, const std::vector<CopiaInCorso>& copie) {
    for (const auto& c : copie)
        if (conta(io, c)) return c;
    return std::nullopt;
}

}  // namespace velto
