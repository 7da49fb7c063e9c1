#pragma once
// The arrival folder watcher: turns the events of the watched folders into
// whole arrived items (one path per app, extension or file) that have stopped
// changing, drops the ones already handed on, and hands the rest on in
// batches. Apps dropped into the Trash go to the uninstaller instead. All its
// state lives on its own thread, the one serial queue of the watcher.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "piattaforma/EventiCartelle.h"

namespace velto {

struct Luoghi;

class Vedetta {
public:
    enum class Tipo { scaricati, scrivania, applicazioni, avvio, estensioni, condivisa, cestino };
    struct Radice {
        std::string percorso;   // absolute, no trailing "/"
        Tipo tipo = Tipo::scaricati;
        bool operator==(const Radice&) const = default;
    };
    using Consegna = std::function<void(std::vector<std::string>)>;
    using AlCestino = std::function<void(const std::string&)>;

    // `consegna` and `alCestino` are called on the watcher's thread and must not block.
    Vedetta(bool scrive, Consegna consegna, AlCestino alCestino = nullptr);
    ~Vedetta();   // stops the thread; the stored id is the owner's to save through `ferma`
    Vedetta(const Vedetta&) = delete;
    Vedetta& operator=(const Vedetta&) = delete;

    // Starts watching; false when the system gave no watcher (the watch then
    // does not run). A stopped watcher is not started again.
    bool avvia(std::optional<std::uint64_t> daEvento);
    void ferma();
    std::vector<std::string> nomiGuardati() const;
    // Folders the system's watch limit left out (0: all of them watched).
    std::size_t cartelleNonGuardate() const;

    static std::vector<Radice> radiciDaGuardare(const Luoghi& luoghi);
    static std::string etichetta(Tipo tipo);

    // The candidate an event names, if any; for the Trash, the app path to hand
    // to the uninstaller goes into `perCestino`. Pure: exposed for the tests.
    static std::optional<std::string> candidato(const std::vector<Radice>& radici, const std::string& percorso,
                                                std::uint32_t flag, const std::set<std::string>& estensioniNote,
                                                std::optional<std::string>* perCestino = nullptr,
                                                std::optional<Tipo>* tipoRadice = nullptr);

private:
    using Tempo = std::chrono::steady_clock::time_point;
    struct Attesa {
        Tempo scade;
        Tipo tipo;
    };

    void giro();
    void evento(const EventoCartella& e);
    void pronto(const std::string& candidato, Tipo tipo);
    void controllaCestino(const std::string& percorso);
    void consegnaLotto();
    void scadenze(Tempo adesso);
    std::optional<Tempo> prossimaScadenza() const;
    void salvaUltimoId(bool forza);

    const bool scrive_;
    Consegna consegna_;
    AlCestino alCestino_;
    std::unique_ptr<EventiCartelle> eventi_;
    std::vector<Radice> radici_;
    std::map<std::string, Attesa> attesa_;
    std::map<std::string, std::string> visti_;
    std::set<std::string> estensioniNote_;
    std::set<std::string> cestinoVisti_;
    std::vector<std::pair<Tempo, std::string>> cestinoInAttesa_;
    std::vector<std::string> lotto_;
    std::optional<Tempo> lottoPronto_;
    std::uint64_t ultimoId_ = 0;
    std::optional<Tempo> salvatoAlle_;

    std::thread filo_;
    mutable std::mutex blocco_;   // guards `fine_` and `eventi_`'s start and end
    bool fine_ = false;
    bool avviata_ = false;
};

}  // namespace velto
