#pragma once
// Events of watched folders, whole trees at a time: each a path, the flags of
// what happened to it and an id of our own that only grows. New folders are
// watched and their contents reported at once; a watch that the system's
// limit refuses is counted, never passed over in silence. There is no lasting
// history: after a restart the roots are walked for entries changed since a
// given time, which arrive as "created".
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velto {

// The flags, with the values the watchdog already speaks.
namespace FlagEvento {
inline constexpr std::uint32_t daRileggere = 0x01;     // events were lost below this path
inline constexpr std::uint32_t radiceCambiata = 0x20;  // a watched root moved or vanished
inline constexpr std::uint32_t creato = 0x100;
inline constexpr std::uint32_t rinominato = 0x800;
inline constexpr std::uint32_t modificato = 0x1000;
inline constexpr std::uint32_t eFile = 0x10000;
}  // namespace FlagEvento

struct EventoCartella {
    std::string percorso;
    std::uint32_t flag = 0;
    std::uint64_t id = 0;
};

class EventiCartelle {
public:
    virtual ~EventiCartelle() = default;
    // The events that came, waiting for the first one at most `massimo`
    // (nothing: until one comes or `sveglia` is called).
    virtual std::vector<EventoCartella> attendi(std::optional<std::chrono::milliseconds> massimo) = 0;
    // Ends a wait of `attendi` at once; may be called from any thread.
    virtual void sveglia() = 0;
    // Folders that the system's watch limit left unwatched (0: all watched).
    virtual std::size_t nonGuardate() const = 0;
    virtual std::uint64_t ultimoId() const = 0;
};

// Watches `radici` (folders that exist; the others are left out) and their
// sub-folders. Ids start after `primoId`. With `cambiatiDal`, the entries
// changed at or after that time are reported first, as created. Nothing when
// the system gives no watcher at all.
std::unique_ptr<EventiCartelle> guardaCartelle(const std::vector<std::string>& radici, std::uint64_t primoId,
                                                std::optional<std::chrono::system_clock::time_point> cambiatiDal);

// One entry as it stands, links not followed.
struct AspettoVoce {
    bool cartella = false;
    std::int64_t byte = 0;
    std::int64_t modificaSecondi = 0;   // since 1970
    std::int64_t nascitaSecondi = 0;    // 0 when the file system does not keep it
    std::uint64_t dispositivo = 0;
    std::uint64_t inode = 0;
    std::int64_t modificaNs = 0;        // since 1970
};
std::optional<AspettoVoce> guardaVoce(const std::string& percorso);

// The system's limit of watched folders per user; nothing when unknown.
std::optional<std::uint64_t> limiteCartelleGuardate();

}  // namespace velto
