#pragma once
// The timed task of the tool panels: the job runs on a thread of its own and
// its value comes back on the owner's thread no sooner than `secondi` after
// the start, so a working step is always seen.
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace velto {

// `contesto` must outlive the job (the tool panels live as long as the process).
template <class T>
void lavoraAlmeno(QObject* contesto, double secondi, std::function<T()> lavoro, std::function<void(T)> poi) {
    const auto inizio = std::chrono::steady_clock::now();
    std::thread([contesto, secondi, inizio, lavoro = std::move(lavoro), poi = std::move(poi)]() mutable {
        T valore = lavoro();
        QMetaObject::invokeMethod(
            contesto,
            [contesto, secondi, inizio, valore = std::move(valore), poi = std::move(poi)]() mutable {
                const auto passati = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
                const int restoMs = static_cast<int>(std::max(0.0, secondi - passati) * 1000.0 + 0.5);
                QTimer::singleShot(restoMs, contesto, [valore = std::move(valore), poi = std::move(poi)]() mutable {
                    poi(std::move(valore));
                });
            },
            Qt::QueuedConnection);
    }).detach();
}

}  // namespace velto
