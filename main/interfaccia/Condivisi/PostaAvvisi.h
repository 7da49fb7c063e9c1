#pragma once
// Where the pages hand an alert to the app's alert centre, which sits above
// them: the app installs both calls when it registers the pages it hosts.
// Until then an alert from a page goes nowhere.
#include <functional>
#include <string>

#include "motore/Avvisi/TipoAvviso.h"

namespace velto {

struct PostaAvvisi {
    // Delivers one alert (kind, title, text, own key) through the kind's switch and throttle.
    std::function<void(TipoAvviso, const std::string&, const std::string&, const std::string&)> manda;
    // The settings page's test of a kind: shown even when switched off.
    std::function<void(TipoAvviso)> prova;

    static PostaAvvisi& condivisa();
};

}  // namespace velto
