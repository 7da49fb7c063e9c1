#pragma once
// The user's settings (macOS user defaults): a typed store in a property list,
// read once, written whole and atomically on every change, with change
// notifications inside the process. Child processes only read. Several
// copies of Velto share the file: each change is made under a lock on a file
// beside it, on the file as it is then (re-read), key by key, so no copy
// loses another's changes. A file that cannot be read is set aside under a
// new name, never written over; one its owner may not write is left alone.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velto {

struct ValoreImpostazione;
using ListaImpostazioni = std::vector<ValoreImpostazione>;
using MappaImpostazioni = std::map<std::string, ValoreImpostazione>;
struct DataImpostazione {   // a plist date, as seconds since 1970
    double secondi = 0;
    bool operator==(const DataImpostazione&) const = default;
};
using DatiImpostazione = std::vector<std::uint8_t>;

struct ValoreImpostazione {
    std::variant<bool, std::int64_t, double, std::string, DataImpostazione, DatiImpostazione, ListaImpostazioni,
                 MappaImpostazioni>
        valore;
    bool operator==(const ValoreImpostazione&) const = default;
};

class Impostazioni {
public:
    // The store at `file`; a missing or broken file reads as empty (and is not touched until a write).
    explicit Impostazioni(std::filesystem::path file, bool soloLettura = false);

    // The user's store; read-only in child processes. Unless one is bound, the
    // store of luoghi().preferenze() as they are at the first use.
    static Impostazioni& condivise();
    // Binds the user's store to `file` from now on (null: back to the one of
    // the first use's places) and returns the store it replaces, to put back
    // with `ripristinaCondivise`. A store handed out earlier stays valid.
    static std::shared_ptr<Impostazioni> legaCondivise(const std::filesystem::path& file);
    static void ripristinaCondivise(std::shared_ptr<Impostazioni> precedenti);
    // The global domain (~/Library/Preferences/.GlobalPreferences.plist), read-only.
    static Impostazioni& globali();
    // Child processes call this before the first use so that nothing is ever written.
    static void soloLetturaNelProcesso();

    std::optional<ValoreImpostazione> leggi(const std::string& chiave) const;
    // Typed readers: a value of another type (or a number that is not finite or
    // out of range) reads as absent.
    std::optional<bool> booleano(const std::string& chiave) const;
    std::optional<std::int64_t> intero(const std::string& chiave) const;   // integers, and reals that are whole
    std::optional<double> reale(const std::string& chiave) const;          // reals and integers
    std::optional<std::string> testo(const std::string& chiave) const;
    std::optional<DataImpostazione> data(const std::string& chiave) const;
    std::optional<ListaImpostazioni> lista(const std::string& chiave) const;

    // Writes; storing an unchanged value writes nothing and notifies nobody. A
    // value holding a date outside years 1 to 9999 (or not finite) is refused.
    void scrivi(const std::string& chiave, ValoreImpostazione valore);
    void rimuovi(const std::string& chiave);

    using Osservatore = std::function<void(const std::string& chiave)>;
    int osserva(Osservatore o);
    void smettiDiOsservare(int gettone);

    // Reads the file again (another process may have changed it).
    void ricarica();
    // False when the last write could not reach the disk (or the file is
    // protected: a link, or without its owner's write permission).
    bool ultimaScritturaRiuscita() const;
    // Where this store set aside a settings file it could not read (garbage,
    // too large, not a dictionary, refused to us), for the interface to tell
    // the person once; nothing when it never had to.
    std::optional<std::filesystem::path> fileMessoDaParte() const;
    const std::filesystem::path& file() const { return file_; }

private:
    // Applies `modifica` to the file's current content under the lock, writes
    // the result when `modifica` changed it, and makes it the store's view;
    // true when the store's value of `chiave` changed.
    bool cambia(const std::string& chiave, const std::function<bool(MappaImpostazioni&)>& modifica);
    void avvisa(const std::string& chiave);

    std::filesystem::path file_;
    bool soloLettura_;
    mutable std::mutex bloccoDati_;
    MappaImpostazioni dati_;
    bool ultimaScrittura_ = true;
    std::optional<std::filesystem::path> messoDaParte_;
    std::mutex bloccoOsservatori_;
    std::map<int, Osservatore> osservatori_;
    int prossimoGettone_ = 1;
};

// Reading and writing a property list file as settings values (XML or binary in,
// binary out, as macOS writes them). Used by the store and by readers of other programs' plists.
std::optional<ValoreImpostazione> leggiPlist(const std::filesystem::path& file);
std::optional<ValoreImpostazione> leggiPlistDaByte(const std::string& byte);
bool scriviPlistAtomico(const std::filesystem::path& file, const ValoreImpostazione& radice);

}  // namespace velto
