#pragma once
// Where engines hand work back to the main thread (the state that the views
// observe lives there). The interface layer installs the real one; until then,
// and in child processes and tests, work runs at once on the calling thread.
#include <functional>
#include <memory>

namespace velto {

class EsecutorePrincipale {
public:
    virtual ~EsecutorePrincipale() = default;
    // Queues `lavoro` to run on the main thread (at once, when already on it, is allowed).
    virtual void esegui(std::function<void()> lavoro) = 0;
    // True on the main thread.
    virtual bool sulPrincipale() const = 0;
};

// Runs everything at once where it is called; every thread counts as the main one.
class EsecutoreImmediato final : public EsecutorePrincipale {
public:
    void esegui(std::function<void()> lavoro) override {
        if (lavoro) lavoro();
    }
    bool sulPrincipale() const override { return true; }
};

// The process-wide executor (the immediate one unless replaced).
EsecutorePrincipale& esecutorePrincipale();
void impostaEsecutorePrincipale(std::shared_ptr<EsecutorePrincipale> nuovo);

}  // namespace velto
