/*
 * Picks, from a list of running copies, the one this copy must give way to, and works out whether
 * two copies show on the same screen. copiaChePrecede puts each copy through conta and stops at
 * the first that passes. Separately, schermoDaAmbiente turns environment entries into the values
 * that stessoSchermo compares.
 */
#include "motore/Avvio/SceltaIstanza.h"

#include <string_view>

namespace velto {
namespace {

bool conta(const QuestaCopia& io, const CopiaInCorso& c, const CopiaInterattiva& interattiva) {
    if (c.pid == io.pid || (io.daIgnorare && c.pid == *io.daIgnorare)) return false;
    if (!c.letta || c.zombie) return false;
    if (c.eseguibile.empty() || c.eseguibile != io.installato) return false;
    // Start time and then pid form a strict order, so two copies never each find the other older:
    // both started at tick 500 with pids 40 and 41, only 41 gives way.
    if (!(c.avvio < io.avvio || (c.avvio == io.avvio && c.pid < io.pid))) return false;
    return !interattiva || interattiva(c);
}

// The view points into `ambiente`, so it must not outlive that vector. The first matching entry
// wins, and a missing name reads the same as an empty value.
std::string_view valore(const std::vector<std::string>& ambiente, std::string_view nome) {
    for (const auto& voce : ambiente)
        if (voce.size() > nome.size() && voce.starts_with(nome) && voce[nome.size()] == '=')
            return std::string_view(voce).substr(nome.size() + 1);
    return {};
}

// ":0.0" and ":0" name the same display; the screen after the last dot is dropped.
std::string senzaSchermo(std::string_view display) {
    const auto dueP = display.rfind(':');
    if (dueP == std::string_view::npos) return std::string(display);
    // The dot is sought only after the last colon, so dots in a host name stay: "pc.lan:0.1" gives
    // "pc.lan:0". With no dot, substr keeps the whole text.
    const auto punto = display.find('.', dueP);
    return std::string(display.substr(0, punto));
}

}  // namespace

std::optional<CopiaInCorso> copiaChePrecede(const QuestaCopia& io, const std::vector<CopiaInCorso>& copie,
                                            const CopiaInterattiva& interattiva) {
    for (const auto& c : copie)
        if (conta(io, c, interattiva)) return c;
    return std::nullopt;
}

SchermoCopia schermoDaAmbiente(const std::vector<std::string>& ambiente) {
    SchermoCopia s;
    s.display = senzaSchermo(valore(ambiente, "DISPLAY"));
    if (const std::filesystem::path r(valore(ambiente, "XDG_RUNTIME_DIR")); r.is_absolute()) s.runtime = r;
    // Needs s.runtime already set: "wayland-0" under "/run/user/1000" becomes
    // "/run/user/1000/wayland-0". A relative name without a runtime folder leaves the socket
    // empty.
    if (const std::filesystem::path w(valore(ambiente, "WAYLAND_DISPLAY")); !w.empty()) {
        if (w.is_absolute()) s.wayland = w;
        else if (!s.runtime.empty()) s.wayland = s.runtime / w;
    }
    return s;
}

bool stessoSchermo(const SchermoCopia& a, const SchermoCopia& b) {
    return a.display == b.display && a.wayland == b.wayland;
}

}  // namespace velto
