#pragma once
// The timed task of the tool panels: the job runs on a thread of its own and
// its value comes back on the main thread no sooner than `secondi` after the
// start, so a working step is always seen.
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace velto {

// The jobs an owner has running, so that it can wait for them before it goes.
class LavoriInCorso {
public:
    void inizia() {
        std::lock_guard g(blocco_);
        ++quanti_;
    }
    void finito() {
        std::lock_guard g(blocco_);
        --quanti_;
        fatto_.notify_all();
    }
    void aspettaTutti() {
        std::unique_lock g(blocco_);
        fatto_.wait(g, [&] { return quanti_ == 0; });
    }

private:
    std::mutex blocco_;
    std::condition_variable fatto_;
    int quanti_ = 0;
};

// `poi` runs on the main thread while `contesto` still exists; the owner
// calls `lavori.aspettaTutti()` before it is destroyed.
template <class T>
void lavoraAlmeno(QObject* contesto, LavoriInCorso& lavori, double secondi, std::function<T()> lavoro,
                  std::function<void(T)> poi) {
    const auto inizio = std::chrono::steady_clock::now();
    QPointer<QObject> guardia(contesto);
    lavori.inizia();
    std::thread([guardia, &lavori, secondi, inizio, lavoro = std::move(lavoro), poi = std::move(poi)]() mutable {
        T valore = lavoro();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guardia, secondi, inizio, valore = std::move(valore), poi = std::move(poi)]() mutable {
                if (!guardia) return;
                const auto passati = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
                const int restoMs = static_cast<int>(std::max(0.0, secondi - passati) * 1000.0 + 0.5);
                QTimer::singleShot(restoMs, guardia.data(), [valore = std::move(valore), poi = std::move(poi)]() mutable {
                    poi(std::move(valore));
                });
            },
            Qt::QueuedConnection);
        lavori.finito();
    }).detach();
}

}  // namespace velto
