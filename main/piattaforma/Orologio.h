#pragma once
// The time as the program sees it. Everything that ages, waits or stamps a date
// asks an Orologio, so tests can hold time still or move it by hand.
#include <chrono>
#include <memory>

namespace velto {

class Orologio {
public:
    using Istante = std::chrono::system_clock::time_point;
    using Monotono = std::chrono::steady_clock::time_point;
    virtual ~Orologio() = default;
    virtual Istante adesso() const = 0;        // wall-clock time
    virtual Monotono monotono() const = 0;     // for durations and deadlines
};

class OrologioDiSistema final : public Orologio {
public:
    Istante adesso() const override { return std::chrono::system_clock::now(); }
    Monotono monotono() const override { return std::chrono::steady_clock::now(); }
};

// A clock that moves only when told; both of its faces move together.
class OrologioFinto final : public Orologio {
public:
    explicit OrologioFinto(Istante inizio) : ora_(inizio) {}
    Istante adesso() const override { return ora_; }
    Monotono monotono() const override { return Monotono{} + (ora_ - Istante{}); }
    void avanza(std::chrono::nanoseconds d) { ora_ += std::chrono::duration_cast<Istante::duration>(d); }
    void imposta(Istante t) { ora_ = t; }

private:
    Istante ora_;
};

// The process-wide clock (the system's unless replaced).
const Orologio& orologio();
void impostaOrologio(std::shared_ptr<const Orologio> nuovo);

// Seconds since 1970 as a double, the form the stored records use.
double secondiDal1970(Orologio::Istante t);
Orologio::Istante istanteDaSecondi(double secondi);

}  // namespace velto
