#pragma once
// The self-test harness's way into the start-up. The product leaves it empty,
// so its launch never enters the harness; the harness executable fills it
// before the process entry runs, with the arguments and the "VELTO_"
// variables as they were before the start-up filter cut them.
#include <functional>
#include <string>
#include <vector>

namespace velto {

class FinestraGrande;

struct AgganciProve {
    std::vector<std::string> argomenti;       // argument 0 included, unfiltered
    std::vector<std::string> ambienteVelto;   // "VELTO_NAME=value" entries
    // The process entry, before any child mode; returns only when no mode of its own ran.
    std::function<void()> primaDeiFigli;
    // The launch body, right after the launch log and the appearance: true
    // when a harness mode started and the launch must stop there.
    std::function<bool()> avvio;
    // The end of a normal launch (no harness mode started): the status item's
    // panel actions and the big window's controller, for the rest scenarios.
    std::function<void(std::function<void()> apriPannello, std::function<void()> chiudiPannello,
                       FinestraGrande& grande)>
        dopoAvvio;
};

void impostaAgganciProve(AgganciProve agganci);
// Nothing in the product.
const AgganciProve* agganciProve();

}  // namespace velto
