/*
 * Turns inotify events below a set of root folders into a queue of path, flags and rising id, and
 * reads single-entry details through statx. guardaCartelle opens the inotify descriptor and walks
 * each root, adding one watch per folder because inotify does not watch subfolders by itself.
 * attendi then polls, reads and translates the kernel's events; a folder that appears is walked in
 * turn, which adds watches and may queue more events. The walk and the translation share the queue
 * and the map from watch descriptor to path.
 */
#include "piattaforma/EventiCartelle.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <set>
#include <unordered_map>

#include "piattaforma/Descrittore.h"

namespace velto {
namespace {

// IN_ONLYDIR and IN_DONT_FOLLOW make the add fail if the path has become a file or a symbolic link
// since it was checked.
constexpr std::uint32_t mascheraCartelle = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_MODIFY | IN_CLOSE_WRITE |
                                           IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

std::int64_t nanosecondi(const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

class EventiInotify final : public EventiCartelle {
public:
    EventiInotify(Descrittore fd, std::uint64_t primoId) : fd_(std::move(fd)), id_(primoId) {}

    void aggiungiRadice(const std::string& radice, std::optional<std::int64_t> dal) {
        struct stat s {};
        if (::lstat(radice.c_str(), &s) != 0 || !S_ISDIR(s.st_mode)) return;
        radici_.insert(radice);
        guardaAlbero(radice, dal, false);
    }

    // Events already queued are returned without polling. An empty result can mean a timeout, a
    // wake-up, an interrupted poll or events that translated to nothing, so it does not prove the
    // time has passed.
    std::vector<EventoCartella> attendi(std::optional<std::chrono::milliseconds> massimo) override {
        std::vector<EventoCartella> fuori;
        fuori.swap(pronti_);
        if (!fuori.empty()) return fuori;
        struct pollfd p[2] = {{fd_.get(), POLLIN, 0}, {sveglia_.get(), POLLIN, 0}};
        // No limit becomes -1, which poll takes as waiting forever; a negative limit is raised to
        // 0 so it cannot turn into that.
        const int attesa = massimo ? static_cast<int>(std::max<std::int64_t>(0, massimo->count())) : -1;
        if (::poll(p, 2, attesa) <= 0) return fuori;
        if (p[1].revents & POLLIN) {
            std::uint64_t n = 0;
            // Reading resets the eventfd counter, so several wake-ups before this point count as
            // one; left unread, it would make every later poll return at once.
            [[maybe_unused]] const auto letti = ::read(sveglia_.get(), &n, sizeof n);
        }
        if (p[0].revents & POLLIN) leggiTutto();
        fuori.swap(pronti_);
        return fuori;
    }

    // The counter keeps the wake-up until it is read, so one sent before attendi reaches poll is
    // not lost.
    void sveglia() override {
        const std::uint64_t uno = 1;
        [[maybe_unused]] const auto scritti = ::write(sveglia_.get(), &uno, sizeof uno);
    }

    std::size_t nonGuardate() const override { return nonGuardate_; }
    std::uint64_t ultimoId() const override { return id_; }

private:
    void emetti(std::string percorso, std::uint32_t flag) {
        // The id grows before use: with primoId 41, the first event carries 42.
        pronti_.push_back({std::move(percorso), flag, ++id_});
    }

    // Watches `cartella` and everything below it. With `dal`, entries changed
    // since then are reported; with `nuova`, every entry is (a folder that
    // just arrived: its contents came before its watch could).
    void guardaAlbero(const std::string& cartella, std::optional<std::int64_t> dal, bool nuova) {
        // The watch comes before the listing: an entry created in between is caught by the watch,
        // at worst reported twice, whereas the reverse order could miss it. Adding a folder
        // already watched returns the same descriptor, so the map then takes its newest path.
        const int wd = ::inotify_add_watch(fd_.get(), cartella.c_str(), mascheraCartelle);
        if (wd < 0) {
            // ENOSPC means the user's watch limit is reached; other failures, such as a folder
            // already gone, are not counted.
            if (errno == ENOSPC) ++nonGuardate_;
            return;
        }
        cartelle_[wd] = cartella;
        DIR* d = ::opendir(cartella.c_str());
        if (d == nullptr) return;
        std::vector<std::pair<std::string, bool>> figli;
        while (const dirent* e = ::readdir(d)) {
            const std::string nome = e->d_name;
            if (nome == "." || nome == "..") continue;
            const std::string percorso = cartella + "/" + nome;
            struct stat s {};
            if (::lstat(percorso.c_str(), &s) != 0) continue;
            const bool eCartella = S_ISDIR(s.st_mode);
            // The change time also moves on a rename or a mode change, which leave the
            // modification time alone. An entry stamped exactly at the limit counts as changed.
            const bool cambiato = dal && std::max(nanosecondi(s.st_mtim), nanosecondi(s.st_ctim)) >= *dal;
            if (nuova || cambiato) emetti(percorso, FlagEvento::creato | (eCartella ? 0 : FlagEvento::eFile));
            if (eCartella) figli.emplace_back(percorso, true);
        }
        ::closedir(d);
        // Subfolders are visited after closedir, so depth does not pile up open directory handles.
        for (const auto& [figlio, _] : figli) guardaAlbero(figlio, dal, nuova);
    }

    void leggiTutto() {
        alignas(struct inotify_event) char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd_.get(), buffer, sizeof buffer);
            if (n <= 0) return;
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const struct inotify_event*>(buffer + i);
                traduci(*e);
                // Records vary in size: len counts the name with its null padding, and is 0 when
                // there is no name.
                i += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
            }
        }
    }

    void traduci(const struct inotify_event& e) {
        // Tested before the lookup, since an overflow event carries descriptor -1. Events were
        // dropped, so each root is marked for rereading.
        if (e.mask & IN_Q_OVERFLOW) {
            for (const auto& r : radici_) emetti(r, FlagEvento::daRileggere);
            return;
        }
        const auto trovata = cartelle_.find(e.wd);
        if (trovata == cartelle_.end()) return;
        const std::string cartella = trovata->second;
        // The kernel's last event for a watch, after which its descriptor maps to nothing.
        if (e.mask & IN_IGNORED) {
            cartelle_.erase(trovata);
            return;
        }
        if (e.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
            if (radici_.count(cartella) != 0) emetti(cartella, FlagEvento::radiceCambiata);
            return;
        }
        if (e.len == 0) return;
        const std::string percorso = cartella + "/" + e.name;
        const bool eCartella = (e.mask & IN_ISDIR) != 0;
        std::uint32_t flag = eCartella ? 0 : FlagEvento::eFile;
        if (e.mask & IN_CREATE) flag |= FlagEvento::creato;
        if (e.mask & (IN_MOVED_TO | IN_MOVED_FROM)) flag |= FlagEvento::rinominato;
        if (e.mask & (IN_MODIFY | IN_CLOSE_WRITE)) flag |= FlagEvento::modificato;
        emetti(percorso, flag);
        // A folder moved away is left out, as nothing remains at that path to walk.
        if (eCartella && (e.mask & (IN_CREATE | IN_MOVED_TO))) guardaAlbero(percorso, std::nullopt, true);
    }

    Descrittore fd_;
    Descrittore sveglia_{::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)};
    std::uint64_t id_;
    std::unordered_map<int, std::string> cartelle_;
    std::set<std::string> radici_;
    std::vector<EventoCartella> pronti_;
    std::atomic<std::size_t> nonGuardate_ = 0;
};

}  // namespace

// Returns null only when inotify cannot be opened; a root that is not a real folder is skipped.
// Entries changed since cambiatiDal are queued here and come out at the first attendi.
std::unique_ptr<EventiCartelle> guardaCartelle(const std::vector<std::string>& radici, std::uint64_t primoId,
                                                std::optional<std::chrono::system_clock::time_point> cambiatiDal) {
    Descrittore fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (fd.get() < 0) return nullptr;
    auto eventi = std::make_unique<EventiInotify>(std::move(fd), primoId);
    std::optional<std::int64_t> dal;
    if (cambiatiDal) {
        dal = std::chrono::duration_cast<std::chrono::nanoseconds>(cambiatiDal->time_since_epoch()).count();
    }
    for (const auto& r : radici) eventi->aggiungiRadice(r, dal);
    return eventi;
}

std::optional<AspettoVoce> guardaVoce(const std::string& percorso) {
    struct statx s {};
    if (::statx(AT_FDCWD, percorso.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &s) != 0) {
        return std::nullopt;
    }
    AspettoVoce v;
    v.cartella = S_ISDIR(s.stx_mode);
    v.byte = static_cast<std::int64_t>(s.stx_size);
    v.modificaSecondi = s.stx_mtime.tv_sec;
    // Not every filesystem records a birth time; the mask says whether the kernel filled it in.
    if (s.stx_mask & STATX_BTIME) v.nascitaSecondi = s.stx_btime.tv_sec;
    v.dispositivo = ::makedev(s.stx_dev_major, s.stx_dev_minor);
    v.inode = s.stx_ino;
    v.modificaNs = static_cast<std::int64_t>(s.stx_mtime.tv_sec) * 1'000'000'000 + s.stx_mtime.tv_nsec;
    return v;
}

std::optional<std::uint64_t> limiteCartelleGuardate() {
    std::ifstream f("/proc/sys/fs/inotify/max_user_watches");
    std::uint64_t n = 0;
    if (f >> n) return n;
    return std::nullopt;
}

}  // namespace velto
