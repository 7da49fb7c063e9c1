#pragma once
// The gate every alert passes before it is shown: the kind's switch, the
// throttle per key kept in "avvisi.ultimi", and the record of the delivery.
#include <limits>
#include <optional>
#include <string>

#include "motore/Avvisi/TipoAvviso.h"

namespace velto {

class Impostazioni;

inline constexpr const char* chiaveUltimiAvvisi = "avvisi.ultimi";

// What the alert pill shows.
struct AvvisoVisibile {
    std::string id;       // the throttle key
    std::string titolo;
    std::string testo;
    std::string tasto;    // the button's title
    bool grave = false;   // a threat
    bool operator==(const AvvisoVisibile&) const = default;
};

// The kind's raw value, or the raw value, "|" and the alert's own key.
std::string chiaveRitmo(TipoAvviso t, const std::string& chiavePropria);
double intervalloAvvisoSecondi(TipoAvviso t);

// Decides one delivery at `adesso` (seconds since 1970). A kind switched off,
// or a key delivered less than its interval ago, gives nothing and records
// nothing; otherwise the key is recorded (entries 48 hours old or older are
// dropped) and the alert to show comes back. A forced delivery (the settings'
// test) skips the switch and the throttle and is recorded all the same. A
// threat is told once in every run of the app (begun at `inizioCorsa`): a
// delivery of an earlier run keeps no threat of this one unsaid.
std::optional<AvvisoVisibile> ammettiAvviso(Impostazioni& impostazioni, TipoAvviso tipo, std::string titolo,
                                            std::string testo, const std::string& chiavePropria, bool forzato,
                                            double adesso, double inizioCorsa = -std::numeric_limits<double>::infinity());

}  // namespace velto
