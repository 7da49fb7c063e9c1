/*
 * Chooses the locale at each call: a value fixed through impostaLingua wins, otherwise the
 * environment is read. The mutex guards only that fixed value.
 */
#include "motore/Formato/Lingua.h"

#include <mutex>

#include "piattaforma/QuestoProcesso.h"

namespace velto {
namespace {

constexpr const char* localePredefinito = "it_IT";

std::mutex bloccoLingua;
std::optional<Lingua> linguaFissa;

std::string variabile(const char* nome) {
    return variabileDiAmbiente(nome).value_or("");
}

}  // namespace

std::string localeDaAmbiente(const std::string& valore) {
    std::string l = valore.substr(0, valore.find_first_of(".@"));
    if (l == "C" || l == "POSIX") return "";
    return l;
}

Lingua lingua() {
    {
        std::lock_guard g(bloccoLingua);
        if (linguaFissa) return *linguaFissa;
    }
    Lingua l;
    // The first variable that is set decides, as the C library does.
    for (const char* nome : {"LC_ALL", "LC_TIME", "LANG"}) {
        const std::string v = variabile(nome);
        if (v.empty()) continue;
        // A variable that is set ends the search even when it reduces to nothing: LC_ALL=C with
        // LANG=en_US gives it_IT, not en_US.
        l.locale = localeDaAmbiente(v);
        break;
    }
    if (l.locale.empty()) l.locale = localePredefinito;
    return l;
}

void impostaLingua(std::optional<Lingua> fissa) {
    std::lock_guard g(bloccoLingua);
    linguaFissa = std::move(fissa);
}

}  // namespace velto
