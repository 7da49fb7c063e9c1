#pragma once
// A scratch folder of the app's own (mode 0700, made with mkdtemp under the
// app's cache folder, never the shared /tmp), removed with everything inside
// when it goes out of scope, whatever path the work took. While it lives its
// owner holds a lock on it, so that another copy of the app sweeping the same
// cache folder (a build beside the installed one) leaves it alone.
#include <filesystem>
#include <optional>
#include <string_view>

namespace velto {

class CartellaPrivata {
public:
    // Nothing when the folder could not be made.
    static std::optional<CartellaPrivata> crea(std::string_view prefisso);
    ~CartellaPrivata();
    CartellaPrivata(CartellaPrivata&& altra) noexcept;
    CartellaPrivata& operator=(CartellaPrivata&&) = delete;
    CartellaPrivata(const CartellaPrivata&) = delete;
    CartellaPrivata& operator=(const CartellaPrivata&) = delete;

    const std::filesystem::path& percorso() const { return percorso_; }

private:
    CartellaPrivata(std::filesystem::path p, int blocco) : percorso_(std::move(p)), blocco_(blocco) {}
    std::filesystem::path percorso_;
    int blocco_ = -1;   // the open folder the lock is held on
};

// Removes the scratch folders with this prefix that a crashed run left behind:
// only those no live process holds (the lock goes with its owner, however it
// ended). Called once at start, before any new one is made.
void spazzaCartellePrivate(std::string_view prefisso);

// A scratch folder (mode 0700, made with mkdtemp) inside `cartella`, on the
// same volume as its neighbours so that what it holds can be renamed into
// place; the caller removes it. Nothing when it could not be made.
std::optional<std::filesystem::path> creaCartellaAccanto(const std::filesystem::path& cartella,
                                                         std::string_view prefisso);

// Copies a regular file (never through a link, never a pipe or device) to a
// new file at `destinazione`, mode 0600. False when anything fails.
bool copiaFileRegolare(const std::filesystem::path& sorgente, const std::filesystem::path& destinazione);

}  // namespace velto
