/*
 * Runs a closure on the application's main thread: at once when the caller is already there,
 * otherwise through the current executor. That executor is a shared pointer in a function-local
 * static, read and replaced under one mutex. eseguiSulPrincipale copies the pointer under the lock
 * and works on the copy after releasing it.
 */
#include "interfaccia/Puntini/EsecutorePrincipale.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <mutex>

namespace velto {

namespace {

class EsecutoreQt final : public EsecutorePrincipale {
public:
    bool sulPrincipale() const override {
        const QCoreApplication* app = QCoreApplication::instance();
        return app && QThread::currentThread() == app->thread();
    }
    void accoda(std::function<void()> lavoro) override {
        QCoreApplication* app = QCoreApplication::instance();
        // Without an application there is no loop to wait for: nothing else could run it.
        if (!app) return lavoro();
        QMetaObject::invokeMethod(app, std::move(lavoro), Qt::QueuedConnection);
    }
};

std::mutex& serratura() {
    static std::mutex m;
    return m;
}

std::shared_ptr<EsecutorePrincipale>& attuale() {
    static std::shared_ptr<EsecutorePrincipale> e = std::make_shared<EsecutoreQt>();
    return e;
}

std::shared_ptr<EsecutorePrincipale> copia() {
    // The copy keeps the executor alive if another thread replaces it meanwhile, and lets a
    // closure call impostaEsecutorePrincipale without deadlocking on the mutex.
    std::lock_guard blocco(serratura());
    return attuale();
}

}  // namespace

EsecutorePrincipale& esecutorePrincipale() { return *copia(); }

void impostaEsecutorePrincipale(std::shared_ptr<EsecutorePrincipale> nuovo) {
    std::lock_guard blocco(serratura());
    // Null restores the Qt executor, so the pointer is never empty.
    attuale() = nuovo ? std::move(nuovo) : std::make_shared<EsecutoreQt>();
}

void eseguiSulPrincipale(std::function<void()> lavoro) {
    const std::shared_ptr<EsecutorePrincipale> e = copia();
    if (e->sulPrincipale()) return lavoro();
    e->accoda(std::move(lavoro));
}

}  // namespace velto
